#pragma once

#include <string_view>

#include "base/result.h"
#include "statements/statement_rows.h"

// Inside the workbook module (libsaldovyn_workbooks.so) only; the rest of the
// program reads a workbook through statements/workbook_readers.h.
namespace saldovyn::workbooks {

// The first worksheet of an .xlsx workbook (statements/workbook_readers.h).
Result<CellTable> readFirstWorksheet(std::string_view bytes);

}  // namespace saldovyn::workbooks
