// The application killed with SIGKILL at random moments of a write or a
// password change: afterwards every file is the old or the new text, never a
// torn one, the profile opens with exactly one of the two passwords, and no
// temporary file survives the next command.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "base/file_io.h"
#include "crypto/encryption.h"
#include "profiles/passwords.h"
#include "profiles/profiles.h"
#include "reliability_support.h"
#include "storage/data_files.h"
#include "support/ancestry.h"
#include "support/process.h"
#include "support/temp_home.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

class KillTest : public testing::Test {
protected:
    TempHome home;
    AppConfig config = home.config();
    const std::string user = "Anna";
    std::mt19937 rng{std::random_device{}()};
    std::chrono::microseconds span{0};

    std::filesystem::path dir() const { return home.data_dir() / "users" / user; }

    // One uninterrupted run shows how long the command takes; the kills are
    // spread over its later part, where the files are written (start-up and
    // key derivation come first), and a little beyond, so some runs complete.
    void calibrate(const std::string& command, const std::string& args) {
        const auto start = Clock::now();
        AppProcess run({"call", command, "-"}, home.path(), args);
        ASSERT_EQ(run.wait(), 0) << run.err();
        span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    }

    void run_and_kill(const std::string& command, const std::string& args) {
        std::uniform_int_distribution<long> pick(span.count() * 3 / 10, span.count() * 23 / 20);
        AppProcess run({"call", command, "-"}, home.path(), args);
        std::this_thread::sleep_for(std::chrono::microseconds(pick(rng)));
        run.kill_now();
        (void)run.wait();
    }

    // What a later command finds: nothing left over once it has opened the profile.
    void expect_no_stray_files(int round, int& stray) {
        ASSERT_TRUE(has_password(config, user).ok());
        const auto left = stray_files(dir());
        if (!left.empty()) {
            ++stray;
            ADD_FAILURE() << "round " << round << " left " << left.front();
        }
    }
};

struct WriteCase {
    const char* name;
    std::optional<std::string> password;
    int rounds;
};

class KilledWrite : public KillTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(KilledWrite, LeavesTheOldOrTheNewDocument) {
    const auto& param = GetParam();
    auto args = [&](int round) {
        json a = {{"userName", user}, {"data", round_document(round)}};
        if (param.password) a["password"] = *param.password;
        return a.dump();
    };
    ASSERT_TRUE(write_finance_data(config, user, round_document(-2), std::nullopt).ok());
    if (param.password) {
        ASSERT_TRUE(set_user_password(config, user, *param.password).ok());
    }
    calibrate("write_finance_data", args(-1));
    std::string current = round_document(-1);

    const int rounds = stress_rounds(param.rounds);
    int old_kept = 0, new_written = 0, torn = 0, stray = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string next = round_document(round);
        run_and_kill("write_finance_data", args(round));

        // The file as the kill left it, before any later command looked at it.
        auto raw = read_text_file(dir() / "balances.json");
        std::string text = raw.ok() ? *raw : "";
        if (raw.ok() && param.password) {
            auto plain = decrypt_data(*raw, *param.password);
            text = plain.ok() ? *plain : "";
        }
        // The document as written; the write names its version beside it.
        text = without_revisions(text);
        if (text == current) {
            ++old_kept;
        } else if (text == next) {
            ++new_written;
            current = next;
        } else {
            ++torn;
            ADD_FAILURE() << "round " << round << ": neither the old nor the new document";
            break;
        }
        expect_no_stray_files(round, stray);
    }
    std::cout << "[ figures ] " << param.name << ": " << rounds << " kills, " << old_kept
              << " old, " << new_written << " new, " << torn << " bad files, " << stray
              << " with leftovers\n";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(stray, 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, KilledWrite,
                         testing::Values(WriteCase{"open", std::nullopt, 100},
                                         WriteCase{"protected", "lösen ord", 60}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(KillTest, KilledPasswordChangeOpensWithExactlyOnePassword) {
    const std::string finance = round_document(1, 16 * 1024);
    const std::string transactions = R"({"version":1,"data":{"transactions":[],"categories":[]}})";
    ASSERT_TRUE(write_finance_data(config, user, finance, std::nullopt).ok());
    ASSERT_TRUE(write_transaction_data(config, user, transactions, std::nullopt).ok());
    auto password = [](int n) { return "lösen-" + std::to_string(n); };
    ASSERT_TRUE(set_user_password(config, user, password(0)).ok());
    auto args = [&](int from, int to) {
        return json{{"userName", user},
                    {"currentPassword", password(from)},
                    {"newPassword", password(to)}}
            .dump();
    };
    calibrate("change_user_password", args(0, 1));
    int current = 1;

    const int rounds = stress_rounds(30);
    int changed = 0, kept = 0, lockouts = 0, damaged = 0, stray = 0;
    for (int round = 0; round < rounds; ++round) {
        const int next = current + 1;
        run_and_kill("change_user_password", args(current, next));

        auto old_ok = verify_user_password(config, user, password(current));
        auto new_ok = verify_user_password(config, user, password(next));
        ASSERT_TRUE(old_ok.ok() && new_ok.ok()) << round;
        if (*old_ok == *new_ok) {
            ++lockouts;
            ADD_FAILURE() << "round " << round << ": old " << *old_ok << ", new " << *new_ok;
            break;
        }
        *new_ok ? ++changed : ++kept;
        if (*new_ok) current = next;
        auto f = read_finance_data(config, user, password(current));
        auto t = read_transaction_data(config, user, password(current));
        if (!f.ok() || without_revisions(*f) != finance || !t.ok() ||
            without_revisions(*t) != transactions) {
            ++damaged;
            ADD_FAILURE() << "round " << round << ": data does not open with the password";
            break;
        }
        expect_no_stray_files(round, stray);
    }
    std::cout << "[ figures ] change_user_password: " << rounds << " kills, " << changed
              << " changed, " << kept << " kept, " << lockouts << " lockouts, " << damaged
              << " damaged, " << stray << " with leftovers\n";
    EXPECT_EQ(lockouts + damaged + stray, 0);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
