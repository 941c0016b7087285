#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/commands.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A new command that takes a password is wiped like the others only when the
// table marks the argument secret.
TEST(SecretArgs, EveryPasswordArgumentOfTheTableIsSecret) {
    for (const CommandSpec& spec : command_table()) {
        for (const ArgSpec& arg : spec.args) {
            EXPECT_EQ(arg.secret, lower(arg.key).find("password") != std::string::npos)
                << spec.name << " " << arg.key;
        }
    }
}

TEST(SecretArgs, TheCallersCopyLosesItsPasswordsAndNothingElse) {
    json args = {{"userName", "Anna"},
                 {"password", "hemligt lösenord som är långt"},
                 {"currentPassword", "gammalt"},
                 {"newPassword", nullptr},
                 {"data", "{}"}};
    wipe_secret_args(args);
    EXPECT_EQ(args, (json{{"userName", "Anna"},
                          {"password", ""},
                          {"currentPassword", ""},
                          {"newPassword", nullptr},
                          {"data", "{}"}}));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
