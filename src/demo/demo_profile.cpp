#include "demo/demo_profile.h"

#include <string>

#include "demo/demo_data.h"
#include "logging/logging.h"
#include "profiles/profiles.h"
#include "storage/data_files.h"

namespace saldovyn {

Status load_demo_user(const AppConfig& config, std::chrono::year_month_day today) {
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

}  // namespace saldovyn
