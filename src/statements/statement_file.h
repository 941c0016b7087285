#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "statements/statement_reader.h"

namespace saldovyn {

// Larger files are refused before they are read: no bank export comes near.
inline constexpr int64_t kMaxStatementFileBytes = int64_t{50} * 1024 * 1024;

// The bytes of a text file as UTF-8: UTF-8 when they are valid UTF-8,
// Windows-1252 otherwise (which covers Latin-1), UTF-16 when a byte-order mark
// says so. A byte-order mark is removed. Fails, with a Swedish message, for
// bytes that are not text.
Result<std::string> decodeStatementText(std::string_view bytes);

// What a statement file holds: a text, or the cells of a workbook's first
// sheet or of an HTML page's tables.
struct StatementContent {
    bool workbook = false;
    std::string text;
    CellTable table;
};

// Recognises a workbook (.xlsx) by its bytes and an HTML table (an older
// .xls download) by its text; anything else is read as text.
Result<StatementContent> openStatement(std::string_view bytes);
StatementReading readStatement(const StatementContent& content,
                               const StatementOptions& options = {});

// The header's columns as the column drop-downs list them ("Kolumn 3" for
// one without a name).
std::vector<std::string> columnChoiceNames(const StatementReading& reading);

// What was understood beyond the columns: the bank, the lines skipped above
// the header, the slashed dates, the fees taken off the amounts.
std::vector<std::string> understoodLines(const StatementReading& reading);

}  // namespace saldovyn
