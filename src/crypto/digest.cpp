#include "crypto/digest.h"

// GLib's SHA-256 rather than OpenSSL's: GLib is already in every process of
// the program (Qt's event loop runs on it), while the first OpenSSL digest
// reads its configuration and sets up its providers (several MB resident and
// a few ms at every start, where only the per-computer folder's name is
// needed). The bytes are SHA-256's either way.
#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "crypto/random.h"

namespace saldovyn {

namespace {

constexpr std::size_t kSha256Length = 32;

std::string hex_of(const unsigned char* bytes, std::size_t hex_digits) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(hex_digits);
    for (std::size_t i = 0; i < hex_digits; ++i) {
        const unsigned char b = bytes[i / 2];
        out.push_back(kHexDigits[i % 2 == 0 ? b >> 4 : b & 0x0F]);
    }
    return out;
}

}  // namespace

std::string digest_hex(std::initializer_list<std::string_view> parts, std::size_t hex_digits) {
    // GLib aborts when it cannot allocate: an id made of anything but the
    // digest would not be the same on the other computer.
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    for (const std::string_view part : parts) {
        const std::uint64_t size = part.size();
        std::array<guchar, 8> prefix;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            prefix[i] = static_cast<guchar>(size >> (8 * i));
        g_checksum_update(sum, prefix.data(), static_cast<gssize>(prefix.size()));
        g_checksum_update(sum, reinterpret_cast<const guchar*>(part.data()),
                          static_cast<gssize>(part.size()));
    }
    std::array<guint8, kSha256Length> digest{};
    gsize length = digest.size();
    g_checksum_get_digest(sum, digest.data(), &length);
    g_checksum_free(sum);
    if (length != digest.size()) std::abort();
    return hex_of(digest.data(), std::min(hex_digits, 2 * digest.size()));
}

std::string random_hex(std::size_t hex_digits) {
    std::vector<unsigned char> bytes((hex_digits + 1) / 2);
    fill_random(bytes.data(), bytes.size());
    return hex_of(bytes.data(), hex_digits);
}

}  // namespace saldovyn
