/*
 * Reads, checks and writes the TOML configuration in the home folder, and holds the one copy that
 * the process uses. Loading goes from config_path through the file's text to parse, which stops at
 * the first problem with a message for the user; saving goes through to_toml and an atomic write.
 * At start-up init_config or install_config must run before get_config. The file and the installed
 * copy are separate after that: saving one does not alter the other.
 */
#include "config/app_config.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <toml++/toml.h>

#include "base/file_io.h"

namespace saldovyn {

namespace fs = std::filesystem;

// An empty HOME counts as unset, so the password database is asked then too.
Result<fs::path> home_dir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home);
    }
    // The strings in pw point into buf, so the folder is copied into a path before both go out of
    // scope.
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return fs::path(found->pw_dir);
    }
    return fail("Cannot determine home directory");
}

// Has a side effect: even a caller that only wants the path may create the folder, and gets an
// error when that fails.
Result<fs::path> AppConfig::config_path() {
    auto home = home_dir();
    if (!home) return home.take_error();
    const fs::path dir = *home / ".kronvik";
    std::error_code ec;
    // symlink_status does not follow links, so a link at this place counts as existing, even one
    // whose target is gone, and no folder is made over it.
    if (!fs::exists(fs::symlink_status(dir, ec))) {
        // It will hold the profiles and the log: other local users keep out.
        if (auto s = create_private_dirs(dir); !s.ok())
            return fail("Failed to create .kronvik directory: " + s.error());
    }
    return dir / "config.toml";
}

namespace {

// One value as toml++ writes it: strings in double quotes with TOML's escapes
// (never as 'literal' strings), å, ä and ö as they are.
template <class T>
std::string toml_value(const T& value) {
    std::ostringstream out;
    out << toml::toml_formatter{toml::value<T>(value), toml::format_flags::allow_unicode_strings};
    return out.str();
}

std::string kind_name(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "table";
        case toml::node_type::array:
            return "array";
        case toml::node_type::string:
            return "string";
        case toml::node_type::integer:
            return "integer";
        case toml::node_type::floating_point:
            return "float";
        case toml::node_type::boolean:
            return "boolean";
        case toml::node_type::date:
            return "date";
        case toml::node_type::time:
            return "time";
        case toml::node_type::date_time:
            return "datetime";
        default:
            return "value";
    }
}

std::string place(const toml::node& node) {
    const auto& src = node.source();
    std::ostringstream out;
    out << " at line " << src.begin.line << ", column " << src.begin.column;
    return out.str();
}

// A missing table and a value of another kind under its name give different messages. The pointer
// returned points into root, which must outlive it.
Result<const toml::table*> required_table(const toml::table& root, const char* name) {
    const toml::node* node = root.get(name);
    if (node == nullptr) return fail(std::string("missing field `") + name + "`");
    if (!node->is_table()) {
        return fail(std::string("invalid type: ") + kind_name(*node) + ", expected table `" + name +
                    "`" + place(*node));
    }
    return node->as_table();
}

// Checks only that the key is there; its kind is left to the caller, who knows what it expects.
Result<const toml::node*> required_key(const toml::table& table, const char* section,
                                       const char* key) {
    const toml::node* node = table.get(key);
    if (node == nullptr) {
        return fail(std::string("missing field `") + key + "` in table `" + section + "`");
    }
    return node;
}

std::string wrong_kind(const toml::node& node, const char* section, const char* key,
                       const char* expected) {
    return std::string("invalid type: ") + kind_name(node) + ", expected " + expected + " for `" +
           section + "." + key + "`" + place(node);
}

Result<std::uint32_t> read_u32(const toml::table& table, const char* section, const char* key) {
    auto node = required_key(table, section, key);
    if (!node) return node.take_error();
    const auto* value = (*node)->as_integer();
    if (value == nullptr) return fail(wrong_kind(**node, section, key, "u32"));
    const std::int64_t v = value->get();
    // Tested as 64 bits before the cast, which would wrap: 4294967296 would become 0, and -1 would
    // become 4294967295.
    if (v < 0 || v > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
        return fail("invalid value: integer `" + std::to_string(v) + "`, expected u32 for `" +
                    section + "." + key + "`" + place(**node));
    }
    return static_cast<std::uint32_t>(v);
}

}  // namespace

// Unknown tables and keys are ignored. The checks run in the order paths, window, ui, so a text
// with several mistakes reports the first of them in that order, not in the order of the file.
Result<AppConfig> AppConfig::parse(std::string_view text) {
    toml::table root;
    try {
        // toml++ reports a syntax error by throwing; it is turned into an Error here, so callers
        // handle one kind of failure.
        root = toml::parse(text);
    } catch (const toml::parse_error& e) {
        std::ostringstream out;
        out << e.description() << " at line " << e.source().begin.line << ", column "
            << e.source().begin.column;
        return fail(out.str());
    }
    // Starts from the defaults of the structs, which matter only for ui: the fields of the other
    // two tables are required.
    AppConfig config;

    auto paths = required_table(root, "paths");
    if (!paths) return paths.take_error();
    auto dir = required_key(**paths, "paths", "data_directory");
    if (!dir) return dir.take_error();
    const auto* dir_value = (*dir)->as_string();
    if (dir_value == nullptr) return fail(wrong_kind(**dir, "paths", "data_directory", "a string"));
    config.paths.data_directory = dir_value->get();

    auto window = required_table(root, "window");
    if (!window) return window.take_error();
    auto width = read_u32(**window, "window", "default_width");
    if (!width) return width.take_error();
    auto height = read_u32(**window, "window", "default_height");
    if (!height) return height.take_error();
    config.window = WindowConfig{*width, *height};

    // The table may be absent, and show_transactions then stays false. Once it is there, it must
    // hold the key.
    if (const toml::node* ui = root.get("ui"); ui != nullptr) {
        if (!ui->is_table()) {
            return fail("invalid type: " + kind_name(*ui) + ", expected table `ui`" + place(*ui));
        }
        auto show = required_key(*ui->as_table(), "ui", "show_transactions");
        if (!show) return show.take_error();
        const auto* flag = (*show)->as_boolean();
        if (flag == nullptr) {
            return fail(wrong_kind(**show, "ui", "show_transactions", "a boolean"));
        }
        config.ui.show_transactions = flag->get();
    }
    return config;
}

