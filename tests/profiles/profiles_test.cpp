/*
 * Exercises the profile functions directly and through dispatch, the way commands reach them: name
 * rules, the path of a profile folder, its config.json, and listing, renaming and deleting
 * profiles. Tests that touch files work in a TempHome and build their paths from its data folder,
 * so they can compare what a call returns with what is on disk. Refusals are checked by exact
 * text, and the tests for renaming and deleting also capture the log to show that only a change
 * that happened is recorded.
 */
#include "profiles/profiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "logging/logging.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The callback keeps a pointer to this object, so an instance must stay where it was built. The
// order of the fields matters too: lines is built before capture and destroyed after it, so the
// callback has a live vector to append to throughout.
struct LogLines {
    std::vector<std::string> lines;
    LogCapture capture{[this](LogLevel level, std::string_view, std::string_view msg) {
        lines.push_back(std::string(level == LogLevel::Warn   ? "WARN "
                                    : level == LogLevel::Info ? "INFO "
                                                              : "OTHER ") +
                        std::string(msg));
    }};
};

TEST(ValidateUsername, AppliesTheRulesInOrder) {
    const std::string ok;
    // Several names break more than one rule, and the expected text shows which is reported.
    // "a*b:c" gives ':' although '*' stands earlier in the name, and "a..b" gives '..' rather than
    // '.'. The length limit counts characters, not bytes: fifty "ö" take 100 bytes in UTF-8 and
    // still pass. Reserved names match in any case but only as a whole, so "Com1" is refused while
    // "COM10" and "CONSOLE" pass.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Username cannot be empty"},
        {"   ", "Username cannot be empty"},
        {"\xE3\x80\x80\t", "Username cannot be empty"},  // ideographic space and tab
        {repeat("ö", 50), ok},
        {repeat("ö", 51), "Username cannot be longer than 50 characters"},
        {" Anna", "Username cannot have leading or trailing whitespace"},
        {"Anna\xC2\xA0", "Username cannot have leading or trailing whitespace"},  // no-break space
        {"Anna  Berg", "Username cannot contain consecutive spaces"},
        {"a..b", "Username cannot contain '..'"},
        {"a*b:c", "Username cannot contain ':'"},
        {"a/b\\c", "Username cannot contain '/'"},
        {"Anna.B", "Username cannot contain '.'"},
        {"a#b", "Username contains invalid character: '#'"},
        {"a\tb", "Username contains invalid character: '\t'"},
        {"😀", "Username contains invalid character: '😀'"},
        {"Zoë", ok},
        {"Émile", ok},
        {"Åsa-Lena_2", ok},
        {"Ολγα ²", ok},  // another script and a No digit
        {"nul", "This username is reserved and cannot be used"},
        {"Com1", "This username is reserved and cannot be used"},
        {"Lpt3", "This username is reserved and cannot be used"},
        {"COM10", ok},
        {"CONSOLE", ok},
    };
    for (const auto& [name, expected] : cases) {
        auto r = validate_username(name);
        EXPECT_EQ(r.ok() ? std::string() : r.error(), expected) << "name: " << name;
    }
}

TEST(GetUserDir, KeepsEveryNameOneFolderInsideUsers) {
    test::TempHome home;
    const auto config = home.config();
    // The last pair gives its lengths, 4 and 40, because a string built from a bare literal would
    // end at the embedded NUL. The test would then look up plain "ab" and compare against a
    // cut-off message.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"", "Username cannot be empty"},
        {"..", "Username cannot contain '..'"},
        {"../evil", "Username cannot contain '..'"},
        {"a/b", "Username cannot contain '/'"},
        {"a\\b", "Username cannot contain '\\'"},
        {".", "Username cannot contain '.'"},
        {std::string("ab\0c", 4), std::string("Username contains invalid character: '\0'", 40)},
    };
    for (const auto& [name, text] : refused) {
        auto r = get_user_dir(config, name);
        ASSERT_FALSE(r.ok()) << name;
        EXPECT_EQ(r.error(), text);
    }
    // Stays one folder, so allowed here even though validate_username refuses it.
    EXPECT_EQ(get_user_dir(config, "a..b").value(), home.data_dir() / "users" / "a..b");
    // Working out the path creates nothing, not even the data folder.
    EXPECT_FALSE(fs::exists(home.data_dir()));
}

