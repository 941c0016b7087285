/*
 * Exercises the TOML configuration from parsing and writing to the commands that read or change
 * it. Most tests take a temporary home, put a config.toml in its data folder or let a command
 * create one, call a command by name, and compare the result and the exact file text. The parsing
 * rules run as a table of named cases without any file. The last test touches process-wide state,
 * which can be set only once.
 */
#include <gtest/gtest.h>

#include "app/commands.h"
#include "config/app_config.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Compared byte for byte with the written file, so the order of tables, the blank lines between
// them and the final line break are part of what is tested.
constexpr const char* kDefaultText =
    "[paths]\n"
    "data_directory = \"~/.kronvik\"\n"
    "\n"
    "[window]\n"
    "default_width = 1400\n"
    "default_height = 800\n"
    "\n"
    "[ui]\n"
    "show_transactions = false\n";

// Goes through the command dispatcher by name, so the tests cover argument reading and error texts
// as a caller of the command gets them.
Result<json> call(const AppConfig& config, const char* name, json args = json::object()) {
    return dispatch(CommandContext{config}, name, args);
}

TEST(AppConfig, FirstUseCreatesFolderAndDefaultFile) {
    test::TempHome home;
    // Nothing was written beforehand: a command that merely reads the settings is enough to create
    // the file checked below.
    auto ui = call(home.config(), "get_ui_config");
    ASSERT_TRUE(ui.ok()) << ui.error();
    EXPECT_EQ(*ui, json({{"show_transactions", false}}));
    EXPECT_EQ(test::slurp(home.data_dir() / "config.toml"), kDefaultText);
    auto path = call(home.config(), "get_app_config_path");
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(*path, (home.data_dir() / "config.toml").string());
}

struct ParseCase {
    const char* name;
    const char* text;
    // Part of the expected error text, usually the table or key at fault. The match is by
    // substring, so the wording around it may change.
    const char* error_mentions;  // nullptr: parses
};

class ConfigParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConfigParse, ReadingRules) {
    const ParseCase& c = GetParam();
    auto parsed = AppConfig::parse(c.text);
    // The failure message calls error(), which is evaluated only when the expectation fails, that
    // is, when there is an error to show.
    if (c.error_mentions == nullptr) {
        EXPECT_TRUE(parsed.ok()) << parsed.error();
    } else {
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.error_mentions), std::string::npos) << parsed.error();
    }
}

constexpr const char* kPaths = "[paths]\ndata_directory = \"/d\"\n";
// Takes the values as string literals, which the compiler joins with the text around them. That
// lets a case spell values no integer argument could carry, such as "1400.5" or "4294967296".
#define WINDOW(w, h) "[window]\ndefault_width = " w "\ndefault_height = " h "\n"

// The sizes are bounded as unsigned 32-bit numbers: 4294967295 and 0 parse, while 4294967296, -1
// and 1400.5 are refused. The [ui] table may be left out, but once present it must hold
// show_transactions as a boolean. Unknown keys and tables are passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigParse,
    ::testing::Values(
        ParseCase{"ui_optional", "[paths]\ndata_directory = \"/d\"\n" WINDOW("1", "2"), nullptr},
        ParseCase{"u32_max", "[paths]\ndata_directory = \"/d\"\n" WINDOW("4294967295", "0"),
                  nullptr},
        ParseCase{"unknown_keys", "[paths]\ndata_directory = \"/d\"\nx = 1\n" WINDOW("1", "2")
                  "[ui]\nshow_transactions = true\ntheme = \"dark\"\n[extra]\na = 1\n",
                  nullptr},
        ParseCase{"no_paths", WINDOW("1", "2"), "paths"},
        ParseCase{"no_window", "[paths]\ndata_directory = \"/d\"\n", "window"},
        ParseCase{"no_height", "[paths]\ndata_directory = \"/d\"\n[window]\ndefault_width = 1\n",
                  "default_height"},
        ParseCase{"negative", "[paths]\ndata_directory = \"/d\"\n" WINDOW("-1", "2"),
                  "default_width"},
        ParseCase{"fraction", "[paths]\ndata_directory = \"/d\"\n" WINDOW("1400.5", "2"),
                  "default_width"},
        ParseCase{"too_big", "[paths]\ndata_directory = \"/d\"\n" WINDOW("4294967296", "2"),
                  "default_width"},
        ParseCase{"dir_kind", "[paths]\ndata_directory = 5\n" WINDOW("1", "2"), "data_directory"},
        ParseCase{"ui_key_missing", "[paths]\ndata_directory = \"/d\"\n" WINDOW("1", "2") "[ui]\n",
                  "show_transactions"},
        ParseCase{"ui_kind", "[paths]\ndata_directory = \"/d\"\n" WINDOW("1", "2")
                  "[ui]\nshow_transactions = \"true\"\n",
                  "show_transactions"},
        ParseCase{"not_toml", "[paths\n", "line 1"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });
