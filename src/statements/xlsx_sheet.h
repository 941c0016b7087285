#pragma once

#include <string_view>

#include "base/result.h"
#include "statements/statement_rows.h"

namespace saldovyn {

// True when the bytes start like a zip archive (an .xlsx workbook is one).
bool looksLikeZip(std::string_view bytes);

// The first worksheet of an .xlsx workbook as rows of cell texts: shared and
// inline strings as written, numbers in plain decimal notation, cells with a
// date format as YYYY-MM-DD. Each row carries its row number; rows the sheet
// leaves out are absent. Fails with a Swedish message.
Result<CellTable> readFirstWorksheet(std::string_view bytes);

}  // namespace saldovyn
