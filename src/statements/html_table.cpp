/*
 * Reads the rows of an HTML page into one CellTable with libxml2. readHtmlTable parses the text
 * into a tree, and collectRows walks it in document order, adding a row for each tr that holds no
 * further table. Rows of separate tables follow one another in the same result. A text that cannot
 * be parsed and a page without rows give the same failure.
 */
#include "statements/html_table.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>

#include "text/unicode_text.h"

namespace saldovyn::workbooks {

namespace {

// A cell spanning more columns than a sheet has is taken as one.
constexpr int kMaxSpan = 16384;

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Looks at every depth, since an inner table usually sits inside a td and not directly under the
// tr.
bool holdsTable(const xmlNode* node) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (named(child, "table") || holdsTable(child)) return true;
    }
    return false;
}

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The text of a cell: white space runs made one space, none at the ends.
std::string htmlCellText(xmlNode* cell) {
    // libxml2 returns a new string with the text of all nested elements, which has to be given
    // back with xmlFree.
    xmlChar* content = xmlNodeGetContent(cell);
    std::string out;
    if (content) {
        bool space = false;
        for (const char* p = reinterpret_cast<const char*>(content); *p; ++p) {
            if (isAsciiSpace(*p)) {
                space = true;
                continue;
            }
            // A space is written only once another character follows, so " a \n b " becomes "a b".
            if (space && !out.empty()) out.push_back(' ');
            space = false;
            out.push_back(*p);
        }
        xmlFree(content);
    }
    return std::string(text::trim(out));
}

int spanOf(xmlNode* cell) {
    xmlChar* value = xmlGetProp(cell, reinterpret_cast<const xmlChar*>("colspan"));
    // Stays 1 when colspan is no number, as from_chars then leaves it untouched; 0 and negative
    // values are raised to 1 by the clamp.
    int span = 1;
    if (value) {
        const std::string_view s(reinterpret_cast<const char*>(value));
        std::from_chars(s.data(), s.data() + s.size(), span);
        xmlFree(value);
    }
    return std::clamp(span, 1, kMaxSpan);
}

void collectRows(xmlNode* node, CellTable& table) {
    for (xmlNode* n = node; n; n = n->next) {
        // A tr around another table is page layout: it gives no row itself, and the walk goes on
        // inside it.
        if (named(n, "tr") && !holdsTable(n)) {
            CellRow& row = table.emplace_back();
            // Counts from 1, as the new row is already part of the table's size.
            row.line = static_cast<int>(table.size());
            for (xmlNode* cell = n->children; cell; cell = cell->next) {
                if (!named(cell, "td") && !named(cell, "th")) continue;
                row.cells.push_back(htmlCellText(cell));
                // Pads with empty cells, so later cells keep their column: a colspan of 3 adds
                // two.
                row.cells.resize(row.cells.size() + static_cast<size_t>(spanOf(cell)) - 1);
            }
            continue;
        }
        collectRows(n->children, table);
    }
}

}  // namespace

Result<CellTable> readHtmlTable(std::string_view text) {
    // The parser takes the length as an int, so a longer text must be refused before the cast.
    if (text.size() > static_cast<size_t>(INT_MAX)) return fail(kHtmlTableNotReadable);
    // The page's own charset is not trusted: the text has been decoded already.
    // Nothing is fetched from the network.
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                       HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING),
        &xmlFreeDoc);
    if (!doc) return fail(kHtmlTableNotReadable);
    CellTable table;
    // A document without a root element gives null here; the walk then adds nothing and the empty
    // table fails below.
    collectRows(xmlDocGetRootElement(doc.get()), table);
    if (table.empty()) return fail(kHtmlTableNotReadable);
    return table;
}

}  // namespace saldovyn::workbooks
