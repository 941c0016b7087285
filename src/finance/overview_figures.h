#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "finance/finance_data.h"

namespace saldovyn {

struct OverviewCard {
    enum class Tone { Accent, Positive, Negative, Neutral };
    std::string label;               // as given; the view capitalises
    std::string value;               // the large money text
    std::vector<std::string> lines;  // the small lines below, top to bottom
    Tone tone = Tone::Neutral;
};

struct OverviewFigures {
    SnapshotTotals latest;                     // T0 (all 0 without records)
    double change = 0.0;                       // D: against record 1
    int k = 0;                                 // min(n − 1, 12), 0 without records
    std::optional<SnapshotTotals> comparison;  // Tk, record k, when k > 0
    int equityPercent = 0;
    int cashPercent = 0;
    OverviewCard netWorthCard;
    OverviewCard changeCard;
    OverviewCard assetsCard;
    OverviewCard liabilitiesCard;
};

OverviewFigures computeOverview(const FinanceData& data);

// part / assets × 100, to whole percent with halves up; 0 when assets ≤ 0.
int sharePercent(double part, double assets);

// One point per record, oldest first, for the three line charts.
struct ChartPoint {
    std::string date;
    double netWorth = 0.0;
    double assets = 0.0;
    double liabilities = 0.0;
};
std::vector<ChartPoint> chartPoints(const FinanceData& data);

// The CSV export: every asset then every liability account in document order
// (hidden ones too), then the three totals; "\n" after every line. A field
// holding a comma, a quote or a line break is quoted (RFC 4180).
std::string csvExportText(const FinanceData& data);
// The headings of the export's three total columns, its last three.
inline constexpr std::array<std::string_view, 3> kCsvExportTotals = {
    "Tillgångar totalt", "Skulder totalt", "Nettoförmögenhet"};
// The JSON backup: the bare document, two-space indentation, no envelope.
std::string jsonBackupText(const FinanceData& data);

// UTC ISO-8601 with milliseconds, colons and points made hyphens:
// 2025-11-05T08-30-00-000Z.
std::string exportTimeText(std::chrono::system_clock::time_point now);
std::string backupFileName(std::chrono::system_clock::time_point now);     // backup-….json
std::string csvExportFileName(std::chrono::system_clock::time_point now);  // export-….csv

}  // namespace saldovyn
