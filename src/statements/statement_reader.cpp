#include "statements/statement_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "statements/column_content.h"
#include "statements/header_names.h"
#include "text/date_text.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// Banks put their export's title, period and account lines above the header;
// a header further down than this is not looked for.
constexpr int kHeaderSearchLines = 30;
// The data rows whose content is looked at to tell the columns apart.
constexpr size_t kSampleRows = 200;

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool allAsciiDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isAsciiDigit); }

bool isSlashedIsoDate(std::string_view s) {
    return s.size() == 10 && s[4] == '/' && s[7] == '/' && allAsciiDigits(s.substr(0, 4)) &&
           allAsciiDigits(s.substr(5, 2)) && allAsciiDigits(s.substr(8, 2));
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

void sortNewestFirst(std::vector<ParsedRow>& rows) {
    const auto newerFirst = [](const ParsedRow& a, const ParsedRow& b) { return a.date > b.date; };
    // Exports usually come sorted already; otherwise sort positions, not rows.
    if (std::is_sorted(rows.begin(), rows.end(), newerFirst)) return;
    // Every date here is YYYY-MM-DD, so its eight digits as a number sort
    // exactly as the text does.
    std::vector<std::pair<uint32_t, uint32_t>> order;
    order.reserve(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        uint32_t key = 0;
        for (char c : rows[k].date) {
            if (isAsciiDigit(c)) key = key * 10 + static_cast<uint32_t>(c - '0');
        }
        order.emplace_back(key, static_cast<uint32_t>(k));
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Position j takes the row now at order[j].second; each cycle of moves is
    // followed once, so no second list of rows is made.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (order[i].second == i) continue;
        ParsedRow held = std::move(rows[i]);
        size_t j = i;
        while (order[j].second != i) {
            const size_t from = order[j].second;
            rows[j] = std::move(rows[from]);
            order[j].second = static_cast<uint32_t>(j);
            j = from;
        }
        rows[j] = std::move(held);
        order[j].second = static_cast<uint32_t>(j);
    }
}

std::vector<std::string> trimmed(std::vector<std::string> fields) {
    for (auto& f : fields) f = std::string(text::trim(f));
    return fields;
}

// Where the file-level messages say the problem is.
struct Source {
    std::string_view emptyMessage;
    std::string_view where;
};
constexpr Source kCsv{"CSV-filen verkar vara tom eller saknar data", "i CSV-filen"};
constexpr Source kWorkbook{"Arbetsboken verkar vara tom eller saknar data", "i arbetsboken"};

// Why a row is not read as a transaction of the account. The order is the
// order of their counts among the warnings.
enum class RowState { Booked, Reserved, Pending, Reverted, Declined, Failed };
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kLeftOutWords = {{
    {"reserverad", "reserverade"},
    {"väntande", "väntande"},
    {"återförd", "återförda"},
    {"nekad", "nekade"},
    {"misslyckad", "misslyckade"},
}};

// What a state or status column says of a row; anything else is booked.
RowState stateNamed(std::string_view status) {
    const std::string s = text::toLower(text::trim(status));
    static const std::map<std::string_view, RowState> states = {
        {"pending", RowState::Pending},     {"väntande", RowState::Pending},
        {"reserverad", RowState::Reserved}, {"reserved", RowState::Reserved},
        {"reverted", RowState::Reverted},   {"återförd", RowState::Reverted},
        {"declined", RowState::Declined},   {"nekad", RowState::Declined},
        {"failed", RowState::Failed},       {"misslyckad", RowState::Failed},
    };
    const auto it = states.find(s);
    return it == states.end() ? RowState::Booked : it->second;
}

// Older netbank exports list the card purchases not yet booked first, as
// "Reservation Kortköp …".
bool isReservationText(std::string_view description) {
    const std::string_view word = "reservation";
    if (description.size() < word.size()) return false;
    const std::string head = text::toLower(description.substr(0, word.size()));
    return head == word && (description.size() == word.size() || description[word.size()] == ' ');
}

// The columns a reading uses beyond the three.
struct RowColumns {
    StatementColumns cols;
    int emptyFallback = -1;  // the description of a row whose own is empty
    int balance = -1;
    int status = -1;
    bool bankRules = false;
};

// The fields of one data row that the reading needs.
struct RawRow {
    int line = 0;
    bool tooShort = false;
    RowState state = RowState::Booked;
    std::string date;
    std::string amount;
    std::string description;
};

struct Collected {
    std::vector<RawRow> rows;
    bool descriptionSeen = false;   // the description column has content in some row
    std::vector<bool> textContent;  // per column: text-like and with content in some row
};

RowState stateOf(const RowColumns& rc, const std::vector<std::string>& fields, size_t count,
                 std::string_view date, std::string_view description) {
    if (!rc.bankRules) return RowState::Booked;
    if (rc.status >= 0 && static_cast<size_t>(rc.status) < count) {
        if (const RowState s = stateNamed(fields[rc.status]); s != RowState::Booked) return s;
    }
    const bool noBalance = rc.balance >= 0 && static_cast<size_t>(rc.balance) < count &&
                           text::trim(fields[rc.balance]) == "-";
    if (date == "-" || noBalance || isReservationText(description)) return RowState::Reserved;
    return RowState::Booked;
}

// One pass over the data rows, keeping only what is read from them, so a
// long file is never held as a table of every cell.
template <class ForEachRow>
Collected collect(const ForEachRow& forEachRow, size_t rowCountHint, const RowColumns& rc,
                  const std::vector<bool>& textLike) {
    const StatementColumns& cols = rc.cols;
    Collected c;
    c.rows.reserve(rowCountHint);
    c.textContent.assign(textLike.size(), false);
    const size_t maxCol = static_cast<size_t>(std::max({cols.date, cols.amount, cols.description}));
    forEachRow([&](int line, const std::vector<std::string>& fields, size_t count) {
        RawRow& row = c.rows.emplace_back();
        row.line = line;
        if (count <= maxCol) {
            row.tooShort = true;
            return;
        }
        row.date = text::trim(fields[cols.date]);
        row.amount = text::trim(fields[cols.amount]);
        std::string_view description = text::trim(fields[cols.description]);
        if (!description.empty()) {
            c.descriptionSeen = true;
        } else if (rc.emptyFallback >= 0 && static_cast<size_t>(rc.emptyFallback) < count) {
            description = text::trim(fields[rc.emptyFallback]);
        }
        row.description = description;
        row.state = stateOf(rc, fields, count, row.date, row.description);
        for (size_t k = 0; k < textLike.size() && k < count; ++k) {
            if (textLike[k] && !c.textContent[k] && !text::trim(fields[k]).empty()) {
                c.textContent[k] = true;
            }
        }
    });
    return c;
}

bool readsAsBooked(const RawRow& row) { return !row.tooShort && row.state == RowState::Booked; }

// True when every date written in the booked rows is YYYY/MM/DD.
bool datesSlashedThroughout(const std::vector<RawRow>& rows) {
    bool any = false;
    for (const auto& row : rows) {
        if (!readsAsBooked(row) || row.date.empty()) continue;
        if (!isSlashedIsoDate(row.date)) return false;
        any = true;
    }
    return any;
}

// "2 väntande rader togs inte med", one line for each reason that left rows out.
void countLeftOut(const std::vector<RawRow>& rows, std::vector<std::string>& warnings) {
    std::array<int, kLeftOutWords.size()> counts{};
    for (const auto& row : rows) {
        if (!row.tooShort && row.state != RowState::Booked) {
            ++counts[static_cast<size_t>(row.state) - 1];
        }
    }
    for (size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        const bool one = counts[k] == 1;
        warnings.push_back(std::to_string(counts[k]) + " " +
                           std::string(one ? kLeftOutWords[k].first : kLeftOutWords[k].second) +
                           (one ? " rad" : " rader") + " togs inte med");
    }
}

// The lines of a text: CR LF, a lone CR and LF all end one.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    size_t pos = 0;
    while (true) {
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        lines.push_back(text.substr(pos, end - pos));
        if (end == text.size()) break;
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

char separatorOf(std::string_view line) { return line.find(';') != line.npos ? ';' : ','; }

// One row of the sample: its position and its fields, trimmed.
struct SampleRow {
    size_t index = 0;
    std::vector<std::string> fields;
};

// The lines of a pasted text or decoded file as rows of fields.
class TextRows {
public:
    explicit TextRows(std::string_view text) : lines_(splitLines(text)) {}

    size_t size() const { return lines_.size(); }
    int line(size_t i) const { return static_cast<int>(i) + 1; }
    // Rows that may be the header: the first and the 30 after it.
    size_t headerCandidates() const { return std::min(size(), size_t{kHeaderSearchLines} + 1); }
    // A candidate for the header is split at its own separator.
    std::vector<std::string> candidateFields(size_t i) const {
        return splitCsvLine(lines_[i], separatorOf(lines_[i]));
    }
    void useSeparatorOf(size_t i) { separator_ = separatorOf(lines_[i]); }
    // A file without a header: ";" when the opening lines hold one.
    void guessSeparator() {
        separator_ = ',';
        for (size_t i = 0; i < headerCandidates(); ++i) {
            if (lines_[i].find(';') != std::string_view::npos) separator_ = ';';
        }
    }
    std::vector<std::string> headerFields(size_t i) const {
        return trimmed(splitCsvLine(lines_[i], separator_));
    }
    std::vector<SampleRow> sample(size_t from, size_t count) const {
        std::vector<SampleRow> rows;
        for (size_t i = from; i < size() && rows.size() < count; ++i) {
            const std::string_view line = text::trim(lines_[i]);
            if (!line.empty()) rows.push_back({i, trimmed(splitCsvLine(line, separator_))});
        }
        return rows;
    }
    size_t rowCountHint(size_t from) const { return size() - from; }
    // fn(line number, fields, field count) for every row from `from` that is
    // not empty.
    template <class Fn>
    void forEachRow(size_t from, size_t width, Fn&& fn) const {
        std::vector<std::string> fields;
        fields.reserve(width);
        for (size_t i = from; i < size(); ++i) {
            const std::string_view text = text::trim(lines_[i]);
            if (text.empty()) continue;
            const size_t count = splitCsvLineInto(text, separator_, fields);
            fn(line(i), fields, count);
        }
    }

private:
    std::vector<std::string_view> lines_;
    char separator_ = ',';
};

bool blankCells(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](const std::string& c) { return text::trim(c).empty(); });
}

