#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/result.h"

namespace saldovyn {

struct PathsConfig {
    std::string data_directory = "~/.kronvik";
    bool operator==(const PathsConfig&) const = default;
};

struct WindowConfig {
    std::uint32_t default_width = 1400;
    std::uint32_t default_height = 800;
    bool operator==(const WindowConfig&) const = default;
};

struct UiConfig {
    bool show_transactions = false;
    bool operator==(const UiConfig&) const = default;
};

// The application configuration, ~/.kronvik/config.toml.
struct AppConfig {
    PathsConfig paths;
    WindowConfig window;
    UiConfig ui;

    // ~/.kronvik/config.toml; creates ~/.kronvik when it is missing.
    static Result<std::filesystem::path> config_path();
    // Reads the file, or writes and returns the defaults when there is none.
    static Result<AppConfig> load();
    // Loads the file, sets ui.show_transactions and saves it.
    static Status set_show_transactions(bool enabled);
    // Parses configuration text by the reading rules; errors are the reader's
    // description without the "Failed to parse config file: " prefix.
    static Result<AppConfig> parse(std::string_view text);

    Status save() const;
    std::string to_toml() const;
    // `data_directory` with "~" standing for the home folder.
    Result<std::filesystem::path> expanded_data_dir() const;

    bool operator==(const AppConfig&) const = default;
};

// The user's home folder: $HOME, else the password database.
Result<std::filesystem::path> home_dir();

nlohmann::json to_json(const UiConfig& ui);
nlohmann::json to_json(const AppConfig& config);

// The process-wide configuration, installed once at start-up.
Status init_config();
// Installs the given configuration (start-up's fallback to the defaults).
Status install_config(AppConfig config);
// Ends the process when called before start-up installed a configuration.
const AppConfig& get_config();

}  // namespace saldovyn
