// The folder watcher reports what another process does in a profile folder,
// once per burst, by the kernel's events on a local disk and by the timed
// check where those are not to be had; and the session tells a file another
// process replaced from one it wrote itself.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cstdio>
#include <string>
#include <vector>

#include "client/DiskChanges.h"
#include "client/FinanceStore.h"
#include "client/FolderWatcher.h"
#include "support/documents.h"
#include "support/qt_environment.h"
#include "support/store_session.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;

// The watcher's events and timers need an application and its event loop.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);

// What a sync engine does: writes a temporary file beside the target and
// renames it over the target.
void replaceByRename(const fs::path& target, const std::string& bytes) {
    fs::path tmp = target.parent_path() / (".syncthing." + target.filename().string() + ".tmp");
    test::spit(tmp, bytes);
    fs::rename(tmp, target);
}

class FolderWatcherTest : public ::testing::TestWithParam<FolderWatcher::Mode> {
protected:
    FolderWatcherTest() {
        fs::create_directories(dir);
        test::spit(dir / "balances.json", "1");
        test::spit(dir / "config.json", "{}");
        watcher.watch(QString::fromStdString(dir.string()), GetParam());
    }

    // Waits for the next report and hands back its names.
    QStringList nextReport() {
        const qsizetype before = reports.count();
        test::waitUntil([&] { return reports.count() > before; }, "the watcher reports");
        return reports.count() > before ? reports.last().at(0).toStringList() : QStringList();
    }

    test::TempHome home;
    fs::path dir = home.path() / "profile";
    FolderWatcher watcher{FolderWatcher::Entries::Files};
    QSignalSpy reports{&watcher, &FolderWatcher::changed};
    QSignalSpy copies{&watcher, &FolderWatcher::conflictCopyAppeared};
};

TEST_P(FolderWatcherTest, ReportsReplacedWrittenAddedAndRemovedFilesOncePerBurst) {
    EXPECT_EQ(watcher.timed(), GetParam() == FolderWatcher::Mode::Timed);

    replaceByRename(dir / "balances.json", "2");
    EXPECT_EQ(nextReport(), QStringList{"balances.json"});

    // The watch on a replaced file went with its old inode: the next
    // replacement and a write in place are seen all the same.
    replaceByRename(dir / "balances.json", "3");
    EXPECT_EQ(nextReport(), QStringList{"balances.json"});
    test::spit(dir / "config.json", R"({"password_hash":"x"})");
    EXPECT_EQ(nextReport(), QStringList{"config.json"});

    test::spit(dir / "transactions.json", "[]");
    fs::remove(dir / "balances.json");
    EXPECT_EQ(nextReport(), (QStringList{"balances.json", "transactions.json"}));
    EXPECT_EQ(copies.count(), 0);

    // The copy an engine leaves beside a file both computers changed.
    const QString copy = "balances.sync-conflict-20261215-142233-ABCDEFG.json";
    replaceByRename(dir / copy.toStdString(), "4");
    EXPECT_EQ(nextReport(), QStringList{copy});
    ASSERT_EQ(copies.count(), 1);
    EXPECT_EQ(copies.at(0).at(0).toString(), copy);
    EXPECT_EQ(reports.count(), 5);  // each burst once, the temporary files never
}

INSTANTIATE_TEST_SUITE_P(KernelAndTimed, FolderWatcherTest,
                         ::testing::Values(FolderWatcher::Mode::Automatic,
                                           FolderWatcher::Mode::Timed),
                         [](const auto& test) {
                             return test.param == FolderWatcher::Mode::Timed ? "Timed" : "Kernel";
                         });

// The watcher announces a copy by what lands in the folder: the name a file
// ends up with (non-ASCII bytes included), never a temporary file on its way
// there, nor a file of another kind whose name merely holds "conflict".
TEST_P(FolderWatcherTest, AnnouncesTheEnginesCopiesOfTheDataFilesAndNothingElse) {
    const std::vector<std::string> copyNames = {
        "transactions (conflicted copy Åsa 2026-12-15 142233).json",
        "balances (Anna's conflicted copy 2026-12-15).json",
    };
    for (const std::string& name : copyNames) replaceByRename(dir / name, "5");
    replaceByRename(dir / "notes-conflict.json", "{}");
    replaceByRename(dir / "balances (conflicted copy).txt", "x");
    // A copy still being written: only its temporary file is there.
    test::spit(dir / ".syncthing.balances.sync-conflict-20261215-142233-ABCDEFG.json.tmp", "6");
    test::spit(dir / "balances.json.0123456789abcdef.tmp", "7");
    const QStringList reported = nextReport();
    EXPECT_EQ(reported.size(), 4) << reported.join(", ").toStdString();

    QStringList announced;
    for (const auto& signal : copies) announced << signal.at(0).toString();
    announced.sort();
    QStringList expected;
    for (const std::string& name : copyNames) expected << QString::fromStdString(name);
    expected.sort();
    EXPECT_EQ(announced, expected);
}

class DiskChangesTest : public ::testing::Test, protected test::StoreSession {
protected:
    DiskChangesTest() { session.setCurrentUser("default"); }
    test::OtherWriter other{home, client, "default"};
};

TEST_F(DiskChangesTest, OnlyAFileAnotherProcessReplacedIsAChange) {
    FinanceData start;
    start.accounts = {test::cashAccount("x", "Lön")};
    ASSERT_TRUE(saveFinanceData(ctx, start).ok());
    EXPECT_FALSE(readChangesOnDisk(ctx).any());  // this session's own write

    ASSERT_TRUE(changeAccount(other.ctx, {"x", "Lönekonto", {}, {}, {}}).ok());
    const DiskChanges changes = readChangesOnDisk(ctx);
    EXPECT_TRUE(changes.finance);
    EXPECT_FALSE(changes.transactions);  // never read here: nothing to follow
    // Read into the session: the view's next read takes it from there.
    EXPECT_EQ(session.documents().finance->doc.accountById("x")->name, "Lönekonto");
    EXPECT_FALSE(readChangesOnDisk(ctx).any());

    // A version that cannot be read is no change to show; the reason is kept.
    test::spit(home.data_dir() / "users" / "default" / "balances.json", "{ half a file");
    std::string failure;
    EXPECT_FALSE(readChangesOnDisk(ctx, &failure).any());
    EXPECT_FALSE(failure.empty());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
