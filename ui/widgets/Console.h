#pragma once

#include <QLoggingCategory>
#include <QString>
#include <string>
#include <string_view>

namespace saldovyn {

// The user interface's diagnostic console: Qt's logging, which the window shell
// routes into the application log. Never shown to the user.
Q_DECLARE_LOGGING_CATEGORY(lcUi)

// Writes "<what> <error>" at warning level, e.g. logFailure("Failed to load users:", e).
void logFailure(std::string_view what, std::string_view error);

inline QString qs(const std::string& text) { return QString::fromStdString(text); }
inline std::string ss(const QString& text) { return text.toStdString(); }

}  // namespace saldovyn
