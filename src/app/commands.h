#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.h"
#include "config/app_config.h"

namespace saldovyn {

using json = nlohmann::json;

// What every command gets besides its arguments: the configuration it works
// with (the process-wide one in the application, a test's own in tests).
struct CommandContext {
    const AppConfig& config;
    // Set for headless callers (`saldovyn call`): a document write to a
    // protected profile first checks the password against the profile's hash,
    // so a typo cannot encrypt the data under a password nobody knows.
    bool verify_write_password = false;
};

// OptionalObject: a JSON object, JSON null, or the key absent (both: null).
enum class ArgType { Text, OptionalText, Boolean, OptionalObject };

struct ArgSpec {
    const char* key;
    ArgType type;
    // A password: every copy the call makes of it is wiped when the call is done.
    bool secret = false;
};

// The arguments of one call after the dispatcher has checked and converted
// them. The secret ones are wiped when the arguments go.
class CommandArgs {
public:
    using Value = std::variant<std::string, std::optional<std::string>, bool, json>;

    CommandArgs() = default;
    CommandArgs(CommandArgs&&) = default;
    CommandArgs& operator=(CommandArgs&&) = default;
    CommandArgs(const CommandArgs&) = delete;
    CommandArgs& operator=(const CommandArgs&) = delete;
    ~CommandArgs();

    void set(std::string key, Value value, bool secret = false);
    const std::string& text(const std::string& key) const;
    const std::optional<std::string>& optional_text(const std::string& key) const;
    bool boolean(const std::string& key) const;
    // Null when the object was not given.
    const json& object(const std::string& key) const;

private:
    struct Entry {
        Value value;
        bool secret = false;
    };
    std::map<std::string, Entry> values_;
};

// Wipes the members of a call's JSON arguments that the command table marks
// secret (the passwords), for the caller that built them once the call is
// done. Anything else is left as it is.
void wipe_secret_args(json& args);

using CommandHandler = Result<json> (*)(const CommandContext&, const CommandArgs&);

struct CommandSpec {
    const char* name;
    std::span<const ArgSpec> args;
    CommandHandler handler;
};

// The fixed command table, in the order the commands are documented.
std::span<const CommandSpec> command_table();

// The table entry of a command name, or none.
const CommandSpec* find_command(std::string_view name);

// Checks and converts a call's arguments by the command's table entry; the
// first missing or mistyped one gives the argument error.
Result<CommandArgs> read_command_args(const CommandSpec& spec, const json& args);

// Reads the arguments text of a headless call: a JSON object, nested no deeper
// than stored documents may be.
Result<json> parse_call_arguments(std::string_view text);

// Checks the arguments of a call against the table and runs the command. Never
// throws: an unexpected exception inside a command becomes its error text.
Result<json> dispatch(const CommandContext& ctx, std::string_view name, const json& args);

// The not-found text for a command name that is not in the table.
std::string command_not_found(std::string_view name);

}  // namespace saldovyn