// The rows of a worksheet or an HTML table.
class TableRows {
public:
    explicit TableRows(const CellTable& table) : table_(table) {}

    size_t size() const { return table_.size(); }
    int line(size_t i) const { return table_[i].line; }
    size_t headerCandidates() const {
        const int lastCandidate = table_.front().line + kHeaderSearchLines;
        size_t candidates = 0;
        while (candidates < size() && table_[candidates].line <= lastCandidate) ++candidates;
        return candidates;
    }
    std::vector<std::string> candidateFields(size_t i) const { return table_[i].cells; }
    void useSeparatorOf(size_t) {}
    void guessSeparator() {}
    std::vector<std::string> headerFields(size_t i) const { return trimmed(table_[i].cells); }
    std::vector<SampleRow> sample(size_t from, size_t count) const {
        std::vector<SampleRow> rows;
        for (size_t i = from; i < size() && rows.size() < count; ++i) {
            if (blankCells(table_[i].cells)) continue;
            std::vector<std::string> cells = trimmed(table_[i].cells);
            // Empty cells at the end are left out of the rows of a sheet.
            while (!cells.empty() && cells.back().empty()) cells.pop_back();
            rows.push_back({i, std::move(cells)});
        }
        return rows;
    }
    size_t rowCountHint(size_t from) const { return size() - from; }
    template <class Fn>
    void forEachRow(size_t from, size_t width, Fn&& fn) const {
        // A worksheet leaves trailing empty cells out; they are empty, not missing.
        std::vector<std::string> padded;
        for (size_t i = from; i < size(); ++i) {
            const auto& cells = table_[i].cells;
            if (blankCells(cells)) continue;
            if (cells.size() >= width) {
                fn(table_[i].line, cells, cells.size());
            } else {
                padded = cells;
                padded.resize(width);
                fn(table_[i].line, padded, width);
            }
        }
    }

private:
    const CellTable& table_;
};