TEST(UserConfig, ReadsLeniently) {
    const std::vector<std::pair<std::string, UserConfig>> good = {
        {R"({"encrypted":false})", {}},
        {" { \"encrypted\" : true , \"password_hash\" : \"$h\", \"other\": [1] } ", {"$h", true}},
        {R"({"password_hash":null,"encrypted":false})", {}},
    };
    // Extra white space and unknown keys are ignored, and password_hash may be absent or null,
    // both of which read as no hash.
    for (const auto& [text, expected] : good) {
        auto r = parse_user_config(text);
        ASSERT_TRUE(r.ok()) << text << ": " << r.error();
        EXPECT_EQ(*r, expected) << text;
    }
}

TEST(UserConfig, RefusesMalformedFiles) {
    // Unlike password_hash, encrypted has no default and must be present.
    EXPECT_EQ(parse_user_config(R"({"password_hash":null})").error(), "missing field `encrypted`");
    // A repeated key is an error, so neither of two conflicting values silently wins.
    EXPECT_EQ(parse_user_config(R"({"encrypted":false,"encrypted":true})").error(),
              "duplicate field `encrypted`");
    // Values are not converted: the text "true" does not count as a boolean, nor 5 as a hash.
    for (const char* bad :
         {"", "[]", R"({"encrypted":"true"})", R"({"encrypted":true,"password_hash":5})", "{"}) {
        EXPECT_FALSE(parse_user_config(bad).ok()) << bad;
    }
}

TEST(UserConfig, WritesTheExactLayoutAndReadsItBack) {
    // The comparison is byte for byte: two-space indent, password_hash first, and no newline after
    // the closing brace.
    EXPECT_EQ(serialise_user_config({}),
              "{\n  \"password_hash\": null,\n  \"encrypted\": false\n}");
    EXPECT_EQ(serialise_user_config({"$argon2id$x", true}),
              "{\n  \"password_hash\": \"$argon2id$x\",\n  \"encrypted\": true\n}");

    test::TempHome home;
    const auto config = home.config();
    // No folder: the write fails, nothing is created.
    EXPECT_FALSE(write_user_config(config, "anna", {}).ok());
    EXPECT_FALSE(fs::exists(home.data_dir() / "users" / "anna"));

    // With no folder or file, reading gives the default config instead of an error, so
    // has_password answers false.
    EXPECT_EQ(read_user_config(config, "anna").value(), UserConfig{});
    EXPECT_FALSE(has_password(config, "anna").value());
    fs::create_directories(home.data_dir() / "users" / "anna");
    ASSERT_TRUE(write_user_config(config, "anna", {"$argon2id$x", true}).ok());
    EXPECT_EQ(read_user_config(config, "anna").value(), (UserConfig{"$argon2id$x", true}));
    EXPECT_TRUE(has_password(config, "anna").value());
    struct stat st {};
    ASSERT_EQ(::stat((home.data_dir() / "users" / "anna" / "config.json").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // alone, as the file can hold a password hash.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Writing over an existing file replaces it whole, so the old hash is gone and the profile
    // counts as having no password.
    ASSERT_TRUE(write_user_config(config, "anna", {}).ok());
    EXPECT_EQ(test::slurp(home.data_dir() / "users" / "anna" / "config.json"),
              "{\n  \"password_hash\": null,\n  \"encrypted\": false\n}");
    EXPECT_FALSE(has_password(config, "anna").value());

    // A file that exists but cannot be parsed is an error, unlike a missing one. Otherwise a
    // damaged config would pass for a profile without a password.
    test::spit(home.data_dir() / "users" / "anna" / "config.json", R"({"password_hash":null})");
    EXPECT_EQ(has_password(config, "anna").error(), "missing field `encrypted`");
}

TEST(ListUsers, ListsFoldersInByteOrder) {
    test::TempHome home;
    const auto config = home.config();
    CommandContext ctx{config};
    // The first listing in an empty home also creates the users folder. The create_directory calls
    // below depend on that, since they do not make parents.
    EXPECT_EQ(dispatch(ctx, "list_users", json::object()).value(), json::array());
    EXPECT_TRUE(fs::is_directory(home.data_dir() / "users"));

    const auto users = home.data_dir() / "users";
    for (const char* name : {"Bo", "alfa", "Zeta", "Östen", "Åsa"})
        fs::create_directory(users / name);
    test::spit(users / "plain-file", "x");
    fs::create_directory(home.path() / "elsewhere");
    fs::create_directory_symlink(home.path() / "elsewhere", users / "linked");
    fs::create_directory_symlink(home.path() / "missing", users / "dangling");
    // Sorting by UTF-8 bytes puts capitals before small letters, so "Zeta" precedes "alfa". Å (C3
    // 85) and Ö (C3 96) come after all ASCII names, in that order. A link to a folder counts as a
    // profile; a plain file and a link whose target is missing do not.
    EXPECT_EQ(dispatch(ctx, "list_users", json::object()).value(),
              json({"Bo", "Zeta", "alfa", "linked", "Åsa", "Östen"}));
}

TEST(RenameUser, RefusesAndRenames) {
    test::TempHome home;
    const auto config = home.config();
    CommandContext ctx{config};
    const auto users = home.data_dir() / "users";
    test::spit(users / "anna" / "balances.json", "{}");
    fs::create_directory(users / "bo");
    LogLines log;

    // The new name must pass the full username rules, so "a.b" is refused, and " anna" is refused
    // rather than trimmed to the old name.
    const std::vector<std::tuple<std::string, std::string, std::string>> refusals = {
        {"anna", "bo", "Användaren 'bo' finns redan"},
        {"ghost", "bo", "Användaren 'bo' finns redan"},  // the taken name is reported first
        {"ghost", "cilla", "Användaren 'ghost' hittades inte"},
        {"anna", "a.b", "Username cannot contain '.'"},
        {"anna", " anna", "Username cannot have leading or trailing whitespace"},
    };
    for (const auto& [old_name, new_name, text] : refusals) {
        auto r = dispatch(ctx, "rename_user", {{"oldName", old_name}, {"newName", new_name}});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), text);
    }
    // A refused rename leaves no log line and does not touch the existing profile.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(test::slurp(users / "anna" / "balances.json"), "{}");

    ASSERT_TRUE(
        dispatch(ctx, "rename_user", {{"oldName", "anna"}, {"newName", "Anna-Karin"}}).ok());
    EXPECT_EQ(test::slurp(users / "Anna-Karin" / "balances.json"), "{}");
    EXPECT_FALSE(fs::exists(users / "anna"));
    // Comparing the whole vector also proves that the rename was logged once only.
    EXPECT_EQ(log.lines, std::vector<std::string>{"INFO User renamed: anna -> Anna-Karin"});
}

