/*
 * Holds the fixed table of commands and turns a command name plus JSON arguments into a handler
 * call. dispatch looks the name up with find_command, lets read_command_args check and convert the
 * JSON by the entry's argument list, and passes the resulting CommandArgs to the handler. The
 * handler then fetches values by key and type, so the keys and types it asks for must match that
 * list. The table is the only shared state and is constant; it also decides which argument strings
 * are wiped, both in CommandArgs and in the caller's own JSON.
 */
#include "app/commands.h"

#include <array>
#include <exception>

#include "app/command_handlers.h"
#include "base/json_read.h"
#include "crypto/secure_wipe.h"

namespace saldovyn {

// Only entries flagged secret are touched, and only their two text forms; a flag on a boolean or
// an object would have no effect here.
CommandArgs::~CommandArgs() {
    for (auto& [key, entry] : values_) {
        if (!entry.secret) continue;
        if (auto* text = std::get_if<std::string>(&entry.value)) wipe(*text);
        // The first test asks whether the entry holds the optional form, the second whether a
        // string was given; an absent password has nothing to wipe.
        if (auto* optional = std::get_if<std::optional<std::string>>(&entry.value); optional && *optional) {
            wipe(**optional);
        }
    }
}

// Setting a key again replaces both its value and its secret flag.
void CommandArgs::set(std::string key, Value value, bool secret) {
    Entry& entry = values_[std::move(key)];
    entry.value = std::move(value);
    entry.secret = secret;
}

// Precondition for this and the other getters: the key is in the command's argument list with the
// matching type. An unknown key makes at() throw and a wrong type makes std::get throw; for
// instance, text() on an OptionalText argument throws even when a string was given. dispatch turns
// either into an error text.
const std::string& CommandArgs::text(const std::string& key) const {
    return std::get<std::string>(values_.at(key).value);
}

const std::optional<std::string>& CommandArgs::optional_text(const std::string& key) const {
    return std::get<std::optional<std::string>>(values_.at(key).value);
}

bool CommandArgs::boolean(const std::string& key) const {
    return std::get<bool>(values_.at(key).value);
}

const json& CommandArgs::object(const std::string& key) const {
    return std::get<json>(values_.at(key).value);
}

namespace {

Result<json> cmd_greet(const CommandContext&, const CommandArgs& args) {
    return json("Hello, " + args.text("name") + "! You've been greeted from Saldovyn.");
}

// These arrays need static storage because the table entries keep spans that point into them.
// Their order is the order of checking: change_user_password called with an empty object reports
// userName, not the passwords. An entry without a third value is not secret.
constexpr ArgSpec kUserName[] = {{"userName", ArgType::Text}};
constexpr ArgSpec kRename[] = {{"oldName", ArgType::Text}, {"newName", ArgType::Text}};
constexpr ArgSpec kVerify[] = {{"userName", ArgType::Text}, {"password", ArgType::Text, true}};
constexpr ArgSpec kRead[] = {{"userName", ArgType::Text},
                             {"password", ArgType::OptionalText, true}};
// The data argument is Text, so a document has to arrive as a JSON string; a nested object is
// refused as a type error.
constexpr ArgSpec kWrite[] = {{"userName", ArgType::Text},
                              {"data", ArgType::Text},
                              {"password", ArgType::OptionalText, true}};
constexpr ArgSpec kReadStamped[] = {{"userName", ArgType::Text},
                                    {"password", ArgType::OptionalText, true},
                                    {"knownStamp", ArgType::OptionalText}};
constexpr ArgSpec kWriteStamped[] = {{"userName", ArgType::Text},
                                     {"data", ArgType::Text},
                                     {"password", ArgType::OptionalText, true},
                                     {"expectedStamp", ArgType::OptionalText}};
constexpr ArgSpec kChange[] = {{"userName", ArgType::Text},
                               {"currentPassword", ArgType::Text, true},
                               {"newPassword", ArgType::Text, true}};
constexpr ArgSpec kRemove[] = {{"userName", ArgType::Text},
                               {"currentPassword", ArgType::Text, true}};
constexpr ArgSpec kMergeCopy[] = {{"userName", ArgType::Text},
                                  {"copyName", ArgType::Text},
                                  {"password", ArgType::OptionalText, true},
                                  {"copyPassword", ArgType::OptionalText, true},
                                  {"choices", ArgType::OptionalObject},
                                  {"expectedStamp", ArgType::OptionalText},
                                  {"expectedCopyStamp", ArgType::OptionalText}};
constexpr ArgSpec kEnabled[] = {{"enabled", ArgType::Boolean}};
constexpr ArgSpec kName[] = {{"name", ArgType::Text}};
// The account only labels the answer; the statement is the file at `path` or
// the `text`, exactly one of them.
constexpr ArgSpec kStatementBalances[] = {{"path", ArgType::OptionalText},
                                          {"text", ArgType::OptionalText},
                                          {"account", ArgType::OptionalText}};

// Names must be unique, since the lookup stops at the first match. Entries with {} take no
// arguments and accept whatever JSON the call carries.
const std::array kTable{
    CommandSpec{"list_users", {}, cmd_list_users},
    CommandSpec{"delete_user", kUserName, cmd_delete_user},
    CommandSpec{"rename_user", kRename, cmd_rename_user},
    CommandSpec{"has_password", kUserName, cmd_has_password},
    CommandSpec{"get_data_directory", {}, cmd_get_data_directory},
    CommandSpec{"get_user_data_files", kUserName, cmd_get_user_data_files},
    CommandSpec{"verify_user_password", kVerify, cmd_verify_user_password},
    CommandSpec{"read_finance_data", kRead, cmd_read_finance_data},
    CommandSpec{"write_finance_data", kWrite, cmd_write_finance_data},
    CommandSpec{"read_transaction_data", kRead, cmd_read_transaction_data},
    CommandSpec{"write_transaction_data", kWrite, cmd_write_transaction_data},
    CommandSpec{"read_finance_data_stamped", kReadStamped, cmd_read_finance_data_stamped},
    CommandSpec{"write_finance_data_stamped", kWriteStamped, cmd_write_finance_data_stamped},
    CommandSpec{"read_transaction_data_stamped", kReadStamped, cmd_read_transaction_data_stamped},
    CommandSpec{"write_transaction_data_stamped", kWriteStamped,
                cmd_write_transaction_data_stamped},
    CommandSpec{"set_user_password", kVerify, cmd_set_user_password},
    CommandSpec{"change_user_password", kChange, cmd_change_user_password},
    CommandSpec{"remove_user_password", kRemove, cmd_remove_user_password},
    CommandSpec{"list_conflict_copies", kUserName, cmd_list_conflict_copies},
    CommandSpec{"merge_conflict_copy", kMergeCopy, cmd_merge_conflict_copy},
    CommandSpec{"read_statement_balances", kStatementBalances, cmd_read_statement_balances},
    CommandSpec{"load_demo_user", {}, cmd_load_demo_user},
    CommandSpec{"get_ui_config", {}, cmd_get_ui_config},
    CommandSpec{"set_show_transactions", kEnabled, cmd_set_show_transactions},
    CommandSpec{"get_app_config", {}, cmd_get_app_config},
    CommandSpec{"reset_app_config", {}, cmd_reset_app_config},
    CommandSpec{"get_app_config_path", {}, cmd_get_app_config_path},
    CommandSpec{"greet", kName, cmd_greet},
};

// Describes a JSON value the way the reader's type errors do: "integer `5`".
std::string describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "integer `" + v.dump() + "`";
        case json::value_t::number_float:
            return "floating point `" + v.dump() + "`";
        case json::value_t::string:
            return "string " + v.dump();
        case json::value_t::array:
            return "sequence";
        case json::value_t::object:
            return "map";
        default:
            return "value";
    }
}

