#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>

#include "shell/FileHandOver.h"
#include "shell/InstanceLock.h"
#include "storage/computer_folder.h"
#include "shell_fixture.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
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

    auto server = std::make_unique<FileHandOverServer>();
    ASSERT_TRUE(server->listen(socket));
    // The socket is the user's alone.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A file name may hold any byte but NUL, a line break too.
    for (const QString& path :
         {QString("/tmp/Kontoutdrag å.csv"), QString("/tmp/två\nrader.csv")}) {
        QSignalSpy requested(server.get(), &FileHandOverServer::fileRequested);
        auto delivered =
            std::async(std::launch::async, [&] { return handOverStart(socket, path); });
        ASSERT_TRUE(requested.wait(10000));
        EXPECT_EQ(requested.at(0).at(0).toString(), path);
        // The server answers from this thread's event loop.
        ASSERT_TRUE(waitUntil(
            [&] {
                return delivered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            },
            "the sender has its answer"));
        EXPECT_TRUE(delivered.get());
    }
    server.reset();
    EXPECT_FALSE(QFile::exists(socket));  // the server takes its socket file with it
}

// The other user of the test below: this program started once more with the
// socket's path in kOtherUserSocket. It becomes nobody and speaks the protocol
// by hand (its own start would not even talk to a server of another user),
// before main() and Qt, with system calls only. Its exit status: 0 answered,
// 1 closed unanswered, 2 no connection, 3 could not become nobody.
constexpr const char* kOtherUserSocket = "SALDOVYN_TEST_OTHER_USER_SOCKET";

[[maybe_unused]] const bool kIsOtherUser = [] {
    const char* path = std::getenv(kOtherUserSocket);
    if (path == nullptr) return false;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ::_exit(2);
    ::send(fd, "/tmp/a.csv", sizeof "/tmp/a.csv", MSG_NOSIGNAL);  // with its NUL
    char answer[8];
    ::_exit(::recv(fd, answer, sizeof answer, 0) > 0 ? 0 : 1);
}();

// A process of another user is not heard, even where the socket file would
// let it in (a folder and socket opened up by hand). The other user is a
// fresh process rather than a fork of this one: a fork of a process with
// threads may stop in a lock another thread held at that moment.
TEST(FileHandOver, AnotherUserIsNotHeard) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a process as another user";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ExeGroup | QFileDevice::ExeOther));
    const QString socket = handOverSocketPath(dir.path());
    FileHandOverServer server;
    ASSERT_TRUE(server.listen(socket));
    ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0666), 0);
    QSignalSpy handedOver(&server, &FileHandOverServer::startHandedOver);

    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOtherUserSocket), socket);
    other.setProcessEnvironment(environment);
    other.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(other.waitForStarted()) << other.errorString().toStdString();
    ASSERT_TRUE(waitUntil([&] { return other.state() == QProcess::NotRunning; },
                          "the other user's start has ended"));
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other.exitCode(), 1);  // closed unanswered
    EXPECT_EQ(handedOver.size(), 0);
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
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
