/*
 * Turns bytes into base64 text and back, with or without "=" padding. Both directions work on
 * whole groups of 3 bytes and 4 symbols first, then on the one or two bytes left over. The decoder
 * is strict: it takes one spelling for each byte string, and its errors give the symbol's byte
 * value and offset. Empty input gives empty output both ways.
 */
#include "crypto/base64.h"

#include <array>
#include <cstdint>

namespace saldovyn {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time: the value 0 to 63 for each symbol of the alphabet and -1 for any other
// byte, "=" included.
constexpr std::array<std::int8_t, 256> make_reverse() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kReverse = make_reverse();

std::string describe_symbol(unsigned char c, std::size_t offset, const char* what) {
    return std::string(what) + " " + std::to_string(c) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

std::string base64_encode(std::string_view bytes, bool padded) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const std::size_t rest = n % 3;
    // Four bytes need 8 symbols padded and 6 unpadded. Filling with "=" puts the padding in place,
    // as the code below overwrites only the symbols that carry data.
    std::string out(n / 3 * 4 + (rest == 0 ? 0 : padded ? 4 : rest + 1), '=');
    char* dst = out.data();
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const std::uint32_t v =
            (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        *dst++ = kAlphabet[(v >> 18) & 63];
        *dst++ = kAlphabet[(v >> 12) & 63];
        *dst++ = kAlphabet[(v >> 6) & 63];
        *dst++ = kAlphabet[v & 63];
    }
    // "M" is 0x4D: its top six bits give 19 (T), its last two with four zero bits give 16 (Q), so
    // "TQ==" or "TQ".
    if (rest != 0) {
        const std::uint32_t v =
            (std::uint32_t{in[i]} << 16) | (rest == 2 ? std::uint32_t{in[i + 1]} << 8 : 0);
        *dst++ = kAlphabet[(v >> 18) & 63];
        *dst++ = kAlphabet[(v >> 12) & 63];
        if (rest == 2) *dst = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

Result<std::string> base64_decode(std::string_view text, bool padded) {
    std::size_t body = text.size();
    if (padded) {
        if (text.size() % 4 != 0) return fail("Invalid input length.");
        std::size_t pad = 0;
        // At most two are taken off; a third stays in the body and is refused there as bad
        // padding.
        while (pad < 2 && body > 0 && text[body - 1] == '=') {
            --body;
            ++pad;
        }
    } else if (text.size() % 4 == 1) {
        return fail("Invalid input length.");
    }
    if (body % 4 == 1) return fail("Invalid padding.");

    // Two symbols left over hold one byte, three hold two.
    std::string out(body / 4 * 3 + (body % 4 == 0 ? 0 : body % 4 - 1), '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    // Goes from the start of the failed group to its first bad symbol, so the offset is exact:
    // "ab!d" gives symbol 33, offset 2.
    auto bad_symbol = [&](std::size_t from) -> Error {
        for (std::size_t k = from; k < body; ++k) {
            if (kReverse[in[k]] < 0) {
                if (in[k] == '=') return fail("Invalid padding.");
                return fail(describe_symbol(in[k], k, "Invalid symbol"));
            }
        }
        return fail("Invalid input.");
    };
    std::size_t i = 0;
    for (; i + 4 <= body; i += 4) {
        const int a = kReverse[in[i]], b = kReverse[in[i + 1]], c = kReverse[in[i + 2]],
                  d = kReverse[in[i + 3]];
        // Only -1 has the sign bit set, so one test of the combined values covers all four
        // symbols.
        if ((a | b | c | d) < 0) return bad_symbol(i);
        const auto v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) |
                       (std::uint32_t(c) << 6) | std::uint32_t(d);
        *dst++ = static_cast<unsigned char>(v >> 16);
        *dst++ = static_cast<unsigned char>(v >> 8);
        *dst++ = static_cast<unsigned char>(v);
    }
    // Must come before the leftover symbols are decoded, where a -1 would turn into a large
    // unsigned number.
    for (std::size_t k = i; k < body; ++k) {
        if (kReverse[in[k]] < 0) return bad_symbol(k);
    }
    const std::size_t rest = body - i;
    if (rest == 2) {
        const std::uint32_t a = std::uint32_t(kReverse[static_cast<unsigned char>(text[i])]);
        const std::uint32_t b = std::uint32_t(kReverse[static_cast<unsigned char>(text[i + 1])]);
        // Two symbols carry 12 bits for 8, and the spare four must be zero. "TQ" ends in 16 and
        // gives "M"; "TR" ends in 17 and is refused, or both would decode alike.
        if ((b & 0x0F) != 0)
            return fail(describe_symbol(static_cast<unsigned char>(text[i + 1]), i + 1,
                                        "Invalid last symbol"));
        *dst = static_cast<unsigned char>((a << 2) | (b >> 4));
    } else if (rest == 3) {
        const std::uint32_t a = std::uint32_t(kReverse[static_cast<unsigned char>(text[i])]);
        const std::uint32_t b = std::uint32_t(kReverse[static_cast<unsigned char>(text[i + 1])]);
        const std::uint32_t c = std::uint32_t(kReverse[static_cast<unsigned char>(text[i + 2])]);
        // Here 18 bits carry 16, so two are spare: "TWE" gives "Ma", "TWF" is refused.
        if ((c & 0x03) != 0)
            return fail(describe_symbol(static_cast<unsigned char>(text[i + 2]), i + 2,
                                        "Invalid last symbol"));
        const std::uint32_t v = (a << 18) | (b << 12) | (c << 6);
        dst[0] = static_cast<unsigned char>(v >> 16);
        dst[1] = static_cast<unsigned char>(v >> 8);
    }
    return out;
}

}  // namespace saldovyn
