/*
 * Checks UTF-8 validation, decoding, encoding and backward stepping against hand-written byte
 * sequences. Malformed input goes through validation and decoding first, then a set of code points
 * is encoded into one string and walked from its end. The decoder moves the caller's index itself,
 * so the loops here rely on it to advance.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(Utf8, WellFormedAndWhereItStopsBeing) {
    struct Case {
        std::string bytes;
        std::size_t firstInvalid;  // npos: well-formed throughout
    } const cases[] = {
        {"", std::string::npos},
        {"Åsa €5 😀", std::string::npos},
        {"a\xC3", 1},             // cut off
        {"ab\xC0\x80", 2},        // overlong NUL
        {"\xE0\x80\xAF", 0},      // overlong '/'
        {"x\xED\xA0\x80", 1},     // surrogate
        {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
        {"\xC3\xA5\x80", 2},      // stray continuation byte
        {"\xF0\x9F\x98\x80!", std::string::npos},
    };
    for (const Case& c : cases) {
        // For well-formed text first_invalid_utf8 returns the length, not npos, so npos in the
        // table is turned into the size: "" expects 0, and "a\xC3" expects 1.
        const std::size_t expected =
            c.firstInvalid == std::string::npos ? c.bytes.size() : c.firstInvalid;
        EXPECT_EQ(first_invalid_utf8(c.bytes), expected) << c.bytes;
        EXPECT_EQ(is_valid_utf8(c.bytes), expected == c.bytes.size()) << c.bytes;
    }
}

TEST(Utf8, DecodingPassesOverBadBytesOneAtATime) {
    const std::string text =
        "\xC3\xA5"
        "\xFF"
        "\xED\xA0\x80"
        "\xF0\x9F\x98\x80";
    std::vector<char32_t> decoded;
    // The loop has no increment: decode_utf8 moves i past what it read. The three surrogate bytes
    // ED A0 80 therefore give three U+FFFD, and with FF before them four in a row.
    for (std::size_t i = 0; i < text.size();) decoded.push_back(decode_utf8(text, i));
    EXPECT_EQ(decoded, (std::vector<char32_t>{U'å', U'\uFFFD', U'\uFFFD', U'\uFFFD', U'\uFFFD',
                                              U'\U0001F600'}));
}

// Encoding and stepping back are the inverse of decoding: every code point
// written comes back whole, read forwards or backwards.
TEST(Utf8, WrittenCodePointsReadBackForwardsAndBackwards) {
    const std::vector<char32_t> points{U'a', U'\u00E5', U'\u00DE', U'\u20AC', U'\u3000',
                                       U'\U0001F600', U'\U0010FFFF'};
    std::string text;
    for (char32_t c : points) append_utf8(text, c);
    EXPECT_EQ(text, "a\xC3\xA5\xC3\x9E\xE2\x82\xAC\xE3\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    std::vector<char32_t> backwards;
    for (std::size_t end = text.size(); end > 0;) {
        std::size_t i = utf8_start_before(text, end);
        const std::size_t start = i;
        backwards.insert(backwards.begin(), decode_utf8(text, i));
        // Decoding from the start that was found must end exactly where the step back began, or
        // the two directions disagree on a character's length.
        EXPECT_EQ(i, end);
        end = start;
    }
    EXPECT_EQ(backwards, points);

    std::string replaced;
    // A surrogate and a value above U+10FFFF have no UTF-8 form, so each is written as U+FFFD, the
    // bytes EF BF BD.
    append_utf8(replaced, 0xD800);
    append_utf8(replaced, 0x110000);
    EXPECT_EQ(replaced, "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Five continuation bytes: the last stands alone.
    EXPECT_EQ(utf8_start_before("\x80\x80\x80\x80\x80", 5), 4u);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
