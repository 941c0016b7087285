#include "statements/statement_balances.h"

#include "text/money.h"

namespace saldovyn {

const char* balanceSourceName(BalanceSource source) {
    switch (source) {
        case BalanceSource::Running:
            return "running";
        case BalanceSource::Stated:
            return "stated";
        case BalanceSource::None:
            break;
    }
    return "none";
}

StatementBalances statementBalances(const StatementReading&) { return {}; }

std::optional<std::int64_t> balanceOn(const StatementBalances& balances, std::string_view date) {
    std::optional<std::int64_t> found;
    for (const auto& day : balances.days) {
        if (day.date > date) break;
        found = day.ore;
    }
    return found;
}

std::string balanceGapText(const BalanceGap& gap) {
    return "Saldot går inte ihop mellan " + gap.from + " och " + gap.to + ": " +
           formatMoneyOre(gap.missingOre) + " saknas. Kontrollera att hela perioden är exporterad.";
}

AccountOverview accountOverview(const StatementContent&) { return {}; }

}  // namespace saldovyn
