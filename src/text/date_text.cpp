/*
 * Recognises the date forms of bank files and turns them into one text form. parseBankDate trims
 * the text and tries each shape by its length and separators, reading the parts with readDigits.
 * Whatever shape matches, calendarDateText has the last word, so a well-formed text such as
 * 2023-02-29 still gives none. A time of day is checked for form but has no effect on the day.
 */
#include "text/date_text.h"

#include <chrono>
#include <cstddef>

#include "text/calendar.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// The `count` ASCII digits of `s` from `at` as a number; false when `s` is
// shorter or holds something else there.
bool readDigits(std::string_view s, std::size_t at, std::size_t count, int& value) {
    // On false, value may hold zero or the digits read so far, so it counts only after true.
    if (at + count > s.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

std::optional<std::string> calendarDateText(int year, int month, int day) {
    // The check comes first so that dateText is only given days that exist.
    if (!isCalendarDate(year, month, day)) return std::nullopt;
    return dateText(std::chrono::year{year} / month / day);
}

// YYYY<sep>MM<sep>DD at the start of `s`, its parts in the arguments.
bool readYearFirst(std::string_view s, char separator, int& year, int& month, int& day) {
    // Looks at the first ten characters only; the caller must decide what may follow them.
    return s.size() >= 10 && s[4] == separator && s[7] == separator && readDigits(s, 0, 4, year) &&
           readDigits(s, 5, 2, month) && readDigits(s, 8, 2, day);
}

// "Z", or an offset from UTC: + or -, hours, and minutes with or without a colon.
bool isZone(std::string_view s) {
    if (s == "Z" || s == "z") return true;
    int hours = 0, minutes = 0;
    if (s.empty() || (s.front() != '+' && s.front() != '-') || !readDigits(s, 1, 2, hours) ||
        hours > 23) {
        return false;
    }
    std::string_view rest = s.substr(3);
    if (rest.starts_with(':')) rest.remove_prefix(1);
    return rest.empty() || (rest.size() == 2 && readDigits(rest, 0, 2, minutes) && minutes <= 59);
}

// HH:MM, optionally :SS and a fraction, optionally a zone.
bool isTimeOfDay(std::string_view s) {
    // For "12:30:05.25+01:00" the rest is ":05.25+01:00", then ".25+01:00" after the seconds, then
    // "+01:00", which isZone judges.
    int hours = 0, minutes = 0, seconds = 0;
    if (!readDigits(s, 0, 2, hours) || s.size() < 5 || s[2] != ':' ||
        !readDigits(s, 3, 2, minutes) || hours > 23 || minutes > 59) {
        return false;
    }
    std::string_view rest = s.substr(5);
    if (rest.starts_with(':')) {
        if (!readDigits(rest, 1, 2, seconds) || seconds > 60) return false;  // 60: a leap second
        rest.remove_prefix(3);
        if (rest.starts_with('.') || rest.starts_with(',')) {
            // Counting starts after the separator, so a count of 1 means that no digit followed
            // it.
            std::size_t digits = 1;
            while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
            if (digits == 1) return false;
            rest.remove_prefix(digits);
        }
    }
    return rest.empty() || isZone(rest);
}

}  // namespace

bool isCalendarDate(int year, int month, int day) {
    // The ranges are tested before the chrono types are built, since those store month and day in
    // a small unsigned type that cannot hold every int. Year 0 is valid to chrono and is refused
    // here.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return date.ok();
}

bool isIsoCalendarDate(std::string_view text) { return dayOfText(text).has_value(); }

std::optional<std::string> parseBankDate(std::string_view text) {
    const std::string_view s = text::trim(text);
    int year = 0, month = 0, day = 0;
    if (readYearFirst(s, '-', year, month, day)) {
        // Index 10 is read only when the length is not 10, and readYearFirst has already ensured
        // at least ten characters.
        if (s.size() == 10 || ((s[10] == ' ' || s[10] == 'T') && isTimeOfDay(s.substr(11))))
            return calendarDateText(year, month, day);
        return std::nullopt;
    }
    if (s.size() == 10 && readYearFirst(s, '/', year, month, day))
        return calendarDateText(year, month, day);
    // Slashes at 2 and 5 mean day first: 05/03/2024 is 5 March, and 03/13/2024 fails as month 13
    // instead of being read the other way round.
    if (s.size() == 10 && s[2] == '/' && s[5] == '/' && readDigits(s, 0, 2, day) &&
        readDigits(s, 3, 2, month) && readDigits(s, 6, 4, year)) {
        return calendarDateText(year, month, day);
    }
    if (s.size() == 8 && readDigits(s, 0, 4, year) && readDigits(s, 4, 2, month) &&
        readDigits(s, 6, 2, day)) {
        return calendarDateText(year, month, day);
    }
    return std::nullopt;
}

}  // namespace saldovyn
