#pragma once

// Date texts and what the readers of dates make of them: the typed and pasted
// dates of the monthly table, the balance paste and the add-transaction dialog
// (isIsoCalendarDate), and the date fields of bank files (parseBankDate).

#include <optional>
#include <string_view>

namespace saldovyn::test {

struct DateCase {
    std::string_view text;
    bool typed;                            // accepted where the user types YYYY-MM-DD
    std::optional<std::string_view> bank;  // what a bank file's field reads as
};

inline constexpr DateCase kDateCases[] = {
    // Real days.
    {"2024-03-15", true, "2024-03-15"},
    {"2024-02-29", true, "2024-02-29"},  // a leap year
    {"2000-02-29", true, "2000-02-29"},  // divisible by 400
    {"2025-12-31", true, "2025-12-31"},
    {"0001-01-01", true, "0001-01-01"},
    // Days the calendar does not have.
    {"2025-02-29", false, std::nullopt},
    {"1900-02-29", false, std::nullopt},  // divisible by 100, not by 400
    {"2025-02-30", false, std::nullopt},
    {"2025-04-31", false, std::nullopt},
    {"2025-13-05", false, std::nullopt},
    {"2024-13-45", false, std::nullopt},
    {"2025-00-10", false, std::nullopt},
    {"2025-01-00", false, std::nullopt},
    {"0000-01-01", false, std::nullopt},
    {"0000-00-00", false, std::nullopt},
    // Other shapes: bank files write some of them; typed dates are YYYY-MM-DD only.
    {" 2024-03-15 ", false, "2024-03-15"},
    {"\u00A02024-03-15\t", false, "2024-03-15"},
    {"2025/10/03", false, "2025-10-03"},
    {"15/03/2024", false, "2024-03-15"},
    {"20240315", false, "2024-03-15"},
    {"31/02/2024", false, std::nullopt},
    {"20240230", false, std::nullopt},
    {"2024/02/30", false, std::nullopt},
    // ISO dates with a time of day: the day is kept.
    {"2025-09-01 08:00:00", false, "2025-09-01"},
    {"2025-11-03T09:14:22", false, "2025-11-03"},
    {"2025-11-03T09:14", false, "2025-11-03"},
    {"2025-11-03 23:59:60", false, "2025-11-03"},
    {"2025-11-03T09:14:22.123Z", false, "2025-11-03"},
    {"2025-11-03T09:14:22,5+01:00", false, "2025-11-03"},
    {"2025-11-03T09:14:22-0500", false, "2025-11-03"},
    {"2025-11-03 09:14+02", false, "2025-11-03"},
    {"2025-02-30 08:00:00", false, std::nullopt},
    {"2025-11-03 24:00:00", false, std::nullopt},
    {"2025-11-03 09:60", false, std::nullopt},
    {"2025-11-03 9:14", false, std::nullopt},
    {"2025-11-03T", false, std::nullopt},
    {"2025-11-03 09:14:22.", false, std::nullopt},
    {"2025-11-03 09:14 CET", false, std::nullopt},
    {"2025-11-03  09:14", false, std::nullopt},
    {"2025/11/03 09:14", false, std::nullopt},
    // Not dates.
    {"2024-3-15", false, std::nullopt},
    {"2024-03-15x", false, std::nullopt},
    {"15.03.2024", false, std::nullopt},
    {"03/15/2024/", false, std::nullopt},
    {"202403150", false, std::nullopt},
    {"2024-0315", false, std::nullopt},
    {"2025-01-0x", false, std::nullopt},
    {"", false, std::nullopt},
    {"-", false, std::nullopt},
};

}  // namespace saldovyn::test
