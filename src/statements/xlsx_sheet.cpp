/*
 * Turns the bytes of an .xlsx workbook into the cell texts of its first worksheet.
 * readFirstWorksheet opens the zip archive, follows the workbook part and its relationships to the
 * sheet's member, and loads the shared strings and cell styles before it parses the sheet, because
 * cells refer to both by index. Each part is unpacked whole and read with its own XmlPull.
 * stringItemText and sheetCellText take over the caller's XmlPull inside an element and consume it
 * up to the end tag, so the caller's loop goes on behind that element.
 */
#include "statements/xlsx_sheet.h"

#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "statements/xml_pull.h"
#include "text/calendar.h"

namespace saldovyn::workbooks {

namespace {

constexpr const char* kNoSheet = "Arbetsboken innehåller inget kalkylblad";
// An archive member larger than this when unpacked is refused, so a small
// crafted file cannot make the reader take all memory.
constexpr size_t kMaxMemberBytes = size_t{512} << 20;
// libxml2 takes an int for the size; the members are capped well below.
static_assert(kMaxMemberBytes < size_t{INT32_MAX});
// The last column a worksheet can have (XFD).
constexpr int kMaxColumns = 16384;

// Read-only access to a zip archive held in memory. libzip does not copy the bytes, so they must
// outlive the reader, and read() may be called only when ok() is true.
class ZipReader {
public:
    explicit ZipReader(std::string_view bytes) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source) {
            archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
            // libzip takes over the source only when the open succeeds; after a failure it still
            // belongs to the caller and has to be freed here.
            if (!archive_) zip_source_free(source);
        }
        zip_error_fini(&error);
    }
    ~ZipReader() {
        // Closes the archive without writing anything back, and releases the source with it.
        if (archive_) zip_discard(archive_);
    }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool ok() const { return archive_ != nullptr; }
    // A member's unpacked bytes; none when it is absent. `failed` is set when
    // it is there but cannot be unpacked.
    std::optional<std::string> read(const std::string& name, bool& failed) const {
        const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
        if (index < 0) return std::nullopt;
        zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            failed = true;
            return std::nullopt;
        }
        std::string out;
        char buffer[64 * 1024];
        zip_int64_t n = 0;
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<size_t>(n));
            // Checked on the bytes as they are unpacked, not on a size the archive states, so at
            // most one buffer of 64 KiB goes beyond the cap. The -1 then takes the same way out as
            // a read error.
            if (out.size() > kMaxMemberBytes) {
                n = -1;
                break;
            }
        }
        zip_fclose(file);
        if (n < 0) {
            failed = true;
            return std::nullopt;
        }
        return out;
    }

private:
    zip_t* archive_ = nullptr;
};

// A whole attribute value as an int, the way spreadsheets write them: none
// for anything else.
std::optional<int> toInt(std::string_view s) {
    if (s.starts_with('+')) s.remove_prefix(1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole text: "12a", " 12" and "" give none, and so does a value
    // outside the range of int.
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

// An absent or malformed number format id becomes 0, which is not among the built-in date formats.
int toIntOrZero(const std::optional<std::string>& s) { return s ? toInt(*s).value_or(0) : 0; }

// Texts of the <t> elements inside the current element (a shared string or
// an inline string), leaving out phonetic runs.
std::string stringItemText(XmlPull& xml) {
    // A string with mixed formatting is stored as several runs, each with its own <t>; they are
    // joined with nothing between them.
    std::string text;
    int phonetic = 0;
    while (xml.read()) {
        if (xml.token() == XmlPull::Token::Start) {
            if (xml.name() == "rPh") {
                ++phonetic;
            } else if (xml.name() == "t" && phonetic == 0) {
                text += xml.elementText();
            }
        } else if (xml.token() == XmlPull::Token::End) {
            if (xml.name() == "rPh") {
                --phonetic;
            } else if (xml.name() == "si" || xml.name() == "is") {
                break;
            }
        }
    }
    return text;
}

std::vector<std::string> readSharedStrings(std::string_view bytes) {
    std::vector<std::string> strings;
    XmlPull xml(bytes);
    while (xml.read()) {
        // Empty strings are kept too: cells name a string by its position, so leaving one out
        // would shift all that follow.
        if (xml.isStart("si")) strings.push_back(stringItemText(xml));
    }
    return strings;
}

// "yyyy-mm-dd" is a date at its first y, while "[Red]0.00" is not, since the d of Red stands in
// brackets.
bool isDateFormatCode(std::string_view code) {
    // Quoted text, [colour]/[locale] parts and escaped characters hold no
    // date letters; m alone could be minutes, so y or d decides.
    bool quoted = false;
    bool bracket = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
        } else if (bracket) {
            bracket = c != ']';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The escaped character, with the continuation bytes of a
            // multi-byte one (they never match below).
            ++i;
        } else if (c == ';') {
            // Only the first section of the format decides, the one for positive numbers when
            // there are several.
            return false;
        } else if (c == 'y' || c == 'Y' || c == 'd' || c == 'D') {
            return true;
        }
    }
    return false;
}

bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// For each cell style (the s attribute of a cell): whether it shows a date.
std::vector<bool> readDateStyles(std::string_view bytes) {
    std::vector<std::pair<int, bool>> customFormats;
    std::vector<bool> dateStyles;
    XmlPull xml(bytes);
    // xf elements also occur in cellStyleXfs, but a cell's s attribute counts only those in
    // cellXfs; an entry for any other would shift the indexes.
    bool inCellXfs = false;
    while (xml.read()) {
        if (xml.token() == XmlPull::Token::Start) {
            if (xml.name() == "numFmt") {
                customFormats.emplace_back(
                    toIntOrZero(xml.attribute("numFmtId")),
                    isDateFormatCode(xml.attribute("formatCode").value_or("")));
            } else if (xml.name() == "cellXfs") {
                inCellXfs = true;
            } else if (xml.name() == "xf" && inCellXfs) {
                const int id = toIntOrZero(xml.attribute("numFmtId"));
                bool date = isBuiltInDateFormat(id);
                for (const auto& [customId, customDate] : customFormats) {
                    // A format defined in the file overrides the built-in meaning of its id, and
                    // the last definition of an id wins. This relies on the numFmt elements
                    // standing before cellXfs, as the format orders them.
                    if (customId == id) date = customDate;
                }
                dateStyles.push_back(date);
            }
        } else if (xml.isEnd("cellXfs")) {
            inCellXfs = false;
        }
    }
    return dateStyles;
}

struct WorkbookInfo {
    std::string sheetRelation;  // the relationship id of the first sheet
    bool date1904 = false;
    bool hasSheet = false;
};

WorkbookInfo readWorkbook(std::string_view bytes) {
    WorkbookInfo info;
    XmlPull xml(bytes);
    while (xml.read()) {
        if (xml.token() != XmlPull::Token::Start) continue;
        if (xml.name() == "workbookPr") {
            const auto v = xml.attribute("date1904");
            info.date1904 = v == "1" || v == "true";
        } else if (xml.name() == "sheet") {
            info.hasSheet = true;
            info.sheetRelation = xml.namespacedAttribute("id").value_or("");
            // Only the first sheet listed is read. workbookPr stands before the sheets, so
            // date1904 is already known when the loop ends here.
            break;
        }
    }
    return info;
}

// The archive path of the relationship's target, resolved against xl/.
std::string relationTarget(std::string_view rels, const std::string& id) {
    XmlPull xml(rels);
    while (xml.read()) {
        if (xml.isStart("Relationship") && xml.attribute("Id").value_or("") == id) {
            const std::string target = xml.attribute("Target").value_or("");
            // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml";
            // "/xl/worksheets/sheet1.xml" counts from the archive's root and only loses its slash,
            // as member names have none in front.
            return target.starts_with('/') ? target.substr(1) : "xl/" + target;
        }
    }
    return {};
}

