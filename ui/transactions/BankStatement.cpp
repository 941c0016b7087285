/*
 * Turns pasted bank CSV into transactions and a preview of what an import would add.
 * buildImportPreview drives it: parseBankCsv finds the date, amount and text columns from the
 * header and reads each line into a ParsedRow or an error message, toTransactions gives the rows
 * ids and an account, and rows matching stored ones are counted and left out. A bad line does not
 * stop the others, so rows and errors can come back together. The last functions word the counts
 * for the user.
 */
#include "transactions/BankStatement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "networth/FinanceData.h"
#include "transactions/TextUtil.h"

namespace saldovyn {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); }

// The first matching column wins, so with two date columns the leftmost is used; -1 means none.
// The matchers compare with lower-case text, so the header must be lowered and trimmed first.
int findColumn(const std::vector<std::string>& header, bool (*matches)(std::string_view)) {
    for (size_t i = 0; i < header.size(); ++i) {
        if (matches(header[i])) return static_cast<int>(i);
    }
    return -1;
}

bool isDateHeader(std::string_view h) {
    return h.find("bokföringsdag") != h.npos || h.find("bokforingsdatum") != h.npos ||
           h.find("datum") != h.npos || h == "date";
}
bool isAmountHeader(std::string_view h) {
    return h.find("belopp") != h.npos || h == "amount" || h == "summa";
}
bool isTextHeader(std::string_view h) {
    return h.find("text") != h.npos || h.find("mottagare") != h.npos ||
           h.find("beskrivning") != h.npos || h == "description";
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

namespace {

// splitCsvLine into `fields`, reusing its strings' buffers from line to line;
// returns the number of fields.
size_t splitInto(std::string_view line, char separator, std::vector<std::string>& fields) {
    size_t count = 0;
    auto next = [&]() -> std::string& {
        if (count == fields.size()) fields.emplace_back();
        std::string& f = fields[count++];
        f.clear();
        return f;
    };
    // next can grow the vector and move its strings, so the pointer is taken anew at each
    // separator and not kept across a call.
    std::string* field = &next();
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // Inside quotes a doubled quote is one literal quote, and a separator is plain text:
            // a;"b;c";d gives the three fields a, b;c and d.
            if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
                field->push_back('"');
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (c == separator && !inQuotes) {
            field = &next();
        } else {
            field->push_back(c);
        }
    }
    // Strings left over from a longer earlier line stay in the vector, so only the first count
    // entries belong to this line.
    return count;
}

}  // namespace

std::vector<std::string> splitCsvLine(std::string_view line, char separator) {
    std::vector<std::string> fields;
    fields.resize(splitInto(line, separator, fields));
    return fields;
}

// Accepts three shapes and returns YYYY-MM-DD for each: 2024-03-15 is kept, 15/03/2024 has its
// parts turned round, and 20240315 gets its dashes. The sorting in parseBankCsv and the duplicate
// check rely on this single form.
std::optional<std::string> parseCsvDate(std::string_view text) {
    const std::string_view s = text::trim(text);
    if (s.size() == 10 && s[4] == '-' && s[7] == '-' && allDigits(s.substr(0, 4)) &&
        allDigits(s.substr(5, 2)) && allDigits(s.substr(8, 2))) {
        return std::string(s);
    }
    if (s.size() == 10 && s[2] == '/' && s[5] == '/' && allDigits(s.substr(0, 2)) &&
        allDigits(s.substr(3, 2)) && allDigits(s.substr(6, 4))) {
        return std::string(s.substr(6, 4)) + "-" + std::string(s.substr(3, 2)) + "-" +
               std::string(s.substr(0, 2));
    }
    if (s.size() == 8 && allDigits(s)) {
        return std::string(s.substr(0, 4)) + "-" + std::string(s.substr(4, 2)) + "-" +
               std::string(s.substr(6, 2));
    }
    return std::nullopt;
}

std::optional<double> parseCsvAmount(std::string_view text) {
    std::string_view s = text::trim(text);
    bool negative = false;
    // The sign is taken off first, because the filter below drops minus signs and parentheses.
    // Both 500- and (500) become -500.
    if (s.ends_with('-')) {
        negative = true;
        s.remove_suffix(1);
    }
    if (s.starts_with('-')) {
        negative = true;
        s.remove_prefix(1);
    }
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = s.substr(1, s.size() - 2);
    }
    // White space, "kr", "SEK" and ":-" are removed before everything but
    // digits and points is, so one pass keeping digits and points, with the
    // first comma read as a point, gives the same text.
    std::string t;
    t.reserve(s.size());
    bool commaSeen = false;
    for (char c : s) {
        if (isDigit(c) || c == '.') {
            t.push_back(c);
        } else if (c == ',' && !commaSeen) {
            commaSeen = true;
            t.push_back('.');
        }
    }

    // Digits, optionally a point and digits, or a point and digits; a second
    // point ends the number.
    size_t end = 0;
    while (end < t.size() && isDigit(t[end])) ++end;
    // Tells a bare point from a trailing one: "12." is read as 12 and ".5" as 0.5, but "." alone
    // has no digits on either side and is refused.
    const size_t intDigits = end;
    if (end < t.size() && t[end] == '.') {
        size_t frac = end + 1;
        while (frac < t.size() && isDigit(t[frac])) ++frac;
        if (frac > end + 1) {
            end = frac;
        } else if (intDigits == 0) {
            return std::nullopt;
        }
    }
    if (end == 0) return std::nullopt;
    double value = 0;
    // from_chars takes a point as the decimal mark whatever locale is set, which matches the text
    // built above.
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + end, value);
    // An amount too large to hold would be stored as nothing readable.
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

