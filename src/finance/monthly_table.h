#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "finance/finance_changes.h"
#include "finance/finance_data.h"

namespace saldovyn {

// What the monthly table shows, computed from the document as last read.

struct HeaderGroup {
    std::string label;  // first header row ("" for the delete column)
    int span = 1;
};

struct MonthlyColumns {
    std::vector<Account> visibleAssets;       // by order, ties in document order
    std::vector<Account> visibleLiabilities;  // likewise
    bool hiddenAssetsColumn = false;          // an "Övrigt" column among the assets
    bool hiddenLiabilitiesColumn = false;     // an "Övrigt" column among the liabilities
    bool equityColumn = false;                // "Värdepapper" among the totals
    std::string yearChangeLabel;              // "Årsförändr." or "4 månadsförändr."
    // The editable fields of a row in screen order: "date", then account ids.
    std::vector<std::string> fieldSequence;
    // Both header rows, left to right (texts as given; the view capitalises).
    std::vector<HeaderGroup> groups;
    std::vector<std::string> labels;
};

struct ChangeCell {
    std::optional<double> value;  // none when there is nothing to compare with
    std::string text;             // "+1 000 kr", "−500 kr", "0 kr" or "-"
    bool red = true;              // the danger colour; otherwise the table text
};

struct MonthlyRow {
    std::string snapshotId;
    std::string date;
    std::vector<std::optional<double>> assetAmounts;  // per visible asset
    std::vector<std::string> assetTexts;
    std::vector<std::optional<double>> liabilityAmounts;  // per visible liability
    std::vector<std::string> liabilityTexts;
    // Per visible asset and liability: the file an amount was filled from.
    std::vector<std::optional<AmountSource>> assetSources;
    std::vector<std::optional<AmountSource>> liabilitySources;
    std::string hiddenAssetsText;       // "" when the sum is 0
    std::string hiddenLiabilitiesText;  // likewise
    SnapshotTotals totals;
    std::string cashText, equityText, assetsText, liabilitiesText, netWorthText;
    ChangeCell monthChange;
    ChangeCell yearChange;
};

struct MonthlyTable {
    MonthlyColumns columns;
    std::vector<MonthlyRow> rows;  // newest first, as the records are stored
};

// Accounts of one type that are not hidden, by `order` (absent = 0), stable.
std::vector<Account> visibleAccounts(const std::vector<Account>& accounts, std::string_view type);
MonthlyColumns monthlyColumns(const FinanceData& data);
MonthlyTable buildMonthlyTable(const FinanceData& data);

// "Årsförändr.", or "k månadsförändr." when 0 < k = min(n − 1, 12) < 12.
std::string yearChangeLabel(std::size_t recordCount);
// The row the year change of row i compares with: min(i + 12, n − 1), when
// that lies below row i.
std::optional<std::size_t> yearChangeRow(std::size_t i, std::size_t recordCount);

// An account cell: money text, empty for no entry and for 0.
std::string amountCellText(std::optional<double> amount);
// The tooltip of an amount filled from a file: "Från {file name}, {date}".
std::string amountSourceText(const AmountSource& source);
// A change cell: "+" before positive changes, "-" when there is nothing.
ChangeCell changeCell(std::optional<double> change);

// The editor's starting text for a field of a record: the date, or the
// amount in its shortest form ("0" when the record has no entry).
std::string editStartText(const Snapshot& snapshot, std::string_view field);
// The field `step` places away in the row's field sequence, or none at its end.
std::optional<std::string> neighbourField(const std::vector<std::string>& fieldSequence,
                                          std::string_view field, int step);
// The record `step` rows away (−1 = the next newer), or none.
std::optional<std::string> neighbourSnapshotId(const std::vector<Snapshot>& snapshots,
                                               std::string_view snapshotId, int step);

// What was typed into a cell of the record, checked, as the change of that
// one cell; the error is the message to show ("Ogiltigt datumformat. Använd
// yyyy-mm-dd", "Ogiltigt belopp").
Result<CellChange> cellChange(const std::string& snapshotId, std::string_view field,
                              std::string_view text);
// The first entry for the account changed in place, or a new one appended;
// the amount is the user's, so a mark of the file it was filled from goes.
void setAmount(Snapshot& snapshot, const std::string& accountId, double amount);

// "+ Lägg till rad": a new record with an entry of 0 for every account.
Snapshot newMonthSnapshot(const FinanceData& data, std::chrono::year_month_day today);
// "Kopiera senaste raden": the latest record's entries under a new date; none
// when there is no record ("Ingen rad att kopiera").
std::optional<Snapshot> copyLatestSnapshot(const FinanceData& data,
                                           std::chrono::year_month_day today);
// The same under a given date; only the id and the date when there is no record.
Snapshot copyLatestSnapshotOn(const FinanceData& data, const std::string& date);

}  // namespace saldovyn
