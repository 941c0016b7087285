#include "statements/statement_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "statements/account_blocks.h"
#include "statements/column_content.h"
#include "statements/row_states.h"
#include "text/date_text.h"
#include "text/money.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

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
        order.emplace_back(ledgerDay(rows[k].date), static_cast<uint32_t>(k));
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

// Where the file-level messages say the problem is.
struct Source {
    std::string_view emptyMessage;
    std::string_view where;
};
constexpr Source kCsv{"CSV-filen verkar vara tom eller saknar data", "i CSV-filen"};
constexpr Source kWorkbook{"Arbetsboken verkar vara tom eller saknar data", "i arbetsboken"};

// The columns a reading uses beyond the three.
struct RowColumns {
    StatementColumns cols;
    int emptyFallback = -1;  // the description of a row whose own is empty
    int balance = -1;
    int status = -1;
    int fee = -1;
    bool bankRules = false;
    bool ledger = false;  // the balance field is kept
    // Fields a text row may have; a row with content beyond them is refused.
    size_t width = 0;
};

// The fields of one data row that the reading needs, trimmed: views that
// last while the row source reads that row.
struct RawRow {
    int line = 0;
    bool tooShort = false;
    size_t tooLong = 0;  // the row's field count when it has content beyond the header
    RowState state = RowState::Booked;
    std::string_view date;
    std::string_view amount;
    std::string_view fee;
    std::string_view balance;
    std::string_view description;
    bool ownDescription = false;  // from the description column, not its fallback
};

// What the data rows say as a whole, learnt in a first pass before any row is
// read, so that a long file is never held as a table of its cells.
struct Survey {
    std::size_t rows = 0;
    bool balanceLoneMark = false;   // some booked row's balance may be a lone mark
    bool descriptionSeen = false;   // the description column has content in some row
    std::vector<bool> textContent;  // per column: text-like and with content in some row
    bool anyDate = false;           // some booked row writes a date
    bool allDatesSlashed = true;    // and every booked row's date is YYYY/MM/DD
    NumberMarks marks;              // of the booked rows' amounts
    NumberMarks feeMarks;           // and fees
};

std::string_view fieldAt(const RowFields& fields, int column) {
    return column >= 0 && static_cast<size_t>(column) < fields.size()
               ? text::trim(fields[static_cast<size_t>(column)])
               : std::string_view();
}

RowState stateOf(const RowColumns& rc, const RowFields& fields, std::string_view date,
                 std::string_view description) {
    if (!rc.bankRules) return RowState::Booked;
    if (rc.status >= 0) {
        if (const RowState s = stateNamed(fieldAt(fields, rc.status)); s != RowState::Booked) {
            return s;
        }
    }
    const bool noBalance = rc.balance >= 0 && fieldAt(fields, rc.balance) == "-";
    if (date == "-" || noBalance || isReservationText(description)) return RowState::Reserved;
    return RowState::Booked;
}

// True when the cell may be a lone mark before three digits ("1.234"), the
// one form whose reading depends on what its column learnt: its last point
// or comma is followed by exactly three digits. Any sign, parenthesis or
// currency around a number holds no mark, so every such cell is caught (and
// a few others, which only cost the learning).
bool mayBeLoneMark(std::string_view cell) {
    std::size_t mark = cell.size();
    while (mark > 0 && cell[mark - 1] != '.' && cell[mark - 1] != ',') --mark;
    if (mark-- == 0) return false;
    std::size_t digits = 0;
    for (std::size_t i = mark + 1; i < cell.size() && isAsciiDigit(cell[i]); ++i) ++digits;
    return digits == 3;
}

// Content beyond the header's fields: in a text, a separator inside a value
// that has no quotes ("-123,50" under a comma-separated header).
bool contentBeyond(const RowFields& fields, size_t width) {
    return std::any_of(fields.begin() + static_cast<std::ptrdiff_t>(std::min(width, fields.size())),
                       fields.end(), [](std::string_view f) { return !text::trim(f).empty(); });
}

// Takes the fields a reading needs from one row.
RawRow rawRow(const RowColumns& rc, bool checkWidth, int line, const RowFields& fields) {
    const StatementColumns& cols = rc.cols;
    RawRow row;
    row.line = line;
    if (fields.size() <= static_cast<size_t>(std::max({cols.date, cols.amount, cols.description}))) {
        row.tooShort = true;
        return row;
    }
    if (checkWidth && fields.size() > rc.width && contentBeyond(fields, rc.width)) {
        row.tooLong = fields.size();
        return row;
    }
    row.date = fieldAt(fields, cols.date);
    row.amount = fieldAt(fields, cols.amount);
    row.fee = fieldAt(fields, rc.fee);
    row.description = fieldAt(fields, cols.description);
    row.ownDescription = !row.description.empty();
    if (!row.ownDescription) row.description = fieldAt(fields, rc.emptyFallback);
    row.state = stateOf(rc, fields, row.date, row.description);
    if (rc.ledger && row.state == RowState::Booked) row.balance = fieldAt(fields, rc.balance);
    return row;
}