BankCsvResult parseBankCsv(std::string_view text) {
    BankCsvResult result;

    // CR LF, a lone CR and LF all end a line; lines are read in place.
    size_t pos = 0;
    bool more = true;
    // Returns the line at pos and moves past its ending, where CR LF counts as one. Reaching the
    // end of the text clears more, so a last line without an ending is still returned once. Lines
    // are cut before quotes are looked at, so a quoted field cannot span two lines.
    auto nextLine = [&]() -> std::string_view {
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        if (end == text.size()) end = text.npos;
        std::string_view line = text.substr(pos, end == text.npos ? text.npos : end - pos);
        if (end == text.npos) {
            more = false;
            pos = text.size();
        } else {
            pos =
                end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        }
        return line;
    };
    const std::string_view headerLine = nextLine();
    // The header had no line ending, so nothing can follow it.
    if (!more) {
        result.errors.push_back("CSV-filen verkar vara tom eller saknar data");
        return result;
    }

    // A semicolon anywhere in the header wins, since a comma may then be part of a name or the
    // decimal mark in the amounts.
    const char separator = headerLine.find(';') != std::string_view::npos ? ';' : ',';
    std::vector<std::string> header = splitCsvLine(headerLine, separator);
    for (auto& field : header) field = std::string(text::trim(text::toLower(field)));

    const int dateCol = findColumn(header, isDateHeader);
    const int amountCol = findColumn(header, isAmountHeader);
    const int textCol = findColumn(header, isTextHeader);
    if (dateCol < 0) {
        result.errors.push_back("Kunde inte hitta datumkolumn i CSV-filen");
        return result;
    }
    if (amountCol < 0) {
        result.errors.push_back("Kunde inte hitta beloppskolumn i CSV-filen");
        return result;
    }
    if (textCol < 0) {
        result.errors.push_back("Kunde inte hitta textkolumn i CSV-filen");
        return result;
    }
    // The highest index that will be read. With the columns at 0, 1 and 3 a row needs four fields,
    // so a count of 3 is refused below and later extra fields are ignored.
    const size_t maxCol = static_cast<size_t>(std::max({dateCol, amountCol, textCol}));

    // Only an estimate to avoid regrowth: the line feeds left, plus one for a last line without an
    // ending. Text with lone CRs counts low and the vector simply grows.
    result.transactions.reserve(
        static_cast<size_t>(std::count(text.begin() + pos, text.end(), '\n')) + 1);
    std::vector<std::string> fields;
    // The header is row 1, so data starts at 2. Blank lines are skipped but still counted, which
    // keeps the number in a message equal to the line's place in the text.
    for (size_t row = 2; more; ++row) {
        auto rowLabel = [row] { return "Rad " + std::to_string(row) + ": "; };
        const std::string_view line = text::trim(nextLine());
        if (line.empty()) continue;
        if (splitInto(line, separator, fields) <= maxCol) {
            result.errors.push_back(rowLabel() + "För få kolumner");
            continue;
        }
        const std::string_view dateField = text::trim(fields[dateCol]);
        auto date = parseCsvDate(dateField);
        if (!date) {
            result.errors.push_back(rowLabel() + "Ogiltigt datumformat " + quoted(dateField));
            continue;
        }
        const std::string_view amountField = text::trim(fields[amountCol]);
        auto amount = parseCsvAmount(amountField);
        if (!amount) {
            result.errors.push_back(rowLabel() + "Ogiltigt belopp " + quoted(amountField));
            continue;
        }
        result.transactions.push_back(
            ParsedRow{std::move(*date), *amount, std::string(text::trim(fields[textCol]))});
    }
    auto& rows = result.transactions;
    const auto newerFirst = [](const ParsedRow& a, const ParsedRow& b) { return a.date > b.date; };
    // Exports usually come sorted already; otherwise sort positions, not rows.
    if (!std::is_sorted(rows.begin(), rows.end(), newerFirst)) {
        // Every date here is YYYY-MM-DD, so its eight digits as a number sort
        // exactly as the text does.
        std::vector<std::pair<uint32_t, uint32_t>> order;
        order.reserve(rows.size());
        for (size_t k = 0; k < rows.size(); ++k) {
            // 2024-03-15 becomes 20240315; eight digits fit in 32 bits.
            uint32_t key = 0;
            for (char c : rows[k].date) {
                if (isDigit(c)) key = key * 10 + static_cast<uint32_t>(c - '0');
            }
            order.emplace_back(key, static_cast<uint32_t>(k));
        }
        // Stable, so rows of the same day keep the order they had in the file, just as when the
        // sort is skipped.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<ParsedRow> sorted;
        sorted.reserve(rows.size());
        for (const auto& k : order) sorted.push_back(std::move(rows[k.second]));
        rows = std::move(sorted);
    }
    return result;
}

