#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saldovyn {

// The first data rows of a statement, each as its fields (white space around
// them removed), for telling its columns apart by what they hold.
using SampleRows = std::vector<std::vector<std::string>>;

// True for a word that names only the kind of a transaction (`Kortköp/uttag`,
// `Swish`, `Card Payment`, `TOPUP`), never what it was for.
bool isTransactionKindWord(std::string_view cell);

// The column's cells are all kind words (and some are there).
bool holdsOnlyKindWords(const SampleRows& rows, int column);

// How many different non-empty values the column holds (counted up to 64).
size_t distinctValues(const SampleRows& rows, int column);

// Among the columns not in `taken`, the one of free text with the most
// distinct values; kind-word columns only when there is nothing else. -1 when
// no column holds mostly text.
int freeTextColumn(const SampleRows& rows, const std::vector<int>& taken);

// True when `balance` is a running balance of `amount`: from row to row it
// changes by the amount of the later row (oldest first) or of the earlier one
// (newest first). Rows where either does not read as a number are passed over.
bool isRunningBalance(const SampleRows& rows, int balance, int amount);

// Columns found from content alone.
struct GuessedColumns {
    int date = -1;
    int amount = -1;
    int description = -1;
    int balance = -1;  // -1 when no column is the running balance
};

// The date column is the first in which nearly every cell is a date; the
// amount the first column of signed or decimal numbers that is not the running
// balance of another; the description the free-text column with the most
// distinct values. None when one of the three is not there. Rows of another
// width than `width` are not looked at.
std::optional<GuessedColumns> guessColumns(const SampleRows& rows, size_t width);

// True when the cell reads as a date of a bank file (YYYY/MM/DD included).
bool isDateCell(std::string_view cell);

}  // namespace saldovyn
