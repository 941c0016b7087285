/*
 * Collects account names, numbers and balances from the rows of a statement. accountBlocks looks
 * for a block header, gathers the rows below it, learns from the balance column how numbers are
 * written and only then reads the balances. Each block found moves the search limit onward, and a
 * complete transaction header ends the search.
 */
#include "statements/account_blocks.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "statements/header_names.h"
#include "text/money.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// Column indexes, with -1 for a column that the header does not name; cellAt turns that into an
// empty text.
struct BlockColumns {
    int number = -1;
    int name = -1;
    int balance = -1;
};

// The order of the names is the order of preference: an earlier name wins even if its column
// stands further to the right.
int firstNamed(const std::vector<std::string>& header, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (const int c = columnNamed(header, name); c >= 0) return c;
    }
    return -1;
}

// A block's header: an account and its balance, and no date (a transaction
// header such as Nordea's names a `Saldo` and a `Namn` too).
std::optional<BlockColumns> blockColumns(const std::vector<std::string>& header) {
    BlockColumns cols;
    cols.balance = firstNamed(header, {"saldo", "bokfört saldo", "balance"});
    cols.number = firstNamed(header, {"kontonummer", "kontonr", "account number"});
    cols.name = firstNamed(header, {"kontonamn", "account name"});
    // A balance is required, but either the number or the name is enough to identify the account.
    if (cols.balance < 0 || (cols.number < 0 && cols.name < 0)) return std::nullopt;
    if (findColumns(header, true).date >= 0) return std::nullopt;
    return cols;
}

// A row without fields counts as blank too, since all_of holds for an empty range.
bool isBlank(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& f) { return text::trim(f).empty(); });
}

// Rows may be shorter than their header; a cell beyond the end reads as empty.
std::string cellAt(const std::vector<std::string>& fields, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < fields.size()
               ? std::string(text::trim(fields[static_cast<std::size_t>(column)]))
               : std::string();
}


}  // namespace

std::vector<OverviewAccount> accountBlocks(const RowSource& rows, std::size_t searchEnd) {
    std::vector<OverviewAccount> accounts;
    std::size_t limit = std::min(searchEnd, rows.size());
    std::size_t i = 0;
    while (i < limit) {
        const std::vector<std::string> header = normalisedHeader(rows.candidateFields(i), true);
        const auto cols = blockColumns(header);
        if (!cols) {
            if (complete(findColumns(header, true))) break;
            ++i;
            continue;
        }
        // The block's rows, read once the column has said how it writes numbers.
        std::vector<std::vector<std::string>> block;
        // Runs to the end of the rows and not to the limit, so a long block is read whole. The row
        // that stops it is not consumed: the outer loop looks at it next, which lets one block
        // follow directly on another.
        for (++i; i < rows.size(); ++i) {
            std::vector<std::string> fields = rows.candidateFields(i);
            if (isBlank(fields)) break;
            const std::vector<std::string> names = normalisedHeader(fields, true);
            if (blockColumns(names) || complete(findColumns(names, true))) break;
            block.push_back(std::move(fields));
        }
        NumberMarks marks;
        // All balances are seen before one is parsed, because a later cell may settle what a mark
        // means in an earlier one.
        for (const auto& fields : block) learnMarks(marks, cellAt(fields, cols->balance));
        for (const auto& fields : block) {
            const auto value = parseSwedishNumber(cellAt(fields, cols->balance), marks);
            const auto ore = value ? kronorToOre(*value) : std::nullopt;
            // The first balance that does not read drops its row and the rest of the block; the
            // accounts before it stay.
            if (!ore) break;
            accounts.push_back({cellAt(fields, cols->number), cellAt(fields, cols->name), *ore});
        }
        // Allows another searchEnd rows after this block. With a searchEnd of 10 and a block that
        // stops at row 12, the limit becomes 22, or the number of rows if that is less.
        limit = std::max(limit, std::min(rows.size(), i + searchEnd));
    }
    return accounts;
}

}  // namespace saldovyn