// A number cell in plain decimal notation, rounded to the 15 digits a
// spreadsheet shows, so the amount reader sees what the user sees.
std::string numberText(const std::string& raw, bool isDate, bool date1904) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // Text that is not wholly a finite number is passed on as it stands instead of being dropped.
    if (ec != std::errc() || ptr != raw.data() + raw.size() || !std::isfinite(value)) return raw;
    if (isDate) {
        // A date-styled value that gives no date falls through and is written as a number.
        if (auto date = spreadsheetSerialDate(value, date1904)) return *date;
    }
    char buf[64];
    // A stored 0.30000000000000004 becomes "0.3" here.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string text = buf;
    if (text.find('e') == text.npos) return text;
    // %g changes to an exponent for very large and very small values: 1e15 gives "1e+15", which is
    // parsed again and written out as "1000000000000000". Parsing the rounded text, not `value`,
    // keeps the 15 digits.
    const double rounded = std::strtod(buf, nullptr);
    char fixed[512];
    const auto res = std::to_chars(fixed, fixed + sizeof fixed, rounded, std::chars_format::fixed);
    return res.ec == std::errc() ? std::string(fixed, res.ptr) : raw;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Column (from 0) of a cell reference like "AB12"; -1 without letters.
int columnOfReference(std::string_view ref) {
    int col = 0;
    size_t i = 0;
    for (; i < ref.size() && isAsciiLetter(ref[i]); ++i) {
        // Base 26 with A as 1, in either case: "AB" gives 1, then 1 * 26 + 2 = 28, which is
        // returned as column 27.
        col = col * 26 + ((ref[i] & ~0x20) - 'A' + 1);
        // Stopping at the limit also keeps a long run of letters from overflowing col.
        if (col > kMaxColumns) return -1;
    }
    return i == 0 ? -1 : col - 1;
}

// 12 for "AB12"; 0 when no whole number follows the letters.
int rowOfReference(std::string_view ref) {
    size_t i = 0;
    while (i < ref.size() && isAsciiLetter(ref[i])) ++i;
    return toInt(ref.substr(i)).value_or(0);
}

// What a cell's text depends on outside its own element. The two vectors are held by reference and
// must outlive the context.
struct SheetContext {
    const std::vector<std::string>& sharedStrings;
    const std::vector<bool>& dateStyles;
    bool date1904;
};

// Reads one <c> element, from its start to its end.
std::string sheetCellText(XmlPull& xml, const SheetContext& ctx) {
    const std::string type = xml.attribute("t").value_or("");
    const std::optional<int> style = toInt(xml.attribute("s").value_or(""));
    std::string value;
    bool inlineText = false;
    while (xml.read()) {
        if (xml.token() == XmlPull::Token::Start) {
            if (xml.name() == "v") {
                value = xml.elementText();
            } else if (xml.name() == "is") {
                value = stringItemText(xml);
                inlineText = true;
            } else {
                // A formula ends up here: the cell's text is the stored result in <v>, never the
                // formula itself.
                xml.skipElement();
            }
        } else if (xml.isEnd("c")) {
            break;
        }
    }
    // For these types the value already is the text, an error code such as "#N/A" included; it
    // must not go through the number formatting below.
    if (inlineText || type == "str" || type == "inlineStr" || type == "e" || type == "b") {
        return value;
    }
    if (type == "s") {
        size_t index = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
        // An index that does not parse or lies beyond the shared strings leaves the cell empty and
        // does not fail the sheet.
        return ec == std::errc() && index < ctx.sharedStrings.size() ? ctx.sharedStrings[index]
                                                                     : std::string();
    }
    if (type == "d") return value.substr(0, 10);  // an ISO 8601 date and time
    if (value.empty()) return value;
    // Without a style, or with one beyond the list, the value is treated as a plain number.
    const bool isDate = style && *style >= 0 &&
                        static_cast<size_t>(*style) < ctx.dateStyles.size() &&
                        ctx.dateStyles[static_cast<size_t>(*style)];
    return numberText(value, isDate, ctx.date1904);
}

