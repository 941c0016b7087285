// Two processes on one profile at once. A document write against a password
// change: the profile lock puts them one after the other, so the profile
// always opens with the new password, and the write is either in the data or
// was refused — never reported as done and then lost. A write that expects the
// version it read against another process's write: it is refused whenever
// the other came first, so that write is never overwritten unseen.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "profiles/passwords.h"
#include "reliability_support.h"
#include "storage/data_files.h"
#include "support/ancestry.h"
#include "support/process.h"
#include "support/temp_home.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using nlohmann::json;

TEST(ProfileRace, WriteAgainstPasswordChange) {
    TempHome home;
    const AppConfig config = home.config();
    const std::string user = "Bo";
    auto password = [](int n) { return "pw-" + std::to_string(n); };
    std::string stored = round_document(-1, 4096);
    ASSERT_TRUE(write_finance_data(config, user, stored, std::nullopt).ok());
    ASSERT_TRUE(set_user_password(config, user, password(0)).ok());

    const int rounds = stress_rounds(20);
    int current = 0, written = 0, refused = 0, busy = 0, broken = 0, lost = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string doc = round_document(round, 4096);
        AppProcess writer({"call", "write_finance_data", "-"}, home.path(),
                          json{{"userName", user}, {"data", doc}, {"password", password(current)}}
                              .dump());
        AppProcess changer({"call", "change_user_password", "-"}, home.path(),
                           json{{"userName", user},
                                {"currentPassword", password(current)},
                                {"newPassword", password(current + 1)}}
                               .dump());
        const int wrote = writer.wait();
        if (changer.wait() == 0) {
            ++current;
        } else {
            // Only a profile held too long by the other process may refuse it.
            ++busy;
            EXPECT_NE(changer.err().find("in use"), std::string::npos) << changer.err();
        }
        if (wrote == 0) {
            ++written;
            stored = doc;
        } else {
            // Refused after the change (wrong password now) or because the
            // profile stayed busy too long: either way it said so.
            ++refused;
            EXPECT_EQ(wrote, 1);
        }
        auto opens = verify_user_password(config, user, password(current));
        auto text = read_finance_data(config, user, password(current));
        if (!opens.ok() || !*opens || !text.ok()) {
            ++broken;
            ADD_FAILURE() << "round " << round << ": profile does not open with its password";
            break;
        }
        if (without_revisions(*text) != stored) {
            ++lost;
            ADD_FAILURE() << "round " << round << ": a write reported as done is not in the data";
            stored = without_revisions(*text);
        }
    }
    std::cout << "[ figures ] write vs change_user_password: " << rounds << " rounds, "
              << written << " writes done, " << refused << " refused, " << busy
              << " changes refused as busy, " << broken
              << " broken profiles, " << lost << " lost writes\n";
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(lost, 0);
}

TEST(ProfileRace, AnotherProcesssWriteIsSeenAndNeverOverwrittenUnseen) {
    TempHome home;
    const AppConfig config = home.config();
    const std::string user = "Bo";
    ASSERT_TRUE(write_finance_data(config, user, round_document(-1, 4096), std::nullopt).ok());
    auto read = read_finance_data_stamped(config, user, std::nullopt, std::nullopt);
    ASSERT_TRUE(read.ok()) << read.error();
    std::string stamp = read->stamp;

    // Written by another process while this one holds its version: seen on
    // the next read, and no write over the version held goes through.
    const std::string other = round_document(-2, 4096);
    AppProcess writer({"call", "write_finance_data", "-"}, home.path(),
                      json{{"userName", user}, {"data", other}}.dump());
    ASSERT_EQ(writer.wait(), 0) << writer.err();
    auto refused =
        write_finance_data_stamped(config, user, round_document(-3, 4096), std::nullopt, stamp);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error_code(), ErrorCode::DocumentChanged) << refused.error();
    auto seen = read_finance_data_stamped(config, user, std::nullopt, stamp);
    ASSERT_TRUE(seen.ok()) << seen.error();
    EXPECT_EQ(without_revisions(*seen->text), other);
    stamp = seen->stamp;

    // At the same moment: this process writes over the version it read while
    // another writes whatever is there. Whichever comes second wins, so the
    // other process's document must be the one left. This process's write
    // starts at a random point of the other's run (measured once), so both
    // orders happen.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(
        AppProcess({"call", "read_finance_data", "-"}, home.path(), json{{"userName", user}}.dump())
            .wait(),
        0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<long> pick(0, span.count() * 5 / 4);
    const int rounds = stress_rounds(30);
    int accepted = 0, refusals = 0, lost = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string theirs = round_document(round, 4096);
        AppProcess rival({"call", "write_finance_data", "-"}, home.path(),
                         json{{"userName", user}, {"data", theirs}}.dump());
        std::this_thread::sleep_for(std::chrono::microseconds(pick(rng)));
        auto mine = write_finance_data_stamped(config, user, round_document(1000 + round, 4096),
                                               std::nullopt, stamp);
        ASSERT_EQ(rival.wait(), 0) << rival.err();
        if (mine.ok()) {
            ++accepted;
        } else {
            ASSERT_EQ(mine.error_code(), ErrorCode::DocumentChanged) << mine.error();
            ++refusals;
        }
        auto now = read_finance_data_stamped(config, user, std::nullopt, std::nullopt);
        ASSERT_TRUE(now.ok()) << now.error();
        if (without_revisions(*now->text) != theirs) {
            ++lost;
            ADD_FAILURE() << "round " << round << ": the other process's write was overwritten";
        }
        stamp = now->stamp;
    }
    std::cout << "[ figures ] stamped write vs another process: " << rounds << " rounds, "
              << accepted << " written first, " << refusals << " refused as changed, " << lost
              << " lost writes\n";
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
