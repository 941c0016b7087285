#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finance/finance_data.h"

namespace saldovyn {

// "Förmögenhetsöversikt": what the printable statement of one record says, the
// summary of assets and debts that a bank asks for. The page itself is drawn
// by the interface; every text and figure on it comes from here.

// One account line: "Sparkonto", "Kontanter", "52 000 kr".
struct StatementLine {
    std::string name;
    std::string kind;  // "Kontanter" or "Värdepapper" for assets; "" for debts and "Övrigt"
    std::string amount;

    bool operator==(const StatementLine&) const = default;
};

// "Tillgångar" or "Skulder": the accounts as the monthly table shows them
// (the visible ones that hold an amount that day by their order, the hidden
// ones summed as "Övrigt"), then the sum of all of them.
struct StatementSection {
    std::string heading;
    std::vector<StatementLine> lines;
    std::string emptyText;   // "Inga tillgångar" / "Inga skulder", shown when there are no lines
    std::string totalLabel;  // "Summa tillgångar"
    std::string total;
};

// The net-worth curve of the records of up to five years before the record,
// oldest first, positioned by their day.
struct StatementCurve {
    struct Point {
        double day = 0.0;  // days after the first point
        double netWorth = 0.0;
    };
    struct Tick {
        double at = 0.0;  // a value (y) or a day (x)
        std::string label;
    };
    std::string title;             // "Nettoförmögenhet 2020-11-05 – 2025-11-05"
    std::vector<Point> points;     // empty with fewer than two records
    std::vector<Tick> valueTicks;  // round values covering the points, formatMoneyShort
    std::vector<Tick> yearTicks;   // the 1st of January of each year within the curve
};

struct NetWorthStatement {
    std::string heading = "Förmögenhetsöversikt";
    std::string profileName;
    std::string dateLine;  // "Per 2025-11-05"
    std::string date;      // the record's date
    StatementSection assets;
    StatementSection liabilities;
    std::string netWorthLabel = "Nettoförmögenhet";
    std::string netWorth;
    // "Förändring sedan 2024-11-05: +52 000 kr", against the record nearest to
    // a year earlier when one lies within 45 days of that day.
    std::optional<std::string> change;
    StatementCurve curve;
    std::string footer;  // "Skapad 2025-11-20 med Saldovyn"
};

// The statement of the record with `snapshotId` (none when there is no such
// record). `today` is the creation date, YYYY-MM-DD.
std::optional<NetWorthStatement> netWorthStatement(const FinanceData& data,
                                                   std::string_view snapshotId,
                                                   const std::string& profileName,
                                                   const std::string& today);

// "Förmögenhetsöversikt 2025-11-05.pdf"
std::string netWorthStatementFileName(const std::string& date);

// How far from a year before the record the compared record may lie.
inline constexpr long long kStatementYearToleranceDays = 45;
inline constexpr int kStatementCurveYears = 5;

}  // namespace saldovyn