Result<CellTable> readSheet(std::string_view bytes, const SheetContext& ctx) {
    CellTable table;
    XmlPull xml(bytes);
    CellRow* row = nullptr;
    int nextRow = 1;
    int nextColumn = 0;
    while (xml.read()) {
        if (xml.token() == XmlPull::Token::Start) {
            if (xml.name() == "row") {
                const std::optional<int> r = toInt(xml.attribute("r").value_or(""));
                row = &table.emplace_back();
                // The row number is optional in the format; without a positive one the row is
                // numbered one after the row before it.
                row->line = r && *r > 0 ? *r : nextRow;
                nextRow = row->line + 1;
                nextColumn = 0;
            } else if (xml.name() == "c" && row) {
                const std::string ref = xml.attribute("r").value_or("");
                const int col = ref.empty() ? nextColumn : columnOfReference(ref);
                // The row number in a cell's own reference takes precedence over the one on the
                // row element.
                if (!ref.empty() && col >= 0 && rowOfReference(ref) > 0) {
                    row->line = rowOfReference(ref);
                }
                // Read before the column is checked, so that a refused cell is still consumed up
                // to its end tag.
                std::string text = sheetCellText(xml, ctx);
                if (col < 0 || col >= kMaxColumns) continue;
                nextColumn = col + 1;
                // Cells the sheet leaves out become empty ones: when C1 follows A1, the row grows
                // from one cell to three and B1 is "".
                if (static_cast<size_t>(col) >= row->cells.size()) row->cells.resize(col + 1);
                row->cells[static_cast<size_t>(col)] = std::move(text);
            }
        } else if (xml.isEnd("row")) {
            // Until the next row starts, cells are ignored, as there is no row to put them in.
            row = nullptr;
        }
    }
    // A sheet whose XML breaks off is refused whole; the rows read so far are not returned, as
    // they would look like a complete statement.
    if (xml.failed()) return fail(kStatementNotReadable);
    return table;
}

}  // namespace

Result<CellTable> readFirstWorksheet(std::string_view bytes) {
    const ZipReader zip(bytes);
    if (!zip.ok()) return fail(kStatementNotReadable);
    // Set by a read that cannot unpack its member and not cleared in between, so one check can
    // cover several reads.
    bool failed = false;
    const auto workbookXml = zip.read("xl/workbook.xml", failed);
    if (!workbookXml) return fail(kStatementNotReadable);
    const WorkbookInfo workbook = readWorkbook(*workbookXml);
    if (!workbook.hasSheet) return fail(kNoSheet);

    std::string sheetPath;
    if (const auto rels = zip.read("xl/_rels/workbook.xml.rels", failed)) {
        sheetPath = relationTarget(*rels, workbook.sheetRelation);
    }
    // When the relationships give no path, the usual name of the first sheet is tried.
    if (sheetPath.empty()) sheetPath = "xl/worksheets/sheet1.xml";
    const auto sheetXml = zip.read(sheetPath, failed);
    // `failed` tells a damaged member from an absent one, and each has its own message.
    if (!sheetXml) return fail(failed ? kStatementNotReadable : kNoSheet);

    // Both parts are optional: without shared strings or styles the lists are empty, and numbers
    // are then never taken for dates.
    const auto sharedXml = zip.read("xl/sharedStrings.xml", failed);
    const auto stylesXml = zip.read("xl/styles.xml", failed);
    if (failed) return fail(kStatementNotReadable);
    const std::vector<std::string> shared =
        sharedXml ? readSharedStrings(*sharedXml) : std::vector<std::string>{};
    const std::vector<bool> dateStyles =
        stylesXml ? readDateStyles(*stylesXml) : std::vector<bool>{};
    return readSheet(*sheetXml, SheetContext{shared, dateStyles, workbook.date1904});
}

}  // namespace saldovyn::workbooks
