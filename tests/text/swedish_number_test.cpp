#include "text/swedish_number.h"

#include <gtest/gtest.h>

#include <string>

#include "support/swedish_number_cases.h"

namespace saldovyn {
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

TEST(SwedishNumber, LongDigitRunsReadUntilTheyOverflow) {
    EXPECT_EQ(parseSwedishNumber("1" + std::string(100, '0')), 1e100);
    EXPECT_EQ(parseSwedishNumber("0," + std::string(100, '0') + "1"), 1e-101);
    EXPECT_EQ(parseSwedishNumber(std::string(400, '9')), std::nullopt);
    EXPECT_EQ(parseSwedishNumber("-" + std::string(400, '9') + " kr"), std::nullopt);
}

TEST(SwedishNumber, TheColumnSettlesALoneMarkBeforeThreeDigits) {
    for (const auto& c : test::kColumnCases) {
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
}  // namespace saldovyn
