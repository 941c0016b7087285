/*
 * Sends failures to the interface's logging category as warnings.
 */
#include "widgets/Console.h"

namespace saldovyn {

Q_LOGGING_CATEGORY(lcUi, "saldovyn_ui")

void logFailure(std::string_view what, std::string_view error) {
    // The sizes are passed because a string_view need not end in a null.
    qCWarning(lcUi).noquote() << QString::fromUtf8(what.data(), qsizetype(what.size()))
                              << QString::fromUtf8(error.data(), qsizetype(error.size()));
}

}  // namespace saldovyn
