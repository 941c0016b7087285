#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "statements/statement_rows.h"

namespace saldovyn {

// Rows that list accounts with their balances: a header naming an account
// (`Kontonummer`, `Kontonamn`) and its balance (`Saldo`), then one row per
// account. Länsförsäkringar opens its statement with such a block of one
// account; an overview file is nothing but such rows. `Tillgängligt belopp`
// (what can be spent: the balance less reservations, or with credit) is never
// taken as the balance.

// One account of an account block.
struct OverviewAccount {
    std::string number;  // as the file writes it
    std::string name;
    std::int64_t ore = 0;

    bool operator==(const OverviewAccount&) const = default;
};

// The accounts of every block whose header is among rows [0, searchEnd), or
// follows another block within as many rows. A block ends at a blank row, at
// a header, or at a row whose balance does not read as a number; the search
// ends at a transaction header (one that names a date, an amount and a text).
std::vector<OverviewAccount> accountBlocks(const RowSource& rows, std::size_t searchEnd);

}  // namespace saldovyn
