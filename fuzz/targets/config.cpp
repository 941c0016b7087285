#include "config/app_config.h"
#include "fuzz_target.h"

using namespace saldovyn;

// A configuration that reads is saved to a text that reads to the same values.
SALDOVYN_FUZZ_TARGET(config) {
    auto config = AppConfig::parse(input);
    if (!config.ok()) return;
    auto again = AppConfig::parse(config->to_toml());
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(*again == *config);
}