// Where the header and the data are, and the columns when they were guessed.
struct Found {
    std::optional<size_t> header;  // none: the file has no header row
    size_t firstData = 0;
    std::optional<GuessedColumns> guess;
    size_t width = 0;  // of the rows the guess was made from
};

// The first candidate row whose names give all three columns.
template <class Rows>
std::optional<size_t> headerByNames(const Rows& rows) {
    for (size_t i = 0; i < rows.headerCandidates(); ++i) {
        if (complete(findColumns(normalisedHeader(rows.candidateFields(i), true), true))) return i;
    }
    return std::nullopt;
}

// The columns from the content of a file whose names settle nothing: the data
// start at the first row with a date among the opening ones; the row just
// above it is the header when it has as many fields and no date.
template <class Rows>
std::optional<Found> guessFromContent(Rows& rows) {
    rows.guessSeparator();
    const std::vector<SampleRow> sample = rows.sample(0, rows.headerCandidates() + kSampleRows);
    const auto hasDate = [](const SampleRow& row) {
        return std::any_of(row.fields.begin(), row.fields.end(),
                           [](const std::string& f) { return isDateCell(f); });
    };
    size_t start = 0;
    while (start < sample.size() && sample[start].index < rows.headerCandidates() &&
           !hasDate(sample[start])) {
        ++start;
    }
    if (start == sample.size() || sample[start].index >= rows.headerCandidates()) {
        return std::nullopt;
    }
    // The width most data rows have.
    std::map<size_t, int> widths;
    SampleRows data;
    for (size_t k = start; k < sample.size(); ++k) {
        data.push_back(sample[k].fields);
        ++widths[sample[k].fields.size()];
    }
    const auto widest = std::max_element(widths.begin(), widths.end(), [](auto& a, auto& b) {
        return a.second < b.second || (a.second == b.second && a.first < b.first);
    });
    const size_t width = widest->first;
    const auto guess = guessColumns(data, width);
    if (!guess) return std::nullopt;

    Found found;
    found.guess = guess;
    found.firstData = sample[start].index;
    found.width = width;
    if (start > 0 && sample[start - 1].fields.size() == width && !hasDate(sample[start - 1]) &&
        !parseSwedishNumber(sample[start - 1].fields[static_cast<size_t>(guess->amount)])) {
        found.header = sample[start - 1].index;
    }
    return found;
}

