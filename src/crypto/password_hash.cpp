#include "crypto/password_hash.h"

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <charconv>
#include <map>
#include <optional>
#include <vector>

#include "crypto/base64.h"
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

    if (i < fields.size() && fields[i].substr(0, 2) == "v=") {
        const auto v = fields[i++].substr(2);
        if (v.empty() || !all_of(v, [](char c) { return c >= '0' && c <= '9'; }))
            return fail(prefix + "invalid version");
        phc.version = std::string(v);
    }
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
            for (const auto& [seen, unused] : phc.params)
                if (seen == name)
                    return fail(prefix + "duplicate parameter '" + std::string(name) + "'");
            phc.params.emplace_back(name, value);
        }
    }
    if (i < fields.size()) {
        const auto salt = fields[i++];
        if (salt.empty() || !all_of(salt, is_value_char)) return fail(prefix + "invalid salt");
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

std::optional<std::uint32_t> parse_u32(std::string_view s) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

bool random_bytes(std::string& out, std::size_t n) {
    out.assign(n, '\0');
    return RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) == 1;
}

}  // namespace

Result<std::string> hash_password(std::string_view password) {
    std::string salt;
    if (!random_bytes(salt, kArgon2SaltLength))
        return fail("Password hashing failed: random source unavailable");
    // libargon2 writes the PHC string itself: $argon2id$v=19$m=…,t=…,p=…$salt$hash,
    // both in B64 without padding.
    std::string encoded(argon2_encodedlen(kArgon2Passes, kArgon2MemoryKiB, kArgon2Lanes,
                                          kArgon2SaltLength, kArgon2OutputLength, Argon2_id),
                        '\0');
    const int rc = argon2id_hash_encoded(kArgon2Passes, kArgon2MemoryKiB, kArgon2Lanes,
                                         password.data(), password.size(), salt.data(),
                                         salt.size(), kArgon2OutputLength, encoded.data(),
                                         encoded.size());
    if (rc != ARGON2_OK)
        return fail(std::string("Password hashing failed: ") + argon2_error_message(rc));
    encoded.resize(encoded.find('\0'));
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

    argon2_type type;
    if (phc.id == "argon2d") {
        type = Argon2_d;
    } else if (phc.id == "argon2i") {
        type = Argon2_i;
    } else if (phc.id == "argon2id") {
        type = Argon2_id;
    } else {
        return false;
    }

    std::uint32_t version = ARGON2_VERSION_13;
    if (phc.version) {
        const auto v = parse_u32(*phc.version);
        if (!v || (*v != ARGON2_VERSION_10 && *v != ARGON2_VERSION_13)) return false;
        version = *v;
    }

    std::uint32_t m = kArgon2MemoryKiB, t = kArgon2Passes, p = kArgon2Lanes;
    for (const auto& [name, value] : phc.params) {
        const auto number = parse_u32(value);
        if (!number) return false;
        if (name == "m") {
            m = *number;
        } else if (name == "t") {
            t = *number;
        } else if (name == "p") {
            p = *number;
        } else {
            return false;
        }
    }

    // A hash copied in from elsewhere must not make every sign-in allocate
    // gigabytes or run for minutes.
    if (m > kArgon2MaxMemoryKiB || t > kArgon2MaxPasses || p > kArgon2MaxLanes) return false;
    if (!phc.salt || !phc.hash) return false;
    const auto salt = base64_decode(*phc.salt, false);
    if (!salt.ok() || salt->size() < ARGON2_MIN_SALT_LENGTH || salt->size() > 64) return false;

    std::string computed(phc.hash->size(), '\0');
    WipeOnExit wipe_computed(computed);
    const int rc = argon2_hash(t, m, p, password.data(), password.size(), salt->data(),
                               salt->size(), computed.data(), computed.size(), nullptr, 0, type,
                               static_cast<argon2_version>(version));
    if (rc != ARGON2_OK) return false;
    return CRYPTO_memcmp(computed.data(), phc.hash->data(), computed.size()) == 0;
}

Result<std::string> derive_key(std::string_view password, std::string_view salt) {
    std::string key(kArgon2OutputLength, '\0');
    const int rc =
        argon2id_hash_raw(kArgon2Passes, kArgon2MemoryKiB, kArgon2Lanes, password.data(),
                          password.size(), salt.data(), salt.size(), key.data(), key.size());
    if (rc != ARGON2_OK) {
        wipe(key);
        return fail(argon2_error_message(rc));
    }
    return key;
}

}  // namespace saldovyn