// fn(row, its fields) for each data row from `from` on.
template <class Fn>
void forEachRawRow(const RowSource& rows, size_t from, const RowColumns& rc, Fn fn) {
    const bool checkWidth = rows.splitFromText() && rc.width > 0;
    rows.forEachRow(from, rc.width, [&](int line, const RowFields& fields) {
        fn(rawRow(rc, checkWidth, line, fields), fields);
    });
}

// The first pass; `textLike` marks the columns whose content counts.
Survey survey(const RowSource& rows, size_t from, const RowColumns& rc,
              const std::vector<bool>& textLike) {
    Survey s;
    s.textContent.assign(textLike.size(), false);
    forEachRawRow(rows, from, rc, [&](const RawRow& row, const RowFields& fields) {
        ++s.rows;
        if (row.tooShort || row.tooLong > 0) return;
        s.descriptionSeen = s.descriptionSeen || row.ownDescription;
        for (size_t k = 0; k < textLike.size() && k < fields.size(); ++k) {
            if (textLike[k] && !s.textContent[k] && !text::trim(fields[k]).empty()) {
                s.textContent[k] = true;
            }
        }
        if (row.state != RowState::Booked) return;
        s.balanceLoneMark = s.balanceLoneMark || mayBeLoneMark(row.balance);
        if (!row.date.empty()) {
            s.anyDate = true;
            s.allDatesSlashed = s.allDatesSlashed && isSlashedIsoDate(row.date);
        }
        // A lone "1.234" is read as the rest of the column writes its amounts.
        learnMarks(s.marks, row.amount);
        if (!row.fee.empty()) learnMarks(s.feeMarks, row.fee);
    });
    return s;
}

// The amount with the fee taken off: a fee leaves the account whatever sign
// the export gives it. The difference of two decimal texts is rounded back to
// six decimals so that it reads as the bank wrote it (−45.00 and 0.10 give
// −45.1, not −45.100000000000001).
double withFeeTakenOff(double amount, double fee) {
    const double net = amount - std::fabs(fee);
    return std::fabs(net) < 1e9 ? std::round(net * 1e6) / 1e6 : net;
}

// A row that is not booked, with its date and amount where they read.
LedgerRow notBooked(const RawRow& row, const NumberMarks& marks) {
    LedgerRow out;
    out.booked = false;
    if (const auto date = plainRowDate(row.date)) out.day = ledgerDay(*date);
    const auto amount = parseSwedishNumber(row.amount, marks);
    out.amountOre = amount ? kronorToOre(*amount).value_or(0) : 0;
    return out;
}

// Where the header and the data are, and the columns when they were guessed.
struct Found {
    std::optional<size_t> header;  // none: the file has no header row
    size_t firstData = 0;
    std::optional<GuessedColumns> guess;
    size_t width = 0;  // of the rows the guess was made from
};

Found locate(RowSource& rows, const StatementOptions& options) {
    // Without the bank rules, or when nothing fits, the first row is the
    // header (and its missing column is reported).
    const Found first{0, 1, std::nullopt, 0};
    if (!options.bankRules) return first;
    if (const auto header = headerRowByNames(rows)) return Found{*header, *header + 1, {}, 0};
    if (const auto guess = guessFromContent(rows)) {
        return Found{guess->header, guess->firstData, guess->columns, guess->width};
    }
    return first;
}