TEST(DeleteUser, RemovesOnlyTheProfileFolder) {
    test::TempHome home;
    const auto config = home.config();
    CommandContext ctx{config};
    const auto users = home.data_dir() / "users";
    test::spit(users / "anna" / "balances.json", "{}");
    test::spit(home.data_dir() / "keep.txt", "x");
    LogLines log;

    // Deleting a profile that does not exist succeeds, but nothing is logged because nothing was
    // removed.
    EXPECT_TRUE(dispatch(ctx, "delete_user", {{"userName", "ghost"}}).ok());
    EXPECT_TRUE(log.lines.empty());
    // Joined to the users folder, ".." would mean the data folder and an empty name the users
    // folder itself. The two checks after the loop would fail if either had been deleted.
    for (const char* bad : {"..", "../users", ""}) {
        EXPECT_FALSE(dispatch(ctx, "delete_user", {{"userName", bad}}).ok()) << bad;
    }
    EXPECT_TRUE(fs::exists(home.data_dir() / "keep.txt"));
    EXPECT_TRUE(fs::exists(users / "anna"));

    ASSERT_TRUE(dispatch(ctx, "delete_user", {{"userName", "anna"}}).ok());
    EXPECT_FALSE(fs::exists(users / "anna"));
    EXPECT_EQ(log.lines, std::vector<std::string>{"INFO User deleted: anna"});
}

TEST(DataDirectory, IsTheExpandedSettingAndHoldsTheProfileFiles) {
    test::TempHome home;
    const auto config = home.config();
    EXPECT_EQ(dispatch(CommandContext{config}, "get_data_directory", json::object()).value(),
              json(home.data_dir().string()));
    const auto user = home.data_dir() / "users" / "Åsa";
    // The paths are returned although neither file exists yet. The key "finance" stands for
    // balances.json, so key and file name differ.
    EXPECT_EQ(
        dispatch(CommandContext{config}, "get_user_data_files", {{"userName", "Åsa"}}).value(),
        json({{"finance", (user / "balances.json").string()},
              {"transactions", (user / "transactions.json").string()}}));
    // The name goes through the same checks as every other profile command.
    EXPECT_EQ(dispatch(CommandContext{config}, "get_user_data_files", {{"userName", "../x"}})
                  .error(),
              "Username cannot contain '..'");
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
