/*
 * Checks that InstanceLock::acquire lets one holder at a time into a data directory, and that
 * neither a released lock nor one left by a dead process keeps the next out.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSysInfo>

#include "shell/InstanceLock.h"
#include "support/temp_home.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(InstanceLock, SecondInstanceIsRefusedUntilTheFirstEnds) {
    TempHome home;
    const QString dir = QString::fromStdString(home.data_dir().string());
    auto first = InstanceLock::acquire(dir);
    ASSERT_EQ(first.outcome, InstanceLock::Outcome::Acquired);
    // Refused even within the same process, and the failed attempt leaves the first lock in place.
    EXPECT_EQ(InstanceLock::acquire(dir).outcome, InstanceLock::Outcome::HeldByOther);
    first.lock.reset();
    EXPECT_EQ(InstanceLock::acquire(dir).outcome, InstanceLock::Outcome::Acquired);
}

TEST(InstanceLock, LockOfACrashedProcessIsTakenOver) {
    TempHome home;
    // What QLockFile leaves behind: pid, application name, host name.
    const std::string stale = "999999\n" + QCoreApplication::applicationName().toStdString() +
                              "\n" + QSysInfo::machineHostName().toStdString() + "\n";
    // The name must be the one acquire() locks, or the directory would simply look free. QLockFile
    // checks whether the process lives only when the host name is this machine's, and the test
    // relies on no process having number 999999.
    spit(home.data_dir() / "saldovyn.lock", stale);
    auto attempt = InstanceLock::acquire(QString::fromStdString(home.data_dir().string()));
    EXPECT_EQ(attempt.outcome, InstanceLock::Outcome::Acquired) << attempt.error.toStdString();
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