// The columns of the rows: the user's choice when it fits, else what the
// header's names and the content say. False, with the error added, when a
// column is missing.
bool chooseColumns(StatementReading& reading, RowColumns& rc, const RowSource& rows,
                   const Found& found, const std::vector<std::string>& header,
                   const StatementOptions& options, const Source& source) {
    const bool bankRules = options.bankRules;
    const int width = static_cast<int>(header.size());
    const BankLayout* layout = bankRules && found.header ? recogniseLayout(header) : nullptr;
    if (layout) reading.bank = std::string(layout->bank);

    rc.bankRules = bankRules;
    rc.ledger = options.ledger;
    rc.width = header.size();
    if (found.guess) {
        rc.cols = {found.guess->date, found.guess->amount, found.guess->description};
        rc.balance = found.guess->balance;
    } else {
        rc.cols = findColumns(header, bankRules);
        if (bankRules) rc.balance = balanceColumn(header);
    }
    if (bankRules && found.header) {
        rc.status = statusColumn(header);
        rc.fee = feeColumn(header);
    }

    const auto& chosen = options.columns;
    const auto fits = [width](int c) { return c >= 0 && c < width; };
    if (chosen && fits(chosen->date) && fits(chosen->amount) && fits(chosen->description)) {
        rc.cols = *chosen;
        reading.columnsChosen = true;
    } else {
        const std::string where(source.where);
        if (rc.cols.date < 0) {
            reading.result.errors.push_back("Kunde inte hitta datumkolumn " + where);
            return false;
        }
        if (rc.cols.amount < 0) {
            reading.result.errors.push_back("Kunde inte hitta beloppskolumn " + where);
            return false;
        }
        if (rc.cols.description < 0) {
            reading.result.errors.push_back("Kunde inte hitta textkolumn " + where);
            return false;
        }
        reading.columnsGuessed = found.guess.has_value();
        // A bank's own layout says which column its users want; elsewhere
        // the content decides between the text columns.
        bool layoutNamed = false;
        if (layout) {
            for (auto name : layout->description) {
                if (const int c = columnNamed(header, name); c >= 0) {
                    rc.cols.description = c;
                    layoutNamed = true;
                    break;
                }
            }
            rc.emptyFallback = columnNamed(header, layout->descriptionWhenEmpty);
        }
        if (bankRules && !found.guess && !layoutNamed) {
            rc.cols.description =
                descriptionByContent(rows, found.firstData, header.size(), rc.cols.description,
                                     {rc.cols.date, rc.cols.amount, rc.balance, rc.status, rc.fee});
        }
    }
    // A fee the user took as one of the three columns is not a fee.
    if (rc.fee == rc.cols.date || rc.fee == rc.cols.amount || rc.fee == rc.cols.description) {
        rc.fee = -1;
    }
    if (rc.fee >= 0) reading.feeColumn = reading.header[static_cast<size_t>(rc.fee)];
    // Likewise a balance.
    if (rc.balance == rc.cols.date || rc.balance == rc.cols.amount ||
        rc.balance == rc.cols.description) {
        rc.balance = -1;
    }
    if (options.ledger) reading.balanceColumn = rc.balance;
    return true;
}

// The warning for a row with content beyond its header's fields.
std::string tooManyFieldsText(const RawRow& row, const RowColumns& rc, bool hasHeader,
                              char separator) {
    return "Fler fält än " + std::string(hasHeader ? "rubrikraden" : "de övriga raderna") + " (" +
           std::to_string(row.tooLong) + " mot " + std::to_string(rc.width) +
           "); ett värde med \"" + std::string(1, separator) + "\" behöver citattecken";
}

// Reads the data rows below the header (or from the first data row).
void readRows(StatementReading& reading, const RowSource& rows, const Found& found,
              const StatementOptions& options, const Source& source) {
    auto& result = reading.result;
    const bool bankRules = options.bankRules;
    const std::vector<std::string> header = normalisedHeader(reading.header, bankRules);
    RowColumns rc;
    if (!chooseColumns(reading, rc, rows, found, header, options, source)) return;

    std::vector<bool> textLike;
    if (bankRules && !found.guess && !reading.columnsChosen) {
        for (const auto& h : header) textLike.push_back(isTextLikeHeader(h));
    }
    Survey rowsSay = survey(rows, found.firstData, rc, textLike);
    // A description column that is empty in every row yields to the next
    // text-like column that has content.
    const int width = static_cast<int>(header.size());
    if (!textLike.empty() && !rowsSay.descriptionSeen) {
        for (int k = 1; k < width; ++k) {
            const int c = (rc.cols.description + k) % width;
            if (rowsSay.textContent[static_cast<size_t>(c)]) {
                rc.cols.description = c;
                rowsSay = survey(rows, found.firstData, rc, {});
                break;
            }
        }
    }
    reading.columns = rc.cols;
    reading.slashedDates = bankRules && rowsSay.anyDate && rowsSay.allDatesSlashed;
    const NumberMarks& marks = rowsSay.marks;
    const NumberMarks& feeMarks = rowsSay.feeMarks;

    LeftOutCounts leftOut{};
    result.transactions.reserve(rowsSay.rows);
    if (options.ledger) reading.ledger.reserve(rowsSay.rows);
    forEachRawRow(rows, found.firstData, rc, [&](const RawRow& row, const RowFields&) {
        auto rowLabel = [&row] { return "Rad " + std::to_string(row.line) + ": "; };
        if (row.tooShort) {
            result.errors.push_back(rowLabel() + "För få kolumner");
            return;
        }
        if (row.tooLong > 0) {
            result.errors.push_back(rowLabel() + tooManyFieldsText(row, rc, found.header.has_value(),
                                                                   rows.separator()));
            return;
        }
        countLeftOut(leftOut, row.state);
        if (row.state != RowState::Booked) {
            if (options.ledger) reading.ledger.push_back(notBooked(row, marks));
            return;
        }
        // The balances are as many as the amounts, so their column is learnt
        // only when a cell could read two ways.
        if (rowsSay.balanceLoneMark) learnMarks(reading.balanceMarks, row.balance);
        std::optional<std::string> date = reading.slashedDates && isSlashedIsoDate(row.date)
                                              ? parseBankDate(row.date)
                                              : plainRowDate(row.date);
        if (!date) {
            result.errors.push_back(rowLabel() + "Ogiltigt datumformat " + inQuotes(row.date));
            return;
        }
        auto amount = parseSwedishNumber(row.amount, marks);
        if (!amount) {
            result.errors.push_back(rowLabel() + "Ogiltigt belopp " + inQuotes(row.amount));
            return;
        }
        if (!row.fee.empty()) {
            const auto fee = parseSwedishNumber(row.fee, feeMarks);
            if (!fee) {
                result.errors.push_back(rowLabel() + "Ogiltig avgift " + inQuotes(row.fee));
                return;
            }
            if (*fee != 0) *amount = withFeeTakenOff(*amount, *fee);
        }
        if (options.ledger) {
            // An amount too large for öre cannot count in a balance: the row
            // is left out of the ledger, and the chain around it breaks.
            if (const auto ore = kronorToOre(*amount)) {
                reading.ledger.push_back(
                    LedgerRow{ledgerDay(*date), *ore, std::string(row.balance), true});
            }
        }
        result.transactions.push_back(
            ParsedRow{std::move(*date), *amount, std::string(row.description)});
    });
    for (auto& warning : leftOutWarnings(leftOut)) result.errors.push_back(std::move(warning));
    sortNewestFirst(result.transactions);
}

