/*
 * Runs the password commands through dispatch against a profile in a temporary home, then checks
 * the replies, the bytes on disk and the log. The tests follow a password from being set to being
 * removed, set one on a name without data, interrupt a change at chosen points, and take the
 * encryption module away. Throughout, a refused or failed command must leave the files as they
 * were, and a change that was committed must end up complete.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/commands.h"
#include "crypto/crypto_module.h"
#include "crypto/encryption.h"
#include "logging/logging.h"
#include "profiles/commit_faults.h"
#include "profiles/profile_commit.h"
#include "profiles/profiles.h"
#include "support/ancestry.h"
#include "support/built_modules.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;

// Both passwords contain "lösen", the text that expect_no_secret_logged looks for. A new password
// without it would slip past that check.
const std::string kOld = "gammal-lösen";
const std::string kNew = "nytt-lösen";

class Passwords : public ::testing::Test {
protected:
    test::TempHome home;
    AppConfig config = home.config();
    CommandContext ctx{config};
    fs::path dir = home.data_dir() / "users" / "anna";
    // Declared before `capture`, whose callback appends to it. Members are destroyed in reverse
    // order, so the list outlives the callback.
    std::vector<std::string> log;
    LogCapture capture{[this](LogLevel level, std::string_view, std::string_view msg) {
        // Levels other than Warn and Info get a prefix of their own, so such a line would fail the
        // exact comparison of the log.
        log.push_back((level == LogLevel::Warn   ? "WARN "
                       : level == LogLevel::Info ? "INFO "
                                                 : "OTHER ") +
                      std::string(msg));
    }};

    Result<json> call(const std::string& name, json args) { return dispatch(ctx, name, args); }
    Result<json> read_finance(const std::string& password) {
        return call("read_finance_data", {{"userName", "anna"}, {"password", password}});
    }
    std::vector<std::string> listing() const { return test::profile_files(dir); }
    void expect_no_secret_logged() const {
        for (const auto& line : log) {
            EXPECT_EQ(line.find("lösen"), std::string::npos) << line;
            EXPECT_EQ(line.find("argon2"), std::string::npos) << line;
        }
    }
};

TEST_F(Passwords, SetChangeAndRemoveAlongTheLifecycle) {
    const std::string finance = R"({"version":1,"data":{"accounts":[]}})";
    const std::string transactions = R"({"version":1,"data":{"transactions":[]}})";
    ASSERT_TRUE(call("write_finance_data", {{"userName", "anna"}, {"data", finance}}).ok());
    // A profile without a password accepts the empty one. Once a password is set, the same call
    // answers false.
    EXPECT_EQ(call("verify_user_password", {{"userName", "anna"}, {"password", ""}}).value(),
              json(true));

    ASSERT_TRUE(call("set_user_password", {{"userName", "anna"}, {"password", kOld}}).ok());
    EXPECT_EQ(listing(), (std::vector<std::string>{"balances.json", "config.json"}));
    // Decrypts the bytes taken straight from disk, which shows that the existing file was itself
    // encrypted and not just the config changed.
    EXPECT_EQ(
        test::without_revisions(decrypt_data(test::slurp(dir / "balances.json"), kOld).value()),
        finance);
    EXPECT_EQ(read_user_config(config, "anna")->encrypted, true);
    EXPECT_EQ(call("has_password", {{"userName", "anna"}}).value(), json(true));
    // Setting never replaces a password, because it does not ask for the current one.
    EXPECT_EQ(call("set_user_password", {{"userName", "anna"}, {"password", kNew}}).error(),
              "User already has a password. Use change_password instead.");

    // This file is first written while a password is set, so it covers a file encrypted from the
    // start, beside balances.json, which was converted.
    ASSERT_TRUE(call("write_transaction_data",
                     {{"userName", "anna"}, {"data", transactions}, {"password", kOld}})
                    .ok());
    EXPECT_EQ(
        test::without_revisions(decrypt_data(test::slurp(dir / "transactions.json"), kOld).value()),
        transactions);
    EXPECT_EQ(call("verify_user_password", {{"userName", "anna"}, {"password", "fel"}}).value(),
              json(false));
    EXPECT_EQ(call("verify_user_password", {{"userName", "anna"}, {"password", kOld}}).value(),
              json(true));

    // Copies of the bytes, to show that a refused change touches neither the stored hash nor the
    // data.
    const auto config_before = test::slurp(dir / "config.json");
    const auto balances_before = test::slurp(dir / "balances.json");
    const auto refused =
        call("change_user_password",
             {{"userName", "anna"}, {"currentPassword", "fel"}, {"newPassword", kNew}});
    EXPECT_EQ(refused.error(), "Incorrect password");
    // The window tells a wrong password from other failures by this code, not the text.
    EXPECT_EQ(refused.error_code(), ErrorCode::WrongPassword);
    EXPECT_EQ(test::slurp(dir / "config.json"), config_before);
    EXPECT_EQ(test::slurp(dir / "balances.json"), balances_before);

    ASSERT_TRUE(call("change_user_password",
                     {{"userName", "anna"}, {"currentPassword", kOld}, {"newPassword", kNew}})
                    .ok());
    EXPECT_EQ(read_finance(kOld).error(), "Decryption failed - incorrect password");
    EXPECT_EQ(test::without_revisions(read_finance(kNew).value()), finance);
    EXPECT_EQ(call("verify_user_password", {{"userName", "anna"}, {"password", kOld}}).value(),
              json(false));

    EXPECT_EQ(
        call("remove_user_password", {{"userName", "anna"}, {"currentPassword", kOld}}).error(),
        "Incorrect password");
    ASSERT_TRUE(
        call("remove_user_password", {{"userName", "anna"}, {"currentPassword", kNew}}).ok());
    // Read from disk without decrypting: removal must turn both files back into plain text,
    // including the one that was never plain before.
    EXPECT_EQ(test::without_revisions(test::slurp(dir / "balances.json")), finance);
    EXPECT_EQ(test::without_revisions(test::slurp(dir / "transactions.json")), transactions);
    EXPECT_EQ(test::slurp(dir / "config.json"),
              "{\n  \"password_hash\": null,\n  \"encrypted\": false\n}");
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"balances.json", "config.json", "transactions.json"}));

    // Once the password is gone, the reply is that none is set, even for the password that was
    // right a moment ago.
    EXPECT_EQ(
        call("remove_user_password", {{"userName", "anna"}, {"currentPassword", kNew}}).error(),
        "User has no password set");
    EXPECT_EQ(call("change_user_password",
                   {{"userName", "anna"}, {"currentPassword", kNew}, {"newPassword", kOld}})
                  .error(),
              "User has no password set");

    // The whole log in order. The second set, the removal with the old password and the read that
    // failed to decrypt add no lines, and neither do successful checks.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "INFO Password set for user: anna",
                       "WARN Failed password verification attempt for user: anna",
                       "WARN Failed password change attempt for user: anna",
                       "INFO Password changed for user: anna",
                       "WARN Failed password verification attempt for user: anna",
                       "INFO Password removed for user: anna",
                   }));
    expect_no_secret_logged();
}

TEST_F(Passwords, SettingAPasswordOnANewNameCreatesOnlyTheConfig) {
    // No data was written for this name, so there is nothing to encrypt and the command has to
    // create the folder's config alone.
    ASSERT_TRUE(call("set_user_password", {{"userName", "anna"}, {"password", kOld}}).ok());
    EXPECT_EQ(listing(), std::vector<std::string>{"config.json"});
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // The mask keeps the permission bits: the folder must be open to its owner and nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(call("verify_user_password", {{"userName", "anna"}, {"password", ""}}).value(),
              json(false));
}

TEST_F(Passwords, AnInterruptedChangeLeavesTheProfileOpenWithOneOfThePasswords) {
    const std::string finance = R"({"version":1,"data":{"f":1}})";
    const std::string transactions = R"({"version":1,"data":{"t":1}})";
    test::spit(dir / "balances.json", finance);
    test::spit(dir / "transactions.json", transactions);
    ASSERT_TRUE(call("set_user_password", {{"userName", "anna"}, {"password", kOld}}).ok());
    const json change = {{"userName", "anna"}, {"currentPassword", kOld}, {"newPassword", kNew}};

    // A damaged second file is found before anything is written.
    const auto saved = test::slurp(dir / "transactions.json");
    const auto balances = test::slurp(dir / "balances.json");
    // This text cannot be decrypted. balances.json is intact, so finding it unchanged afterwards
    // shows that the change had not begun to write.
    test::spit(dir / "transactions.json", "not a blob\n");
    EXPECT_FALSE(call("change_user_password", change).ok());
    EXPECT_EQ(test::slurp(dir / "balances.json"), balances);
    test::spit(dir / "transactions.json", saved);

    // A write failing midway is undone.
    {
        // The fault hits transactions.json at the staging step. The braces end the fault before
        // the checks, so the reads below run normally.
        const commit_testing::ScopedFaults faults(
            commit_testing::fault_only_at("stage:transactions.json", commit_testing::Fault::Fail));
        EXPECT_FALSE(call("change_user_password", change).ok());
    }
    EXPECT_EQ(test::slurp(dir / "balances.json"), balances);
    EXPECT_EQ(test::slurp(dir / "transactions.json"), saved);
    // Opening with the old password shows that config and data still belong together, which equal
    // data files alone would not.
    EXPECT_EQ(read_finance(kOld).value(), json(finance));

    // A crash once the change is committed is completed by the next command.
    {
        // The crash comes at the install step, so the call reports failure although the new
        // password is the one that will hold.
        const commit_testing::ScopedFaults faults(commit_testing::fault_only_at(
            "install:transactions.json", commit_testing::Fault::Crash));
        EXPECT_FALSE(call("change_user_password", change).ok());
    }
    // list_users takes no password, so finishing the change must not depend on being given one.
    // The reads after it then need the new password for both files.
    EXPECT_EQ(call("list_users", json::object()).value(), json({"anna"}));
    EXPECT_EQ(call("read_transaction_data", {{"userName", "anna"}, {"password", kNew}}).value(),
              json(transactions));
    EXPECT_EQ(test::without_revisions(read_finance(kNew).value()), finance);
    // The exact list also shows that the interrupted change left no extra files behind.
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"balances.json", "config.json", "transactions.json"}));
    expect_no_secret_logged();
}

TEST_F(Passwords, WithoutTheEncryptionModuleEveryPasswordCommandRefusesAndChangesNothing) {
    const std::string finance = R"({"version":1,"data":{"accounts":[]}})";
    ASSERT_TRUE(call("write_finance_data", {{"userName", "anna"}, {"data", finance}}).ok());
    ASSERT_TRUE(call("set_user_password", {{"userName", "anna"}, {"password", kOld}}).ok());
    ASSERT_TRUE(call("write_finance_data", {{"userName", "bo"}, {"data", finance}}).ok());
    const fs::path bo = home.data_dir() / "users" / "bo";
    // Takes the name and bytes of each file in both folders, so an added, missing or altered file
    // shows up in one comparison.
    const auto files = [&] {
        std::vector<std::string> bytes;
        for (const fs::path& folder : {dir, bo})
            for (const std::string& name : test::profile_files(folder))
                bytes.push_back(name + ": " + test::slurp(folder / name));
        return bytes;
    };
    const auto before = files();
    // Lives to the end of the test. The setup above needs a working module to protect anna, so it
    // has to come first.
    const test::UnusableModule module(kCryptoModuleFile, test::Unusable::Missing);
    // Each call is valid on its own, with the right password for anna and none set for bo, so a
    // refusal can be put down to the missing module.
    const std::pair<const char*, json> calls[] = {
        {"verify_user_password", {{"userName", "anna"}, {"password", kOld}}},
        {"read_finance_data", {{"userName", "anna"}, {"password", kOld}}},
        {"write_finance_data", {{"userName", "anna"}, {"data", finance}, {"password", kOld}}},
        {"change_user_password",
         {{"userName", "anna"}, {"currentPassword", kOld}, {"newPassword", kNew}}},
        {"remove_user_password", {{"userName", "anna"}, {"currentPassword", kOld}}},
        {"set_user_password", {{"userName", "bo"}, {"password", kNew}}},
    };
    for (const auto& [name, args] : calls) {
        const auto refused = call(name, args);
        ASSERT_FALSE(refused.ok()) << name;
        // Code and text are both checked, so that a missing module is not reported as a wrong
        // password.
        EXPECT_EQ(refused.error_code(), ErrorCode::CryptoModuleMissing) << name;
        EXPECT_EQ(refused.error(), kCryptoModuleMissing) << name;
    }
    EXPECT_EQ(files(), before);
    // An unprotected profile needs no module.
    EXPECT_TRUE(call("read_finance_data", {{"userName", "bo"}}).ok());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
