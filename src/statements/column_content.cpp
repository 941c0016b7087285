/*
 * Works out which columns of a statement hold the date, amount, running balance and description
 * from the cells themselves. guessFromContent finds the first data row and the usual row width in
 * a sample, then hands the rows to guessColumns, which tallies each column and settles the four
 * kinds one after the other. The description comes last because it is picked from the columns the
 * others leave over. descriptionByContent serves statements whose columns are already named and
 * looks only for a better description. Both rank text columns through holdsFreeText and
 * describesBetter.
 */
#include "statements/column_content.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "text/date_text.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// Distinct values are counted up to this; more says "free text" as well.
constexpr size_t kDistinctCap = 64;
// The data rows whose content is looked at to tell the columns apart.
constexpr size_t kSampleRows = 200;

bool isDash(std::string_view cell) { return cell == "-"; }

// A share of the cells that counts as "nearly every" one.
bool nearlyAll(int part, int whole) { return whole > 0 && part * 5 >= whole * 4; }

// The shares in guessColumns are taken of `cells`, so a column that is often empty can still pass
// as dates or numbers.
struct ColumnStats {
    int cells = 0;    // not empty and not a lone "-"
    int dates = 0;    // of those, dates
    int numbers = 0;  // of those, numbers
    // Set by a single number below 0 or written with "." or ",". A column of plain whole numbers,
    // such as row numbers, never gets it and so is not considered as the amount.
    bool signedOrDecimal = false;
};

// What the cells of one column are, its numbers read with what the whole
// column says about its marks.
ColumnStats statsOf(const SampleRows& rows, size_t width, size_t column) {
    // The marks are learnt from the whole column before any cell is read, because one cell alone
    // ("1.234") may not tell a decimal mark from a thousands mark.
    NumberMarks marks;
    for (const auto& row : rows) {
        // A row of another width may have its fields shifted, so it would teach marks from the
        // wrong column. The test also keeps row[column] in range.
        if (row.size() == width) learnMarks(marks, row[column]);
    }
    ColumnStats stats;
    for (const auto& row : rows) {
        if (row.size() != width) continue;
        const std::string& cell = row[column];
        if (cell.empty() || isDash(cell)) continue;
        ++stats.cells;
        // The date test comes first, so a cell that reads both ways counts as a date and not as a
        // number.
        if (isDateCell(cell)) {
            ++stats.dates;
        } else if (const auto value = parseSwedishNumber(cell, marks)) {
            ++stats.numbers;
            if (*value < 0 || cell.find_first_of(".,") != cell.npos) stats.signedOrDecimal = true;
        }
    }
    return stats;
}

// The column's cells as numbers (none where a cell is not one).
std::vector<std::optional<double>> numbersOf(const SampleRows& rows, int column) {
    // A column of -1 becomes the largest size_t here, fails the range tests below and gives no
    // numbers at all.
    const auto c = static_cast<size_t>(column);
    NumberMarks marks;
    for (const auto& row : rows) {
        if (c < row.size()) learnMarks(marks, row[c]);
    }
    std::vector<std::optional<double>> values;
    values.reserve(rows.size());
    for (const auto& row : rows) {
        // Short rows get an entry too, so that entry k belongs to row k. isRunningBalance relies
        // on this when it pairs two columns.
        values.push_back(c < row.size() ? parseSwedishNumber(row[c], marks) : std::nullopt);
    }
    return values;
}

// Differences of doubles are seldom exact (100.30 - 100.10 is not quite 0.20), so anything closer
// than half a hundredth counts as equal.
bool sameAmount(double a, double b) { return std::fabs(a - b) < 0.005; }

}  // namespace

// The whole cell must be a listed word: "CARD_PAYMENT" becomes "card payment" and is found, while
// "Swish 1234" is not, since it says more than the kind.
bool isTransactionKindWord(std::string_view cell) {
    // Lower case, with "_" read as a space (CARD_PAYMENT).
    std::string word = text::toLower(text::trim(cell));
    std::replace(word.begin(), word.end(), '_', ' ');
    static const std::unordered_set<std::string> kKinds = {
        // Swedish banks
        "kortköp/uttag", "kortköp", "korttransaktion", "kortbetalning", "kontantuttag", "uttag",
        "insättning", "insättning/uttag", "swish", "överföring", "autogiro", "betalning",
        "e-faktura", "bankgiro", "plusgiro", "utlandsbetalning", "avgift", "ränta",
        // apps and foreign banks
        "card payment", "card refund", "topup", "top-up", "top up", "transfer", "exchange", "atm",
        "fee", "refund", "cashback", "interest", "deposit", "withdrawal", "payment", "direct debit",
        "charge", "reward"};
    return kKinds.contains(word);
}

