#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace saldovyn {

// Months as the transactions tab names them and steps through them. A month
// is a YYYY-MM text.

// YYYY-MM of the given day (the view passes today by the local calendar).
std::string currentMonth(std::chrono::year_month_day today);
// "mars 2024"; a text that is no YYYY-MM month is returned as it is.
std::string formatMonth(std::string_view month);
// formatMonth with an initial capital, as the month selector shows it: "Mars 2024".
std::string formatMonthTitle(std::string_view month);
// "jan", "feb", ... "dec": the trend chart's axis labels.
std::string shortMonthName(std::string_view month);

}  // namespace saldovyn
