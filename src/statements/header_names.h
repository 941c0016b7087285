#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "statements/statement_reader.h"

namespace saldovyn {

// What the names in a statement's header say about its columns. Names are
// compared in lower case with white space around them removed; under the
// bank rules a unit in brackets at the end ("Amount (SEK)") is left out too.

std::vector<std::string> normalisedHeader(const std::vector<std::string>& fields, bool bankRules);

// The date, amount and text columns by name: the plain rules only, or with
// the names further banks and apps use tried where those find nothing.
StatementColumns findColumns(const std::vector<std::string>& header, bool bankRules);
bool complete(const StatementColumns& columns);

// A column that may hold a description by its name.
bool isTextLikeHeader(std::string_view name);
// The running balance ("Saldo", "Balance") and a transaction's state
// ("State", "Status"); -1 when there is none.
int balanceColumn(const std::vector<std::string>& header);
int statusColumn(const std::vector<std::string>& header);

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