bool holdsOnlyKindWords(const SampleRows& rows, int column) {
    const auto c = static_cast<size_t>(column);
    // Keeps a column without any filled cell from passing as kind words merely because nothing
    // spoke against it.
    bool any = false;
    for (const auto& row : rows) {
        if (c >= row.size() || row[c].empty()) continue;
        if (!isTransactionKindWord(row[c])) return false;
        any = true;
    }
    return any;
}

size_t distinctValues(const SampleRows& rows, int column) {
    const auto c = static_cast<size_t>(column);
    // Holds views into `rows`, not copies. Since it stops growing at the cap, columns with 70 and
    // 200 different values both give 64 and count as a tie.
    std::unordered_set<std::string_view> distinct;
    for (const auto& row : rows) {
        if (c < row.size() && !row[c].empty() && distinct.size() < kDistinctCap) {
            distinct.insert(row[c]);
        }
    }
    return distinct.size();
}

bool holdsFreeText(const SampleRows& rows, int column) {
    const auto c = static_cast<size_t>(column);
    int cells = 0;
    int other = 0;  // numbers, dates and dashes
    for (const auto& row : rows) {
        if (c >= row.size() || row[c].empty()) continue;
        ++cells;
        if (isDash(row[c]) || isDateCell(row[c]) || parseSwedishNumber(row[c])) ++other;
    }
    // Exactly half is not enough: with 10 filled cells, 4 numbers or dates still make free text (8
    // < 10), 5 do not.
    return cells > 0 && other * 2 < cells;
}

bool describesBetter(const SampleRows& rows, int candidate, int incumbent) {
    const size_t mine = distinctValues(rows, candidate);
    const size_t theirs = distinctValues(rows, incumbent);
    if (mine != theirs) return mine > theirs;
    // Reached only on a tie. When this settles nothing either, the answer is false and the
    // incumbent stays, which makes the leftmost column win in freeTextColumn.
    return holdsOnlyKindWords(rows, incumbent) && !holdsOnlyKindWords(rows, candidate);
}

int freeTextColumn(const SampleRows& rows, const std::vector<int>& taken) {
    size_t width = 0;
    // The widest row sets the range; for shorter rows the functions called below skip the missing
    // cells.
    for (const auto& row : rows) width = std::max(width, row.size());
    int best = -1;
    for (int c = 0; c < static_cast<int>(width); ++c) {
        if (std::find(taken.begin(), taken.end(), c) != taken.end()) continue;
        if (!holdsFreeText(rows, c)) continue;
        if (best < 0 || describesBetter(rows, c, best)) best = c;
    }
    return best;
}

// Tries both directions at once. Amounts 100, -30 with balances 1100, 1070 fit oldest first, as
// 1070 - 1100 is the later amount. The same rows reversed fit newest first, as 1070 - 1100 is then
// the earlier row's amount.
bool isRunningBalance(const SampleRows& rows, int balance, int amount) {
    const auto b = numbersOf(rows, balance);
    const auto a = numbersOf(rows, amount);
    int pairs = 0, oldestFirst = 0, newestFirst = 0;
    std::optional<size_t> previous;
    for (size_t k = 0; k < rows.size(); ++k) {
        // A skipped row leaves `previous` as it was, so the rows on either side of it are compared
        // with each other.
        if (!a[k] || !b[k]) continue;
        if (previous) {
            const size_t p = *previous;
            ++pairs;
            if (sameAmount(*b[k] - *b[p], *a[k])) ++oldestFirst;
            if (sameAmount(*b[p] - *b[k], *a[p])) ++newestFirst;
        }
        previous = k;
    }
    // The directions are counted apart and not added up, since a statement runs one way. Four
    // fitting pairs of five are enough (20 >= 20), three of four are not (15 < 16). A single row
    // gives no pair and so no balance.
    return pairs > 0 && nearlyAll(std::max(oldestFirst, newestFirst), pairs);
}

bool isDateCell(std::string_view cell) { return parseBankDate(cell).has_value(); }

