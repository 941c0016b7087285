#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "statements/statement_rows.h"

namespace saldovyn {

// Workbooks (.xlsx) and HTML tables (a bank's older ".xls") are read by a
// module of their own, libsaldovyn_workbooks.so (xlsx_sheet.cpp and
// html_table.cpp on libzip and libxml2), loaded at the first workbook: a start
// that opens none loads neither library. The module is built beside the
// executable and installed into <prefix>/lib/saldovyn (base/run_time_module.h).

// True when the bytes start like a zip archive (an .xlsx workbook is one).
bool looksLikeZip(std::string_view bytes);

// True when the text is an HTML page with a table: what some banks' older
// downloads are, though their name ends in .xls.
bool looksLikeHtmlTable(std::string_view text);

// The first worksheet of an .xlsx workbook as rows of cell texts: shared and
// inline strings as written, numbers in plain decimal notation, cells with a
// date format as YYYY-MM-DD. Each row carries its row number; rows the sheet
// leaves out are absent. Fails with a Swedish message, kWorkbookReadersMissing
// when the module cannot be loaded.
Result<CellTable> readFirstWorksheet(std::string_view bytes);

// The rows of the page's tables in document order, as a sheet's rows: each
// cell's text with its white space runs made one space, a cell spanning
// columns followed by empty ones. Rows are numbered from 1, title rows and
// empty rows included; a row that only holds further tables is left out.
// `text` is UTF-8, whatever the page's own declaration says. A page that
// gives no row at all fails with kHtmlTableNotReadable; a missing module with
// kWorkbookReadersMissing.
Result<CellTable> readHtmlTable(std::string_view text);

inline constexpr const char* kWorkbookReadersMissing =
    "Arbetsboken kan inte läsas: Saldovyns del för Excel-filer (libsaldovyn_workbooks.so) "
    "saknas eller är skadad. Installera om Saldovyn.";

// What the module offers, through its one visible entry, kWorkbookReadersEntry
// (base/run_time_module.h says where it is looked for).
struct WorkbookReaders {
    int version;  // kWorkbookReadersVersion of the build that made the module
    Result<CellTable> (*firstWorksheet)(std::string_view bytes);
    Result<CellTable> (*htmlTable)(std::string_view text);
};
inline constexpr int kWorkbookReadersVersion = 1;
inline constexpr char kWorkbookReadersFile[] = "libsaldovyn_workbooks.so";
inline constexpr char kWorkbookReadersEntry[] = "saldovyn_workbook_readers";

}  // namespace saldovyn