// Writes the known fields and nothing else, so comments and other keys in a file that was loaded
// are gone after a save. The [ui] table is written even when the file that was read had none.
std::string AppConfig::to_toml() const {
    // The layout is written here, the values by toml++: its tables keep their
    // keys sorted, which would put `ui` before `window` and `default_height`
    // before `default_width`, while the stored form has the order of the
    // configuration's own fields.
    std::string out;
    out += "[paths]\n";
    out += "data_directory = " + toml_value(paths.data_directory) + "\n";
    out += "\n[window]\n";
    // TOML integers are signed 64-bit, the type toml++ stores; each 32-bit size fits without loss.
    out += "default_width = " + toml_value(std::int64_t{window.default_width}) + "\n";
    out += "default_height = " + toml_value(std::int64_t{window.default_height}) + "\n";
    out += "\n[ui]\n";
    out += "show_transactions = " + toml_value(ui.show_transactions) + "\n";
    return out;
}

Status AppConfig::save() const {
    auto path = config_path();
    if (!path) return path.take_error();
    if (auto written = write_file_atomic(*path, to_toml()); !written) {
        return fail("Failed to write config file: " + written.error());
    }
    return {};
}

// The prefixes added here tell a file that could not be read from one that was read but not
// understood. Neither case touches the file: the defaults are not written over a configuration
// with a mistake in it.
Result<AppConfig> AppConfig::load() {
    auto path = config_path();
    if (!path) return path.take_error();
    std::error_code ec;
    (void)fs::status(*path, ec);
    if (ec) {
        AppConfig defaults;
        // When the defaults cannot be saved, the caller gets that error and not the defaults.
        if (auto saved = defaults.save(); !saved) return saved.take_error();
        return defaults;
    }
    auto text = read_text_file(*path);
    if (!text) return fail("Failed to read config file: " + text.error());
    auto parsed = parse(*text);
    if (!parsed) return fail("Failed to parse config file: " + parsed.error());
    return parsed;
}

// Starts from the file and not from the installed configuration, so other settings changed in the
// file since start-up are kept. What get_config returns stays as it was.
Status AppConfig::set_show_transactions(bool enabled) {
    auto config = load();
    if (!config) return config.take_error();
    config->ui.show_transactions = enabled;
    return config->save();
}

// Only "~" alone or before a slash is expanded: "~/.kronvik" with the home /home/x gives
// /home/x/.kronvik, while "~x/data" is taken as it stands.
Result<fs::path> AppConfig::expanded_data_dir() const {
    const std::string& value = paths.data_directory;
    if (value == "~") return home_dir();
    if (value.rfind("~/", 0) == 0) {
        auto home = home_dir();
        if (!home) return home.take_error();
        // The slash is dropped with the tilde: joining an absolute path would replace the home
        // folder instead of extending it.
        return *home / value.substr(2);
    }
    return fs::path(value);
}

nlohmann::json to_json(const UiConfig& ui) {
    return nlohmann::json{{"show_transactions", ui.show_transactions}};
}

// The same names and nesting as the TOML form; data_directory goes out unexpanded, with its "~".
nlohmann::json to_json(const AppConfig& config) {
    return nlohmann::json{
        {"paths", {{"data_directory", config.paths.data_directory}}},
        {"window",
         {{"default_width", config.window.default_width},
          {"default_height", config.window.default_height}}},
        {"ui", to_json(config.ui)},
    };
}

namespace {
// Empty until install_config fills it, which is how the functions below know whether start-up has
// run.
std::optional<AppConfig>& process_config() {
    static std::optional<AppConfig> config;
    return config;
}
}  // namespace

// Refuses a second configuration, so a reference from get_config keeps pointing at the same
// unchanged values.
Status install_config(AppConfig config) {
    if (process_config()) return fail("Config already initialized");
    process_config() = std::move(config);
    return {};
}

// Tested before loading as well, since load may write a file: a repeated call fails without
// touching the disk.
Status init_config() {
    if (process_config()) return fail("Config already initialized");
    auto loaded = AppConfig::load();
    if (!loaded) return loaded.take_error();
    return install_config(std::move(*loaded));
}

// A missing configuration is a mistake in the program's start-up order, which no caller could
// handle, hence abort and not a Result.
const AppConfig& get_config() {
    if (!process_config()) {
        std::fprintf(stderr, "Config not initialized - call init_config() first\n");
        std::abort();
    }
    return *process_config();
}

}  // namespace saldovyn
