#include "transactions/months.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>

#include "text/month_text.h"

namespace saldovyn {

namespace {

// Year and month (1-12) of a YYYY-MM text (a longer date text is fine).
std::optional<std::pair<int, int>> splitMonth(std::string_view month) {
    if (month.size() < 7 || month[4] != '-') return std::nullopt;
    int year = 0;
    int mon = 0;
    auto y = std::from_chars(month.data(), month.data() + 4, year);
    auto m = std::from_chars(month.data() + 5, month.data() + 7, mon);
    if (y.ec != std::errc() || y.ptr != month.data() + 4 || m.ec != std::errc() ||
        m.ptr != month.data() + 7 || mon < 1 || mon > 12) {
        return std::nullopt;
    }
    return std::pair{year, mon};
}

std::string monthText(int year, int month) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d", year, month);
    return buf;
}

}  // namespace

std::string currentMonth(std::chrono::year_month_day today) {
    return monthText(static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())));
}

std::string formatMonth(std::string_view month) {
    auto ym = splitMonth(month);
    if (!ym || month.size() != 7) return std::string(month);
    return std::string(swedishMonthName(ym->second)) + " " + std::string(month.substr(0, 4));
}

std::string formatMonthTitle(std::string_view month) {
    std::string text = formatMonth(month);
    // Month names are plain ASCII, so the first byte is the first letter.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

std::string addMonths(std::string_view month, int delta) {
    auto ym = splitMonth(month);
    if (!ym) return std::string(month);
    const long index = long(ym->first) * 12 + (ym->second - 1) + delta;
    const long year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    return monthText(static_cast<int>(year), static_cast<int>(index - year * 12) + 1);
}

std::string shortMonthName(std::string_view month) {
    auto ym = splitMonth(month);
    return ym ? std::string(swedishShortMonthName(ym->second)) : std::string(month);
}

}  // namespace saldovyn
