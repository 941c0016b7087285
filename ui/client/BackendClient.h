#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/result.h"
#include "config/app_config.h"

namespace saldovyn {

// The user interface's only door to the backend: one named command with a JSON
// object of camel-case arguments, answered with a JSON value or an error text.
class BackendClient {
public:
    virtual ~BackendClient() = default;
    virtual Result<nlohmann::json> callCommand(
        const std::string& name, const nlohmann::json& args = nlohmann::json::object()) = 0;

    // Thin wrappers for the profile commands; an answer of the wrong JSON kind
    // becomes an error instead of an exception.
    Result<bool> hasPassword(const std::string& userName);
    Result<std::vector<std::string>> listUsers();
    Status deleteUser(const std::string& userName);
    Status renameUser(const std::string& oldName, const std::string& newName);
    // For commands whose result is nothing, true or false, or a text. The
    // arguments are the call's own: their passwords are wiped once it is done.
    Status callVoid(const std::string& name, nlohmann::json args = nlohmann::json::object());
    Result<bool> callBool(const std::string& name, nlohmann::json args = nlohmann::json::object());
    Result<std::string> callText(const std::string& name,
                                 nlohmann::json args = nlohmann::json::object());
    // callCommand, then the passwords among `args` wiped.
    Result<nlohmann::json> callWiping(const std::string& name, nlohmann::json& args);
};

// Runs commands through the backend's dispatcher in this process, with the
// configuration it is given (the process-wide one in the application).
class InProcessClient : public BackendClient {
public:
    explicit InProcessClient(AppConfig config) : config_(std::move(config)) {}
    Result<nlohmann::json> callCommand(const std::string& name,
                                       const nlohmann::json& args) override;
    const AppConfig& config() const { return config_; }

private:
    AppConfig config_;
};

}  // namespace saldovyn
