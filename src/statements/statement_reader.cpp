#include "statements/statement_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// Banks put their export's title, period and account lines above the header;
// a header further down than this is not looked for.
constexpr int kHeaderSearchLines = 30;

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool allAsciiDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isAsciiDigit); }
bool contains(std::string_view h, std::string_view part) { return h.find(part) != h.npos; }

bool isDateHeader(std::string_view h) {
    return contains(h, "bokföringsdag") || contains(h, "bokforingsdatum") || contains(h, "datum") ||
           h == "date";
}
bool isAmountHeader(std::string_view h) {
    return contains(h, "belopp") || h == "amount" || h == "summa";
}
bool isTextHeader(std::string_view h) {
    return contains(h, "text") || contains(h, "mottagare") || contains(h, "beskrivning") ||
           h == "description";
}

// Names other Swedish banks use, tried only where the names above find no
// column of the kind.
bool isFurtherDateHeader(std::string_view h) {
    return contains(h, "bokfdag") || contains(h, "bokförd");
}
bool isFurtherAmountHeader(std::string_view h) {
    return contains(h, "insättningar/uttag") || contains(h, "insättning/uttag");
}
bool isFurtherTextHeader(std::string_view h) {
    // Whole names only: "transaktion" must not take "Transaktionsdag".
    static constexpr std::array<std::string_view, 6> names = {
        "rubrik", "meddelande", "transaktion", "referens", "namn", "ytterligare detaljer"};
    return std::find(names.begin(), names.end(), h) != names.end();
}
bool isTextLikeHeader(std::string_view h) { return isTextHeader(h) || isFurtherTextHeader(h); }

int findColumn(const std::vector<std::string>& header, bool (*matches)(std::string_view)) {
    for (size_t i = 0; i < header.size(); ++i) {
        if (matches(header[i])) return static_cast<int>(i);
    }
    return -1;
}

int findColumn(const std::vector<std::string>& header, bool (*basic)(std::string_view),
               bool (*further)(std::string_view), bool bankRules) {
    const int col = findColumn(header, basic);
    return col >= 0 || !bankRules ? col : findColumn(header, further);
}

StatementColumns findColumns(const std::vector<std::string>& header, bool bankRules) {
    return {findColumn(header, isDateHeader, isFurtherDateHeader, bankRules),
            findColumn(header, isAmountHeader, isFurtherAmountHeader, bankRules),
            findColumn(header, isTextHeader, isFurtherTextHeader, bankRules)};
}

bool complete(const StatementColumns& c) {
    return c.date >= 0 && c.amount >= 0 && c.description >= 0;
}

// An export recognised by its column names (lower case, whole fields).
struct BankLayout {
    std::string_view bank;
    std::vector<std::string_view> fields;       // every one is in the header
    std::vector<std::string_view> description;  // the first of these present is the description
    std::string_view descriptionWhenEmpty;      // for a row whose description is empty
};

const std::vector<BankLayout>& bankLayouts() {
    // The basic names would take Nordea's "Mottagare" (an account number) and
    // Swedbank's "Beskrivning" (only the kind of transaction) as the text.
    static const std::vector<BankLayout> layouts = {
        {"Nordea",
         {"belopp", "avsändare", "mottagare", "namn"},
         {"rubrik", "namn", "ytterligare detaljer"},
         {}},
        {"Swedbank", {"radnummer", "clearingnummer", "referens", "beskrivning"}, {"referens"}, {}},
        {"SEB", {"bokföringsdatum", "valutadatum", "verifikationsnummer", "text"}, {}, {}},
        {"ICA Banken", {"datum", "text", "typ", "budgetgrupp", "belopp"}, {}, {}},
        {"Handelsbanken", {"reskontradatum", "transaktionsdatum", "text", "belopp"}, {}, {}},
        {"Avanza",
         {"typ av transaktion", "värdepapper/beskrivning", "belopp"},
         {"värdepapper/beskrivning"},
         "typ av transaktion"},
    };
    return layouts;
}

const BankLayout* recogniseLayout(const std::vector<std::string>& header) {
    for (const auto& layout : bankLayouts()) {
        const bool all = std::all_of(layout.fields.begin(), layout.fields.end(), [&](auto f) {
            return std::find(header.begin(), header.end(), f) != header.end();
        });
        if (all) return &layout;
    }
    return nullptr;
}