// Calling greet with an empty object gives: invalid args `name` for command `greet`: command greet
// missing required key name.
std::string arg_error(const CommandSpec& spec, const ArgSpec& arg, const std::string& reason) {
    return std::string("invalid args `") + arg.key + "` for command `" + spec.name + "`: " + reason;
}

}  // namespace

Result<CommandArgs> read_command_args(const CommandSpec& spec, const json& args) {
    CommandArgs out;
    for (const ArgSpec& arg : spec.args) {
        // Checked inside the loop, so a command without arguments never gets here and may be
        // called with null or an array.
        if (!args.is_object()) {
            return fail(arg_error(spec, arg,
                                  "invalid type: " + describe(args) + ", expected a JSON object"));
        }
        // Only the listed keys are looked up, so extra members of the call are ignored rather than
        // refused. The iterator may be read only when present is true, which is why each case
        // tests that first.
        const auto it = args.find(arg.key);
        const bool present = it != args.end();
        switch (arg.type) {
            case ArgType::Text:
                if (!present) {
                    return fail(arg_error(
                        spec, arg,
                        std::string("command ") + spec.name + " missing required key " + arg.key));
                }
                if (!it->is_string()) {
                    return fail(arg_error(
                        spec, arg, "invalid type: " + describe(*it) + ", expected a string"));
                }
                out.set(arg.key, it->get<std::string>(), arg.secret);
                break;
            case ArgType::OptionalText:
                if (!present || it->is_null()) {
                    // An absent or null argument still gets an entry, so optional_text() finds the
                    // key and returns an empty optional instead of throwing.
                    out.set(arg.key, std::optional<std::string>{}, arg.secret);
                } else if (it->is_string()) {
                    out.set(arg.key, std::optional<std::string>{it->get<std::string>()},
                            arg.secret);
                } else {
                    return fail(arg_error(
                        spec, arg, "invalid type: " + describe(*it) + ", expected a string"));
                }
                break;
            case ArgType::Boolean:
                if (!present) {
                    return fail(arg_error(
                        spec, arg,
                        std::string("command ") + spec.name + " missing required key " + arg.key));
                }
                if (!it->is_boolean()) {
                    return fail(arg_error(
                        spec, arg, "invalid type: " + describe(*it) + ", expected a boolean"));
                }
                // Booleans and objects are stored without passing on the secret flag; only text
                // arguments carry it.
                out.set(arg.key, it->get<bool>());
                break;
            case ArgType::OptionalObject:
                if (!present || it->is_null()) {
                    // JSON null stands for both an absent key and an explicit null, so a handler
                    // cannot tell the two apart.
                    out.set(arg.key, json(nullptr));
                } else if (it->is_object()) {
                    out.set(arg.key, *it);
                } else {
                    return fail(arg_error(spec, arg,
                                          "invalid type: " + describe(*it) + ", expected a map"));
                }
                break;
        }
    }
    return out;
}

