#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>

#include "shell/FileHandOver.h"
#include "shell/InstanceLock.h"
#include "storage/kept_versions.h"
#include "shell_fixture.h"

namespace saldovyn::test {
namespace {

TEST(FileArgument, ThePathAfterTheOptions) {
    const QString here = QDir::current().absolutePath();
    struct Case {
        QStringList arguments;
        std::optional<QString> path;
    };
    const Case cases[] = {
        {{"saldovyn"}, std::nullopt},
        {{"saldovyn", "/tmp/konto.csv"}, "/tmp/konto.csv"},
        {{"saldovyn", "--verbose", "konto.csv"}, here + "/konto.csv"},
        {{"saldovyn", "--", "-konto.csv"}, here + "/-konto.csv"},
        {{"saldovyn", "file:///tmp/Mina%20filer/utdrag.xlsx"}, "/tmp/Mina filer/utdrag.xlsx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileArgument(c.arguments), c.path) << c.arguments.join(' ').toStdString();
}

TEST(FileHandOver, ThePathReachesTheRunningInstance) {
    QTemporaryDir dir;
    const QString socket = handOverSocketPath(dir.path());
    EXPECT_FALSE(handOverStart(socket, QString("/tmp/a.csv"), 500));  // nobody listens

    // A socket file left by an instance that ended without cleaning up.
    QFile stale(socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    FileHandOverServer server;
    ASSERT_TRUE(server.listen(socket));
    QSignalSpy requested(&server, &FileHandOverServer::fileRequested);
    auto delivered = std::async(std::launch::async, [&] {
        return handOverStart(socket, QString("/tmp/Kontoutdrag å.csv"));
    });
    ASSERT_TRUE(requested.wait(10000));
    EXPECT_EQ(requested.at(0).at(0).toString(), "/tmp/Kontoutdrag å.csv");
    // The server answers from this thread's event loop.
    ASSERT_TRUE(waitUntil(
        [&] { return delivered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        "the sender has its answer"));
    EXPECT_TRUE(delivered.get());
}

// A second start while a window runs on the data directory: with or without a
// file it hands itself over and ends, and the running window is told to come
// to the front; the notice is only for a window that cannot be reached.
TEST(SecondStart, HandsOverToTheRunningWindowInsteadOfANotice) {
    TempHome home;
    const QString ownFolder =
        QString::fromStdString(computer_folder(home.config(), true).value().string());
    auto running = InstanceLock::acquire(ownFolder);
    ASSERT_EQ(running.outcome, InstanceLock::Outcome::Acquired);
    const QString socket = handOverSocketPath(ownFolder);

    QStringList notices;
    auto secondStart = [&](const std::optional<QString>& file) {
        return InstanceLock::claim(
            home.config(), [&] { return handOverStart(socket, file, 2000); },
            [&](const QString& text) { notices << text; });
    };

    // Nobody listens: the only case left for the notice.
    EXPECT_FALSE(secondStart(std::nullopt).has_value());
    EXPECT_EQ(notices, QStringList{InstanceLock::runningNotice()});
    notices.clear();

    FileHandOverServer server;
    ASSERT_TRUE(server.listen(socket));
    const std::optional<QString> files[] = {std::nullopt, QString("/tmp/utdrag.csv")};
    for (const auto& file : files) {
        QSignalSpy forward(&server, &FileHandOverServer::startHandedOver);
        QSignalSpy opened(&server, &FileHandOverServer::fileRequested);
        auto start = std::async(std::launch::async, [&] { return secondStart(file); });
        ASSERT_TRUE(forward.wait(10000));
        ASSERT_TRUE(waitUntil(
            [&] { return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            "the second start has ended"));
        EXPECT_FALSE(start.get().has_value());  // it ends: no window of its own
        EXPECT_EQ(forward.size(), 1);
        EXPECT_EQ(opened.size(), file ? 1 : 0);
        if (file && opened.size() == 1) {
            EXPECT_EQ(opened.at(0).at(0).toString(), *file);
        }
        EXPECT_TRUE(notices.isEmpty());
    }
}

using OpenFileTest = ShellTest;

TEST_F(OpenFileTest, WithTransactionsOffANoticeSaysHowToTurnThemOn) {
    createProfile("Anna");
    open();
    signIn("Anna");
    root().openStatementFile("/tmp/konto.csv");
    EXPECT_EQ(dialogs.notices, QStringList{ShellRoot::transactionsOffNotice()});
    EXPECT_EQ(root().currentView(), ViewKey::Overview);
}

TEST_F(OpenFileTest, TheTransactionsViewOpensOnceAProfileIsEntered) {
    ASSERT_TRUE(client->callVoid("set_show_transactions", {{"enabled", true}}).ok());
    createProfile("Anna");
    open();
    root().openStatementFile("/tmp/konto.csv");
    EXPECT_TRUE(root().startPageShown());
    signIn("Anna");
    EXPECT_EQ(root().currentView(), ViewKey::Transactions);
    EXPECT_TRUE(dialogs.notices.isEmpty());
}

}  // namespace
}  // namespace saldovyn::test