int columnNamed(const std::vector<std::string>& header, std::string_view name) {
    if (name.empty()) return -1;
    auto it = std::find(header.begin(), header.end(), name);
    return it == header.end() ? -1 : static_cast<int>(it - header.begin());
}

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
    std::vector<ParsedRow> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : order) sorted.push_back(std::move(rows[k.second]));
    rows = std::move(sorted);
}

std::vector<std::string> normalised(const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    out.reserve(fields.size());
    for (const auto& f : fields) out.emplace_back(text::trim(text::toLower(f)));
    return out;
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

// The fields of one data row that the reading needs.
struct RawRow {
    int line = 0;
    bool tooShort = false;
    std::string date;
    std::string amount;
    std::string description;
};

struct Collected {
    std::vector<RawRow> rows;
    bool descriptionSeen = false;   // the description column has content in some row
    std::vector<bool> textContent;  // per column: text-like and with content in some row
};

// One pass over the data rows, keeping only what is read from them, so a
// long file is never held as a table of every cell.
template <class ForEachRow>
Collected collect(const ForEachRow& forEachRow, size_t rowCountHint, const StatementColumns& cols,
                  int emptyFallback, const std::vector<bool>& textLike) {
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
        } else if (emptyFallback >= 0 && static_cast<size_t>(emptyFallback) < count) {
            description = text::trim(fields[emptyFallback]);
        }
        row.description = description;
        for (size_t k = 0; k < textLike.size() && k < count; ++k) {
            if (textLike[k] && !c.textContent[k] && !text::trim(fields[k]).empty()) {
                c.textContent[k] = true;
            }
        }
    });
    return c;
}

// True when every date written in the rows is YYYY/MM/DD.
bool datesSlashedThroughout(const std::vector<RawRow>& rows) {
    bool any = false;
    for (const auto& row : rows) {
        if (row.tooShort || row.date.empty()) continue;
        if (!isSlashedIsoDate(row.date)) return false;
        any = true;
    }
    return any;
}

// Reads the data rows under the header found at `reading.header`;
// `forEachRow(fn)` calls fn(line, fields, field count) for every row that is
// not empty, and may be called more than once.
template <class ForEachRow>
void readRows(StatementReading& reading, const ForEachRow& forEachRow, size_t rowCountHint,
              const StatementOptions& options, const Source& source) {
    auto& result = reading.result;
    const std::vector<std::string> header = normalised(reading.header);
    const int width = static_cast<int>(header.size());

    const BankLayout* layout = options.bankRules ? recogniseLayout(header) : nullptr;
    if (layout) reading.bank = std::string(layout->bank);

    StatementColumns cols = findColumns(header, options.bankRules);
    int emptyFallback = -1;
    std::vector<bool> textLike;
    const auto& chosen = options.columns;
    if (chosen && chosen->date >= 0 && chosen->date < width && chosen->amount >= 0 &&
        chosen->amount < width && chosen->description >= 0 && chosen->description < width) {
        cols = *chosen;
        reading.columnsChosen = true;
    } else {
        if (cols.date < 0) {
            result.errors.push_back("Kunde inte hitta datumkolumn " + std::string(source.where));
            return;
        }
        if (cols.amount < 0) {
            result.errors.push_back("Kunde inte hitta beloppskolumn " + std::string(source.where));
            return;
        }
        if (cols.description < 0) {
            result.errors.push_back("Kunde inte hitta textkolumn " + std::string(source.where));
            return;
        }
        if (layout) {
            for (auto name : layout->description) {
                if (const int c = columnNamed(header, name); c >= 0) {
                    cols.description = c;
                    break;
                }
            }
            emptyFallback = columnNamed(header, layout->descriptionWhenEmpty);
        }
        if (options.bankRules) {
            for (const auto& h : header) textLike.push_back(isTextLikeHeader(h));
        }
    }

    Collected collected = collect(forEachRow, rowCountHint, cols, emptyFallback, textLike);
    // A description column that is empty in every row yields to the next
    // text-like column that has content.
    if (!textLike.empty() && !collected.descriptionSeen) {
        for (int k = 1; k < width; ++k) {
            const int c = (cols.description + k) % width;
            if (collected.textContent[c]) {
                cols.description = c;
                collected = collect(forEachRow, rowCountHint, cols, emptyFallback, {});
                break;
            }
        }
    }
    reading.columns = cols;
    reading.slashedDates = options.bankRules && datesSlashedThroughout(collected.rows);

    result.transactions.reserve(collected.rows.size());
    for (auto& row : collected.rows) {
        auto rowLabel = [&row] { return "Rad " + std::to_string(row.line) + ": "; };
        if (row.tooShort) {
            result.errors.push_back(rowLabel() + "För få kolumner");
            continue;
        }
        std::optional<std::string> date;
        if (reading.slashedDates && isSlashedIsoDate(row.date)) {
            date = std::move(row.date);
            (*date)[4] = (*date)[7] = '-';
        } else {
            date = parseCsvDate(row.date);
        }
        if (!date) {
            result.errors.push_back(rowLabel() + "Ogiltigt datumformat " + inQuotes(row.date));
            continue;
        }
        auto amount = parseCsvAmount(row.amount);
        if (!amount) {
            result.errors.push_back(rowLabel() + "Ogiltigt belopp " + inQuotes(row.amount));
            continue;
        }
        result.transactions.push_back(
            ParsedRow{std::move(*date), *amount, std::move(row.description)});
    }
    sortNewestFirst(result.transactions);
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

// The first of the candidate lines whose fields give all three columns; the
// first line when none does (its missing column is then reported).
template <class FieldsOf>
size_t findHeader(size_t candidates, FieldsOf fieldsOf) {
    for (size_t i = 0; i < candidates; ++i) {
        if (complete(findColumns(normalised(fieldsOf(i)), true))) return i;
    }
    return 0;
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
    std::vector<std::string> fields = normalised(header);
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    std::string key;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) key += ';';
        key += fields[i];
    }
    return key;
}

