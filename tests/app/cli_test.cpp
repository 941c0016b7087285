/*
 * Runs the application through test::run_app and judges it from outside: exit status, stdout,
 * stderr and the files it leaves behind. Each test has its own TempHome, and runs within a test
 * share that home, so a later call meets the passwords, documents and configuration an earlier one
 * wrote. Most tests go through `call` with the arguments inline or, for "-", on stdin. The last
 * one gives no arguments, which starts the window shell instead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "config/app_config.h"
#include "storage/kept_versions.h"
#include "support/ancestry.h"
#include "support/process.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using json = nlohmann::json;

// The command only asks for a setting, yet config.toml must exist afterwards and equal, byte for
// byte, what a default AppConfig writes.
TEST(CommandRunner, PrintsResultOnStdoutAndCreatesTheDefaultConfig) {
    test::TempHome home;
    auto r = test::run_app({"call", "get_ui_config"}, home.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"show_transactions\":false}\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(test::slurp(home.data_dir() / "config.toml"), AppConfig{}.to_toml());
}

TEST(CommandRunner, ExitCodesAndStreams) {
    test::TempHome home;
    // `out` is compared whole, while `err_start` is only a prefix, so an empty one accepts any
    // stderr. An empty `out` together with exit code 0 stands for the greeting.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int exit_code;
        std::string out;
        std::string err_start;
    };
    // Status 1 means that the command was looked up and then refused or not found ("Greet" is not
    // "greet"). Status 2 means that the command line itself is unusable: no command, arguments
    // that are no JSON object, or an unknown option.
    const std::vector<Case> cases = {
        {{"call", "greet", "-"}, R"({"name":"Åsa"})", 0, "", ""},
        {{"call", "set_show_transactions", R"({"enabled":"true"})"},
         "",
         1,
         "",
         "invalid args `enabled` for command `set_show_transactions`"},
        {{"call", "Greet", "{}"}, "", 1, "", "command Greet not found\n"},
        {{"call"}, "", 2, "", "usage: saldovyn call"},
        {{"call", "greet", "[1,2]"}, "", 2, "", "usage: saldovyn call"},
        {{"call", "greet", "-"}, "not json", 2, "", "usage: saldovyn call"},
        {{"--version"}, "", 0, "Saldovyn 1.0.0\n", ""},
        // Qt's own options, with their values, are left to the window shell.
        {{"-style", "fusion", "--style=fusion", "--version"}, "", 0, "Saldovyn 1.0.0\n", ""},
        {{"--bogus"}, "", 2, "", "saldovyn: okänd flagga / unknown option: --bogus\nAnvändning"},
        {{"-platform", "offscreen", "-x"},
         "",
         2,
         "",
         "saldovyn: okänd flagga / unknown option: -x\n"},
    };
    for (const Case& c : cases) {
        auto r = test::run_app(c.args, home.path(), c.input);
        // The last argument labels a failure, so a case needs at least one argument: back() on an
        // empty vector is undefined.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        // Only the first case gets here. A new case that succeeds must fill in `out`, or it is
        // held against the greeting.
        if (c.exit_code == 0 && c.out.empty()) {
            EXPECT_EQ(r.out.rfind("\"Hello, Åsa!", 0), 0u) << r.out;
        } else {
            EXPECT_EQ(r.out, c.out);
        }
        EXPECT_EQ(r.err.rfind(c.err_start, 0), 0u) << r.err;
    }
    // The refused call left the configuration as it was.
    EXPECT_EQ(test::slurp(home.data_dir() / "config.toml"), AppConfig{}.to_toml());
}

TEST(CommandRunner, HelpListsEveryCommandWithItsArgumentKeys) {
    test::TempHome home;
    auto r = test::run_app({"--help"}, home.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("saldovyn call <kommando> [json|-]"), std::string::npos) << r.out;
    for (const CommandSpec& command : command_table()) {
        SCOPED_TRACE(command.name);
        const std::string start = std::string("\n  ") + command.name;
        // The character after the name matters: "\n  read_finance_data" also begins the line of
        // read_finance_data_stamped. A space follows a name with arguments, a newline one without.
        std::size_t at = r.out.find(start + " ");
        if (at == std::string::npos) at = r.out.find(start + "\n");
        ASSERT_NE(at, std::string::npos) << r.out;
        // `at` is the newline before the entry, so the line runs from at + 1 up to the next
        // newline. With newlines at 10 and 30 that is substr(11, 19), characters 11 to 29. On a
        // last line without a newline, substr stops at the end of the text.
        const std::string line = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
        for (const ArgSpec& arg : command.args)
            EXPECT_NE(line.find(arg.key), std::string::npos) << line;
    }
    // Nothing was started: no configuration written.
    EXPECT_FALSE(std::filesystem::exists(home.data_dir() / "config.toml"));
}

TEST(CommandRunner, WritesToAProtectedProfileNeedTheRightPassword) {
    test::TempHome home;
    const std::string doc = R"({"version":1,"data":{"accounts":[],"balances":[],"snapshots":[]}})";
    // The password has to be in place before the loop, since without it the wrong one would have
    // nothing to fail against; hence ASSERT.
    ASSERT_EQ(test::run_app({"call", "set_user_password", R"({"userName":"Bo","password":"rätt"})"},
                            home.path())
                  .exit_code,
              0);
    for (const char* command : {"write_finance_data", "write_transaction_data"}) {
        SCOPED_TRACE(command);
        const json wrong = {{"userName", "Bo"}, {"data", doc}, {"password", "fel"}};
        // The refused write comes first in each round, so the right password is also shown to work
        // after a failed attempt.
        auto r = test::run_app({"call", command, "-"}, home.path(), wrong.dump());
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, "Incorrect password\n");
        const json right = {{"userName", "Bo"}, {"data", doc}, {"password", "rätt"}};
        r = test::run_app({"call", command, "-"}, home.path(), right.dump());
        EXPECT_EQ(r.exit_code, 0) << r.err;
    }
    const json read = {{"userName", "Bo"}, {"password", "rätt"}};
    auto r = test::run_app({"call", "read_finance_data", "-"}, home.path(), read.dump());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // stdout holds the document as one JSON string; parsing unwraps it to the stored text. That
    // text carries revisions, which are taken out before it is compared with `doc`.
    const std::string text = json::parse(r.out).get<std::string>();
    EXPECT_EQ(test::without_revisions(text), doc);
    // A call keeps the versions it writes as the window does, encrypted.
    const auto ancestry = test::ancestry_of(text);
    ASSERT_TRUE(ancestry);
    // The version filed under the revision just read must be the very bytes of balances.json on
    // disk. Both optional results are asserted before they are dereferenced.
    const auto kept = KeptVersions::open(home.config(), "Bo", "balances.json");
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept->stored(ancestry->revision),
              test::slurp(home.data_dir() / "users" / "Bo" / "balances.json"));
}

// The brackets are balanced, so depth is the only thing wrong with the input, and it must end as a
// usage error rather than a crash. At about 200,000 bytes it goes through stdin, because Linux
// limits a single argument to 128 KiB.
TEST(CommandRunner, RefusesArgumentsNestedTooDeeply) {
    test::TempHome home;
    const std::string deep =
        R"({"name":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    auto r = test::run_app({"call", "greet", "-"}, home.path(), deep);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err.rfind("usage: saldovyn call", 0), 0u) << r.err;
}

TEST(CommandRunner, CreatesItsFoldersAndLogForTheOwnerOnly) {
    test::TempHome home;
    // The child inherits the mask. With 0 nothing is filtered away, so the modes checked below are
    // those the application asked for; under a mask of 077 even a careless 0666 would come out as
    // 0600. The old mask returns before the first assertion can leave the test.
    const mode_t old_mask = ::umask(0);
    auto r = test::run_app({"call", "write_finance_data", R"({"userName":"Anna","data":"{}"})"},
                           home.path());
    ::umask(old_mask);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // A path that cannot be read gives 0, which matches none of the expected modes, so a missing
    // file fails too.
    auto mode = [](const std::filesystem::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    const auto data = home.data_dir();
    for (const auto& dir : {data, data / "users", data / "logs", data / "users" / "Anna"})
        EXPECT_EQ(mode(dir), 0700u) << dir;
    EXPECT_EQ(mode(data / "users" / "Anna" / "balances.json"), 0600u);
    // Counting the entries keeps an empty log folder from passing the loop unnoticed.
    int logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data / "logs")) {
        ++logs;
        EXPECT_EQ(mode(entry.path()), 0600u) << entry.path();
    }
    EXPECT_EQ(logs, 1);

    // Folders that are already there keep their modes.
    std::filesystem::permissions(data / "users", std::filesystem::perms(0755));
    r = test::run_app({"call", "list_users"}, home.path());
    EXPECT_EQ(mode(data / "users"), 0755u);
}

TEST(CommandRunner, BrokenConfigWarnsAndFallsBackToDefaults) {
    test::TempHome home;
    // The table header is never closed, so the file cannot be parsed.
    test::spit(home.data_dir() / "config.toml", "[paths\n");
    auto r = test::run_app({"call", "get_app_config"}, home.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The start and the end of the warning are matched separately, leaving the parser's own
    // message between them open.
    EXPECT_EQ(r.err.rfind("Warning: Failed to initialize config: Failed to parse config file: ", 0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find(". Using defaults.\n"), std::string::npos) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["paths"]["data_directory"], "~/.kronvik");
    // Loading never repairs a broken file.
    EXPECT_EQ(test::slurp(home.data_dir() / "config.toml"), "[paths\n");
}

TEST(CommandRunner, UnusableLogDirectoryWarnsAndLogsToStderr) {
    test::TempHome home;
    // A regular file stands where a parent folder is needed, so creating ~/blocker/data fails
    // whatever rights the user running the test has.
    test::spit(home.path() / "blocker", "a file, not a folder");
    test::spit(home.data_dir() / "config.toml",
               "[paths]\ndata_directory = \"~/blocker/data\"\n\n[window]\ndefault_width = "
               "1\ndefault_height = 2\n");
    auto r = test::run_app({"call", "get_ui_config"}, home.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The warning stays on stderr, and stdout still holds nothing but the answer a script would
    // parse.
    EXPECT_EQ(r.out, "{\"show_transactions\":false}\n");
    EXPECT_EQ(
        r.err.rfind("Warning: Failed to initialize logging: Failed to create log directory: ", 0),
        0u)
        << r.err;
    EXPECT_NE(r.err.find(". Logging to stderr only.\n"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(WindowShell, ShellThatCannotStartEndsWithAFatalLine) {
    test::TempHome home;
    // With both display variables empty and the xcb platform forced, Qt has no display to connect
    // to, even when the tests run on a desktop.
    auto r = test::run_app({}, home.path(), "", "DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM=xcb");
    // A plain error status, not Qt's abort (134) with a core dump.
    EXPECT_EQ(r.exit_code, 1);
    // Searched for anywhere in stderr, since Qt may print lines of its own first.
    EXPECT_NE(r.err.find("error while running Saldovyn application: "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
