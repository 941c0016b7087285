/*
 * Checks that amounts in Swedish spelling are read whole or not at all, alone and with the marks
 * learnt from their column. learnMarks gathers evidence cell by cell in a NumberMarks, which
 * parseSwedishNumber then takes as its second argument. Shared tables give the spellings, and
 * random amounts are compared with the standard library.
 */
#include "text/swedish_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

#include "support/swedish_number_cases.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(SwedishNumber, ReadsTheWholeCellOrNothing) {
    for (const auto& c : test::kSwedishNumberCases)
        EXPECT_EQ(parseSwedishNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(SwedishNumber, ACellReadsTheSameInAColumnThatLearntFromIt) {
    for (const auto& c : test::kSwedishNumberCases) {
        NumberMarks marks;
        learnMarks(marks, c.text);
        EXPECT_EQ(parseSwedishNumber(c.text, marks), c.value) << '"' << c.text << '"';
    }
}

// A hundred zeros after the 1 still fit a double. 400 nines exceed its largest value, about
// 1.8e308, and give no value rather than infinity.
TEST(SwedishNumber, LongDigitRunsReadUntilTheyOverflow) {
    EXPECT_EQ(parseSwedishNumber("1" + std::string(100, '0')), 1e100);
    EXPECT_EQ(parseSwedishNumber("0," + std::string(100, '0') + "1"), 1e-101);
    EXPECT_EQ(parseSwedishNumber(std::string(400, '9')), std::nullopt);
    EXPECT_EQ(parseSwedishNumber("-" + std::string(400, '9') + " kr"), std::nullopt);
}

// Amounts of up to 15 digits are worked out without from_chars; each must be
// the very double that from_chars gives for the same decimal text.
TEST(SwedishNumber, ShortAmountsReadToTheSameDoubleAsTheLibrary) {
    // The fixed seed gives the same amounts in each run, so a failure can be repeated.
    std::mt19937_64 rng(19);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 15);
        // The fraction may take up all the digits, so the mark can come first, as in ",123" and
        // ".123". With 0 no mark is written.
        const int fraction = static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
        std::string plain;
        for (int d = 0; d < digits; ++d) plain += static_cast<char>('0' + rng() % 10);
        std::string swedish = plain;
        if (fraction > 0) {
            plain.insert(plain.size() - static_cast<std::size_t>(fraction), ".");
            swedish.insert(swedish.size() - static_cast<std::size_t>(fraction), ",");
        }
        double expected = 0;
        // from_chars reads only a point as decimal mark, so the expected value comes from the
        // plain spelling and serves for both.
        std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        EXPECT_EQ(parseSwedishNumber(swedish), expected) << swedish;
        EXPECT_EQ(parseSwedishNumber(plain), expected) << plain;
    }
}

TEST(SwedishNumber, TheColumnSettlesALoneMarkBeforeThreeDigits) {
    for (const auto& c : test::kColumnCases) {
        // The marks start empty for each column and are complete only after its last cell. That
        // cell is therefore parsed after the loop, with what the earlier cells showed.
        NumberMarks marks;
        std::string cells;
        for (const auto cell : c.cells) {
            learnMarks(marks, cell);
            cells += '"' + std::string(cell) + "\" ";
        }
        EXPECT_EQ(marks.point, c.point) << cells;
        EXPECT_EQ(marks.comma, c.comma) << cells;
        EXPECT_EQ(parseSwedishNumber(c.cells.back(), marks), c.last) << cells;
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
