#include "migrations/envelope.h"

#include "fuzz_target.h"
#include "storage/conflict_copies.h"

using namespace saldovyn;

// Writing the ancestry into any object text leaves JSON that names exactly
// that ancestry, and taking it out again leaves a text that takes it the
// same way; a conflict copy's name is never a path.
SALDOVYN_FUZZ_TARGET(envelope) {
    if (const auto copy = conflict_copy_of(input)) {
        FUZZ_CHECK(copy->name.find('/') == std::string::npos);
    }
    auto envelope = read_envelope(input);
    if (!envelope.ok() || !envelope->object) return;
    const Ancestry ancestry{
        "0123456789abcdef", {"00000000000000aa"}, {"00000000000000aa", "00000000000000bb"}};
    const std::string stamped = with_ancestry(input, *envelope, ancestry);
    auto again = read_envelope(stamped);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again->ancestry == ancestry);
    FUZZ_CHECK(again->version_present == envelope->version_present);
    FUZZ_CHECK(again->version == envelope->version);
    const std::string bare = without_ancestry(stamped, *again);
    auto plain = read_envelope(bare);
    FUZZ_CHECK(plain.ok());
    FUZZ_CHECK(!plain->ancestry);
    FUZZ_CHECK(with_ancestry(bare, *plain, ancestry) == stamped);
}
