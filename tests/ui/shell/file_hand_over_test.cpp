#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>

#include "shell/FileHandOver.h"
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
    EXPECT_FALSE(handOverFile(socket, "/tmp/a.csv", 500));  // nobody listens

    // A socket file left by an instance that ended without cleaning up.
    QFile stale(socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    FileHandOverServer server;
    ASSERT_TRUE(server.listen(socket));
    QSignalSpy requested(&server, &FileHandOverServer::fileRequested);
    auto delivered = std::async(std::launch::async,
                                [&] { return handOverFile(socket, "/tmp/Kontoutdrag å.csv"); });
    ASSERT_TRUE(requested.wait(10000));
    EXPECT_EQ(requested.at(0).at(0).toString(), "/tmp/Kontoutdrag å.csv");
    // The server answers from this thread's event loop.
    ASSERT_TRUE(waitUntil(
        [&] { return delivered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        "the sender has its answer"));
    EXPECT_TRUE(delivered.get());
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
