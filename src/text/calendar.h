#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace saldovyn {

// The one place where the program counts in days and months. Documents keep
// dates as YYYY-MM-DD texts and months as YYYY-MM texts; the arithmetic on
// them is std::chrono's, reached through these.

// The month of a YYYY-MM text, or of the start of a YYYY-MM-DD text; none when
// it names no month (2024-13).
std::optional<std::chrono::year_month> monthOfText(std::string_view text);
// The day a YYYY-MM-DD text names; none when it names no day of the calendar.
std::optional<std::chrono::year_month_day> dayOfText(std::string_view text);

// "2024-03" and "2024-03-05".
std::string monthText(std::chrono::year_month month);
std::string dateText(std::chrono::year_month_day day);

// Days since 1970-01-01 of the day a YYYY-MM-DD text names; none when it
// names no day of the calendar.
std::optional<long long> calendarDayNumber(std::string_view text);

// The YYYY-MM-DD text of a day number (days since 1970-01-01).
std::string dateTextOfDayNumber(long long dayNumber);

// The month `delta` months after a YYYY-MM (or YYYY-MM-DD) text, before it
// when negative, across year ends ("2024-01", -1 → "2023-12"); a text that
// names no month is returned as it is.
std::string addMonths(std::string_view month, int delta);
// The month `months` months after the month of a YYYY-MM or YYYY-MM-DD text;
// none when it names no month.
std::optional<std::chrono::year_month> monthAfter(std::string_view text, long long months);
std::chrono::year_month monthAfter(std::chrono::year_month month, long long months);
// The same day `years` years before, or that month's last day where the day
// does not exist (29 February → 28 February); none for a text that names no
// day. As a day number, to compare with calendarDayNumber.
std::optional<long long> dayNumberYearsBefore(std::string_view date, int years);

// The YYYY-MM-DD text of a spreadsheet's date serial number (days, the
// fraction being the time of day) in the 1900 or the 1904 date system; none
// outside the years a spreadsheet can show (up to 9999-12-31).
std::optional<std::string> spreadsheetSerialDate(double serial, bool date1904);

// Days from the first date to the second (negative when it comes before).
long long daysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to);

// Today by the computer's local calendar and time zone (TZ, else the
// system's), the one "today" that every view asks; the date in UTC in the
// unheard-of case that the local time cannot be read.
std::chrono::year_month_day localToday();
// The local calendar's day at a moment; localToday() is localDayAt(now).
std::chrono::year_month_day localDayAt(std::time_t moment);

}  // namespace saldovyn
