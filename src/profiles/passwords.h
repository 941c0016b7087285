#pragma once

#include <string_view>

#include "base/result.h"
#include "config/app_config.h"

namespace saldovyn {

// true for a profile without a password, whatever is given.
Result<bool> verify_user_password(const AppConfig& config, std::string_view name,
                                  std::string_view password);

// Each converts the profile's existing data files and writes config.json as one
// unit: after any call the profile opens either with the old or with the new
// password, never with a mix.
Status set_user_password(const AppConfig& config, std::string_view name, std::string_view password);
Status change_user_password(const AppConfig& config, std::string_view name,
                            std::string_view current_password, std::string_view new_password);
Status remove_user_password(const AppConfig& config, std::string_view name,
                            std::string_view current_password);

}  // namespace saldovyn
