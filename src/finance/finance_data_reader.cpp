// Reads the finance document straight into its types. The document of a
// long history is a few megabytes and every store operation reads it, so
// this avoids building a generic JSON tree first; only members the types do
// not know become JSON values.
#include <charconv>
#include <cstdint>

#include "base/file_io.h"
#include "base/utf8.h"
#include "finance/finance_data.h"
#include "text/json_text.h"
#include "text/swedish_number.h"

namespace saldovyn {

namespace {

using nlohmann::json;

constexpr int kMaxDepth = static_cast<int>(kMaxJsonDepth);

struct SyntaxError {
    std::string what;
};

// What keeps a well-formed text from being taken over as a document; the
// first problem is kept.
struct Shape {
    std::string error;
    void note(std::string what) {
        if (error.empty()) error = std::move(what);
    }
};

// A member that reads as an empty list: null, false, 0 or "".
bool isFalsy(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return true;
        case json::value_t::boolean:
            return !value.get<bool>();
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return value.get<double>() == 0.0;
        case json::value_t::string:
            return value.get_ref<const std::string&>().empty();
        default:
            return false;
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    [[noreturn]] void syntax(const std::string& what) const {
        throw SyntaxError{what + " at byte " + std::to_string(i_ + 1)};
    }

    void ws() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++i_;
        }
    }

    char peek() {
        ws();
        if (i_ >= s_.size()) syntax("unexpected end of text");
        return s_[i_];
    }

    void expect(char c) {
        if (peek() != c) syntax(std::string("expected '") + c + "'");
        ++i_;
    }

    bool consume(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }

    void end() {
        ws();
        if (i_ != s_.size()) syntax("unexpected text after the document");
    }

    template <class Member>
    void object(Member&& member) {
        expect('{');
        if (consume('}')) return;
        std::string key;
        do {
            if (peek() != '"') syntax("expected a member name");
            string(key);
            expect(':');
            member(key);
        } while (consume(','));
        expect('}');
    }

    template <class Element>
    void array(Element&& element) {
        expect('[');
        if (consume(']')) return;
        do element();
        while (consume(','));
        expect(']');
    }

    void string(std::string& out) {
        expect('"');
        out.clear();
        std::size_t run = i_;
        for (;;) {
            if (i_ >= s_.size()) syntax("unterminated text");
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                out.append(s_.substr(run, i_ - run));
                ++i_;
                return;
            }
            if (c == '\\') {
                out.append(s_.substr(run, i_ - run));
                escape(out);
                run = i_;
            } else if (c < 0x20) {
                syntax("control character in text");
            } else if (c < 0x80) {
                ++i_;
            } else {
                const std::size_t len = utf8_sequence_length(s_.substr(i_));
                if (len == 0) syntax("invalid UTF-8 in text");
                i_ += len;
            }
        }
    }

    bool isNumberStart() {
        const char c = peek();
        return c == '-' || (c >= '0' && c <= '9');
    }

    double number() {
        const auto [token, integral] = numberToken();
        (void)integral;
        return toDouble(token);
    }

    bool boolean() {
        if (peek() == 't') {
            literal("true");
            return true;
        }
        literal("false");
        return false;
    }

    void literal(std::string_view word) {
        if (s_.substr(i_, word.size()) != word) syntax("invalid literal");
        i_ += word.size();
    }

    json value(int depth = 0) {
        if (depth > kMaxDepth) syntax("nesting too deep");
        switch (peek()) {
            case '{': {
                json o = json::object();
                object([&](const std::string& key) { o[key] = value(depth + 1); });
                return o;
            }
            case '[': {
                json a = json::array();
                array([&] { a.push_back(value(depth + 1)); });
                return a;
            }
            case '"': {
                std::string text;
                string(text);
                return text;
            }
            case 't':
                literal("true");
                return true;
            case 'f':
                literal("false");
                return false;
            case 'n':
                literal("null");
                return nullptr;
            default: {
                const auto [token, integral] = numberToken();
                if (integral) {
                    if (token.front() == '-') {
                        std::int64_t v = 0;
                        if (std::from_chars(token.data(), token.data() + token.size(), v).ec ==
                            std::errc{})
                            return v;
                    } else {
                        std::uint64_t v = 0;
                        if (std::from_chars(token.data(), token.data() + token.size(), v).ec ==
                            std::errc{})
                            return v;
                    }
                }
                return toDouble(token);
            }
        }
    }

