#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <functional>
#include <optional>

#include "widgets/Palette.h"

class QVariant;

namespace saldovyn {

// The desktop's light or dark preference, from the freedesktop settings
// portal: read once, then followed through its SettingChanged signal. Every
// call is asynchronous, so the window never waits for the bus.
class DesktopSchemeWatcher : public QObject {
    Q_OBJECT
public:
    // `heard` gets the preference (nothing: the desktop states none, or the
    // portal cannot be asked) after the first answer and after every change.
    DesktopSchemeWatcher(QDBusConnection bus,
                         std::function<void(std::optional<theme::Scheme>)> heard,
                         QObject* parent = nullptr);

    // Asks the portal and starts following it.
    void start();

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QDBusConnection bus_;
    std::function<void(std::optional<theme::Scheme>)> heard_;
};

// The portal's "color-scheme" value as a look: 1 dark, 2 light, 0 (no
// preference) and anything else nothing. Portals wrap the number in one or
// two variants; both are read.
std::optional<theme::Scheme> schemeFromPortal(const QVariant& value);

// Whether a session bus is there to ask: without one (a bare X server, a
// container) the watcher is not made at all, so that a start without a bus
// neither waits for a connection nor starts a bus daemon.
bool sessionBusExpected();

// Watches the desktop on the session bus when there is one (the watcher
// belongs to `parent`); otherwise does nothing and returns null.
DesktopSchemeWatcher* watchDesktopScheme(QObject* parent,
                                         std::function<void(std::optional<theme::Scheme>)> heard);

}  // namespace saldovyn