#undef WINDOW  // the next file of its unity group could have a WINDOW of its own

TEST(AppConfig, BrokenFileIsReportedAndNeverRepairedByLoading) {
    test::TempHome home;
    test::spit(home.data_dir() / "config.toml", "[window]\ndefault_width = -1\n");
    // One command that reads and one that writes: both must parse the file first and stop there.
    // The argument matters to the second.
    for (auto* command : {"get_ui_config", "set_show_transactions"}) {
        auto r = call(home.config(), command, json{{"enabled", true}});
        ASSERT_FALSE(r.ok());
        // rfind with position 0 can match at the start alone, which makes it a prefix test.
        EXPECT_EQ(r.error().rfind("Failed to parse config file: ", 0), 0u) << r.error();
    }
    EXPECT_EQ(test::slurp(home.data_dir() / "config.toml"), "[window]\ndefault_width = -1\n");
    // Resetting has to work on a file that does not parse, since it is the way back to the
    // defaults.
    ASSERT_TRUE(call(home.config(), "reset_app_config").ok());
    EXPECT_EQ(test::slurp(home.data_dir() / "config.toml"), kDefaultText);
}

TEST(AppConfig, SetShowTransactionsRewritesAllTablesAndDropsUnknownKeys) {
    test::TempHome home;
    test::spit(home.data_dir() / "config.toml",
               "[paths]\ndata_directory = \"/srv/data\"\n[window]\ndefault_width = "
               "1\ndefault_height = 2\ntheme = \"dark\"\n");
    // The input has no [ui] table and an unknown theme key. Writing goes through the parsed
    // configuration, so [ui] appears, theme is gone, and the folder and sizes keep their values.
    ASSERT_TRUE(call(home.config(), "set_show_transactions", json{{"enabled", true}}).ok());
    EXPECT_EQ(test::slurp(home.data_dir() / "config.toml"),
              "[paths]\ndata_directory = \"/srv/data\"\n\n[window]\ndefault_width = "
              "1\ndefault_height = 2\n\n[ui]\nshow_transactions = true\n");
    EXPECT_EQ(*call(home.config(), "get_ui_config"), json({{"show_transactions", true}}));
    // The configuration in force is the one of the start, not the file.
    auto app = call(home.config(), "get_app_config");
    // The file now says true and a width of 1, while the configuration passed to the command still
    // holds false and 1400. get_ui_config above reads the file; get_app_config does not.
    EXPECT_EQ((*app)["ui"]["show_transactions"], false);
    EXPECT_EQ((*app)["window"]["default_width"], 1400);
}

TEST(AppConfig, StringsSurviveARoundTrip) {
    AppConfig config;
    // Backslashes, quotes, a line break and a tab need escaping in a TOML basic string; the
    // non-ASCII letter must come through unchanged.
    config.paths.data_directory = "C:\\Users\\\"Åsa\"\n\ttab";
    auto parsed = AppConfig::parse(config.to_toml());
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(*parsed, config);
}

TEST(AppConfig, ExpandedDataDir) {
    test::TempHome home;
    const auto h = home.path();
    // A tilde is expanded when it stands alone or is followed by a slash. "~anna/x" keeps its
    // tilde, and relative and empty values come back as they are, without an error.
    const std::vector<std::pair<std::string, std::filesystem::path>> cases = {
        {"~/.kronvik", h / ".kronvik"}, {"~/a/b", h / "a/b"},  {"~", h},
        {"/srv/data", "/srv/data"},     {"~anna/x", "~anna/x"}, {"", ""},
        {"rel/dir", "rel/dir"},
    };
    for (const auto& [value, expected] : cases) {
        AppConfig config;
        config.paths.data_directory = value;
        auto dir = config.expanded_data_dir();
        ASSERT_TRUE(dir.ok()) << value;
        EXPECT_EQ(*dir, expected) << value;
    }
}

TEST(AppConfig, ProcessWideConfigIsInstalledOnce) {
    test::TempHome home;
    // This call must be the first in the process to install a configuration; if another test did
    // so earlier, it would fail here.
    ASSERT_TRUE(init_config().ok());
    EXPECT_EQ(get_config(), AppConfig{});
    auto again = init_config();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "Config already initialized");
    // Installing directly is refused as well, so neither way in can replace a configuration
    // already in force.
    EXPECT_FALSE(install_config(AppConfig{}).ok());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