private:
    std::pair<std::string_view, bool> numberToken() {
        ws();
        const std::size_t start = i_;
        auto digit = [&] { return i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9'; };
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        if (i_ < s_.size() && s_[i_] == '0') {
            ++i_;
        } else if (digit()) {
            while (digit()) ++i_;
        } else {
            syntax("invalid value");
        }
        bool integral = true;
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            if (!digit()) syntax("invalid number");
            while (digit()) ++i_;
            integral = false;
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            if (!digit()) syntax("invalid number");
            while (digit()) ++i_;
            integral = false;
        }
        return {s_.substr(start, i_ - start), integral};
    }

    double toDouble(std::string_view token) {
        double v = 0;
        if (std::from_chars(token.data(), token.data() + token.size(), v).ec == std::errc{})
            return v;
        // Out of range: the number reader tells too large from too small (0).
        const auto value = parseSwedishNumber(token);
        if (!value) syntax("number out of range");
        return *value;
    }

    void escape(std::string& out) {
        ++i_;  // the backslash
        if (i_ >= s_.size()) syntax("unterminated text");
        const char c = s_[i_++];
        switch (c) {
            case '"':
                out += '"';
                return;
            case '\\':
                out += '\\';
                return;
            case '/':
                out += '/';
                return;
            case 'b':
                out += '\b';
                return;
            case 'f':
                out += '\f';
                return;
            case 'n':
                out += '\n';
                return;
            case 'r':
                out += '\r';
                return;
            case 't':
                out += '\t';
                return;
            case 'u':
                break;
            default:
                syntax("invalid escape in text");
        }
        std::uint32_t code = hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) syntax("invalid \\u escape");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (s_.substr(i_, 2) != "\\u") syntax("invalid \\u escape");
            i_ += 2;
            const std::uint32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) syntax("invalid \\u escape");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::uint32_t hex4() {
        if (i_ + 4 > s_.size()) syntax("invalid \\u escape");
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[i_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                syntax("invalid \\u escape");
        }
        return v;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

// How the last occurrence of a member looked.
enum class Seen { Absent, Good, Bad };

// A member that must be text: read it, or skip a value of another kind and
// remember that it was bad.
void readTextMember(Parser& p, std::string& out, Seen& seen) {
    if (p.peek() == '"') {
        p.string(out);
        seen = Seen::Good;
    } else {
        p.value(1);
        seen = Seen::Bad;
    }
}

void keepExtra(json& extra, const std::string& key, json value) {
    if (extra.is_null()) extra = json::object();
    extra[key] = std::move(value);
}

// A list member: an array read element by element, or a value that reads as
// an empty list.
template <class Element>
void readList(Parser& p, const std::string& where, Shape& shape, Element&& element) {
    if (p.peek() == '[') {
        p.array(element);
        return;
    }
    if (!isFalsy(p.value(1))) shape.note(where + " is not a list");
}

Account readAccount(Parser& p, const std::string& where, Shape& shape) {
    Account a;
    if (p.peek() != '{') {
        p.value(1);
        shape.note(where + " is not an object");
        return a;
    }
    Seen id = Seen::Absent, name = Seen::Absent, type = Seen::Absent;
    Seen subtype = Seen::Absent, hidden = Seen::Absent, order = Seen::Absent;
    auto text = [&p](std::string& out, Seen& seen) { readTextMember(p, out, seen); };
    p.object([&](const std::string& key) {
        if (key == "id") {
            text(a.id, id);
        } else if (key == "name") {
            text(a.name, name);
        } else if (key == "type") {
            text(a.type, type);
        } else if (key == "subtype") {
            subtype = Seen::Absent;
            a.subtype.reset();
            if (p.peek() == '"') {
                a.subtype.emplace();
                p.string(*a.subtype);
                subtype = Seen::Good;
            } else if (!p.value(1).is_null()) {
                subtype = Seen::Bad;
            }
        } else if (key == "hidden") {
            hidden = Seen::Absent;
            a.hidden.reset();
            if (p.peek() == 't' || p.peek() == 'f') {
                a.hidden = p.boolean();
                hidden = Seen::Good;
            } else if (!p.value(1).is_null()) {
                hidden = Seen::Bad;
            }
        } else if (key == "order") {
            order = Seen::Absent;
            a.order.reset();
            if (p.isNumberStart()) {
                a.order = p.number();
                order = Seen::Good;
            } else if (!p.value(1).is_null()) {
                order = Seen::Bad;
            }
        } else {
            keepExtra(a.extra, key, p.value(1));
        }
    });
    for (auto [seen, member] : {std::pair{id, "id"}, {name, "name"}, {type, "type"}}) {
        if (seen == Seen::Absent) shape.note(where + " has no " + member);
        if (seen == Seen::Bad) shape.note(where + "." + member + " is not a text");
    }
    if (subtype == Seen::Bad) shape.note(where + ".subtype is not a text");
    if (hidden == Seen::Bad) shape.note(where + ".hidden is not true or false");
    if (order == Seen::Bad) shape.note(where + ".order is not a number");
    return a;
}

BalanceEntry readEntry(Parser& p, const std::string& where, Shape& shape) {
    BalanceEntry e;
    if (p.peek() != '{') {
        p.value(1);
        shape.note(where + " is not an object");
        return e;
    }
    Seen id = Seen::Absent, amount = Seen::Absent;
    p.object([&](const std::string& key) {
        if (key == "accountId") {
            if (p.peek() == '"') {
                p.string(e.accountId);
                id = Seen::Good;
            } else {
                p.value(1);
                id = Seen::Bad;
            }
        } else if (key == "amount") {
            if (p.isNumberStart()) {
                e.amount = p.number();
                amount = Seen::Good;
            } else {
                p.value(1);
                amount = Seen::Bad;
            }
        } else {
            keepExtra(e.extra, key, p.value(1));
        }
    });
    if (id == Seen::Absent) shape.note(where + " has no accountId");
    if (id == Seen::Bad) shape.note(where + ".accountId is not a text");
    if (amount == Seen::Absent) shape.note(where + " has no amount");
    if (amount == Seen::Bad) shape.note(where + ".amount is not a number");
    return e;
}

Snapshot readSnapshot(Parser& p, const std::string& where, Shape& shape) {
    Snapshot s;
    if (p.peek() != '{') {
        p.value(1);
        shape.note(where + " is not an object");
        return s;
    }
    Seen id = Seen::Absent, date = Seen::Absent;
    auto text = [&p](std::string& out, Seen& seen) { readTextMember(p, out, seen); };
    p.object([&](const std::string& key) {
        if (key == "id") {
            text(s.id, id);
        } else if (key == "date") {
            text(s.date, date);
        } else if (key == "balances") {
            s.balances.clear();
            Shape entries;
            readList(p, where + ".balances", entries, [&] {
                s.balances.push_back(readEntry(
                    p, where + ".balances[" + std::to_string(s.balances.size()) + "]", entries));
            });
            if (!entries.error.empty()) shape.note(entries.error);
        } else {
            keepExtra(s.extra, key, p.value(1));
        }
    });
    if (id == Seen::Absent) shape.note(where + " has no text id");
    if (id == Seen::Bad) shape.note(where + ".id is not a text");
    if (date == Seen::Absent) shape.note(where + " has no text date");
    if (date == Seen::Bad) shape.note(where + ".date is not a text");
    return s;
}

// One of the three list members of a document; false for any other key.
// Each occurrence replaces the earlier one, as in a JSON reader's object.
bool readDocumentMember(Parser& p, const std::string& key, FinanceData& d, Shape (&listShapes)[3]) {
    if (key == "accounts") {
        d.accounts.clear();
        listShapes[0] = {};
        readList(p, key, listShapes[0], [&] {
            d.accounts.push_back(readAccount(
                p, "accounts[" + std::to_string(d.accounts.size()) + "]", listShapes[0]));
        });
    } else if (key == "balances") {
        d.balances.clear();
        listShapes[1] = {};
        readList(p, key, listShapes[1], [&] { d.balances.push_back(p.value(1)); });
    } else if (key == "snapshots") {
        d.snapshots.clear();
        listShapes[2] = {};
        readList(p, key, listShapes[2], [&] {
            d.snapshots.push_back(readSnapshot(
                p, "snapshots[" + std::to_string(d.snapshots.size()) + "]", listShapes[2]));
        });
    } else {
        return false;
    }
    return true;
}

std::string firstProblem(const Shape (&listShapes)[3]) {
    for (const auto& s : listShapes)
        if (!s.error.empty()) return s.error;
    return {};
}

}  // namespace