StatementReading readStatementText(std::string_view text, const StatementOptions& options) {
    StatementReading reading;
    if (options.bankRules && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::vector<std::string_view> lines = splitLines(text);
    if (lines.size() < 2) {
        reading.result.errors.emplace_back(kCsv.emptyMessage);
        return reading;
    }
    const size_t headerIndex =
        options.bankRules
            ? findHeader(std::min(lines.size(), size_t{kHeaderSearchLines} + 1),
                         [&](size_t i) { return splitCsvLine(lines[i], separatorOf(lines[i])); })
            : 0;
    const char separator = separatorOf(lines[headerIndex]);
    reading.header = trimmed(splitCsvLine(lines[headerIndex], separator));
    reading.headerLine = static_cast<int>(headerIndex) + 1;
    reading.skippedLines = static_cast<int>(headerIndex);

    const auto forEachRow = [&](auto&& fn) {
        std::vector<std::string> fields;
        fields.reserve(reading.header.size());
        for (size_t i = headerIndex + 1; i < lines.size(); ++i) {
            const std::string_view line = text::trim(lines[i]);
            if (line.empty()) continue;
            const size_t count = splitCsvLineInto(line, separator, fields);
            fn(static_cast<int>(i) + 1, fields, count);
        }
    };
    readRows(reading, forEachRow, lines.size() - headerIndex - 1, options, kCsv);
    return reading;
}

StatementReading readStatementTable(const CellTable& table, const StatementOptions& options) {
    StatementReading reading;
    if (table.size() < 2) {
        reading.result.errors.emplace_back(kWorkbook.emptyMessage);
        return reading;
    }
    const int lastCandidate = table.front().line + kHeaderSearchLines;
    size_t candidates = 0;
    while (candidates < table.size() && table[candidates].line <= lastCandidate) ++candidates;
    const size_t headerIndex =
        options.bankRules ? findHeader(candidates, [&](size_t i) { return table[i].cells; }) : 0;
    reading.header = trimmed(table[headerIndex].cells);
    reading.headerLine = table[headerIndex].line;
    reading.skippedLines = table[headerIndex].line - 1;

    // A worksheet leaves trailing empty cells out; they are empty, not missing.
    const size_t width = reading.header.size();
    const auto forEachRow = [&](auto&& fn) {
        std::vector<std::string> padded;
        for (size_t i = headerIndex + 1; i < table.size(); ++i) {
            const auto& cells = table[i].cells;
            if (std::all_of(cells.begin(), cells.end(),
                            [](const std::string& c) { return text::trim(c).empty(); })) {
                continue;
            }
            if (cells.size() >= width) {
                fn(table[i].line, cells, cells.size());
            } else {
                padded = cells;
                padded.resize(width);
                fn(table[i].line, padded, width);
            }
        }
    };
    readRows(reading, forEachRow, table.size() - headerIndex - 1, options, kWorkbook);
    return reading;
}

std::optional<std::string> skippedLinesText(const StatementReading& reading) {
    if (reading.skippedLines <= 0) return std::nullopt;
    const int n = reading.skippedLines;
    return std::to_string(n) + (n == 1 ? " rad" : " rader") + " före rubrikraden hoppades över";
}

}  // namespace saldovyn
