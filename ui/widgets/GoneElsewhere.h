#pragma once

#include <QString>
#include <string_view>

#include "base/result.h"
#include "widgets/Dialogs.h"

class QWidget;

namespace saldovyn {

// What a change can find removed: deleted on the other computer (through a
// synced folder) or by a script while the view still showed it.
enum class Gone { Record, Account, Transaction, Goal };

// The notice that says what is gone and that the change was not saved.
QString goneElsewhereText(Gone what);

// For a change that failed with ErrorCode::NotFound: writes `what` and the
// error to the console, shows the notice and returns true, so that the
// caller reloads instead of reporting a failure of its own.
bool reportGone(QWidget* parent, Dialogs& dialogs, const Status& status, Gone thing,
                std::string_view what);

}  // namespace saldovyn
