#pragma once

#include <chrono>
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

// Days from the first date to the second (negative when it comes before).
long long daysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to);

// Today by the computer's local calendar and time zone; the date in UTC in the
// unheard-of case that the local time cannot be read.
std::chrono::year_month_day localToday();

}  // namespace saldovyn
