/*
 * Turns pasted text into a table of dated amounts, describes what importing it would do, and
 * merges it into the finance document. parseImportText picks the separator from the header, and
 * parseLines then reads the records in several passes, stopping at the first bad cell with a
 * message and no table. The preview and its texts only read the document; applyImport is the step
 * that changes it. A preview belongs before applyImport, since afterwards the same names and dates
 * count as existing. Account names link the table to the document until applyImport exchanges them
 * for ids.
 */
#include "finance/balance_import.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "crypto/uuid.h"
#include "finance/monthly_table.h"
#include "finance/overview_figures.h"
#include "text/csv_fields.h"
#include "text/date_text.h"
#include "text/money.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

constexpr std::size_t kNpos = std::string_view::npos;

// The line without the white space that ends it (a carriage return among it).
// In TSV a tab separates cells, so only the white space after the last tab goes.
std::string_view withoutTrailingSpace(std::string_view line, char separator) {
    // Keeps the last tab and all before it, so empty cells at the end of a row still count as
    // cells. A row ending in two tabs and a carriage return loses just the carriage return.
    const std::size_t lastTab = separator == '\t' ? line.rfind('\t') : kNpos;
    const std::size_t from = lastTab == kNpos ? 0 : lastTab + 1;
    const std::string_view kept = text::trim(line.substr(from));
    if (kept.empty()) return line.substr(0, from);
    // kept is a view into line, so the distance from line's start to kept's end is the length to
    // keep, leading white space included.
    return line.substr(0, static_cast<std::size_t>(kept.data() + kept.size() - line.data()));
}

// Calls visit(line number, cells) for each record of the paste in order, the
// header (line 1) first, until it returns false. A CSV record whose quotes
// hold a line break goes on over the next lines and counts by its first. The
// cells are views that last until the next call.
template <class Visit>
void forEachRecord(const std::vector<std::string_view>& lines, char separator, Visit visit) {
    std::vector<CsvRecord> records;
    if (separator == ',') {
        records = csvRecords(lines);
    } else {
        records.reserve(lines.size());
        // Without quoting, each line is one record; numbers start at 1 so that messages match the
        // pasted rows.
        for (std::size_t i = 0; i < lines.size(); ++i) records.push_back({lines[i], i + 1});
    }
    std::vector<std::string_view> cells;
    // A deque leaves its elements in place when it grows. In a vector, growth could move the
    // strings and leave earlier cells pointing at freed memory.
    std::deque<std::string> storage;  // unquoted fields
    for (const CsvRecord& r : records) {
        const std::size_t lineNumber = r.line;
        cells.clear();
        storage.clear();
        const std::string_view record = withoutTrailingSpace(r.text, separator);
        if (separator == ',') {
            splitCsvRecord(record, separator, cells, storage);
        } else {
            // Adds a cell even when no separator is left, so an empty record gives one empty cell
            // and two adjacent tabs give an empty cell between them.
            for (std::size_t start = 0;;) {
                const std::size_t at = record.find(separator, start);
                cells.push_back(record.substr(start, at == kNpos ? kNpos : at - start));
                if (at == kNpos) break;
                start = at + 1;
            }
        }
        if (!visit(lineNumber, static_cast<const std::vector<std::string_view>&>(cells))) return;
    }
}

