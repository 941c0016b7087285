/*
 * Checks the calendar arithmetic on months, days and workbook serial numbers, and which day counts
 * as today. The first test turns results into text so that one table can hold them all. The second
 * sets the time zone of the whole process and must put it back, or later tests in the same program
 * would run in it.
 */
#include "text/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {

TEST(Calendar, MonthAndYearStepsAcrossMonthEndsLeapDaysAndYearEnds) {
    struct Case {
        const char* what;
        std::string got;
        std::string expected;
    };
    // Goes from date to day number and back to text. A missing result becomes "none", so that it
    // can stand in the table beside real dates.
    const auto yearBack = [](const char* date) {
        const auto day = dayNumberYearsBefore(date, 1);
        return day ? dateTextOfDayNumber(*day) : std::string("none");
    };
    const auto monthAfterText = [](const char* text, long long months) {
        const auto month = monthAfter(text, months);
        return month ? monthText(*month) : std::string("none");
    };
    // The table is built before anything is compared, and the starred calls are dereferenced while
    // it is built, so their inputs must be ones that give a value. Inputs that give none go
    // through value_or or the lambdas above. For 27 months back from 2024-03, two years lead to
    // 2022-03 and three months more to 2021-12.
    const Case cases[] = {
        {"next month across a year end", addMonths("2024-12", 1), "2025-01"},
        {"a month back across a year end", addMonths("2024-01", -1), "2023-12"},
        {"27 months back", addMonths("2024-03", -27), "2021-12"},
        {"a date's month", addMonths("2024-01-31", 1), "2024-02"},
        {"no month stays as it is", addMonths("2024-13", 1), "2024-13"},
        {"the month of a date, 14 on", monthAfterText("2023-11-30", 14), "2025-01"},
        {"no month, none", monthAfterText("nonsense", 1), "none"},
        {"a leap day a year back is the month's end", yearBack("2024-02-29"), "2023-02-28"},
        {"a leap day four years back stays",
         dateTextOfDayNumber(*dayNumberYearsBefore("2024-02-29", 4)), "2020-02-29"},
        {"the last of a month a year back", yearBack("2025-12-31"), "2024-12-31"},
        {"no day, none", yearBack("2023-02-29"), "none"},
        {"day number 0", dateTextOfDayNumber(0), "1970-01-01"},
        {"day number of a leap day and back", dateTextOfDayNumber(*calendarDayNumber("2000-02-29")),
         "2000-02-29"},
        {"the day after 28 February 2100 (no leap year)",
         dateTextOfDayNumber(*calendarDayNumber("2100-02-28") + 1), "2100-03-01"},
        {"days across a year end",
         std::to_string(daysBetween(*dayOfText("2024-12-31"), *dayOfText("2025-01-01"))), "1"},
        {"a month's steps across a year end", monthText(monthAfter(monthAfter(
             std::chrono::year{2024} / std::chrono::November, 2), -3)), "2024-10"},
        {"workbook serial 1 (1900 system)", *spreadsheetSerialDate(1, false), "1900-01-01"},
        {"workbook serial 60, the leap day 1900 never had", *spreadsheetSerialDate(60, false),
         "1900-02-29"},
        {"workbook serial 61, the time of day dropped", *spreadsheetSerialDate(61.75, false),
         "1900-03-01"},
        {"workbook serial in 2024", *spreadsheetSerialDate(45351, false), "2024-02-29"},
        {"workbook serial 0 in the 1904 system", *spreadsheetSerialDate(0, true), "1904-01-01"},
        {"the last day a workbook shows", *spreadsheetSerialDate(2958465, false), "9999-12-31"},
        {"past it, none", spreadsheetSerialDate(2958466, false).value_or("none"), "none"},
        {"serial 0 in the 1900 system, none", spreadsheetSerialDate(0, false).value_or("none"),
         "none"},
        {"days over a leap year",
         std::to_string(daysBetween(*dayOfText("2024-01-01"), *dayOfText("2025-01-01"))), "366"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// "Today" is the user's local day: just after midnight in Stockholm it is
// already the next day there while UTC still has the one before.
TEST(Calendar, TodayIsTheLocalDayNotTheUtcOne) {
    const char* old = std::getenv("TZ");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    // Central European time with its summer time, spelt out so that no time
    // zone database is needed.
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    struct Case {
        std::time_t utc;
        const char* expected;
    };
    // The offset is one hour in winter and two in summer. 22:30 UTC in June therefore passes
    // midnight, while 21:30 UTC only reaches 23:30 and stays on the same day.
    const Case cases[] = {
        {1767223800, "2026-01-01"},  // 2025-12-31 23:30 UTC, 00:30 in winter
        {1751322600, "2025-07-01"},  // 2025-06-30 22:30 UTC, 00:30 in summer
        {1751319000, "2025-06-30"},  // 2025-06-30 21:30 UTC, 23:30 in summer
        {1709163000, "2024-02-29"},  // 2024-02-28 23:30 UTC, a leap day
    };
    // EXPECT_EQ carries on after a mismatch, so the time zone is restored below even when a case
    // fails.
    for (const Case& c : cases) EXPECT_EQ(dateText(localDayAt(c.utc)), c.expected) << c.utc;
    // An unset TZ differs from an empty one, so a variable that was not there is removed rather
    // than set to "". The tzset after it makes the C library take up the restored value.
    if (saved) {
        ::setenv("TZ", saved->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
