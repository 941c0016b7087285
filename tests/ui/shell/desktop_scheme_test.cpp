/*
 * Checks how the desktop's light or dark preference travels from the settings portal to a
 * callback. schemeFromPortal is tried on bare and wrapped values, and DesktopSchemeWatcher end to
 * end over a dbus-daemon started for the test. PrivateBus gives the portal and the watcher
 * separate connections; FakePortal answers the first read and announce sends the later changes.
 * The fake must own its name before the watcher starts, and answers arrive asynchronously, so the
 * tests wait for the list of heard schemes to grow.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "shell/DesktopScheme.h"
#include "support/qt_environment.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using theme::Scheme;

// Each pass puts the result so far inside one more QDBusVariant: 0 returns the value as it came, 2
// gives a variant holding a variant holding the number.
QVariant wrapped(const QVariant& value, int times) {
    QVariant out = value;
    for (int i = 0; i < times; ++i) out = QVariant::fromValue(QDBusVariant(out));
    return out;
}

// Portals answer Read with the number inside one variant or (the older ones)
// two; ReadOne and the change signal with one.
TEST(DesktopScheme, ThePortalsNumberIsReadThroughItsVariants) {
    struct Case {
        QVariant value;
        std::optional<Scheme> scheme;
    };
    // Only the unsigned numbers 1 and 2 name a scheme. 0, an unlisted 7, the text "1" (though it
    // would convert to a number) and an invalid QVariant all give nullopt.
    const Case cases[] = {
        {wrapped(1u, 2), Scheme::Dark},
        {wrapped(2u, 2), Scheme::Light},
        {wrapped(1u, 1), Scheme::Dark},
        {QVariant(2u), Scheme::Light},
        {wrapped(0u, 2), std::nullopt},
        {wrapped(7u, 1), std::nullopt},
        {wrapped(QStringLiteral("1"), 1), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(schemeFromPortal(c.value), c.scheme) << c.value.toString().toStdString();
    }
}

// A settings portal on a bus of the test's own, answering Read with the
// value it holds, wrapped twice as the older portals do.
class FakePortal : public QDBusVirtualObject {
public:
    // Stays 1 throughout: the change signals carry their own numbers, so a watcher that called
    // Read again instead of using the signal would still hear Dark.
    uint value = 1;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // False leaves the call unhandled, and Qt answers it with an error.
        if (message.member() != QStringLiteral("Read")) return false;
        const QList<QVariant> args = message.arguments();
        // value() gives an empty QVariant past the end of the list, so a call with too few
        // arguments ends in NotFound too.
        if (args.value(0).toString() != QStringLiteral("org.freedesktop.appearance") ||
            args.value(1).toString() != QStringLiteral("color-scheme")) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no")));
            return true;
        }
        connection.send(message.createReply(wrapped(value, 2)));
        return true;
    }
};

// A private session bus: a dbus-daemon with no services to start, so that no
// real portal of the machine answers.
class PrivateBus {
public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            ADD_FAILURE() << "dbus-daemon is not installed (scripts/packages.txt)";
            return;
        }
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        // The daemon makes its socket inside the temporary folder, which replaces %1. No service
        // folder is named, so a call to an unowned name starts nothing.
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                       "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                       "busconfig.dtd\"><busconfig><type>session</type><listen>unix:dir=%1</"
                       "listen><policy context=\"default\"><allow send_destination=\"*\" "
                       "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                       "</policy></busconfig>")
                       .arg(dir_.path())
                       .toUtf8());
        file.close();
        // Without forking the daemon stays this QProcess's own child, so kill() in the destructor
        // reaches it; the address comes on standard output.
        daemon_.start(daemon, {QStringLiteral("--config-file=") + config,
                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // A daemon that exits early ends the wait as well; the address is then empty and the check
        // below shows its error output.
        waitUntil([&] { return daemon_.canReadLine() || daemon_.state() == QProcess::NotRunning; },
                  "the bus prints its address");
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        EXPECT_FALSE(address_.isEmpty()) << daemon_.readAllStandardError().toStdString();
    }
    ~PrivateBus() {
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Qt keeps connections by name for the whole process, and a name already in use returns the
    // existing connection, so each client on the bus needs its own.
    QDBusConnection connect(const QString& name) {
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

// Sends the number in a single variant, unlike the two around FakePortal's answer, so the watcher
// meets both forms.
void announce(QDBusConnection& portal, const QString& group, const QString& key, uint value) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    ASSERT_TRUE(portal.send(signal));
}

TEST(DesktopScheme, TheWatcherReadsThePortalAndFollowsItsChanges) {
    PrivateBus bus;
    QDBusConnection portal = bus.connect(QStringLiteral("portal"));
    ASSERT_TRUE(portal.isConnected());
    FakePortal fake;
    // The object is registered before the service name, so whoever finds the name also finds the
    // object behind it.
    ASSERT_TRUE(
        portal.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &fake));
    ASSERT_TRUE(portal.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    std::vector<std::optional<Scheme>> heard;
    DesktopSchemeWatcher watcher(bus.connect(QStringLiteral("app")),
                                 [&](std::optional<Scheme> scheme) { heard.push_back(scheme); });
    watcher.start();
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 1; }, "the portal answers"));
    EXPECT_EQ(heard.back(), Scheme::Dark);

    // Another setting changing says nothing about the look.
    announce(portal, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"),
             2);
    // Signals from one connection arrive in order, so the accent colour has reached the watcher
    // before this one does.
    announce(portal, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
             2);
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }, "the change arrives"));
    EXPECT_EQ(heard.back(), Scheme::Light);
    // 0 withdraws the preference: the callback runs again, now with nullopt.
    announce(portal, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
             0);
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 3; }, "the change arrives"));
    EXPECT_EQ(heard.back(), std::nullopt);
}

// A bus without a portal: the desktop states nothing, and the window goes on.
TEST(DesktopScheme, WithoutAPortalTheDesktopStatesNothing) {
    PrivateBus bus;
    std::vector<std::optional<Scheme>> heard;
    DesktopSchemeWatcher watcher(bus.connect(QStringLiteral("lonely")),
                                 [&](std::optional<Scheme> scheme) { heard.push_back(scheme); });
    watcher.start();
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }, "the call fails"));
    // Compares the whole list: one call, carrying nullopt, not an empty list.
    EXPECT_EQ(heard, std::vector<std::optional<Scheme>>{std::nullopt});
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
