/*
 * Calls dispatch directly, without starting the application, and checks how it finds a command and
 * reads its arguments. Bad arguments must give an exact message before the handler has touched the
 * disk, while unknown keys are let through. The last test holds the command table against a list
 * written out by hand, then sends each name on it through dispatch.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/commands.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// `args` is JSON text that the test parses, so a typing slip there throws instead of reaching
// dispatch. `error` is the whole message, not a prefix.
struct ArgCase {
    const char* command;
    const char* args;
    const char* error;
};

class DispatchTest : public ::testing::TestWithParam<ArgCase> {};

// The final check relies on neither TempHome nor home.config() creating the data directory; a home
// that made it up front would fail every case.
TEST_P(DispatchTest, RefusesBadArgumentsBeforeTheCommandRuns) {
    test::TempHome home;
    const AppConfig config = home.config();
    const ArgCase& c = GetParam();
    auto result = dispatch(CommandContext{config}, c.command, json::parse(c.args));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.error);
    // Nothing ran, so nothing was created on disk.
    EXPECT_FALSE(std::filesystem::exists(home.data_dir()));
}

// Cases are named by position from 0, so a failure in /4 is the fifth entry, the one whose
// arguments are the bare string "Anna". Arguments that are no object are reported against the
// command's first key. A null is a wrong type, not a missing key. Names are matched exactly, so
// the trailing space of "greet " shows up as two spaces in its message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchTest,
    ::testing::Values(
        ArgCase{"set_show_transactions", R"({"enabled":"true"})",
                "invalid args `enabled` for command `set_show_transactions`: invalid type: string "
                "\"true\", expected a boolean"},
        ArgCase{"set_show_transactions", R"({})",
                "invalid args `enabled` for command `set_show_transactions`: command "
                "set_show_transactions missing required key enabled"},
        ArgCase{"delete_user", R"({})",
                "invalid args `userName` for command `delete_user`: command delete_user missing "
                "required key userName"},
        ArgCase{"delete_user", R"({"userName":null})",
                "invalid args `userName` for command `delete_user`: invalid type: null, expected a "
                "string"},
        ArgCase{"delete_user", R"("Anna")",
                "invalid args `userName` for command `delete_user`: invalid type: string \"Anna\", "
                "expected a JSON object"},
        // `data` is read before `password`, so its absence is reported first.
        ArgCase{"write_finance_data", R"({"userName":"a","password":5})",
                "invalid args `data` for command `write_finance_data`: command write_finance_data "
                "missing required key data"},
        ArgCase{"read_finance_data", R"({"userName":"a","password":5})",
                "invalid args `password` for command `read_finance_data`: invalid type: integer "
                "`5`, expected a string"},
        ArgCase{"read_finance_data_stamped", R"({"userName":"a","knownStamp":1})",
                "invalid args `knownStamp` for command `read_finance_data_stamped`: invalid type: "
                "integer `1`, expected a string"},
        ArgCase{"read_transaction_data_stamped", R"({"password":null})",
                "invalid args `userName` for command `read_transaction_data_stamped`: command "
                "read_transaction_data_stamped missing required key userName"},
        ArgCase{"write_finance_data_stamped", R"({"userName":"a","expectedStamp":"absent"})",
                "invalid args `data` for command `write_finance_data_stamped`: command "
                "write_finance_data_stamped missing required key data"},
        ArgCase{"write_transaction_data_stamped",
                R"({"userName":"a","data":"{}","expectedStamp":["absent"]})",
                "invalid args `expectedStamp` for command `write_transaction_data_stamped`: "
                "invalid type: sequence, expected a string"},
        ArgCase{"rename_user", R"({"oldName":"a","newName":["b"]})",
                "invalid args `newName` for command `rename_user`: invalid type: sequence, "
                "expected a string"},
        // The choices of a merge are an object of conflict ids.
        ArgCase{"merge_conflict_copy", R"({"userName":"a","copyName":"b","choices":"local"})",
                "invalid args `choices` for command `merge_conflict_copy`: invalid type: string "
                "\"local\", expected a map"},
        ArgCase{"List_users", R"({})", "command List_users not found"},
        ArgCase{"greet ", R"({})", "command greet  not found"}));

TEST(Dispatch, GreetIgnoresUnknownKeys) {
    test::TempHome home;
    const AppConfig config = home.config();
    auto result = dispatch(CommandContext{config}, "greet", json{{"name", "Åsa"}, {"extra", 1}});
    ASSERT_TRUE(result.ok()) << result.error();
    // The result is a JSON string, so get unwraps it. Only the start is compared, which leaves the
    // rest of the greeting free to change.
    const std::string text = result->get<std::string>();
    EXPECT_EQ(text.rfind("Hello, Åsa!", 0), 0u) << text;
}

// The commands a script can call, written out here rather than taken from the
// table under test: one dropped, renamed or added shows, and each is answered
// by its handler (with no arguments most refuse, but none is unknown).
TEST(Dispatch, EveryCommandOfTheTableIsDispatched) {
    // Adding a command means adding it here as well. Both sides are sets, so the order of the
    // table does not matter and a failure prints the two lists for comparison.
    const std::set<std::string> commands = {
        "list_users",
        "delete_user",
        "rename_user",
        "has_password",
        "get_data_directory",
        "get_user_data_files",
        "verify_user_password",
        "read_finance_data",
        "write_finance_data",
        "read_transaction_data",
        "write_transaction_data",
        "read_finance_data_stamped",
        "write_finance_data_stamped",
        "read_transaction_data_stamped",
        "write_transaction_data_stamped",
        "set_user_password",
        "change_user_password",
        "remove_user_password",
        "read_statement_balances",
        "load_demo_user",
        "get_ui_config",
        "set_show_transactions",
        "get_app_config",
        "reset_app_config",
        "get_app_config_path",
        "list_conflict_copies",
        "merge_conflict_copy",
        "greet",
    };
    std::set<std::string> table;
    for (const CommandSpec& spec : command_table()) table.insert(spec.name);
    EXPECT_EQ(table, commands);

    // Commands content with an empty object really run here, changes to the configuration
    // included, so they need a home of their own. They share it and run in the alphabetical order
    // of the set.
    test::TempHome home;
    const AppConfig config = home.config();
    for (const std::string& name : commands) {
        auto result = dispatch(CommandContext{config}, name, json::object());
        // Success and refusal are both fine; only the unknown-command wording is not. The search
        // is for "not found" anywhere, so a handler whose own error contained those words would
        // fail here too.
        if (!result.ok()) {
            EXPECT_EQ(result.error().find("not found"), std::string::npos) << name;
        }
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