std::span<const CommandSpec> command_table() { return kTable; }

void wipe_secret_args(json& args) {
    if (!args.is_object()) return;
    // Goes through the whole table without asking which command was called, so a string under a
    // secret key such as password is wiped even if the command name was unknown. Several commands
    // share a key, so the same string can be passed to wipe more than once.
    for (const CommandSpec& spec : kTable) {
        for (const ArgSpec& arg : spec.args) {
            if (!arg.secret) continue;
            const auto it = args.find(arg.key);
            // get_ref reaches the string inside the JSON value itself; get would return a copy and
            // leave the original untouched. Only top-level members are looked at.
            if (it != args.end() && it->is_string()) wipe(it->get_ref<std::string&>());
        }
    }
}

const CommandSpec* find_command(std::string_view name) {
    for (const CommandSpec& candidate : kTable) {
        // Compares the characters of the name exactly, so case matters.
        if (name == candidate.name) return &candidate;
    }
    return nullptr;
}

Result<json> parse_call_arguments(std::string_view text) {
    auto args = parse_json(text);
    if (!args) {
        // Excessive nesting gets its own wording here; other parse errors are handed on unchanged.
        if (args.error_code() == ErrorCode::JsonTooDeep) return fail("arguments nested too deeply");
        return args;
    }
    // Valid JSON of another kind, such as [1] or null, is refused here, even for commands that
    // take no arguments.
    if (!args->is_object()) return fail("arguments must be a JSON object");
    return args;
}

std::string command_not_found(std::string_view name) {
    return "command " + std::string(name) + " not found";
}

Result<json> dispatch(const CommandContext& ctx, std::string_view name, const json& args) {
    // Looked up before the try block so that both catch clauses can name the command.
    const CommandSpec* spec = find_command(name);
    if (spec == nullptr) return fail(command_not_found(name));
    try {
        auto converted = read_command_args(*spec, args);
        if (!converted) return converted.take_error();
        // The converted arguments live until the handler's result has been made, then their
        // destructor wipes the secret ones. If the handler throws, they are destroyed before the
        // catch clause runs. A handler must therefore not keep references obtained from the
        // getters.
        return spec->handler(ctx, *converted);
    } catch (const std::exception& e) {
        return fail(std::string("Unexpected failure in command ") + spec->name + ": " + e.what());
    } catch (...) {
        return fail(std::string("Unexpected failure in command ") + spec->name);
    }
}

}  // namespace saldovyn