std::vector<Transaction> toTransactions(const std::vector<ParsedRow>& rows,
                                        const std::string& accountId) {
    std::vector<Transaction> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        Transaction t;
        t.id = newUuid();
        t.date = row.date;
        t.amount = row.amount;
        t.description = row.description;
        t.accountId = accountId;
        out.push_back(std::move(t));
    }
    return out;
}

namespace {

// Two transactions count as the same when date, amount and description are all exactly equal; the
// account is not part of the key. The texts are views, so the transactions they point into must
// outlive the set.
struct DuplicateKey {
    std::string_view date;
    double amount;
    std::string_view description;
    bool operator==(const DuplicateKey& o) const {
        return date == o.date && amount == o.amount && description == o.description;
    }
};

struct DuplicateKeyHash {
    size_t operator()(const DuplicateKey& k) const {
        std::hash<std::string_view> h;
        // 0 and -0 are the same amount and must hash alike.
        const double a = k.amount == 0 ? 0.0 : k.amount;
        return h(k.date) ^ (std::hash<double>{}(a)*31) ^ (h(k.description) * 131);
    }
};

}  // namespace

// Returns copies of the candidates that are already stored, in candidate order. Candidates are not
// compared with each other.
std::vector<Transaction> findDuplicates(const std::vector<Transaction>& candidates,
                                        const std::vector<Transaction>& existing) {
    std::unordered_set<DuplicateKey, DuplicateKeyHash> known;
    known.reserve(existing.size());
    for (const auto& e : existing) known.insert({e.date, e.amount, e.description});
    std::vector<Transaction> out;
    for (const auto& c : candidates) {
        if (known.contains({c.date, c.amount, c.description})) out.push_back(c);
    }
    return out;
}

// Each early return leaves only messages and no rows. loadExisting is called once at most, and
// only when there are rows to compare, so empty or unreadable text costs no read of the stored
// transactions.
ImportPreview buildImportPreview(std::string_view text, const std::string& accountId,
                                 const std::function<std::vector<Transaction>()>& loadExisting) {
    ImportPreview preview;
    if (text::trim(text).empty()) {
        preview.messages = {"Klistra in CSV-data först"};
        return preview;
    }
    if (accountId.empty()) {
        preview.messages = {"Välj eller skapa ett konto först"};
        return preview;
    }
    BankCsvResult parsed = parseBankCsv(text);
    // With no usable row the line errors are the whole answer. A header followed only by blank
    // lines gives no errors and falls through to the message for no transactions.
    if (!parsed.errors.empty() && parsed.transactions.empty()) {
        preview.messages = std::move(parsed.errors);
        return preview;
    }
    std::vector<Transaction> fresh = toTransactions(parsed.transactions, accountId);
    if (fresh.empty()) {
        preview.messages = {"Inga transaktioner hittades i CSV-datan"};
        return preview;
    }
    const std::vector<Transaction> existing = loadExisting();
    std::unordered_set<DuplicateKey, DuplicateKeyHash> known;
    // The set holds stored rows only, so two equal rows within the pasted text are both kept, as
    // when the same purchase was made twice in a day.
    for (const auto& e : existing) known.insert({e.date, e.amount, e.description});
    int duplicates = 0;
    for (auto& t : fresh) {
        if (known.contains({t.date, t.amount, t.description})) {
            ++duplicates;
            continue;
        }
        // A zero amount is neither income nor expense but is still a row, so the two counts can
        // add up to less than the number of rows.
        if (t.amount > 0) ++preview.incomeCount;
        if (t.amount < 0) ++preview.expenseCount;
        preview.rows.push_back(std::move(t));
    }
    preview.duplicateCount = duplicates;
    // Errors from the lines that failed go along with the rows that could be read.
    preview.messages = std::move(parsed.errors);
    return preview;
}

std::string importSummaryText(const ImportPreview& preview) {
    return std::to_string(preview.rows.size()) + " transaktioner att importera (" +
           std::to_string(preview.incomeCount) + " inkomster," +
           std::to_string(preview.expenseCount) + " utgifter)";
}

std::string duplicateCountText(int count) { return std::to_string(count) + " dubbletter"; }

std::string importButtonText(size_t rows) {
    return rows == 0 ? "Importera" : "Importera (" + std::to_string(rows) + ")";
}

std::optional<std::string> previewOverflowText(size_t rows) {
    // Also keeps the subtraction from wrapping, as both numbers are unsigned. Three rows over the
    // limit give "... och 3 till".
    if (rows <= kPreviewRowLimit) return std::nullopt;
    return "... och " + std::to_string(rows - kPreviewRowLimit) + " till";
}

}  // namespace saldovyn
