#include "crypto/encryption.h"
#include "fuzz_target.h"
#include "base/utf8.h"

using namespace saldovyn;

// Damaged or forged blobs are refused with a text; what decrypts is UTF-8.
SALDOVYN_FUZZ_TARGET(decrypt) {
    auto plain = decrypt_data(input, "fuzz-password");
    if (plain.ok()) {
        FUZZ_CHECK(is_valid_utf8(*plain));
    } else {
        FUZZ_CHECK(!plain.error().empty());
    }
}
