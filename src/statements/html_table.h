#pragma once

#include <string_view>

#include "base/result.h"
#include "statements/statement_rows.h"

// Inside the workbook module (libsaldovyn_workbooks.so) only; the rest of the
// program reads an HTML table through statements/workbook_readers.h.
namespace saldovyn::workbooks {

// The rows of an HTML page's tables (statements/workbook_readers.h).
Result<CellTable> readHtmlTable(std::string_view text);

}  // namespace saldovyn::workbooks
