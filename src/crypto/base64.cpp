#include "crypto/base64.h"

#include <array>
#include <cstdint>

namespace saldovyn {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> make_reverse() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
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
    std::string out;
    out.reserve((n + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const std::size_t rest = n - i;
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t{in[i]} << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        if (padded) out.append("==");
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        if (padded) out.push_back('=');
    }
    return out;
}

Result<std::string> base64_decode(std::string_view text, bool padded) {
    std::size_t body = text.size();
    if (padded) {
        if (text.size() % 4 != 0) return fail("Invalid input length.");
        std::size_t pad = 0;
        while (pad < 2 && body > 0 && text[body - 1] == '=') {
            --body;
            ++pad;
        }
    } else if (text.size() % 4 == 1) {
        return fail("Invalid input length.");
    }
    for (std::size_t i = 0; i < body; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (kReverse[c] < 0) {
            if (c == '=') return fail("Invalid padding.");
            return fail(describe_symbol(c, i, "Invalid symbol"));
        }
    }
    if (body % 4 == 1) return fail("Invalid padding.");

    std::string out;
    out.reserve(body / 4 * 3 + 2);
    std::size_t i = 0;
    for (; i + 4 <= body; i += 4) {
        const std::uint32_t v = (std::uint32_t(kReverse[static_cast<unsigned char>(text[i])]) << 18) |
                                (std::uint32_t(kReverse[static_cast<unsigned char>(text[i + 1])]) << 12) |
                                (std::uint32_t(kReverse[static_cast<unsigned char>(text[i + 2])]) << 6) |
                                std::uint32_t(kReverse[static_cast<unsigned char>(text[i + 3])]);
        out.push_back(static_cast<char>(v >> 16));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
        out.push_back(static_cast<char>(v & 0xFF));
    }
    const std::size_t rest = body - i;
    if (rest == 2) {
        const std::uint32_t a = std::uint32_t(kReverse[static_cast<unsigned char>(text[i])]);
        const std::uint32_t b = std::uint32_t(kReverse[static_cast<unsigned char>(text[i + 1])]);
        if ((b & 0x0F) != 0) return fail(describe_symbol(static_cast<unsigned char>(text[i + 1]), i + 1, "Invalid last symbol"));
        out.push_back(static_cast<char>((a << 2) | (b >> 4)));
    } else if (rest == 3) {
        const std::uint32_t a = std::uint32_t(kReverse[static_cast<unsigned char>(text[i])]);
        const std::uint32_t b = std::uint32_t(kReverse[static_cast<unsigned char>(text[i + 1])]);
        const std::uint32_t c = std::uint32_t(kReverse[static_cast<unsigned char>(text[i + 2])]);
        if ((c & 0x03) != 0) return fail(describe_symbol(static_cast<unsigned char>(text[i + 2]), i + 2, "Invalid last symbol"));
        const std::uint32_t v = (a << 18) | (b << 12) | (c << 6);
        out.push_back(static_cast<char>(v >> 16));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    return out;
}

}  // namespace saldovyn