// Cell k of a record; empty when the record is shorter.
std::string_view cellAt(const std::vector<std::string_view>& cells, std::size_t k) {
    return k < cells.size() ? cells[k] : std::string_view();
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

ImportParseResult failure(std::string text) {
    ImportParseResult r;
    r.error = std::move(text);
    return r;
}

// True when the names end in the three total columns of the app's own CSV
// export, which are figures of the records and no accounts.
bool endsInExportTotals(const std::vector<std::string>& names) {
    // The size test must come first, as the subtraction would otherwise reach before the start of
    // the names.
    return names.size() >= kCsvExportTotals.size() &&
           std::equal(kCsvExportTotals.begin(), kCsvExportTotals.end(),
                      names.end() - static_cast<std::ptrdiff_t>(kCsvExportTotals.size()));
}

// Reads the records three times: the header for names, all rows for how each column writes its
// numbers, then all rows for dates and amounts. Needs at least two lines, which parseImportText
// checks.
ImportParseResult parseLines(const std::vector<std::string_view>& lines, const std::string& format,
                             char separator) {
    using Cells = std::vector<std::string_view>;
    ImportTable table;
    table.format = format;
    forEachRecord(lines, separator, [&](std::size_t, const Cells& header) {
        // Starts at 1 because the first header cell stands over the dates, whatever it says.
        for (std::size_t k = 1; k < header.size(); ++k)
            table.accountNames.emplace_back(text::trim(header[k]));
        return false;
    });
    // Cutting the names is enough: the later passes go by their count, so the cells under the
    // totals are never looked at.
    if (endsInExportTotals(table.accountNames))
        table.accountNames.resize(table.accountNames.size() - kCsvExportTotals.size());
    // Also true for an empty list, so a header with nothing but its date cell or the totals is
    // refused here too.
    if (std::all_of(table.accountNames.begin(), table.accountNames.end(),
                    [](const std::string& name) { return name.empty(); }))
        return failure("Inga kontonamn hittades i rubrikraden");
    const std::size_t columns = table.accountNames.size();

    // What the cells of each column say about the point and the comma, over
    // the whole paste, before any is read.
    std::vector<NumberMarks> marks(columns);
    forEachRecord(lines, separator, [&](std::size_t line, const Cells& cells) {
        if (line > 1)
            for (std::size_t k = 0; k < columns; ++k) learnMarks(marks[k], cellAt(cells, k + 1));
        return true;
    });

    // Every column's name as a number, so that a name standing twice finds its
    // place in the row without searching the row (wide pastes have many names).
    std::vector<std::size_t> nameOf(columns);
    {
        std::unordered_map<std::string_view, std::size_t> ids;
        // emplace leaves an existing name alone and returns its number, so the names A, B, A give
        // 0, 1, 0. The keys are views into accountNames, which must not change while the map
        // lives.
        for (std::size_t k = 0; k < columns; ++k)
            nameOf[k] = ids.emplace(table.accountNames[k], ids.size()).first->second;
    }
    constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
    std::vector<std::size_t> placeInRow(columns, kAbsent);

    std::string error;
    table.rows.reserve(lines.size() - 1);
    forEachRecord(lines, separator, [&](std::size_t line, const Cells& cells) {
        // A record with no separator, such as a blank line between rows, is passed over without an
        // error. A date followed by a tab has two cells and becomes a row without amounts.
        if (line == 1 || cells.size() < 2) return true;
        ImportRow row;
        row.balances.reserve(columns);
        // Places belong to one row; left over from the row before, they would point to entries
        // this row does not have.
        std::fill(placeInRow.begin(), placeInRow.end(), kAbsent);
        row.date = std::string(text::trim(cells[0]));
        if (!isIsoCalendarDate(row.date)) {
            error = "Ogiltigt datumformat i rad " + std::to_string(line) + ": " +
                    inQuotes(row.date) + ". Använd yyyy-mm-dd";
            // Stops the pass. The rows read so far are dropped with the table, so a paste is taken
            // whole or not at all.
            return false;
        }
        for (std::size_t k = 0; k < columns; ++k) {
            const std::string& name = table.accountNames[k];
            // A column without a name is ignored before its cell is read, so text in it causes no
            // error.
            if (name.empty()) continue;
            const std::string_view cell = text::trim(cellAt(cells, k + 1));
            // An empty cell gives no entry, rather than zero, so applyImport leaves an amount
            // already recorded for that date as it is.
            if (cell.empty()) continue;
            const auto amount = parseSwedishNumber(cell, marks[k]);
            if (!amount) {
                error = "Ogiltigt belopp i rad " + std::to_string(line) + ", kolumn " +
                        inQuotes(name) + ": " + inQuotes(cell);
                return false;
            }
            // A name standing twice keeps its first place and the later amount.
            std::size_t& place = placeInRow[nameOf[k]];
            // With columns A, B, A holding 10, 20, 30 the row becomes A = 30, B = 20.
            if (place == kAbsent) {
                place = row.balances.size();
                row.balances.emplace_back(name, *amount);
            } else {
                row.balances[place].second = *amount;
            }
        }
        table.rows.push_back(std::move(row));
        return true;
    });
    if (!error.empty()) return failure(std::move(error));
    ImportParseResult result;
    result.table = std::move(table);
    return result;
}

}  // namespace

