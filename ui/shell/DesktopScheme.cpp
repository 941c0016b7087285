/*
 * Asks the desktop portal over D-Bus for its colour scheme and passes what it hears to a callback
 * as dark, light or nothing. watchDesktopScheme checks for a session bus, creates the watcher and
 * starts it. The reply to the first read and the later change signals both go through
 * schemeFromPortal, so they are interpreted alike.
 */
#include "shell/DesktopScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariant>

namespace saldovyn {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString kColourSchemeKey = QStringLiteral("color-scheme");

}  // namespace

std::optional<theme::Scheme> schemeFromPortal(const QVariant& value) {
    QVariant inner = value;
    // Unwraps at most four layers. A 1 inside two variants takes two rounds and leaves the plain
    // number.
    for (int depth = 0; depth < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth) {
        inner = inner.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const uint number = inner.toUInt(&ok);
    // toUInt would also turn the text "1" into a number, so strings are refused by type.
    if (!ok || inner.metaType().id() == QMetaType::QString) return std::nullopt;
    if (number == 1) return theme::Scheme::Dark;
    if (number == 2) return theme::Scheme::Light;
    return std::nullopt;
}

bool sessionBusExpected() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    // libdbus's own default when the variable is not set.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

DesktopSchemeWatcher::DesktopSchemeWatcher(QDBusConnection bus,
                                           std::function<void(std::optional<theme::Scheme>)> heard,
                                           QObject* parent)
    : QObject(parent), bus_(std::move(bus)), heard_(std::move(heard)) {}

void DesktopSchemeWatcher::start() {
    if (!bus_.isConnected()) {
        // Called directly from start, so the callback must be ready to run before
        // watchDesktopScheme has returned.
        heard_(std::nullopt);
        return;
    }
    // Subscribed before the read is sent, so that a change made while the answer is on its way is
    // not missed.
    bus_.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                 this, SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    read << kAppearanceGroup << kColourSchemeKey;
    // The portal is started on demand when it is not running yet; a second
    // is plenty for that, and the window goes on meanwhile.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(read, 2000), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                const QDBusMessage reply = call->reply();
                // The reply is already held in a local, and deleteLater lets the watcher finish
                // emitting its signal first.
                call->deleteLater();
                // No portal, or one without the setting: the desktop says nothing.
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    heard_(std::nullopt);
                    return;
                }
                heard_(schemeFromPortal(reply.arguments().constFirst()));
            });
}

void DesktopSchemeWatcher::settingChanged(const QString& group, const QString& key,
                                          const QDBusVariant& value) {
    // The signal reports changes of other settings too; without this check an unrelated value of 1
    // would be taken for dark.
    if (group != kAppearanceGroup || key != kColourSchemeKey) return;
    heard_(schemeFromPortal(value.variant()));
}

DesktopSchemeWatcher* watchDesktopScheme(QObject* parent,
                                         std::function<void(std::optional<theme::Scheme>)> heard) {
    // Must come before sessionBus(), which opens the connection when first called.
    if (!sessionBusExpected()) return nullptr;
    auto* watcher =
        new DesktopSchemeWatcher(QDBusConnection::sessionBus(), std::move(heard), parent);
    watcher->start();
    return watcher;
}

}  // namespace saldovyn
