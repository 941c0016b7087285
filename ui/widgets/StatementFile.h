#pragma once

#include <optional>
#include <string>

#include "statements/statement_file.h"
#include "widgets/Dialogs.h"

class QSettings;

namespace saldovyn {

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

}  // namespace saldovyn
