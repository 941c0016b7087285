/*
 * Derives the summary cards, chart points and export texts from the same stored records. Each
 * figure comes from computeTotals on a single record, with records[0] as the latest, and the cards
 * compare it with the one before and with one up to twelve records back. The exports write the
 * data out as CSV or JSON, and their file names carry a UTC time. Nothing here changes the data or
 * writes to disk.
 */
#include "finance/overview_figures.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "text/csv_fields.h"
#include "text/money.h"
#include "text/number_text.h"

namespace saldovyn {

int sharePercent(double part, double assets) {
    // Written as a negated comparison so that a NaN is turned away together with zero and negative
    // assets.
    if (!(assets > 0)) return 0;
    const double x = part / assets * 100;
    if (!std::isfinite(x)) return 0;
    // Halves go up, also below zero: 12.5 becomes 13 and -12.5 becomes -12. Shares are rounded one
    // by one, so 12.5 and 87.5 show as 13 and 88, which add up to 101.
    double r = std::floor(x);
    if (x - r >= 0.5) r += 1;
    return static_cast<int>(r);
}

namespace {

std::string periodText(int k) {
    return k == 12 ? std::string("året") : std::to_string(k) + " månaderna";
}

std::string movementLine(double difference, int k) {
    // The word carries the direction, so the amount is printed without its sign. No difference at
    // all counts as "Ökat".
    return std::string(difference >= 0 ? "Ökat " : "Minskat ") +
           formatMoney(std::fabs(difference)) + " senaste " + periodText(k);
}

}  // namespace

OverviewFigures computeOverview(const FinanceData& data) {
    OverviewFigures f;
    const auto& records = data.snapshots;
    const std::size_t n = records.size();
    if (n > 0) f.latest = computeTotals(records[0], data.accounts);
    if (n >= 2) f.change = f.latest.netWorth - computeTotals(records[1], data.accounts).netWorth;
    // The comparison reaches back 12 records, or to the oldest if there are fewer: 5 records give
    // k = 4 and 20 give 12. As k is at most n - 1, it is a valid index below.
    f.k = n == 0 ? 0 : static_cast<int>(std::min<std::size_t>(n - 1, 12));
    if (f.k > 0)
        f.comparison = computeTotals(records[static_cast<std::size_t>(f.k)], data.accounts);
    f.equityPercent = sharePercent(f.latest.equity, f.latest.assets);
    f.cashPercent = sharePercent(f.latest.cash, f.latest.assets);

    f.netWorthCard = {
        "Nettoförmögenhet", formatMoney(f.latest.netWorth), {}, OverviewCard::Tone::Accent};
    if (n > 0) f.netWorthCard.lines.push_back(records[0].date);

    // The large figure is against the previous record, but the line under it is against record k,
    // so the two can point in different directions. With a single record the change stays 0 and
    // gets the positive tone.
    f.changeCard = {"Förändring",
                    (f.change > 0 ? "+" : "") + formatMoney(f.change),
                    {},
                    f.change >= 0 ? OverviewCard::Tone::Positive : OverviewCard::Tone::Negative};
    f.changeCard.lines.push_back(f.comparison
                                     ? movementLine(f.latest.netWorth - f.comparison->netWorth, f.k)
                                     : std::string("senaste månaden"));

    f.assetsCard = {"Tillgångar", formatMoney(f.latest.assets), {}, OverviewCard::Tone::Neutral};
    f.assetsCard.lines.push_back("Värdepapper: " + formatMoney(f.latest.equity) + " (" +
                                 std::to_string(f.equityPercent) + " %)");
    f.assetsCard.lines.push_back("Kontanter: " + formatMoney(f.latest.cash) + " (" +
                                 std::to_string(f.cashPercent) + " %)");

    f.liabilitiesCard = {
        "Skulder", formatMoney(f.latest.liabilities), {}, OverviewCard::Tone::Neutral};
    // Without a comparison the card has no line, whereas the change card falls back to a fixed
    // text.
    if (f.comparison)
        f.liabilitiesCard.lines.push_back(
            movementLine(f.latest.liabilities - f.comparison->liabilities, f.k));
    return f;
}

std::vector<ChartPoint> chartPoints(const FinanceData& data) {
    std::vector<ChartPoint> points;
    points.reserve(data.snapshots.size());
    // Records are stored newest first and the charts run from left to right in time, hence the
    // reverse walk.
    for (auto it = data.snapshots.rbegin(); it != data.snapshots.rend(); ++it) {
        const SnapshotTotals t = computeTotals(*it, data.accounts);
        points.push_back({it->date, t.netWorth, t.assets, t.liabilities});
    }
    return points;
}

std::string csvExportText(const FinanceData& data) {
    // Holds pointers into data.accounts and fixes the column order once, so the heading and the
    // rows cannot drift apart.
    std::vector<const Account*> columns;
    for (const auto& a : data.accounts)
        if (a.isAsset()) columns.push_back(&a);
    for (const auto& a : data.accounts)
        if (a.isLiability()) columns.push_back(&a);

    std::string out = "Datum";
    for (const Account* a : columns) out += "," + csvField(a->name);
    for (const std::string_view total : kCsvExportTotals) (out += ',') += total;
    out += '\n';
    for (const auto& s : data.snapshots) {
        out += csvField(s.date);
        for (const Account* a : columns) {
            out += ',';
            // A missing entry leaves the field empty between its commas, while a stored 0 is
            // written out, so the export keeps the two apart.
            if (auto amount = s.amountFor(a->id)) out += jsNumberText(*amount);
        }
        const SnapshotTotals t = computeTotals(s, data.accounts);
        out += ',' + jsNumberText(t.assets) + ',' + jsNumberText(t.liabilities) + ',' +
               jsNumberText(t.netWorth) + '\n';
    }
    return out;
}

std::string jsonBackupText(const FinanceData& data) { return financeDataBareText(data); }

std::string exportTimeText(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // Rounding down at both steps keeps the difference within 0 to 999 milliseconds, even for
    // times before 1970, so three digits are enough.
    const auto ms = floor<milliseconds>(now);
    const auto secs = floor<seconds>(ms);
    const std::time_t t = system_clock::to_time_t(secs);
    std::tm utc{};
    // gmtime_r fills the local struct, where gmtime would use storage shared between callers.
    gmtime_r(&t, &utc);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d-%02d-%02d-%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>((ms - secs).count()));
    return buf;
}

std::string backupFileName(std::chrono::system_clock::time_point now) {
    return "backup-" + exportTimeText(now) + ".json";
}

std::string csvExportFileName(std::chrono::system_clock::time_point now) {
    return "export-" + exportTimeText(now) + ".csv";
}

}  // namespace saldovyn
