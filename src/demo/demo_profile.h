#pragma once

#include <chrono>
#include <string_view>

#include "base/result.h"
#include "config/app_config.h"

namespace saldovyn {

inline constexpr std::string_view kDemoUser = "demo";

// Writes freshly generated balances.json and transactions.json, dated from
// `today`, into the demo profile's folder (created when missing). A demo
// profile that was given a password is returned to the open state, since the
// plain files written here could not be read otherwise.
Status load_demo_user(const AppConfig& config, std::chrono::year_month_day today);

}  // namespace saldovyn
