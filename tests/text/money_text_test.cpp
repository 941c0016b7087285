/*
 * Pins down how amounts and numbers are written as text, how kronor become öre, and which spaces
 * are trimmed. The tests are independent tables of inputs and exact expected strings. Rounding of
 * ties, the sign near zero and the limits of the number types are where the cases crowd.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/money.h"
#include "text/number_text.h"
#include "text/unicode_text.h"

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;

namespace {

// Readable expectations: '_' stands for U+00A0 and '~' for U+2212.
std::string money(std::string pattern) {
    std::string out;
    for (char c : pattern) {
        if (c == '_')
            out += "\u00A0";
        else if (c == '~')
            out += "\u2212";
        else
            out += c;
    }
    return out;
}

}  // namespace

TEST(FormatMoney, TableOfCases) {
    const struct {
        double amount;
        const char* expected;
    } cases[] = {
        {0, "0_kr"},
        {-0.0, "0_kr"},
        {5, "5_kr"},
        {999, "999_kr"},
        {1000, "1_000_kr"},
        {1234567, "1_234_567_kr"},
        {-1234, "~1_234_kr"},
        {0.5, "1_kr"},
        {1.5, "2_kr"},
        {2.5, "3_kr"},
        {-2.5, "~3_kr"},
        {-0.4, "~0_kr"},
        {-0.5, "~1_kr"},
        {0.49999999999999994, "0_kr"},
        {1234.49, "1_234_kr"},
        {999999.5, "1_000_000_kr"},
        {52000.5, "52_001_kr"},
        {-1500000, "~1_500_000_kr"},
        {1e21, "1_000_000_000_000_000_000_000_kr"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatMoney(c.amount), money(c.expected)) << c.amount;
}

// Exact amounts keep their öre; the most negative one has a magnitude too.
TEST(FormatMoneyOre, TableOfCases) {
    // -5 keeps its sign although its whole kronor are zero, and the öre are padded to two digits.
    // The magnitude of the smallest long long is one more than the largest long long, so it cannot
    // be had by plain negation.
    const struct {
        long long ore;
        const char* expected;
    } cases[] = {
        {0, "0,00_kr"},
        {5, "0,05_kr"},
        {-5, "~0,05_kr"},
        {-100, "~1,00_kr"},
        {99999, "999,99_kr"},
        {100000, "1_000,00_kr"},
        {125000, "1_250,00_kr"},
        {-123456789, "~1_234_567,89_kr"},
        {std::numeric_limits<long long>::min(), "~92_233_720_368_547_758,08_kr"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatMoneyOre(c.ore), money(c.expected)) << c.ore;
}

// What a bank wrote, read as a double, comes back as the öre it wrote.
TEST(KronorToOre, RoundsToTheOreTheBankWrote) {
    // 0.1 + 0.2 is slightly above 0.3 and must still give 30. 1e17 kronor would be 1e19 öre, past
    // the largest long long of about 9.2e18, so there is no result.
    EXPECT_EQ(kronorToOre(450.98), 45098);
    EXPECT_EQ(kronorToOre(-1079.4000000000001), -107940);
    EXPECT_EQ(kronorToOre(0.1 + 0.2), 30);
    EXPECT_EQ(kronorToOre(-0.0), 0);
    EXPECT_EQ(kronorToOre(1e17), std::nullopt);
    EXPECT_EQ(kronorToOre(std::nan("")), std::nullopt);
}

TEST(FormatMoneyShort, TableOfCases) {
    const struct {
        double amount;
        const char* expected;
    } cases[] = {
        {1000000, "1.0 Mkr"},   {1500000, "1.5 Mkr"}, {-1000000, "-1.0 Mkr"},
        {1250000, "1.3 Mkr"},  // a tie the double holds exactly: away from zero
        {-1750000, "-1.8 Mkr"}, {1249999, "1.2 Mkr"}, {12345678, "12.3 Mkr"},
        {999999, "1000 kkr"},   {1500, "2 kkr"},      {-2500, "-3 kkr"},
        {1000, "1 kkr"},        {-1499, "-1 kkr"},    {999, "999 kr"},
        {12.5, "12.5 kr"},      {0, "0 kr"},          {-0.0, "0 kr"},
        {-12, "-12 kr"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatMoneyShort(c.amount), c.expected) << c.amount;
}

// JavaScript writes the shortest digits that read back to the same double. It switches to an
// exponent from 1e21 up and below 0.000001, so the cases stand on both sides of these limits.
TEST(JsNumberText, WritesWhatJavaScriptWrites) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {5, "5"},
        {-5, "-5"},
        {-0.0, "0"},
        {52000.5, "52000.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {1.5e-7, "1.5e-7"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {-1234.5678, "-1234.5678"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) EXPECT_EQ(jsNumberText(c.value), c.expected);
}

// U+FEFF counts as a space here, as in JavaScript's trim. Spaces inside the text stay, and so do
// letters of more than one byte.
TEST(TrimSpace, RemovesUnicodeSpacesLikeJavaScript) {
    EXPECT_EQ(text::trim("\t \u00A0 Sparkonto\u00A0\r\n"), "Sparkonto");
    EXPECT_EQ(text::trim("\u3000\uFEFFa b\u2009"), "a b");
    EXPECT_EQ(text::trim("åäö"), "åäö");
    EXPECT_EQ(text::trim(" \u00A0 "), "");
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