std::optional<GuessedColumns> guessColumns(const SampleRows& rows, size_t width) {
    // Date, amount and description need a column each.
    if (width < 3) return std::nullopt;
    std::vector<ColumnStats> stats;
    for (size_t c = 0; c < width; ++c) stats.push_back(statsOf(rows, width, c));

    GuessedColumns guess;
    for (size_t c = 0; c < width && guess.date < 0; ++c) {
        if (stats[c].dates > 0 && nearlyAll(stats[c].dates, stats[c].cells)) {
            guess.date = static_cast<int>(c);
        }
    }
    if (guess.date < 0) return std::nullopt;

    std::vector<int> numeric;
    for (size_t c = 0; c < width; ++c) {
        if (stats[c].numbers > 0 && stats[c].signedOrDecimal &&
            nearlyAll(stats[c].numbers, stats[c].cells)) {
            numeric.push_back(static_cast<int>(c));
        }
    }
    // The balance test and the text ranking go by column position, so only rows of the expected
    // width may take part.
    SampleRows sameWidth;
    for (const auto& row : rows) {
        if (row.size() == width) sameWidth.push_back(row);
    }
    for (const int candidate : numeric) {
        // Each number column is tried as the balance of every other one, so the amount is found
        // whether the balance stands to its left or right.
        const bool isBalance = std::any_of(numeric.begin(), numeric.end(), [&](int other) {
            return other != candidate && isRunningBalance(sameWidth, candidate, other);
        });
        if (!isBalance) {
            guess.amount = candidate;
            break;
        }
    }
    if (guess.amount < 0) return std::nullopt;
    for (const int candidate : numeric) {
        if (candidate != guess.amount && isRunningBalance(sameWidth, candidate, guess.amount)) {
            guess.balance = candidate;
            break;
        }
    }

    // Further date columns, such as a value day, are added below. The date column then appears
    // twice, which does no harm because the list is only searched.
    std::vector<int> taken = {guess.date, guess.amount};
    if (guess.balance >= 0) taken.push_back(guess.balance);
    for (size_t c = 0; c < width; ++c) {
        if (stats[c].dates > 0 && nearlyAll(stats[c].dates, stats[c].cells)) {
            taken.push_back(static_cast<int>(c));
        }
    }
    guess.description = freeTextColumn(sameWidth, taken);
    if (guess.description < 0) return std::nullopt;
    return guess;
}

std::optional<ContentGuess> guessFromContent(RowSource& rows) {
    rows.guessSeparator();
    const size_t candidates = rows.headerCandidates();
    // The header candidates come on top of kSampleRows, so a long opening block does not use up
    // the rows of data.
    const std::vector<SampleRow> sample = rows.sample(0, candidates + kSampleRows);
    const auto hasDate = [](const SampleRow& row) {
        return std::any_of(row.fields.begin(), row.fields.end(),
                           [](const std::string& f) { return isDateCell(f); });
    };
    size_t start = 0;
    // `start` is a position in the sample, `index` the row's own number in the source; the limit
    // and the positions returned go by the latter.
    while (start < sample.size() && sample[start].index < candidates && !hasDate(sample[start])) {
        ++start;
    }
    // The size is tested first, so that an empty sample, or one without a date, ends here before
    // sample[start] is read.
    if (start == sample.size() || sample[start].index >= candidates) return std::nullopt;
    // The width most data rows have.
    std::map<size_t, int> widths;
    SampleRows data;
    for (size_t k = start; k < sample.size(); ++k) {
        data.push_back(sample[k].fields);
        ++widths[sample[k].fields.size()];
    }
    // On a tie the wider row wins: five rows of 4 fields and five of 5 give 5. The row at `start`
    // has been counted, so there is always an entry to point to.
    const auto widest = std::max_element(widths.begin(), widths.end(), [](auto& a, auto& b) {
        return a.second < b.second || (a.second == b.second && a.first < b.first);
    });
    const size_t width = widest->first;
    const auto columns = guessColumns(data, width);
    if (!columns) return std::nullopt;

    ContentGuess guess;
    guess.columns = *columns;
    guess.firstData = sample[start].index;
    guess.width = width;
    if (start > 0) {
        const SampleRow& above = sample[start - 1];
        // The width test must come before the amount cell is read. A number in that cell points to
        // a line of figures, such as an opening balance, and not to a header.
        if (above.fields.size() == width && !hasDate(above) &&
            !parseSwedishNumber(above.fields[static_cast<size_t>(columns->amount)])) {
            guess.header = above.index;
        }
    }
    return guess;
}

int descriptionByContent(const RowSource& rows, size_t firstData, size_t width, int named,
                         const std::vector<int>& taken) {
    SampleRows data;
    for (auto& row : rows.sample(firstData, kSampleRows)) {
        // Only the header's columns can be chosen.
        if (row.fields.size() > width) row.fields.resize(width);
        data.push_back(std::move(row.fields));
    }
    // `named` may be -1: it then counts as having no values, and the first free-text column
    // replaces it.
    int best = named;
    for (int c = 0; c < static_cast<int>(width); ++c) {
        if (c == named || std::find(taken.begin(), taken.end(), c) != taken.end()) continue;
        if (holdsFreeText(data, c) && describesBetter(data, c, best)) best = c;
    }
    return best;
}

}  // namespace saldovyn
