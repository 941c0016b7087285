/*
 * Handles a change that failed because its target no longer exists: the failure goes to the
 * console and the user gets a Swedish notice. Success and other errors yield false and stay with
 * the caller.
 */
#include "widgets/GoneElsewhere.h"

#include "widgets/Console.h"

namespace saldovyn {

QString goneElsewhereText(Gone what) {
    const QString tail = QStringLiteral(
        " har tagits bort på en annan dator eller av ett annat "
        "program, så ändringen sparades inte.");
    switch (what) {
        case Gone::Record:
            return QStringLiteral("Månadskollen") + tail;
        case Gone::Account:
            return QStringLiteral("Kontot") + tail;
        case Gone::Transaction:
            return QStringLiteral("Transaktionen") + tail;
        case Gone::Goal:
            return QStringLiteral("Målet") + tail;
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    return {};
}

bool reportGone(QWidget* parent, Dialogs& dialogs, const Status& status, Gone thing,
                std::string_view what) {
    // Success is tested first, so the error code is read only from a failed status.
    if (status || status.error_code() != ErrorCode::NotFound) return false;
    logFailure(what, status.error());
    dialogs.notify(parent, goneElsewhereText(thing));
    return true;
}

}  // namespace saldovyn
