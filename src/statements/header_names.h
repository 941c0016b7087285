#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/statement_rows.h"

namespace saldovyn {

// Where a statement's header is and what its names say about the columns.
// Names are compared in lower case with white space around them removed;
// under the bank rules a unit in brackets at the end ("Amount (SEK)") is left
// out too.

// Positions (from 0) in the header of the columns a statement is read from.
struct StatementColumns {
    int date = -1;
    int amount = -1;
    int description = -1;

    bool operator==(const StatementColumns&) const = default;
};

std::vector<std::string> normalisedHeader(const std::vector<std::string>& fields, bool bankRules);

// The date, amount and text columns by name: the plain rules only, or with
// the names further banks and apps use tried where those find nothing.
StatementColumns findColumns(const std::vector<std::string>& header, bool bankRules);
bool complete(const StatementColumns& columns);

// The first of the rows that may be the header whose names give all three
// columns; none when no row does.
std::optional<std::size_t> headerRowByNames(const RowSource& rows);

// A column that may hold a description by its name.
bool isTextLikeHeader(std::string_view name);
// The running balance ("Saldo", "Balance"), a transaction's state ("State",
// "Status") and a fee charged beside the amount ("Fee", "Avgift"); -1 when
// there is none.
int balanceColumn(const std::vector<std::string>& header);
int statusColumn(const std::vector<std::string>& header);
int feeColumn(const std::vector<std::string>& header);

// An export recognised by its column names (whole fields).
struct BankLayout {
    std::string_view bank;
    std::vector<std::string_view> fields;       // every one is in the header
    std::vector<std::string_view> description;  // the first of these present is the description
    std::string_view descriptionWhenEmpty;      // for a row whose description is empty
};
const BankLayout* recogniseLayout(const std::vector<std::string>& header);

// The position of the field with exactly this name; -1 when none.
int columnNamed(const std::vector<std::string>& header, std::string_view name);

}  // namespace saldovyn
