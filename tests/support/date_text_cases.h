#pragma once

// Date texts and what the readers of dates make of them: the typed and pasted
// dates of the monthly table, the balance paste and the add-transaction dialog
// (isIsoCalendarDate), the date fields of bank files (parseBankDate), and the
// shape alone by which stored documents are read (isDateText).

#include <optional>
#include <string_view>

namespace saldovyn::test {

struct DateCase {
    std::string_view text;
    bool shape;                            // the shape YYYY-MM-DD that stored documents are read by
    bool typed;                            // accepted where the user types YYYY-MM-DD
    std::optional<std::string_view> bank;  // what a bank file's field reads as
};

inline constexpr DateCase kDateCases[] = {
    // Real days.
    {"2024-03-15", true, true, "2024-03-15"},
    {"2024-02-29", true, true, "2024-02-29"},  // a leap year
    {"2000-02-29", true, true, "2000-02-29"},  // divisible by 400
    {"2025-12-31", true, true, "2025-12-31"},
    {"0001-01-01", true, true, "0001-01-01"},
    // Days the calendar does not have.
    {"2025-02-29", true, false, std::nullopt},
    {"1900-02-29", true, false, std::nullopt},  // divisible by 100, not by 400
    {"2025-02-30", true, false, std::nullopt},
    {"2025-04-31", true, false, std::nullopt},
    {"2025-13-05", true, false, std::nullopt},
    {"2024-13-45", true, false, std::nullopt},
    {"2025-00-10", true, false, std::nullopt},
    {"2025-01-00", true, false, std::nullopt},
    {"0000-01-01", true, false, std::nullopt},
    {"0000-00-00", true, false, std::nullopt},
    // Other shapes: bank files write some of them; typed dates are YYYY-MM-DD only.
    {" 2024-03-15 ", false, false, "2024-03-15"},
    {"\u00A02024-03-15\t", false, false, "2024-03-15"},
    {"2025/10/03", false, false, "2025-10-03"},
    {"15/03/2024", false, false, "2024-03-15"},
    {"20240315", false, false, "2024-03-15"},
    {"31/02/2024", false, false, std::nullopt},
    {"20240230", false, false, std::nullopt},
    {"2024/02/30", false, false, std::nullopt},
    // ISO dates with a time of day: the day is kept.
    {"2025-09-01 08:00:00", false, false, "2025-09-01"},
    {"2025-11-03T09:14:22", false, false, "2025-11-03"},
    {"2025-11-03T09:14", false, false, "2025-11-03"},
    {"2025-11-03 23:59:60", false, false, "2025-11-03"},
    {"2025-11-03T09:14:22.123Z", false, false, "2025-11-03"},
    {"2025-11-03T09:14:22,5+01:00", false, false, "2025-11-03"},
    {"2025-11-03T09:14:22-0500", false, false, "2025-11-03"},
    {"2025-11-03 09:14+02", false, false, "2025-11-03"},
    {"2025-02-30 08:00:00", false, false, std::nullopt},
    {"2025-11-03 24:00:00", false, false, std::nullopt},
    {"2025-11-03 09:60", false, false, std::nullopt},
    {"2025-11-03 9:14", false, false, std::nullopt},
    {"2025-11-03T", false, false, std::nullopt},
    {"2025-11-03 09:14:22.", false, false, std::nullopt},
    {"2025-11-03 09:14 CET", false, false, std::nullopt},
    {"2025-11-03  09:14", false, false, std::nullopt},
    {"2025/11/03 09:14", false, false, std::nullopt},
    // Not dates.
    {"2024-3-15", false, false, std::nullopt},
    {"2024-03-15x", false, false, std::nullopt},
    {"15.03.2024", false, false, std::nullopt},
    {"03/15/2024/", false, false, std::nullopt},
    {"202403150", false, false, std::nullopt},
    {"2024-0315", false, false, std::nullopt},
    {"2025-01-0x", false, false, std::nullopt},
    {"", false, false, std::nullopt},
    {"-", false, false, std::nullopt},
};

}  // namespace saldovyn::test
