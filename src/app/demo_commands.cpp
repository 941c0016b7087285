#include <ctime>
#include <string>

#include "app/command_handlers.h"
#include "demo/demo_data.h"
#include "demo/demo_profile.h"
#include "logging/logging.h"
#include "profiles/profiles.h"
#include "storage/data_files.h"

namespace saldovyn {

namespace chr = std::chrono;

Result<chr::year_month_day> local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr) {
        return fail("Failed to determine today's date");
    }
    return chr::year_month_day{chr::year{local.tm_year + 1900},
                               chr::month{static_cast<unsigned>(local.tm_mon + 1)},
                               chr::day{static_cast<unsigned>(local.tm_mday)}};
}

Status load_demo_user(const AppConfig& config, chr::year_month_day today) {
    // Creates the folder (with its parents) and finishes any interrupted
    // password change in it; failures carry the system's text alone.
    auto profile = open_profile(config, kDemoUser, LockMode::Exclusive);
    if (!profile.ok()) return profile.take_error();
    const auto& dir = profile->dir;

    const std::string balances = demo_document_text(generate_balances(today));
    if (auto s = write_private_file(dir / kFinanceFileName, balances); !s.ok()) {
        return fail("Failed to write balances: " + s.error());
    }
    const std::string transactions = demo_document_text(generate_transactions(today));
    if (auto s = write_private_file(dir / kTransactionFileName, transactions); !s.ok()) {
        return fail("Failed to write transactions: " + s.error());
    }

    // The files just written are plain. If the demo was protected earlier its
    // config.json would still call them encrypted and no read could open them,
    // while the start page opens the demo without a password. A config.json
    // that cannot be read is left as it is: reads of the profile report it.
    auto user_config = read_user_config(config, kDemoUser);
    if (user_config.ok() && (user_config->password_hash || user_config->encrypted)) {
        if (auto s = write_user_config(config, kDemoUser, UserConfig{}); !s.ok()) {
            return fail("Failed to write user config: " + s.error());
        }
        log::info("Password removed for user: " + std::string(kDemoUser));
    }
    return {};
}

Result<json> cmd_load_demo_user(const CommandContext& ctx, const CommandArgs&) {
    // The calendar is read once, here; everything below works from that day.
    auto today = local_today();
    if (!today.ok()) return today.take_error();
    if (auto s = load_demo_user(ctx.config, *today); !s.ok()) return s.take_error();
    return json(nullptr);
}

}  // namespace saldovyn