StatementReading readWith(RowSource& rows, const StatementOptions& options, const Source& source) {
    StatementReading reading;
    const Found found = locate(rows, options);
    if (found.header) {
        rows.useSeparatorOf(*found.header);
        reading.header = rows.headerFields(*found.header);
        reading.headerLine = rows.line(*found.header);
        reading.skippedLines = reading.headerLine - 1;
        // An account block above the header states the balance once.
        if (options.ledger && *found.header > 0) {
            const auto accounts = accountBlocks(rows, *found.header);
            if (accounts.size() == 1) reading.statedBalanceOre = accounts.front().ore;
        }
    } else {
        reading.header.assign(found.width, std::string());
        reading.skippedLines = rows.line(found.firstData) - 1;
    }
    readRows(reading, rows, found, options, source);
    return reading;
}

}  // namespace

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

std::optional<std::string> plainRowDate(std::string_view text) {
    // YYYY/MM/DD is read only in a file that writes every date so (decided
    // over the whole file); alone it is no date form of these files.
    const std::string_view s = text::trim(text);
    if (s.size() >= 5 && s[4] == '/') return std::nullopt;
    return parseBankDate(s);
}

std::optional<std::int64_t> ledgerBalance(const StatementReading& reading, const LedgerRow& row) {
    if (row.balance.empty()) return std::nullopt;
    const auto value = parseSwedishNumber(row.balance, reading.balanceMarks);
    return value ? kronorToOre(*value) : std::nullopt;
}

std::uint32_t ledgerDay(std::string_view isoDate) {
    const auto digit = [&](std::size_t i) { return static_cast<std::uint32_t>(isoDate[i] - '0'); };
    if (isoDate.size() == 10) {  // every date a reading holds
        return digit(0) * 10000000 + digit(1) * 1000000 + digit(2) * 100000 + digit(3) * 10000 +
               digit(5) * 1000 + digit(6) * 100 + digit(8) * 10 + digit(9);
    }
    std::uint32_t day = 0;
    for (char c : isoDate) {
        if (isAsciiDigit(c)) day = day * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return day;
}

std::string ledgerDayText(std::uint32_t day) {
    std::string text = "0000-00-00";
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '-') continue;
        text[i] = static_cast<char>('0' + day % 10);
        day /= 10;
    }
    return text;
}

std::optional<std::string> skippedLinesText(const StatementReading& reading) {
    if (reading.skippedLines <= 0) return std::nullopt;
    const int n = reading.skippedLines;
    return std::to_string(n) + (n == 1 ? " rad" : " rader") +
           (reading.headerLine == 0 ? " före transaktionerna" : " före rubrikraden") +
           " hoppades över";
}

}  // namespace saldovyn