template <class Rows>
Found locate(Rows& rows, const StatementOptions& options) {
    // Without the bank rules, or when nothing fits, the first row is the
    // header (and its missing column is reported).
    const Found first{0, 1, std::nullopt, 0};
    if (!options.bankRules) return first;
    if (const auto header = headerByNames(rows))
        return Found{*header, *header + 1, std::nullopt, 0};
    if (auto guessed = guessFromContent(rows)) return *guessed;
    return first;
}

// A column of the data rows that holds only kind words yields to the
// free-text column, whatever the names say.
template <class Rows>
int descriptionByContent(const Rows& rows, size_t firstData, size_t width, const RowColumns& rc) {
    std::vector<SampleRow> sample = rows.sample(firstData, kSampleRows);
    SampleRows data;
    data.reserve(sample.size());
    // Only the header's columns can be chosen.
    for (auto& row : sample) {
        if (row.fields.size() > width) row.fields.resize(width);
        data.push_back(std::move(row.fields));
    }
    if (!holdsOnlyKindWords(data, rc.cols.description)) return rc.cols.description;
    const int free = freeTextColumn(data, {rc.cols.date, rc.cols.amount, rc.balance, rc.status});
    // A column that varies less than the kinds (a currency) is no free text.
    const bool better = free >= 0 && !holdsOnlyKindWords(data, free) &&
                        distinctValues(data, free) >= distinctValues(data, rc.cols.description);
    return better ? free : rc.cols.description;
}