ImportParseResult parseImportText(std::string_view text) {
    // Past this check at least one line holds something, which the search below and the reads of
    // lines[0] depend on.
    if (text::trim(text).empty()) return {};
    // Blank lines around the data go; the header, its first cell empty or
    // not, is the first line that holds anything.
    auto isBlank = [](std::string_view line) { return text::trim(line).empty(); };
    const auto all = textLines(text);
    const auto first = std::find_if_not(all.begin(), all.end(), isBlank);
    // Searching backwards and taking base() gives the position just after the last line with
    // content, the end the range needs.
    const auto last = std::find_if_not(all.rbegin(), all.rend(), isBlank).base();
    const std::vector<std::string_view> lines(first, last);
    std::string format;
    char separator = 0;
    // The tab is tried first, so a tab-separated header with a comma in an account name is still
    // read as TSV. The header alone decides for all rows.
    if (lines[0].find('\t') != kNpos) {
        format = "TSV";
        separator = '\t';
    } else if (lines[0].find(',') != kNpos) {
        format = "CSV";
        separator = ',';
    } else {
        return failure(
            "Kunde inte detektera format. Data måste vara tab-separerad (TSV) eller "
            "komma-separerad (CSV)");
    }
    if (lines.size() < 2)
        return failure(format + "-data måste innehålla minst en rubrikrad och en datarad");
    // An exception while parsing becomes an ordinary error text, so the caller has one way of
    // failing to handle.
    try {
        return parseLines(lines, format, separator);
    } catch (const std::exception&) {
        return failure("Fel vid parsning av " + format +
                       "-data. Kontrollera att data är korrekt formaterad.");
    }
}

ImportPreview previewImport(const ImportTable& table, const FinanceData& data) {
    ImportPreview preview;
    std::unordered_set<std::string_view> names;
    for (const auto& a : data.accounts) names.insert(a.name);
    for (const auto& name : table.accountNames)
        if (!name.empty() && !names.contains(name)) preview.newAccounts.push_back(name);
    std::unordered_set<std::string_view> dates;
    // The set holds views of the dates in data, which stays unchanged for the length of this call.
    for (const auto& s : data.snapshots) dates.insert(s.date);
    for (const auto& row : table.rows)
        ++(dates.contains(row.date) ? preview.updatedSnapshots : preview.newSnapshots);
    return preview;
}

AccountTypeChoices defaultTypeChoices(const ImportPreview& preview) {
    AccountTypeChoices choices;
    // The map is keyed by name, so a name listed twice among the new accounts gets one choice.
    for (const auto& name : preview.newAccounts) choices[name] = AccountTypeChoice{};
    return choices;
}

ImportPreviewTable importPreviewTable(const ImportTable& table) {
    ImportPreviewTable out;
    out.headers.push_back("Datum");
    // Pointers into table.accountNames, in the same order as the headers, so each row's cells line
    // up with them.
    std::vector<const std::string*> names;
    for (const auto& name : table.accountNames)
        if (!name.empty()) {
            out.headers.push_back(name);
            names.push_back(&name);
        }
    const std::size_t shown = std::min<std::size_t>(table.rows.size(), 5);
    for (std::size_t i = 0; i < shown; ++i) {
        const ImportRow& row = table.rows[i];
        std::vector<std::string> line{row.date};
        for (const std::string* name : names) {
            // Looked up by name, since rows leave out empty cells. A name standing twice shows the
            // same, later amount in both columns.
            const auto it = std::find_if(row.balances.begin(), row.balances.end(),
                                         [&](const auto& b) { return b.first == *name; });
            line.push_back(it == row.balances.end() ? "-" : formatMoney(it->second));
        }
        out.rows.push_back(std::move(line));
    }
    // Seven rows show five and announce 2 more.
    if (table.rows.size() > 5)
        out.moreRowsText = "... och " + std::to_string(table.rows.size() - 5) + " rader till";
    return out;
}

