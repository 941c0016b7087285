/*
 * Turns YYYY-MM and YYYY-MM-DD texts into calendar values and back, and does day, month and year
 * arithmetic on them. Day numbers count from 1970-01-01, which is 0. Parsing gives none for a text
 * that names no real date, and functions built on it pass that on, except addMonths, which hands
 * its text back unchanged.
 */
#include "text/calendar.h"

#include <cmath>
#include <ctime>

namespace saldovyn {

namespace chr = std::chrono;

namespace {

// The `count` ASCII digits of `s` from `at` as a number; none when `s` is
// shorter or holds something else there.
std::optional<int> digitsAt(std::string_view s, std::size_t at, std::size_t count) {
    if (at + count > s.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

// Writes `value` as `width` digits ending before `end`.
void putDigits(std::string& text, std::size_t end, unsigned value, std::size_t width) {
    // Fills from the last digit backwards, so small numbers keep leading zeros: 7 with end 7 and
    // width 2 turns 0000-00 into 0000-07.
    for (std::size_t i = 0; i < width; ++i, value /= 10) {
        text[end - 1 - i] = static_cast<char>('0' + value % 10);
    }
}

}  // namespace

// Looks at the first seven characters only, so a full date gives its month: 2024-05-17 reads as
// May 2024. Finding the month digits proves the text long enough for the look at text[4].
std::optional<chr::year_month> monthOfText(std::string_view text) {
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    // The years of a date text run from 1 to 9999.
    if (!year || !month || *year < 1 || text[4] != '-') return std::nullopt;
    const chr::year_month ym{chr::year{*year}, chr::month{static_cast<unsigned>(*month)}};
    if (!ym.ok()) return std::nullopt;
    return ym;
}

std::optional<chr::year_month_day> dayOfText(std::string_view text) {
    const auto month = monthOfText(text);
    const auto day = digitsAt(text, 8, 2);
    if (!month || !day || text.size() != 10 || text[7] != '-') return std::nullopt;
    const chr::year_month_day ymd{month->year(), month->month(),
                                  chr::day{static_cast<unsigned>(*day)}};
    // Turns away days the month lacks, such as 2023-02-29.
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

std::string monthText(chr::year_month month) {
    std::string text = "0000-00";
    putDigits(text, 4, static_cast<unsigned>(static_cast<int>(month.year())), 4);
    putDigits(text, 7, static_cast<unsigned>(month.month()), 2);
    return text;
}

std::optional<long long> calendarDayNumber(std::string_view text) {
    const std::optional<chr::year_month_day> day = dayOfText(text);
    if (!day) return std::nullopt;
    return chr::sys_days{*day}.time_since_epoch().count();
}

std::string dateText(chr::year_month_day day) {
    std::string text = monthText(day.year() / day.month()) + "-00";
    putDigits(text, 10, static_cast<unsigned>(day.day()), 2);
    return text;
}

std::string dateTextOfDayNumber(long long dayNumber) {
    return dateText(chr::year_month_day{chr::sys_days{chr::days{dayNumber}}});
}

std::string addMonths(std::string_view month, int delta) {
    const auto next = monthAfter(month, delta);
    return next ? monthText(*next) : std::string(month);
}

std::optional<chr::year_month> monthAfter(std::string_view text, long long months) {
    const auto month = monthOfText(text);
    if (!month) return std::nullopt;
    return monthAfter(*month, months);
}

chr::year_month monthAfter(chr::year_month month, long long months) {
    // Carries into the year: 2024-11 plus 3 is 2025-02.
    return month + chr::months{months};
}

std::optional<long long> dayNumberYearsBefore(std::string_view date, int years) {
    const std::optional<chr::year_month_day> day = dayOfText(date);
    if (!day) return std::nullopt;
    chr::year_month_day earlier = *day - chr::years{years};
    // Only 29 February can fail here, when the earlier year is no leap year; it becomes the
    // month's last day: 2024-02-29 less one year is 2023-02-28.
    if (!earlier.ok())
        earlier = chr::year_month_day_last{earlier.year(), chr::month_day_last{earlier.month()}};
    return chr::sys_days{earlier}.time_since_epoch().count();
}

std::optional<std::string> spreadsheetSerialDate(double serial, bool date1904) {
    // The negated form also refuses NaN, which fails both comparisons, so the cast below gets a
    // bounded number.
    if (!(serial >= 0 && serial < 2958466)) return std::nullopt;
    // The fraction of a serial is the time of day and is dropped.
    const auto days = static_cast<long long>(std::floor(serial));
    if (date1904) return dateTextOfDayNumber(*calendarDayNumber("1904-01-01") + days);
    if (days < 1) return std::nullopt;
    // The 1900 system counts a 29 February 1900 that never was.
    if (days == 60) return "1900-02-29";
    // Serial 1 is 1900-01-01 and 59 is 1900-02-28. Past the invented day one is taken off, so 61
    // gives 1900-03-01.
    return dateTextOfDayNumber(*calendarDayNumber("1899-12-31") + days - (days > 60 ? 1 : 0));
}

long long daysBetween(chr::year_month_day from, chr::year_month_day to) {
    return (chr::sys_days{to} - chr::sys_days{from}).count();
}

chr::year_month_day localToday() { return localDayAt(std::time(nullptr)); }

chr::year_month_day localDayAt(std::time_t moment) {
    std::tm local{};
    // -1 is what time returns on failure. Then, or when the local conversion fails, the answer is
    // the current day in UTC, whatever the moment was.
    if (moment == static_cast<std::time_t>(-1) || ::localtime_r(&moment, &local) == nullptr) {
        return chr::year_month_day{chr::floor<chr::days>(chr::system_clock::now())};
    }
    return chr::year_month_day{chr::year{local.tm_year + 1900},
                               chr::month{static_cast<unsigned>(local.tm_mon + 1)},
                               chr::day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace saldovyn
