/*
 * Makes and checks password hashes in PHC form and derives file keys. A check parses the stored
 * text by the format's grammar alone, lays its fields over kStoredForm, refuses excessive costs,
 * and only then recomputes the hash and compares. New hashes and file keys both use kStoredForm.
 * Stored hashes name their own parameters, but an encrypted blob does not, so changing kStoredForm
 * would change the key derived for existing blobs.
 */
#include "crypto/password_hash.h"

#include <charconv>
#include <map>
#include <optional>
#include <vector>

#include "crypto/base64.h"
#include "crypto/crypto_module.h"
#include "crypto/random.h"
#include "crypto/secure_wipe.h"

namespace saldovyn {

namespace {

bool is_name_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

bool is_value_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '+' || c == '.' || c == '-';
}

bool all_of(std::string_view s, bool (*pred)(char)) {
    for (char c : s)
        if (!pred(c)) return false;
    return true;
}

// Keeps empty pieces and returns at least one: "a$$b" gives "a", "" and "b", and an empty text
// gives one empty piece. parse_phc_string relies on this to read its first field unchecked and to
// notice a trailing '$'.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, pos - start));
        start = pos + 1;
    }
}

}  // namespace

Result<PhcString> parse_phc_string(std::string_view text) {
    const std::string prefix = "Invalid password hash string: ";
    if (text.empty() || text.front() != '$') return fail(prefix + "must start with '$'");
    const auto fields = split(text.substr(1), '$');
    std::size_t i = 0;
    PhcString phc;

    const auto id = fields[i++];
    if (id.empty() || id.size() > 32 || !all_of(id, is_name_char))
        return fail(prefix + "invalid algorithm identifier");
    phc.id = std::string(id);

    // Optional fields are told apart by their shape, and `i` advances only when one matches. In
    // "$argon2id$m=8192$salt$hash" the second field does not begin with "v=", so it is tried as
    // parameters next and the version stays unset.
    if (i < fields.size() && fields[i].substr(0, 2) == "v=") {
        const auto v = fields[i++].substr(2);
        if (v.empty() || !all_of(v, [](char c) { return c >= '0' && c <= '9'; }))
            return fail(prefix + "invalid version");
        phc.version = std::string(v);
    }
    // A salt cannot be taken for parameters, because is_value_char does not admit '='.
    if (i < fields.size() && fields[i].find('=') != std::string_view::npos) {
        for (const auto param : split(fields[i++], ',')) {
            const auto eq = param.find('=');
            if (eq == std::string_view::npos) return fail(prefix + "parameter without value");
            const auto name = param.substr(0, eq);
            const auto value = param.substr(eq + 1);
            if (name.empty() || name.size() > 32 || !all_of(name, is_name_char))
                return fail(prefix + "invalid parameter name");
            if (value.empty() || !all_of(value, is_value_char))
                return fail(prefix + "invalid parameter value");
            // A repeated name is refused here because verify_password_hash would otherwise let the
            // last value win.
            for (const auto& [seen, unused] : phc.params)
                if (seen == name)
                    return fail(prefix + "duplicate parameter '" + std::string(name) + "'");
            phc.params.emplace_back(name, value);
        }
    }
    if (i < fields.size()) {
        const auto salt = fields[i++];
        if (salt.empty() || !all_of(salt, is_value_char)) return fail(prefix + "invalid salt");
        // The salt stays as text because the format also allows characters outside the Base64
        // alphabet, such as '-' and '.'. verify_password_hash decodes it when Argon2 needs the
        // bytes.
        phc.salt = std::string(salt);
    }
    if (i < fields.size()) {
        auto hash = base64_decode(fields[i++], false);
        if (!hash.ok() || hash->empty()) return fail(prefix + "invalid hash encoding");
        phc.hash = std::move(*hash);
    }
    if (i < fields.size()) return fail(prefix + "too many fields");
    return phc;
}

// Writes the fields as they are, without checking them. A hash needs a salt beside it: alone, it
// would stand in the salt's position and be read back as one.
std::string format_phc_string(const PhcString& phc) {
    std::string out = "$" + phc.id;
    if (phc.version) out += "$v=" + *phc.version;
    if (!phc.params.empty()) {
        out += '$';
        for (std::size_t i = 0; i < phc.params.size(); ++i) {
            if (i > 0) out += ',';
            out += phc.params[i].first + "=" + phc.params[i].second;
        }
    }
    if (phc.salt) out += "$" + *phc.salt;
    if (phc.hash) out += "$" + base64_encode(*phc.hash, false);
    return out;
}