std::vector<std::string> importSummaryLines(const ImportPreview& preview) {
    std::vector<std::string> lines;
    if (!preview.newAccounts.empty()) {
        std::string joined;
        for (const auto& name : preview.newAccounts) joined += (joined.empty() ? "" : ", ") + name;
        lines.push_back("• " + std::to_string(preview.newAccounts.size()) +
                        " nya konton skapas: " + joined);
    }
    if (preview.newSnapshots > 0)
        lines.push_back("• " + std::to_string(preview.newSnapshots) + " nya månadskollar skapas");
    if (preview.updatedSnapshots > 0)
        lines.push_back("• " + std::to_string(preview.updatedSnapshots) +
                        " befintliga månadskollar uppdateras");
    return lines;
}

std::string importSuccessMessage(const ImportPreview& preview) {
    // The figures come from the preview as it was made, so it has to predate applyImport.
    return "Import klar! " + std::to_string(preview.newAccounts.size()) + " nya konton och " +
           std::to_string(preview.newSnapshots) + " nya månadskollar importerade.";
}

void applyImport(FinanceData& data, const ImportTable& table, const AccountTypeChoices& choices) {
    std::unordered_map<std::string, std::string> idByName;
    for (const auto& a : data.accounts) idByName[a.name] = a.id;  // the later one wins
    for (const auto& name : table.accountNames) {
        // Names with an account are skipped, and so is the second standing of a new name, because
        // its id is entered below as soon as the account is made.
        if (name.empty() || idByName.contains(name)) continue;
        AccountTypeChoice choice;
        // A name without a choice keeps the defaults, asset and cash.
        if (auto it = choices.find(name); it != choices.end()) choice = it->second;
        Account account;
        account.id = new_uuid();
        account.name = name;
        // Any text but "liability" counts as an asset, and any subtype but "equity" as cash, so
        // unknown values never reach the document.
        account.type = choice.type == "liability" ? "liability" : "asset";
        // Must follow the type, which isAsset depends on; a liability is given no subtype here.
        if (account.isAsset()) account.subtype = choice.subtype == "equity" ? "equity" : "cash";
        idByName[name] = account.id;
        data.accounts.push_back(std::move(account));
    }

    // Holds positions rather than pointers, because appending records below may move the whole
    // vector. emplace ignores a date it already has, which keeps the first.
    std::unordered_map<std::string, std::size_t> recordByDate;  // first record of each date
    for (std::size_t i = 0; i < data.snapshots.size(); ++i)
        recordByDate.emplace(data.snapshots[i].date, i);
    for (const auto& row : table.rows) {
        const auto found = recordByDate.find(row.date);
        if (found != recordByDate.end()) {
            Snapshot& record = data.snapshots[found->second];
            for (const auto& [name, amount] : row.balances) {
                const auto id = idByName.find(name);
                // The loop above gave each named column an id, so this passes over just those row
                // names that the header lacks.
                if (id == idByName.end()) continue;
                // A pasted amount is the user's own, as a typed one: any
                // mark of a file it was filled from goes.
                setAmount(record, id->second, amount);
            }
        } else {
            Snapshot record;
            record.id = new_uuid();
            record.date = row.date;
            for (const auto& [name, amount] : row.balances)
                if (const auto id = idByName.find(name); id != idByName.end())
                    record.balances.push_back(BalanceEntry{id->second, amount, {}});
            // The size before push_back is the position the new record will take. A later row with
            // the same date then finds it and updates it instead of adding a second one.
            recordByDate.emplace(record.date, data.snapshots.size());
            data.snapshots.push_back(std::move(record));
        }
    }
    // Sorting has to wait until all rows are merged, as it would make the positions in
    // recordByDate wrong.
    sortSnapshots(data.snapshots);
}

}  // namespace saldovyn
