/*
 * Looks up Swedish month names in two fixed tables, with month 1 at index 0, and joins the full
 * name with a year; the names returned are views of literals, valid for the whole run.
 */
#include "text/month_text.h"

#include <array>

namespace saldovyn {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "januari", "februari", "mars",      "april",   "maj",      "juni",
    "juli",    "augusti",  "september", "oktober", "november", "december"};
constexpr std::array<std::string_view, 12> kShortMonthNames = {
    "jan", "feb", "mar", "apr", "maj", "jun", "jul", "aug", "sep", "okt", "nov", "dec"};

}  // namespace

std::string_view swedishMonthName(int month) {
    return month >= 1 && month <= 12 ? kMonthNames[static_cast<std::size_t>(month - 1)]
                                     : std::string_view();
}

std::string_view swedishShortMonthName(int month) {
    return month >= 1 && month <= 12 ? kShortMonthNames[static_cast<std::size_t>(month - 1)]
                                     : std::string_view();
}

// A month outside 1 to 12 has an empty name, so (2031, 13) gives " 2031".
std::string monthYearText(long long year, int month) {
    return std::string(swedishMonthName(month)) + " " + std::to_string(year);
}

}  // namespace saldovyn
