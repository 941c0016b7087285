/*
 * Builds .xlsx workbooks in memory, so tests can feed a spreadsheet reader without fixture files.
 * makeXlsx walks the rows once, writing the sheet XML and gathering the shared strings on the way,
 * so the string table can only be written after the sheet. The styles, workbook and relationship
 * parts are fixed text whose ids and positions must agree with what the cells refer to. makeZip
 * then packs the named parts with libzip and hands back the archive's bytes.
 */
#include "support/xlsx_writer.h"

#include <zip.h>

#include <charconv>
#include <chrono>
#include <stdexcept>

namespace saldovyn::test {

namespace {

// Works byte by byte, which leaves UTF-8 letters whole because their bytes never equal an ASCII
// character. "a<b" becomes "a&lt;b".
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Counts days from 1899-12-30, which matches the 1900 date system from 1 March 1900 on: 1900-03-01
// gives 61 and 2024-02-29 gives 45351. The date must be written YYYY-MM-DD, since the parts are
// cut out by position.
std::string serial(const std::string& ymd) {
    using namespace std::chrono;
    const int y = std::stoi(ymd.substr(0, 4));
    const unsigned m = static_cast<unsigned>(std::stoi(ymd.substr(5, 2)));
    const unsigned d = static_cast<unsigned>(std::stoi(ymd.substr(8, 2)));
    const auto days = sys_days{year{y} / month{m} / day{d}} - sys_days{year{1899} / 12 / 30};
    return std::to_string(days.count());
}

// Column letters have no zero digit, hence the n - 1 in both places. Column 25 is "Z"; for column
// 27, n = 28 gives 'B', then n = 1 gives 'A', so "AB".
std::string columnName(size_t col) {
    std::string name;
    for (size_t n = col + 1; n > 0; n = (n - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return name;
}

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

std::string makeZip(const std::vector<std::pair<std::string, std::string>>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over one reference to the buffer and zip_close drops it. This extra
    // reference keeps the buffer alive for reading the result below.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open_from_source");
    for (const auto& [name, data] : members) {
        // The last argument 0 leaves the bytes with the caller. libzip only points at them until
        // zip_close, so members must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (zip_file_add(archive, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("zip_file_add");
    }
    // The members are compressed and written into the buffer here, so it holds no archive before
    // this call.
    if (zip_close(archive) < 0) throw std::runtime_error("zip_close");
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string out(static_cast<size_t>(size), '\0');
    zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

std::string makeXlsx(const std::vector<std::vector<XlsxCell>>& rows) {
    std::vector<std::string> shared;
    std::string sheet =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>") +
        "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"><sheetData>";
    for (size_t r = 0; r < rows.size(); ++r) {
        // r still counts the skipped row, so rows 1 and 3 keep their numbers when row 2 is empty.
        if (rows[r].empty()) continue;
        const std::string rowNo = std::to_string(r + 1);
        sheet += "<row r=\"" + rowNo + "\">";
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const XlsxCell& cell = rows[r][c];
            const std::string ref = columnName(c) + rowNo;
            switch (cell.kind) {
                case XlsxCell::Shared:
                    // An empty shared text writes no cell, but the column still counts: "a", "",
                    // "b" become A1 and C1. An empty inline text does get a cell.
                    if (cell.value.empty()) break;
                    // The index is the table's size before the push, so the push must come after.
                    // A repeated text gets a new entry instead of sharing the first.
                    sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(shared.size()) +
                             "</v></c>";
                    shared.push_back(cell.value);
                    break;
                case XlsxCell::Inline:
                    sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + escaped(cell.value) +
                             "</t></is></c>";
                    break;
                case XlsxCell::Number:
                    sheet += "<c r=\"" + ref + "\"><v>" + cell.value + "</v></c>";
                    break;
                case XlsxCell::Date:
                case XlsxCell::CustomDate:
                    // The style is a position in cellXfs below: 1 is the built-in date format 14,
                    // 2 the custom format 164.
                    sheet += "<c r=\"" + ref + "\" s=\"" +
                             (cell.kind == XlsxCell::Date ? "1" : "2") + "\"><v>" +
                             serial(cell.value) + "</v></c>";
                    break;
            }
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";

    std::string strings = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"") +
                          kMain + "\" count=\"" + std::to_string(shared.size()) + "\">";
    // Without xml:space, a reader may drop spaces at the ends of a text.
    for (const auto& s : shared)
        strings += "<si><t xml:space=\"preserve\">" + escaped(s) + "</t></si>";
    strings += "</sst>";

    const std::string styles =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"") + kMain +
        "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>"
        "</numFmts><cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"3\"><xf numFmtId=\"0\" xfId=\"0\"/><xf numFmtId=\"14\" xfId=\"0\"/>"
        "<xf numFmtId=\"164\" xfId=\"0\"/></cellXfs></styleSheet>";
    // The sheet is found through rId3, which must match the Id in rels. The target there is
    // relative to xl/, so it names the member xl/worksheets/transaktioner.xml.
    const std::string workbook =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"") + kMain +
        "\" xmlns:r=\"" + kRel +
        "\"><workbookPr/><sheets><sheet name=\"Transaktioner\" sheetId=\"1\" r:id=\"rId3\"/>"
        "</sheets></workbook>";
    const std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"worksheets/transaktioner.xml\"/></Relationships>";
    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    return makeZip({{"[Content_Types].xml", types},
                    {"xl/workbook.xml", workbook},
                    {"xl/_rels/workbook.xml.rels", rels},
                    {"xl/styles.xml", styles},
                    {"xl/sharedStrings.xml", strings},
                    {"xl/worksheets/transaktioner.xml", sheet}});
}

}  // namespace saldovyn::test