// Reads the data rows below the header (or from the first data row).
template <class Rows>
void readRows(StatementReading& reading, const Rows& rows, const Found& found,
              const StatementOptions& options, const Source& source) {
    auto& result = reading.result;
    const bool bankRules = options.bankRules;
    const std::vector<std::string> header = normalisedHeader(reading.header, bankRules);
    const int width = static_cast<int>(header.size());

    const BankLayout* layout = bankRules && found.header ? recogniseLayout(header) : nullptr;
    if (layout) reading.bank = std::string(layout->bank);

    RowColumns rc;
    rc.bankRules = bankRules;
    if (found.guess) {
        rc.cols = {found.guess->date, found.guess->amount, found.guess->description};
        rc.balance = found.guess->balance;
    } else {
        rc.cols = findColumns(header, bankRules);
        if (bankRules) rc.balance = balanceColumn(header);
    }
    if (bankRules && found.header) rc.status = statusColumn(header);

    std::vector<bool> textLike;
    const auto& chosen = options.columns;
    if (chosen && chosen->date >= 0 && chosen->date < width && chosen->amount >= 0 &&
        chosen->amount < width && chosen->description >= 0 && chosen->description < width) {
        rc.cols = *chosen;
        reading.columnsChosen = true;
    } else {
        if (rc.cols.date < 0) {
            result.errors.push_back("Kunde inte hitta datumkolumn " + std::string(source.where));
            return;
        }
        if (rc.cols.amount < 0) {
            result.errors.push_back("Kunde inte hitta beloppskolumn " + std::string(source.where));
            return;
        }
        if (rc.cols.description < 0) {
            result.errors.push_back("Kunde inte hitta textkolumn " + std::string(source.where));
            return;
        }
        reading.columnsGuessed = found.guess.has_value();
        if (layout) {
            for (auto name : layout->description) {
                if (const int c = columnNamed(header, name); c >= 0) {
                    rc.cols.description = c;
                    break;
                }
            }
            rc.emptyFallback = columnNamed(header, layout->descriptionWhenEmpty);
        }
        if (bankRules && !found.guess) {
            rc.cols.description = descriptionByContent(rows, found.firstData, header.size(), rc);
            for (const auto& h : header) textLike.push_back(isTextLikeHeader(h));
        }
    }

    const auto forEachRow = [&](auto&& fn) { rows.forEachRow(found.firstData, header.size(), fn); };
    const size_t hint = rows.rowCountHint(found.firstData);
    Collected collected = collect(forEachRow, hint, rc, textLike);
    // A description column that is empty in every row yields to the next
    // text-like column that has content.
    if (!textLike.empty() && !collected.descriptionSeen) {
        for (int k = 1; k < width; ++k) {
            const int c = (rc.cols.description + k) % width;
            if (collected.textContent[c]) {
                rc.cols.description = c;
                collected = collect(forEachRow, hint, rc, {});
                break;
            }
        }
    }
    reading.columns = rc.cols;
    reading.slashedDates = bankRules && datesSlashedThroughout(collected.rows);

    // A lone "1.234" is read as the rest of the column writes its amounts.
    NumberMarks marks;
    for (const auto& row : collected.rows) {
        if (readsAsBooked(row)) learnMarks(marks, row.amount);
    }
    result.transactions.reserve(collected.rows.size());
    for (auto& row : collected.rows) {
        auto rowLabel = [&row] { return "Rad " + std::to_string(row.line) + ": "; };
        if (row.tooShort) {
            result.errors.push_back(rowLabel() + "För få kolumner");
            continue;
        }
        if (row.state != RowState::Booked) continue;
        std::optional<std::string> date = reading.slashedDates && isSlashedIsoDate(row.date)
                                              ? parseBankDate(row.date)
                                              : parseCsvDate(row.date);
        if (!date) {
            result.errors.push_back(rowLabel() + "Ogiltigt datumformat " + inQuotes(row.date));
            continue;
        }
        auto amount = parseSwedishNumber(row.amount, marks);
        if (!amount) {
            result.errors.push_back(rowLabel() + "Ogiltigt belopp " + inQuotes(row.amount));
            continue;
        }
        result.transactions.push_back(
            ParsedRow{std::move(*date), *amount, std::move(row.description)});
    }
    countLeftOut(collected.rows, result.errors);
    sortNewestFirst(result.transactions);
}

template <class Rows>
StatementReading readWith(Rows& rows, const StatementOptions& options, const Source& source) {
    StatementReading reading;
    const Found found = locate(rows, options);
    if (found.header) {
        rows.useSeparatorOf(*found.header);
        reading.header = rows.headerFields(*found.header);
        reading.headerLine = rows.line(*found.header);
        reading.skippedLines = reading.headerLine - 1;
    } else {
        reading.header.assign(found.width, std::string());
        reading.skippedLines = rows.line(found.firstData) - 1;
    }
    readRows(reading, rows, found, options, source);
    return reading;
}

}  // namespace

size_t splitCsvLineInto(std::string_view line, char separator, std::vector<std::string>& fields) {
    size_t count = 0;
    auto next = [&]() -> std::string& {
        if (count == fields.size()) fields.emplace_back();
        std::string& f = fields[count++];
        f.clear();
        return f;
    };
    std::string* field = &next();
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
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
    return count;
}

std::string StatementReading::headerKey() const {
    if (headerLine == 0) return std::to_string(header.size()) + " kolumner utan rubrikrad";
    std::vector<std::string> fields = normalisedHeader(header, false);
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    std::string key;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) key += ';';
        key += fields[i];
    }
    return key;
}

StatementReading readStatementText(std::string_view text, const StatementOptions& options) {
    if (options.bankRules && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    TextRows rows(text);
    if (rows.size() < 2) {
        StatementReading reading;
        reading.result.errors.emplace_back(kCsv.emptyMessage);
        return reading;
    }
    return readWith(rows, options, kCsv);
}

StatementReading readStatementTable(const CellTable& table, const StatementOptions& options) {
    if (table.size() < 2) {
        StatementReading reading;
        reading.result.errors.emplace_back(kWorkbook.emptyMessage);
        return reading;
    }
    TableRows rows(table);
    return readWith(rows, options, kWorkbook);
}

std::optional<std::string> skippedLinesText(const StatementReading& reading) {
    if (reading.skippedLines <= 0) return std::nullopt;
    const int n = reading.skippedLines;
    return std::to_string(n) + (n == 1 ? " rad" : " rader") +
           (reading.headerLine == 0 ? " före transaktionerna" : " före rubrikraden") +
           " hoppades över";
}

}  // namespace saldovyn
