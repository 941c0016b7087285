/*
 * Turns typed calls into named commands with JSON arguments, and the answers back into C++ values
 * or errors. Calls that carry arguments pass through callWiping(), which hands them to
 * callCommand() and then clears their secrets. InProcessClient implements callCommand() by
 * dispatching within the same process.
 */
#include "client/BackendClient.h"

#include "app/commands.h"

namespace saldovyn {

Result<nlohmann::json> BackendClient::callWiping(const std::string& name, nlohmann::json& args) {
    auto result = callCommand(name, args);
    // Runs before the result is looked at, so a returned error does not skip it. The reference
    // makes it clear the caller's object and not a copy.
    wipe_secret_args(args);
    return result;
}

Status BackendClient::callVoid(const std::string& name, nlohmann::json args) {
    auto result = callWiping(name, args);
    if (!result) return result.take_error();
    return {};
}

Result<bool> BackendClient::callBool(const std::string& name, nlohmann::json args) {
    auto result = callWiping(name, args);
    if (!result) return result.take_error();
    // get<bool>() throws on another JSON type; the check turns that into an ordinary error.
    if (!result->is_boolean()) return fail("Unexpected answer from " + name + ": " + result->dump());
    return result->get<bool>();
}

Result<std::string> BackendClient::callText(const std::string& name, nlohmann::json args) {
    auto result = callWiping(name, args);
    if (!result) return result.take_error();
    if (!result->is_string()) return fail("Unexpected answer from " + name + ": " + result->dump());
    return result->get<std::string>();
}

Result<bool> BackendClient::hasPassword(const std::string& userName) {
    return callBool("has_password", {{"userName", userName}});
}

Result<std::vector<std::string>> BackendClient::listUsers() {
    auto result = callCommand("list_users", nlohmann::json::object());
    if (!result) return result.take_error();
    std::vector<std::string> names;
    if (!result->is_array()) return fail("Unexpected answer from list_users: " + result->dump());
    for (const auto& name : *result) {
        // One entry that is not a string fails the whole call, so no partial list is returned.
        if (!name.is_string()) return fail("Unexpected answer from list_users: " + result->dump());
        names.push_back(name.get<std::string>());
    }
    return names;
}

Status BackendClient::deleteUser(const std::string& userName) {
    return callVoid("delete_user", {{"userName", userName}});
}

Status BackendClient::renameUser(const std::string& oldName, const std::string& newName) {
    // A braced list of pairs that each start with a string becomes a JSON object, here with two
    // keys.
    return callVoid("rename_user", {{"oldName", oldName}, {"newName", newName}});
}

Result<nlohmann::json> InProcessClient::callCommand(const std::string& name,
                                                    const nlohmann::json& args) {
    return dispatch(CommandContext{config_}, name, args);
}

}  // namespace saldovyn
