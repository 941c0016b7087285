#include "crypto/password_hash.h"
#include "fuzz_target.h"

using namespace saldovyn;

// A PHC string that parses is written back exactly as it was.
SALDOVYN_FUZZ_TARGET(phc) {
    auto phc = parse_phc_string(input);
    if (!phc.ok()) {
        FUZZ_CHECK(phc.error().starts_with("Invalid password hash string: "));
        return;
    }
    FUZZ_CHECK(format_phc_string(*phc) == input);
}
