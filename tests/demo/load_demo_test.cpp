/*
 * Runs the demo load against temporary home folders and checks what it leaves on disk, what the
 * read commands then return and what a blocked step reports. Some tests hand load_demo_user a
 * fixed date, so its files can be compared with generate_balances and generate_transactions for
 * that same date; the others go through dispatch, where the command takes the date itself. Old
 * documents, obstacles and passwords are put in place before the load under test, because the
 * outcome depends on what it finds there.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/file_io.h"
#include "demo/demo_data.h"
#include "demo/demo_profile.h"
#include "logging/logging.h"
#include "profiles/profiles.h"
#include "support/temp_home.h"
#include "text/calendar.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;
namespace chr = std::chrono;
using nlohmann::json;

// The literal texts below (amounts, ids such as tx-154, dates) belong to this one day, so changing
// it means rewriting them too.
constexpr chr::year_month_day kMarch10{chr::year{2025}, chr::month{3}, chr::day{10}};

fs::path demo_dir(const test::TempHome& home) { return home.data_dir() / "users" / "demo"; }

std::vector<std::string> folder_entries(const fs::path& dir) { return test::profile_files(dir); }

TEST(LoadDemoUser, WritesBothDocumentsInTheirTextLayout) {
    test::TempHome home;
    ASSERT_TRUE(load_demo_user(home.config(), kMarch10).ok());

    const std::string balances = test::slurp(demo_dir(home) / "balances.json");
    // Pins the indentation, the alphabetical key order and the unescaped letters. The text stops
    // inside the third account, so accounts added after it do not disturb this check.
    const std::string head =
        "{\n"
        "  \"accounts\": [\n"
        "    {\n"
        "      \"id\": \"acc-lonekonto\",\n"
        "      \"name\": \"Lönekonto\",\n"
        "      \"subtype\": \"cash\",\n"
        "      \"type\": \"asset\"\n"
        "    },\n"
        "    {\n"
        "      \"id\": \"acc-sparkonto\",\n"
        "      \"name\": \"Sparkonto\",\n"
        "      \"subtype\": \"cash\",\n"
        "      \"type\": \"asset\"\n"
        "    },\n"
        "    {\n"
        "      \"id\": \"acc-isk\",\n"
        "      \"name\": \"ISK Avanza\",\n"
        "      \"subtype\": \"equity\",\n"
        "      \"type\": \"asset\"\n";
    EXPECT_EQ(balances.substr(0, head.size()), head);
    // Spans the end of one list and the start of the next: acc-bolan must be the last account and
    // carry no subtype line, the top-level balances stay an empty list, and the newest record
    // opens with the salary account's amount.
    const std::string newest_record =
        "    {\n"
        "      \"id\": \"acc-bolan\",\n"
        "      \"name\": \"Bolån\",\n"
        "      \"type\": \"liability\"\n"
        "    }\n"
        "  ],\n"
        "  \"balances\": [],\n"
        "  \"snapshots\": [\n"
        "    {\n"
        "      \"balances\": [\n"
        "        {\n"
        "          \"accountId\": \"acc-lonekonto\",\n"
        "          \"amount\": 38397\n"
        "        },\n";
    EXPECT_NE(balances.find(newest_record), std::string::npos) << balances.substr(0, 800);
    EXPECT_NE(
        balances.find(
            "      ],\n      \"date\": \"2025-03-05\",\n      \"id\": \"snap-2025-03\"\n    },\n"),
        std::string::npos);
    // The text ends at the closing brace, without a final newline.
    EXPECT_EQ(balances.back(), '}');
    // The load stores the bare document; the wrapper with a version appears only once a read
    // command has upgraded the file, as the next test shows.
    EXPECT_EQ(balances.find("version"), std::string::npos);
    // The checks above pin excerpts of the text; this one compares the whole content, whatever its
    // layout.
    EXPECT_EQ(json::parse(balances), generate_balances(kMarch10));

    const std::string transactions = test::slurp(demo_dir(home) / "transactions.json");
    const std::string categories_head =
        "{\n"
        "  \"categories\": [\n"
        "    {\n"
        "      \"id\": \"cat-lon\",\n"
        "      \"name\": \"Lön\",\n"
        "      \"type\": \"income\"\n"
        "    },\n";
    EXPECT_EQ(transactions.substr(0, categories_head.size()), categories_head);
    // Newest first: tx-154 of 10 March stands before tx-155 of 5 March. The transfer has
    // isTransfer and no categoryId, the purchase the reverse.
    const std::string newest_two =
        "  \"transactions\": [\n"
        "    {\n"
        "      \"accountId\": \"acc-lonekonto\",\n"
        "      \"amount\": -2162,\n"
        "      \"date\": \"2025-03-10\",\n"
        "      \"description\": \"ÖVERFÖRING SPARKONTO\",\n"
        "      \"id\": \"tx-154\",\n"
        "      \"isTransfer\": true\n"
        "    },\n"
        "    {\n"
        "      \"accountId\": \"acc-lonekonto\",\n"
        "      \"amount\": -1185,\n"
        "      \"categoryId\": \"cat-mat\",\n"
        "      \"date\": \"2025-03-05\",\n"
        "      \"description\": \"WILLYS\",\n"
        "      \"id\": \"tx-155\"\n"
        "    },\n";
    EXPECT_NE(transactions.find(newest_two), std::string::npos)
        << transactions.substr(transactions.find("\"transactions\""), 500);
    EXPECT_EQ(transactions.find("version"), std::string::npos);
    // Looks for a backslash followed by u: letters such as Ö must be written as UTF-8, not as JSON
    // escapes.
    EXPECT_EQ(transactions.find("\\u"), std::string::npos);
    EXPECT_EQ(json::parse(transactions), generate_transactions(kMarch10));

    // Nothing but the two documents: no config.json, no temporary files.
    EXPECT_EQ(folder_entries(demo_dir(home)),
              (std::vector<std::string>{"balances.json", "transactions.json"}));
}

TEST(LoadDemoUser, ReadsBackUpgradedAndReplacesEverythingOnTheNextLoad) {
    test::TempHome home;
    const AppConfig config = home.config();
    const CommandContext ctx{config};
    // A config.json of the user's own making stays exactly as it is.
    const std::string own_config = "{ \"encrypted\": false, \"password_hash\": null }";
    test::spit(demo_dir(home) / "config.json", own_config);
    // An older document in the wrapped form, which the load has to replace just like a bare one.
    test::spit(demo_dir(home) / "balances.json", R"({"version":1,"data":{"accounts":[]}})");

    std::vector<std::string> records;
    // The capture writes into records by reference, so records is declared first and outlives it.
    LogCapture capture(
        [&](LogLevel, std::string_view, std::string_view m) { records.emplace_back(m); });
    ASSERT_TRUE(load_demo_user(config, kMarch10).ok());
    const chr::year_month_day later{chr::year{2025}, chr::month{9}, chr::day{30}};
    ASSERT_TRUE(load_demo_user(config, later).ok());
    EXPECT_EQ(test::slurp(demo_dir(home) / "config.json"), own_config);
    // The planted config is already unencrypted, so no password is removed and no message may say
    // so. The loop runs before the reads below and therefore judges the two loads alone.
    for (const auto& r : records) EXPECT_EQ(r.find("Password"), std::string::npos) << r;

    struct Doc {
        const char* read_command;
        const char* file;
        json expected;
    };
    // Both documents are expected for the second date; anything left from the first load or from
    // the planted file would show in the comparison.
    for (const Doc& d :
         {Doc{"read_finance_data", "balances.json", generate_balances(later)},
          Doc{"read_transaction_data", "transactions.json", generate_transactions(later)}}) {
        auto text = dispatch(ctx, d.read_command, json{{"userName", "demo"}});
        ASSERT_TRUE(text.ok()) << text.error();
        const std::string s = text->get<std::string>();
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(s.rfind("{\"data\":{\"", 0), 0u) << d.file;
        // The expected ending is 12 characters long, hence the 12; a new ending needs a new count.
        EXPECT_EQ(s.substr(s.size() - 12), "\"version\":1}") << d.file;
        EXPECT_EQ(s.find('\n'), std::string::npos);
        EXPECT_NE(s.find("ö"), std::string::npos) << "non-ASCII text stays UTF-8";
        EXPECT_EQ(json::parse(s).at("data"), d.expected) << d.file;
        EXPECT_EQ(test::slurp(demo_dir(home) / d.file), s) << "the upgrade is stored back";
    }
}

TEST(LoadDemoUser, CommandWritesTheDemoForTodaysLocalDate) {
    test::TempHome home;
    const AppConfig config = home.config();
    // The date is read on both sides of the call: if the call starts on the 9th and ends on the
    // 10th, either day's document is accepted.
    const auto before = localToday();
    auto result = dispatch(CommandContext{config}, "load_demo_user", json::object());
    const auto after = localToday();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result->is_null());

    const json written = json::parse(test::slurp(demo_dir(home) / "transactions.json"));
    // Midnight may pass during the call.
    EXPECT_TRUE(written == generate_transactions(before) ||
                written == generate_transactions(after));
}

// Each case blocks one of the two writes. Balances are written first, so a failure there leaves
// the transactions old, while a failure at the transactions comes after the new balances are
// already in place.
TEST(LoadDemoUser, FailuresReportWhatFailedAndKeepTheRest) {
    struct Case {
        const char* name;
        const char* blocked;  // made a folder so the write's rename cannot replace it
        std::string error;
        bool balances_new;  // otherwise the old text stays
        bool transactions_new;
    };
    // Built with the same helper as the real message, so the expectation follows the wording of
    // the system it runs on.
    const std::string is_dir = errno_text(EISDIR);
    const std::vector<Case> cases{
        {"balances", "balances.json", "Failed to write balances: " + is_dir, false, false},
        {"transactions", "transactions.json", "Failed to write transactions: " + is_dir, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempHome home;
        const fs::path dir = demo_dir(home);
        test::spit(dir / "balances.json", "old balances");
        test::spit(dir / "transactions.json", "old transactions");
        // The file has to go before a folder can take its name; the file put inside keeps that
        // folder from being empty.
        fs::remove(dir / c.blocked);
        test::spit(dir / c.blocked / "keep", "x");

        auto s = load_demo_user(home.config(), kMarch10);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error(), c.error);
        // The blocked name is now a folder and has no text to compare, so only the other document
        // is checked and the flag for the blocked one goes unread.
        if (std::string(c.blocked) != "balances.json") {
            EXPECT_EQ(test::slurp(dir / "balances.json") != "old balances", c.balances_new);
        }
        if (std::string(c.blocked) != "transactions.json") {
            EXPECT_EQ(test::slurp(dir / "transactions.json") != "old transactions",
                      c.transactions_new);
        }
        // The blocking folder is listed under its document's name, so both names are expected in
        // both cases.
        EXPECT_EQ(folder_entries(dir),
                  (std::vector<std::string>{"balances.json", "transactions.json"}))
            << "no temporary file is left behind";
    }
}

TEST(LoadDemoUser, FolderThatCannotBeCreatedChangesNothing) {
    test::TempHome home;
    // A plain file where the users folder belongs.
    test::spit(home.data_dir() / "users", "not a folder");
    // The command loads for today, but the date does not matter here because no document gets
    // written.
    auto result = dispatch(CommandContext{home.config()}, "load_demo_user", json::object());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), errno_text(ENOTDIR)) << "the system's text, no prefix";
    EXPECT_EQ(test::slurp(home.data_dir() / "users"), "not a folder");
}

// One level deeper than the test above: the users folder can exist, but the demo folder's own name
// is taken by a file. The error must lack the "Failed to write balances: " prefix that a failed
// write carries.
TEST(LoadDemoUser, FileWhereTheDemoFolderBelongsFailsAtTheFolderStep) {
    test::TempHome home;
    test::spit(demo_dir(home), "not a folder");
    auto result = dispatch(CommandContext{home.config()}, "load_demo_user", json::object());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), errno_text(ENOTDIR)) << "the folder step's text alone";
    EXPECT_EQ(test::slurp(demo_dir(home)), "not a folder");
}

TEST(LoadDemoUser, ProtectedDemoIsReturnedToTheOpenState) {
    test::TempHome home;
    const AppConfig config = home.config();
    const CommandContext ctx{config};
    ASSERT_TRUE(load_demo_user(config, kMarch10).ok());
    auto set =
        dispatch(ctx, "set_user_password", json{{"userName", "demo"}, {"password", "hemligt1"}});
    ASSERT_TRUE(set.ok()) << set.error();
    // Makes sure the demo really is protected before the second load; otherwise the checks below
    // could pass without anything having been removed.
    ASSERT_EQ(read_user_config(config, "demo")->encrypted, true);

    std::vector<std::pair<LogLevel, std::string>> records;
    {
        // The inner block ends the capture right after the load, so messages from the commands
        // further down are not recorded.
        LogCapture capture([&](LogLevel level, std::string_view, std::string_view m) {
            records.emplace_back(level, std::string(m));
        });
        ASSERT_TRUE(load_demo_user(config, kMarch10).ok());
    }
    // A config that existed is reset to the default text rather than deleted, whereas a first load
    // creates none.
    EXPECT_EQ(test::slurp(demo_dir(home) / "config.json"), serialise_user_config(UserConfig{}));
    bool logged = false;
    for (const auto& [level, m] : records) {
        // The text alone is not enough: the message must also have been logged at Info level.
        if (m == "Password removed for user: demo") logged = level == LogLevel::Info;
    }
    EXPECT_TRUE(logged);

    auto has = dispatch(ctx, "has_password", json{{"userName", "demo"}});
    ASSERT_TRUE(has.ok()) << has.error();
    EXPECT_EQ(*has, false);
    auto read = dispatch(ctx, "read_transaction_data", json{{"userName", "demo"}});
    ASSERT_TRUE(read.ok()) << read.error();
    // The read passes no password, so it succeeds only if the documents are stored unencrypted
    // again.
    EXPECT_EQ(json::parse(read->get<std::string>()).at("data"), generate_transactions(kMarch10));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