namespace {

// The whole text must be a decimal number that fits: "19" gives 19, while "", "-1", "19x" and
// "4294967296" give nothing.
std::optional<std::uint32_t> parse_u32(std::string_view s) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// libargon2's ARGON2_MIN_SALT_LENGTH.
constexpr std::size_t kArgon2MinSaltLength = 8;

// The parameters of new hashes and of file keys.
constexpr Argon2Call kStoredForm{Argon2Variant::Id, kArgon2Version13, kArgon2Passes,
                                 kArgon2MemoryKiB,  kArgon2Lanes,     kArgon2OutputLength};

}  // namespace

Result<std::string> hash_password(std::string_view password) {
    auto crypto = cryptoFunctions();
    if (!crypto.ok()) return crypto.take_error();
    std::string salt(kArgon2SaltLength, '\0');
    fill_random(reinterpret_cast<unsigned char*>(salt.data()), salt.size());
    // libargon2 writes the PHC string itself: $argon2id$v=19$m=…,t=…,p=…$salt$hash,
    // both in B64 without padding.
    auto encoded = (*crypto)->argon2Encoded(kStoredForm, password, salt);
    if (!encoded.ok()) return fail("Password hashing failed: " + encoded.error());
    return encoded;
}

// Not libargon2's argon2_verify: its reader takes a hash without a version
// field as version 16 (the stored form counts it as 19), insists on the order
// m, t, p, and would run whatever cost a copied-in hash asks for before the
// ceilings below could refuse it.
Result<bool> verify_password_hash(std::string_view password, std::string_view stored) {
    auto parsed = parse_phc_string(stored);
    if (!parsed.ok()) return parsed.take_error();
    const PhcString& phc = *parsed;
    auto crypto = cryptoFunctions();
    if (!crypto.ok()) return crypto.take_error();

    // Whatever the stored text leaves out keeps the value from kStoredForm: with only m=8192
    // named, the hash is recomputed with version 19, 2 passes and 1 lane.
    Argon2Call call = kStoredForm;
    if (phc.id == "argon2d") {
        call.variant = Argon2Variant::D;
    } else if (phc.id == "argon2i") {
        call.variant = Argon2Variant::I;
    } else if (phc.id != "argon2id") {
        return false;
    }

    if (phc.version) {
        const auto v = parse_u32(*phc.version);
        if (!v || (*v != kArgon2Version10 && *v != kArgon2Version13)) return false;
        call.version = *v;
    }

    // Parameters are matched by name, so their order is free. An unknown name ends the check,
    // since leaving it out of the computation could only give a hash made under other conditions.
    for (const auto& [name, value] : phc.params) {
        const auto number = parse_u32(value);
        if (!number) return false;
        if (name == "m") {
            call.memory_kib = *number;
        } else if (name == "t") {
            call.passes = *number;
        } else if (name == "p") {
            call.lanes = *number;
        } else {
            return false;
        }
    }

    // A hash copied in from elsewhere must not make every sign-in allocate
    // gigabytes or run for minutes.
    if (call.memory_kib > kArgon2MaxMemoryKiB || call.passes > kArgon2MaxPasses ||
        call.lanes > kArgon2MaxLanes)
        return false;
    // The format lets both be absent, but without them there is nothing to recompute or compare.
    if (!phc.salt || !phc.hash) return false;
    const auto salt = base64_decode(*phc.salt, false);
    if (!salt.ok() || salt->size() < kArgon2MinSaltLength || salt->size() > 64) return false;

    // The output length follows the stored hash, so a 16-byte hash is compared with 16 computed
    // bytes even though new hashes have 32.
    call.length = phc.hash->size();
    auto computed = (*crypto)->argon2(call, password, *salt);
    // An Argon2 failure, whether a refused parameter or a failed allocation, answers false and not
    // an error.
    if (!computed.ok()) return false;
    WipeOnExit wipe_computed(*computed);
    return (*crypto)->sameBytes(*computed, *phc.hash);
}

// Draws nothing at random: the same password and salt give the same key, which is how decrypt_data
// arrives at the key encrypt_data used. The caller has to wipe the result.
Result<std::string> derive_key(std::string_view password, std::string_view salt) {
    auto crypto = cryptoFunctions();
    if (!crypto.ok()) return crypto.take_error();
    return (*crypto)->argon2(kStoredForm, password, salt);
}

}  // namespace saldovyn
