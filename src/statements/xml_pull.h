#pragma once

#include <libxml/xmlreader.h>

#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Inside the workbook module (libsaldovyn_workbooks.so) only: the workbook
// reader's XML, on libxml2.
namespace saldovyn::workbooks {

// A pull reader over one XML member, on libxml2's streaming reader. Like
// most pull readers it reports an empty element (<c/>) as a start followed by
// an end. Nothing is fetched from the network, no DTD is loaded and no entity
// of the document's own is expanded: a workbook is untrusted input.
class XmlPull {
public:
    enum class Token { Start, End, Text, Other };

    explicit XmlPull(std::string_view bytes)
        // libxml2 takes an int for the size; a larger text is refused.
        : reader_(bytes.size() > static_cast<std::size_t>(INT_MAX)
                      ? nullptr
                      : xmlReaderForMemory(
                            bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)) {
        if (!reader_) failed_ = true;
    }
    ~XmlPull() {
        if (reader_) xmlFreeTextReader(reader_);
    }
    XmlPull(const XmlPull&) = delete;
    XmlPull& operator=(const XmlPull&) = delete;

    // The next token; false at the end of the document or on an error.
    bool read() {
        if (pendingEnd_) {
            pendingEnd_ = false;
            token_ = Token::End;
            return true;
        }
        if (!reader_ || done_) return false;
        const int status = xmlTextReaderRead(reader_);
        if (status != 1) {
            done_ = true;
            failed_ = failed_ || status < 0;
            return false;
        }
        switch (xmlTextReaderNodeType(reader_)) {
            case XML_READER_TYPE_ELEMENT:
                token_ = Token::Start;
                pendingEnd_ = xmlTextReaderIsEmptyElement(reader_) == 1;
                break;
            case XML_READER_TYPE_END_ELEMENT:
                token_ = Token::End;
                break;
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
                token_ = Token::Text;
                break;
            default:
                token_ = Token::Other;
        }
        return true;
    }

    bool failed() const { return failed_; }
    bool isStart(std::string_view name) const {
        return token_ == Token::Start && this->name() == name;
    }
    bool isEnd(std::string_view name) const { return token_ == Token::End && this->name() == name; }

    // The local name of the current element, without its prefix.
    std::string_view name() const { return text(xmlTextReaderConstLocalName(reader_)); }

    // The attribute of the current element with this qualified name; none
    // when it has none.
    std::optional<std::string> attribute(const char* qualifiedName) const {
        xmlChar* value = xmlTextReaderGetAttribute(reader_, toXml(qualifiedName));
        if (!value) return std::nullopt;
        std::string out(text(value));
        xmlFree(value);
        return out;
    }

    // The value of the first attribute with this local name in some namespace
    // (r:id, whatever prefix the namespace has).
    std::optional<std::string> namespacedAttribute(std::string_view localName) {
        std::optional<std::string> found;
        for (int more = xmlTextReaderMoveToFirstAttribute(reader_); more == 1 && !found;
             more = xmlTextReaderMoveToNextAttribute(reader_)) {
            if (text(xmlTextReaderConstLocalName(reader_)) == localName &&
                xmlTextReaderConstNamespaceUri(reader_) != nullptr) {
                found = std::string(text(xmlTextReaderConstValue(reader_)));
            }
        }
        xmlTextReaderMoveToElement(reader_);
        return found;
    }

    // At the start of an element of text only: its text, reading on to its
    // end. An element inside it makes the document unreadable.
    std::string elementText() {
        std::string out;
        if (pendingEnd_) {
            read();
            return out;
        }
        while (read()) {
            if (token_ == Token::Text) {
                out += text(xmlTextReaderConstValue(reader_));
            } else if (token_ == Token::End) {
                return out;
            } else if (token_ == Token::Start) {
                failed_ = done_ = true;
                return out;
            }
        }
        return out;
    }

    // At the start of an element: reads on to its end.
    void skipElement() {
        for (int depth = 1; depth > 0 && read();) {
            if (token_ == Token::Start) ++depth;
            if (token_ == Token::End) --depth;
        }
    }

    Token token() const { return token_; }

private:
    static std::string_view text(const xmlChar* s) {
        return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
    }
    static const xmlChar* toXml(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

    xmlTextReaderPtr reader_;
    Token token_ = Token::Other;
    bool pendingEnd_ = false;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace saldovyn::workbooks
