#include "finance/balance_import.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "crypto/uuid.h"
#include "text/money.h"
#include "text/number_text.h"

namespace saldovyn {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

ImportParseResult failure(std::string text) {
    ImportParseResult r;
    r.error = std::move(text);
    return r;
}

ImportParseResult parseLines(const std::vector<std::string_view>& lines, const std::string& format,
                             char separator) {
    ImportTable table;
    table.format = format;
    const auto header = split(lines[0], separator);
    bool anyName = false;
    for (std::size_t i = 1; i < header.size(); ++i) {
        table.accountNames.emplace_back(trimSpace(header[i]));
        anyName = anyName || !table.accountNames.back().empty();
    }
    if (!anyName) return failure("Inga kontonamn hittades i rubrikraden");

    // Every column's name as a number, so that a name standing twice finds its
    // place in the row without searching the row (wide pastes have many names).
    std::vector<std::size_t> nameOf(table.accountNames.size());
    {
        std::unordered_map<std::string_view, std::size_t> ids;
        for (std::size_t k = 0; k < table.accountNames.size(); ++k)
            nameOf[k] = ids.emplace(table.accountNames[k], ids.size()).first->second;
    }
    constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
    std::vector<std::size_t> placeInRow(table.accountNames.size(), kAbsent);

    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::string lineNumber = std::to_string(l + 1);
        const auto cells = split(lines[l], separator);
        if (cells.size() < 2) continue;
        ImportRow row;
        std::fill(placeInRow.begin(), placeInRow.end(), kAbsent);
        row.date = std::string(trimSpace(cells[0]));
        if (!isDateText(row.date))
            return failure("Ogiltigt datumformat i rad " + lineNumber + ": " + inQuotes(row.date) +
                           ". Använd yyyy-mm-dd");
        for (std::size_t k = 0; k < table.accountNames.size(); ++k) {
            const std::string& name = table.accountNames[k];
            if (name.empty()) continue;
            const std::string_view cell = k + 1 < cells.size() ? trimSpace(cells[k + 1]) : "";
            if (cell.empty()) continue;
            std::string number(cell);
            // Spreadsheets with a Swedish locale paste a decimal comma.
            if (separator == '\t')
                if (auto comma = number.find(','); comma != std::string::npos) number[comma] = '.';
            const DecimalPrefix amount = parseDecimalPrefix(number);
            // An amount too large for a double cannot be stored as a JSON number.
            if (amount.length == 0 || amount.overflow)
                return failure("Ogiltigt belopp i rad " + lineNumber + ", kolumn " +
                               inQuotes(name) + ": " + inQuotes(cell));
            // A name standing twice keeps its first place and the later amount.
            std::size_t& place = placeInRow[nameOf[k]];
            if (place == kAbsent) {
                place = row.balances.size();
                row.balances.emplace_back(name, amount.value);
            } else {
                row.balances[place].second = amount.value;
            }
        }
        table.rows.push_back(std::move(row));
    }
    ImportParseResult result;
    result.table = std::move(table);
    return result;
}

}  // namespace

ImportParseResult parseImportText(std::string_view text) {
    const std::string_view trimmed = trimSpace(text);
    if (trimmed.empty()) return {};
    const auto lines = split(trimmed, '\n');
    std::string format;
    char separator = 0;
    if (lines[0].find('\t') != std::string_view::npos) {
        format = "TSV";
        separator = '\t';
    } else if (lines[0].find(',') != std::string_view::npos) {
        format = "CSV";
        separator = ',';
    } else {
        return failure(
            "Kunde inte detektera format. Data måste vara tab-separerad (TSV) eller "
            "komma-separerad (CSV)");
    }
    if (lines.size() < 2)
        return failure(format + "-data måste innehålla minst en rubrikrad och en datarad");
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
    for (const auto& s : data.snapshots) dates.insert(s.date);
    for (const auto& row : table.rows)
        ++(dates.contains(row.date) ? preview.updatedSnapshots : preview.newSnapshots);
    return preview;
}

AccountTypeChoices defaultTypeChoices(const ImportPreview& preview) {
    AccountTypeChoices choices;
    for (const auto& name : preview.newAccounts) choices[name] = AccountTypeChoice{};
    return choices;
}

ImportPreviewTable importPreviewTable(const ImportTable& table) {
    ImportPreviewTable out;
    out.headers.push_back("Datum");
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
            const auto it = std::find_if(row.balances.begin(), row.balances.end(),
                                         [&](const auto& b) { return b.first == *name; });
            line.push_back(it == row.balances.end() ? "-" : formatMoney(it->second));
        }
        out.rows.push_back(std::move(line));
    }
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
    return "Import klar! " + std::to_string(preview.newAccounts.size()) + " nya konton och " +
           std::to_string(preview.newSnapshots) + " nya månadskollar importerade.";
}

void applyImport(FinanceData& data, const ImportTable& table, const AccountTypeChoices& choices) {
    std::unordered_map<std::string, std::string> idByName;
    for (const auto& a : data.accounts) idByName[a.name] = a.id;  // the later one wins
    for (const auto& name : table.accountNames) {
        if (name.empty() || idByName.contains(name)) continue;
        AccountTypeChoice choice;
        if (auto it = choices.find(name); it != choices.end()) choice = it->second;
        Account account;
        account.id = new_uuid();
        account.name = name;
        account.type = choice.type == "liability" ? "liability" : "asset";
        if (account.isAsset()) account.subtype = choice.subtype == "equity" ? "equity" : "cash";
        idByName[name] = account.id;
        data.accounts.push_back(std::move(account));
    }

    std::unordered_map<std::string, std::size_t> recordByDate;  // first record of each date
    for (std::size_t i = 0; i < data.snapshots.size(); ++i)
        recordByDate.emplace(data.snapshots[i].date, i);
    for (const auto& row : table.rows) {
        const auto found = recordByDate.find(row.date);
        if (found != recordByDate.end()) {
            Snapshot& record = data.snapshots[found->second];
            for (const auto& [name, amount] : row.balances) {
                const auto id = idByName.find(name);
                if (id == idByName.end()) continue;
                const std::string& accountId = id->second;
                auto entry =
                    std::find_if(record.balances.begin(), record.balances.end(),
                                 [&](const BalanceEntry& e) { return e.accountId == accountId; });
                if (entry != record.balances.end())
                    entry->amount = amount;
                else
                    record.balances.push_back(BalanceEntry{accountId, amount, {}});
            }
        } else {
            Snapshot record;
            record.id = new_uuid();
            record.date = row.date;
            for (const auto& [name, amount] : row.balances)
                if (const auto id = idByName.find(name); id != idByName.end())
                    record.balances.push_back(BalanceEntry{id->second, amount, {}});
            recordByDate.emplace(record.date, data.snapshots.size());
            data.snapshots.push_back(std::move(record));
        }
    }
    sortSnapshots(data.snapshots);
}

}  // namespace saldovyn
