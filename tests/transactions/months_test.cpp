/*
 * Pins the Swedish month texts and the stepping between months written as year and month, across
 * year ends in both directions.
 */
#include "transactions/months.h"

#include <gtest/gtest.h>

#include "text/calendar.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(Months, TextsAndSteps) {
    using namespace std::chrono;
    EXPECT_EQ(currentMonth(year{2024} / March / 31), "2024-03");
    EXPECT_EQ(formatMonth("2024-03"), "mars 2024");
    EXPECT_EQ(formatMonth("2023-12"), "december 2023");
    EXPECT_EQ(formatMonthTitle("2024-05"), "Maj 2024");
    // There is no month 13, so the text comes back as it was.
    EXPECT_EQ(formatMonth("2024-13"), "2024-13");
    EXPECT_EQ(addMonths("2024-01", -1), "2023-12");
    EXPECT_EQ(addMonths("2023-12", 1), "2024-01");
    EXPECT_EQ(addMonths("2024-03", -11), "2023-04");
    // Two years and three months back, crossing two year ends.
    EXPECT_EQ(addMonths("2024-03", -27), "2021-12");
    EXPECT_EQ(shortMonthName("2024-10"), "okt");
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
