#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/statement_rows.h"

namespace saldovyn {

// What a statement's columns hold: guesses from the content, where the names
// settle nothing or a named column is not what a user wants.

// True for a word that names only the kind of a transaction (`Kortköp/uttag`,
// `Swish`, `Card Payment`, `TOPUP`), never what it was for.
bool isTransactionKindWord(std::string_view cell);

// The column's cells are all kind words (and some are there).
bool holdsOnlyKindWords(const SampleRows& rows, int column);

// How many different non-empty values the column holds (counted up to 64).
size_t distinctValues(const SampleRows& rows, int column);

// True when the column holds mostly text: some cells, and fewer than half of
// them numbers, dates or dashes.
bool holdsFreeText(const SampleRows& rows, int column);

// True when `candidate` describes the rows better than `incumbent`: its values
// repeat less (more distinct values), or as often while the incumbent holds
// only kind words and the candidate does not. A column of a few values that
// recur (a kind, a currency, the own account) loses to one that names what
// each row was for.
bool describesBetter(const SampleRows& rows, int candidate, int incumbent);

// Among the columns of free text not in `taken`, the one that describes the
// rows best; -1 when there is none.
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

// A file whose header names settle nothing: the data start at the first row
// with a date among the opening ones, and the row just above it is the header
// when it has as many fields, no date and no number where the amount is.
struct ContentGuess {
    std::optional<std::size_t> header;
    std::size_t firstData = 0;
    GuessedColumns columns;
    std::size_t width = 0;  // of the rows the guess was made from
};
std::optional<ContentGuess> guessFromContent(RowSource& rows);

// The description column by content: `named` unless another column of free
// text, not in `taken`, describes the first rows from `firstData` better.
// Only the first `width` fields of a row count (the header's columns).
int descriptionByContent(const RowSource& rows, std::size_t firstData, std::size_t width,
                         int named, const std::vector<int>& taken);

}  // namespace saldovyn
