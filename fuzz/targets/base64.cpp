#include "crypto/base64.h"
#include "fuzz_target.h"

using namespace saldovyn;

// decode∘encode is the identity, and only canonical text decodes, so
// encode∘decode is the identity too.
SALDOVYN_FUZZ_TARGET(base64) {
    for (const bool padded : {true, false}) {
        auto decoded = base64_decode(input, padded);
        if (decoded.ok()) FUZZ_CHECK(base64_encode(*decoded, padded) == input);
        auto back = base64_decode(base64_encode(input, padded), padded);
        FUZZ_CHECK(back.ok() && *back == input);
    }
}
