#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace saldovyn {

// The one reader of date texts. Dates are kept as YYYY-MM-DD texts; these
// functions decide which texts name a day and turn the forms that bank files
// write into that one.

// True when the day exists in the Gregorian calendar, in the years 1 to 9999:
// no month 13, no 30 February, 29 February in leap years only.
bool isCalendarDate(int year, int month, int day);

// True when the whole text is a date typed or pasted by the user: the shape
// YYYY-MM-DD, nothing around it, naming a day of the calendar.
bool isIsoCalendarDate(std::string_view text);

// A date field of a bank file as YYYY-MM-DD, or none. Surrounding white space
// is ignored; the rest must be one of
//   YYYY-MM-DD, YYYY/MM/DD, DD/MM/YYYY, YYYYMMDD,
//   YYYY-MM-DD followed by " " or "T" and a time of day HH:MM, optionally with
//   :SS, a fraction of a second, and "Z" or an offset (+01:00, -0500, +02)
// and name a day of the calendar; a time of day is checked and dropped.
std::optional<std::string> parseBankDate(std::string_view text);

}  // namespace saldovyn
