/*
 * Turns the stored records into the rows and headings of a month-by-month table, and supplies the
 * helpers for editing its cells. buildMonthlyTable first fixes the columns with monthlyColumns,
 * then fills one row per record, and last computes the changes, which compare rows with each
 * other. Records are taken as newest first throughout, so a higher index means an older record.
 * The editing helpers keep no state: they find a neighbouring cell, check typed text or produce a
 * new record, and storing the result is left to the caller.
 */
#include "finance/monthly_table.h"

#include <algorithm>
#include <unordered_map>

#include "crypto/uuid.h"
#include "text/date_text.h"
#include "text/money.h"
#include "text/number_text.h"
#include "text/swedish_number.h"

namespace saldovyn {

// The accounts are copied, so the result does not depend on the life of the given list. Equal
// order values keep their document order because the sort is stable.
std::vector<Account> visibleAccounts(const std::vector<Account>& accounts, std::string_view type) {
    std::vector<Account> out;
    for (const auto& a : accounts)
        if (a.type == type && !a.isHidden()) out.push_back(a);
    std::stable_sort(out.begin(), out.end(), [](const Account& a, const Account& b) {
        return a.orderValue() < b.orderValue();
    });
    return out;
}

std::string yearChangeLabel(std::size_t recordCount) {
    // The zero test comes first because recordCount is unsigned and 0 - 1 would wrap to a huge
    // number. With 5 records k is 4, giving "4 månadsförändr."; 13 or more give 12 and the yearly
    // label, which 0 and 1 records get as well.
    const std::size_t k = recordCount == 0 ? 0 : std::min<std::size_t>(recordCount - 1, 12);
    if (k > 0 && k < 12) return std::to_string(k) + " månadsförändr.";
    return "Årsförändr.";
}

std::optional<std::size_t> yearChangeRow(std::size_t i, std::size_t recordCount) {
    if (recordCount == 0) return std::nullopt;
    // The distance is counted in records, not calendar months. With 5 records, row 0 compares with
    // row 4, row 3 also with row 4, and row 4 with nothing since j equals i. Rows near the end
    // therefore compare over a shorter span than the top row.
    const std::size_t j = std::min(i + 12, recordCount - 1);
    if (j > i) return j;
    return std::nullopt;
}

MonthlyColumns monthlyColumns(const FinanceData& data) {
    MonthlyColumns c;
    c.visibleAssets = visibleAccounts(data.accounts, "asset");
    c.visibleLiabilities = visibleAccounts(data.accounts, "liability");
    // One hidden account is enough for an "Övrigt" column, even if no record has an amount for it.
    // The equity test ignores hiding, so a hidden equity account brings the "Värdepapper" column
    // too.
    for (const auto& a : data.accounts) {
        if (a.isAsset() && a.isHidden()) c.hiddenAssetsColumn = true;
        if (a.isLiability() && a.isHidden()) c.hiddenLiabilitiesColumn = true;
        if (a.isEquity()) c.equityColumn = true;
    }
    c.yearChangeLabel = yearChangeLabel(data.snapshots.size());

    // Only cells that can be edited go in here; sums and changes have no field. The order must
    // match the label order below, or stepping between cells would jump about the screen.
    c.fieldSequence.push_back("date");
    for (const auto& a : c.visibleAssets) c.fieldSequence.push_back(a.id);
    for (const auto& a : c.visibleLiabilities) c.fieldSequence.push_back(a.id);

    // Each group's span must equal the number of labels pushed for it, since the two header rows
    // are lined up by these counts. Two visible assets and a hidden one, no liabilities and no
    // equity give spans 1 + 3 + 3 + 3 + 1 and 11 labels.
    c.groups.push_back({"Datum", 1});
    c.labels.push_back("-");
    const int assetSpan = static_cast<int>(c.visibleAssets.size()) + (c.hiddenAssetsColumn ? 1 : 0);
    if (assetSpan > 0) {
        c.groups.push_back({"Tillgångar", assetSpan});
        for (const auto& a : c.visibleAssets) c.labels.push_back(a.name);
        if (c.hiddenAssetsColumn) c.labels.push_back("Övrigt");
    }
    const int liabilitySpan =
        static_cast<int>(c.visibleLiabilities.size()) + (c.hiddenLiabilitiesColumn ? 1 : 0);
    if (liabilitySpan > 0) {
        c.groups.push_back({"Skulder", liabilitySpan});
        for (const auto& a : c.visibleLiabilities) c.labels.push_back(a.name);
        if (c.hiddenLiabilitiesColumn) c.labels.push_back("Övrigt");
    }
    c.groups.push_back({"Totalt", c.equityColumn ? 4 : 3});
    c.labels.push_back("Kontanter");
    if (c.equityColumn) c.labels.push_back("Värdepapper");
    c.labels.push_back("Tillgångar");
    c.labels.push_back("Skulder");
    c.groups.push_back({"Nettoförmögenhet", 3});
    c.labels.push_back("Netto");
    c.labels.push_back("Månadsförändr.");
    c.labels.push_back(c.yearChangeLabel);
    c.groups.push_back({"", 1});
    c.labels.push_back("");
    return c;
}

std::string amountCellText(std::optional<double> amount) {
    // A missing entry and a stored 0 look the same here; code that must tell them apart has to use
    // the optional amount.
    if (!amount || *amount == 0) return {};
    return formatMoney(*amount);
}

ChangeCell changeCell(std::optional<double> change) {
    ChangeCell cell;
    cell.value = change;
    if (!change) {
        cell.text = "-";
        cell.red = true;
        return cell;
    }
    // Only the plus is added here; a minus comes with the formatted amount. Zero gets no sign and
    // is not red, whereas a missing change above is red.
    cell.text = (*change > 0 ? "+" : "") + formatMoney(*change);
    cell.red = *change < 0;
    return cell;
}

// Works in two passes, because a row's changes need the net worth of older rows that come later in
// the list.
MonthlyTable buildMonthlyTable(const FinanceData& data) {
    MonthlyTable table;
    table.columns = monthlyColumns(data);
    const auto& cols = table.columns;
    const std::size_t n = data.snapshots.size();

    // Column of each visible account; an entry of any other account is not shown.
    std::unordered_map<std::string_view, std::pair<bool, std::size_t>> column;
    // The keys are views of the ids held in table.columns, so those vectors must not change while
    // the map is in use. The value says asset or liability and gives the index within that side.
    // Should an id occur twice, emplace keeps the first, with assets ahead of liabilities.
    for (std::size_t i = 0; i < cols.visibleAssets.size(); ++i)
        column.emplace(cols.visibleAssets[i].id, std::pair{true, i});
    for (std::size_t i = 0; i < cols.visibleLiabilities.size(); ++i)
        column.emplace(cols.visibleLiabilities[i].id, std::pair{false, i});

    table.rows.reserve(n);
    for (const auto& s : data.snapshots) {
        MonthlyRow row;
        row.snapshotId = s.id;
        row.date = s.date;
        // The four vectors get their full size up front, so that an index from the map is valid in
        // whichever one it is used on.
        row.assetAmounts.assign(cols.visibleAssets.size(), std::nullopt);
        row.liabilityAmounts.assign(cols.visibleLiabilities.size(), std::nullopt);
        row.assetSources.assign(cols.visibleAssets.size(), std::nullopt);
        row.liabilitySources.assign(cols.visibleLiabilities.size(), std::nullopt);
        for (const auto& entry : s.balances) {
            const auto it = column.find(entry.accountId);
            // Entries of hidden accounts are passed over here; their sums reach the row through
            // row.totals.
            if (it == column.end()) continue;
            const bool asset = it->second.first;
            // The test below asks whether the slot is filled, not whether it is nonzero, so a
            // first entry of 0 also blocks later duplicates.
            auto& slot = (asset ? row.assetAmounts : row.liabilityAmounts)[it->second.second];
            if (slot) continue;  // the first entry counts
            slot = entry.amount;
            (asset ? row.assetSources : row.liabilitySources)[it->second.second] =
                amountSource(entry);
        }
        for (const auto& a : row.assetAmounts) row.assetTexts.push_back(amountCellText(a));
        for (const auto& a : row.liabilityAmounts) row.liabilityTexts.push_back(amountCellText(a));
        row.totals = computeTotals(s, data.accounts);
        row.hiddenAssetsText = amountCellText(row.totals.hiddenAssets);
        row.hiddenLiabilitiesText = amountCellText(row.totals.hiddenLiabilities);
        // The totals go straight to formatMoney, so unlike the account cells they show a zero
        // instead of staying empty.
        row.cashText = formatMoney(row.totals.cash);
        row.equityText = formatMoney(row.totals.equity);
        row.assetsText = formatMoney(row.totals.assets);
        row.liabilitiesText = formatMoney(row.totals.liabilities);
        row.netWorthText = formatMoney(row.totals.netWorth);
        table.rows.push_back(std::move(row));
    }
    // Net worths of 120, 100 and 130, newest first, give month changes of +20, -30 and none. The
    // year changes are -10, -30 and none, as the first two rows both compare with the last.
    for (std::size_t i = 0; i < n; ++i) {
        auto& row = table.rows[i];
        std::optional<double> month;
        if (i + 1 < n) month = row.totals.netWorth - table.rows[i + 1].totals.netWorth;
        row.monthChange = changeCell(month);
        std::optional<double> year;
        if (auto j = yearChangeRow(i, n))
            year = row.totals.netWorth - table.rows[*j].totals.netWorth;
        row.yearChange = changeCell(year);
    }
    return table;
}

std::string editStartText(const Snapshot& snapshot, std::string_view field) {
    // "date" is matched before account ids, here as in cellChange, so it cannot serve as the id of
    // an editable account.
    if (field == "date") return snapshot.date;
    return jsNumberText(snapshot.amountFor(field).value_or(0.0));
}

std::optional<std::string> neighbourField(const std::vector<std::string>& fieldSequence,
                                          std::string_view field, int step) {
    const auto it = std::find(fieldSequence.begin(), fieldSequence.end(), field);
    if (it == fieldSequence.end()) return std::nullopt;
    // The sum is signed, so stepping back from the first field gives -1 and is caught before the
    // cast to an unsigned index. From "date" in a sequence of three, step 2 reaches the last field
    // and step 3 gives none.
    const auto index = (it - fieldSequence.begin()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(fieldSequence.size()))
        return std::nullopt;
    return fieldSequence[static_cast<std::size_t>(index)];
}

std::optional<std::string> neighbourSnapshotId(const std::vector<Snapshot>& snapshots,
                                               std::string_view snapshotId, int step) {
    const auto it = std::find_if(snapshots.begin(), snapshots.end(),
                                 [&](const Snapshot& s) { return s.id == snapshotId; });
    if (it == snapshots.end()) return std::nullopt;
    const auto index = (it - snapshots.begin()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(snapshots.size())) return std::nullopt;
    return snapshots[static_cast<std::size_t>(index)].id;
}

std::string amountSourceText(const AmountSource& source) {
    return "Från " + source.file + ", " + source.date;
}

void setAmount(Snapshot& snapshot, const std::string& accountId, double amount) {
    // Only the first match is changed, the same entry that buildMonthlyTable displays when an
    // account occurs twice.
    for (auto& entry : snapshot.balances)
        if (entry.accountId == accountId) {
            entry.amount = amount;
            dropAmountSource(entry);
            return;
        }
    snapshot.balances.push_back(BalanceEntry{accountId, amount, {}});
}

Result<CellChange> cellChange(const std::string& snapshotId, std::string_view field,
                              std::string_view text) {
    // On success exactly one of date and amount is filled in. A field other than "date" is taken
    // as an account id without being looked up, as there is no data here to check it against.
    CellChange change{snapshotId, std::string(field), {}, std::nullopt};
    if (field == "date") {
        if (!isIsoCalendarDate(text)) return fail("Ogiltigt datumformat. Använd yyyy-mm-dd");
        change.date = std::string(text);
        return change;
    }
    const auto amount = parseSwedishNumber(text);
    if (!amount) return fail("Ogiltigt belopp");
    change.amount = *amount;
    return change;
}

Snapshot newMonthSnapshot(const FinanceData& data, std::chrono::year_month_day today) {
    Snapshot s;
    s.id = new_uuid();
    s.date = nextSnapshotDate(data.snapshots, today);
    // Hidden accounts get an entry as well. The zeros leave the table cells empty, yet they count
    // as amounts where a missing entry is treated differently.
    for (const auto& a : data.accounts) s.balances.push_back(BalanceEntry{a.id, 0.0, {}});
    return s;
}

std::optional<Snapshot> copyLatestSnapshot(const FinanceData& data,
                                           std::chrono::year_month_day today) {
    if (data.snapshots.empty()) return std::nullopt;
    return copyLatestSnapshotOn(data, nextSnapshotDate(data.snapshots, today));
}

// Follows the entries of the latest record, not the account list: an account without an entry
// there gets none here, unlike in newMonthSnapshot.
Snapshot copyLatestSnapshotOn(const FinanceData& data, const std::string& date) {
    Snapshot s;
    s.id = new_uuid();
    s.date = date;
    // The amounts alone: a copied amount is no longer the file's figure for this day.
    if (!data.snapshots.empty())
        for (const auto& e : data.snapshots.front().balances)
            s.balances.push_back(BalanceEntry{e.accountId, e.amount, {}});
    return s;
}

}  // namespace saldovyn
