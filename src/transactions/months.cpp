/*
 * Turns YYYY-MM texts into month names for display, handing back the input where it can't be read
 * as a month.
 */
#include "transactions/months.h"

#include "text/calendar.h"
#include "text/month_text.h"

namespace saldovyn {

std::string currentMonth(std::chrono::year_month_day today) {
    return monthText(today.year() / today.month());
}

std::string formatMonth(std::string_view month) {
    const auto ym = monthOfText(month);
    // The length test returns longer texts such as 2024-03-15 unchanged, even if monthOfText finds
    // a month in them.
    if (!ym || month.size() != 7) return std::string(month);
    return monthYearText(static_cast<int>(ym->year()), static_cast<int>(unsigned(ym->month())));
}

std::string formatMonthTitle(std::string_view month) {
    std::string text = formatMonth(month);
    // Month names are plain ASCII, so the first byte is the first letter.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

std::string shortMonthName(std::string_view month) {
    const auto ym = monthOfText(month);
    return ym ? std::string(swedishShortMonthName(static_cast<int>(unsigned(ym->month()))))
              : std::string(month);
}

}  // namespace saldovyn
