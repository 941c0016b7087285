#pragma once

#include <string_view>

#include "base/result.h"
#include "statements/statement_rows.h"

namespace saldovyn {

// True when the text is an HTML page with a table: what some banks' older
// downloads are, though their name ends in .xls.
bool looksLikeHtmlTable(std::string_view text);

// The rows of the page's tables in document order, as a sheet's rows: each
// cell's text with its white space runs made one space, a cell spanning
// columns followed by empty ones. Rows are numbered from 1, title rows and
// empty rows included; a row that only holds further tables is left out.
// `text` is UTF-8, whatever the page's own declaration says. A page that
// gives no row at all fails with kHtmlTableNotReadable.
Result<CellTable> readHtmlTable(std::string_view text);

}  // namespace saldovyn
