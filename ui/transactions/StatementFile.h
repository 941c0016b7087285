#pragma once

#include <QtGlobal>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "statements/statement_reader.h"
#include "widgets/Dialogs.h"

class QSettings;

namespace saldovyn {

// Larger files are refused before they are read: no bank export comes near.
inline constexpr qint64 kMaxStatementFileBytes = 50LL * 1024 * 1024;

// The bytes of a text file as UTF-8: UTF-8 when they are valid UTF-8,
// Windows-1252 otherwise (which covers Latin-1), UTF-16 when a byte-order mark
// says so. A byte-order mark is removed. Fails, with a Swedish message, for
// bytes that are not text.
Result<std::string> decodeStatementText(std::string_view bytes);

// What a statement file holds: a text, or the cells of a workbook's first sheet.
struct StatementContent {
    bool workbook = false;
    std::string text;
    CellTable table;
};

// Recognises a workbook (.xlsx) by its bytes; anything else is read as text.
Result<StatementContent> openStatement(std::string_view bytes);
StatementReading readStatement(const StatementContent& content,
                               const StatementOptions& options = {});

// The columns the user chose for a header layout (by StatementReading::headerKey).
std::optional<StatementColumns> rememberedColumns(QSettings& settings,
                                                  const std::string& headerKey);
void rememberColumns(QSettings& settings, const std::string& headerKey,
                     const StatementColumns& columns);

// Reads the statement with the user's choice of columns, which is then
// remembered for its header; without one, with the choice remembered for the
// header, if any.
StatementReading readStatementRemembering(const StatementContent& content, QSettings& settings,
                                          const std::optional<StatementColumns>& chosen = {});

// The types the open-file dialog offers.
QList<FileFilter> statementFileFilters();

// The header's columns as the column drop-downs list them ("Kolumn 3" for
// one without a name).
std::vector<std::string> columnChoiceNames(const StatementReading& reading);

// What was understood beyond the columns: the bank, the lines skipped above
// the header, the slashed dates.
std::vector<std::string> understoodLines(const StatementReading& reading);

}  // namespace saldovyn
