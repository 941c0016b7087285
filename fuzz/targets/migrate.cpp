#include <nlohmann/json.hpp>

#include "fuzz_target.h"
#include "migrations/migrate.h"

using namespace saldovyn;

// What an upgrade returns is JSON, and upgrading it again changes nothing (a
// read never rewrites what the previous read stored).
SALDOVYN_FUZZ_TARGET(migrate) {
    for (auto* migrate : {&migrate_finance_data, &migrate_transaction_data}) {
        auto out = migrate(input);
        if (!out.ok()) {
            FUZZ_CHECK(out.error().starts_with("Failed to "));
            continue;
        }
        FUZZ_CHECK(nlohmann::json::accept(*out));
        auto again = migrate(*out);
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(*again == *out);
    }
}
