/*
 * Serves the settings commands: the ui part is loaded anew through AppConfig at each call, while
 * the whole config is answered from the command's context.
 */
#include "app/command_handlers.h"
#include "base/file_io.h"

namespace saldovyn {

Result<json> cmd_get_ui_config(const CommandContext&, const CommandArgs&) {
    auto config = AppConfig::load();
    if (!config) return config.take_error();
    return to_json(config->ui);
}

Result<json> cmd_set_show_transactions(const CommandContext&, const CommandArgs& args) {
    return nothing(AppConfig::set_show_transactions(args.boolean("enabled")));
}

Result<json> cmd_get_app_config(const CommandContext& ctx, const CommandArgs&) {
    return to_json(ctx.config);
}

Result<json> cmd_reset_app_config(const CommandContext&, const CommandArgs&) {
    // Saves a default-constructed config, so the whole of it goes back to defaults, not only the
    // ui part.
    return nothing(AppConfig{}.save());
}

Result<json> cmd_get_app_config_path(const CommandContext&, const CommandArgs&) {
    auto path = AppConfig::config_path();
    if (!path) return path.take_error();
    return value(path_text(*path));
}

}  // namespace saldovyn