Result<FinanceData> financeDataFromText(std::string_view text) {
    auto invalid = [](const std::string& what) { return fail("Invalid finance data: " + what); };
    try {
        Parser p(text);
        if (p.peek() != '{') {
            p.value();
            p.end();
            return invalid("the document is not an object");
        }
        // The text may be the envelope or a bare document; which one is known
        // only once the whole object has been read.
        FinanceData bare;
        Shape bareLists[3];
        FinanceData inner;
        Shape innerLists[3];
        enum class Data { Falsy, Document, OtherValue } data = Data::Falsy;
        p.object([&](const std::string& key) {
            if (readDocumentMember(p, key, bare, bareLists)) return;
            if (key != "data") {
                p.value(1);
                return;
            }
            if (p.peek() == '{') {
                inner = FinanceData{};
                for (auto& s : innerLists) s = {};
                p.object([&](const std::string& innerKey) {
                    if (!readDocumentMember(p, innerKey, inner, innerLists)) p.value(1);
                });
                data = Data::Document;
            } else {
                data = isFalsy(p.value(1)) ? Data::Falsy : Data::OtherValue;
            }
        });
        p.end();
        switch (data) {
            case Data::Document:
                if (auto problem = firstProblem(innerLists); !problem.empty())
                    return invalid(problem);
                return inner;
            case Data::OtherValue:
                return invalid("the document is not an object");
            case Data::Falsy:
                break;
        }
        if (auto problem = firstProblem(bareLists); !problem.empty()) return invalid(problem);
        return bare;
    } catch (const SyntaxError& e) {
        return fail("Failed to parse finance data: " + e.what);
    } catch (const std::exception& e) {
        return fail(std::string("Failed to parse finance data: ") + e.what());
    }
}

}  // namespace saldovyn
