#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/account_blocks.h"
#include "statements/statement_file.h"
#include "statements/statement_reader.h"

namespace saldovyn {

// The balances a bank states in its own files, turned into the account's
// closing balance per day. Amounts are exact, in öre.

// Where a file's balances come from: a running balance on the rows, a balance
// stated once (an account block above the transactions, or a title row that
// names the balance and its date), or none at all. A file without a balance
// gives none: a balance is never guessed from the amounts alone.
enum class BalanceSource { None, Running, Stated };

// "running", "stated" or "none".
const char* balanceSourceName(BalanceSource source);

// The balance after the last booking of a booking day.
struct DayBalance {
    std::string date;  // YYYY-MM-DD
    std::int64_t ore = 0;

    bool operator==(const DayBalance&) const = default;
};

// A break in the chain of running balances: between the booking on `from`
// and the one on `to`, the balance moved by `missingOre` more than the rows
// between them account for, so rows are missing or the file was cut.
struct BalanceGap {
    std::string from;  // YYYY-MM-DD
    std::string to;    // YYYY-MM-DD
    std::int64_t missingOre = 0;

    bool operator==(const BalanceGap&) const = default;
};

struct StatementBalances {
    BalanceSource source = BalanceSource::None;
    std::vector<DayBalance> days;  // oldest first, one per booking day with a closing balance
    std::vector<BalanceGap> gaps;  // oldest first
    // The booking days the file's booked rows cover ("" when it has none).
    std::string firstDay;
    std::string lastDay;
};

// Where the balances come from: the rows' running balance (`Saldo`, `Bokfört
// saldo`, `Balance`, the last field of a headerless savings-bank line) when
// some booked row carries one, else the balance an account block states,
// walked back through the amounts. Rows that are not booked neither set a
// balance nor count. The reading must have kept its ledger.
StatementBalances statementBalances(const StatementReading& reading);

// The closing balance of `date`, or of the last booking day before it; none
// before the file's first day and for a file without balances.
std::optional<std::int64_t> balanceOn(const StatementBalances& balances, std::string_view date);

// "Saldot går inte ihop mellan {from} och {to}: {amount} saknas. Kontrollera
// att hela perioden är exporterad."
std::string balanceGapText(const BalanceGap& gap);

// The one warning line of a statement's gaps: for one gap balanceGapText; for
// several, how many and the first of them ("Saldot går inte ihop på 3
// ställen, första gången mellan {from} och {to}: {amount} saknas. Kontrollera
// att hela perioden är exporterad."); none without gaps.
std::optional<std::string> balanceGapsText(const std::vector<BalanceGap>& gaps);

// An account overview: a file that lists accounts with their balances
// (Länsförsäkringar's account block, or several rows of Kontonummer /
// Kontonamn / Saldo). Its accounts are `OverviewAccount`s (account_blocks.h).
struct AccountOverview {
    std::vector<OverviewAccount> accounts;  // in the file's order; empty: not an overview
    std::optional<std::string> date;        // the day the file states its balances for, if it does
};

AccountOverview accountOverview(const StatementContent& content);

}  // namespace saldovyn
