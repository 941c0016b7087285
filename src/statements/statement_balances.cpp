#include "statements/statement_balances.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "text/money.h"

namespace saldovyn {

namespace {

// Sums in öre. A file whose figures overflow 64 bits (no bank's) gives no
// balances rather than wrapped ones.
class Ore {
public:
    std::int64_t add(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (__builtin_add_overflow(a, b, &out)) overflow_ = true;
        return out;
    }
    std::int64_t sub(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (__builtin_sub_overflow(a, b, &out)) overflow_ = true;
        return out;
    }
    bool overflow() const { return overflow_; }

private:
    bool overflow_ = false;
};

using Ledger = std::vector<LedgerRow>;

// True when the booked rows (positions in the ledger) are listed newest
// first. The dates decide where they mostly run one way (a Swedish bank lists
// its newest booking first; an app lists its rows by the day they started,
// which is mostly, not always, the day they were booked). Where they do not
// (every row on one day), the chain decides: newest first, a row's balance is
// the next row's balance plus the row's own amount (and those of the rows
// between without a balance); oldest first, it is the previous row's balance
// plus its own. Where nothing decides, newest first, as the banks list.
bool listedNewestFirst(const StatementReading& reading, const std::vector<std::uint32_t>& booked,
                       Ore& ore) {
    const Ledger& ledger = reading.ledger;
    long later = 0, earlier = 0;
    for (std::size_t k = 1; k < booked.size(); ++k) {
        const std::uint32_t a = ledger[booked[k - 1]].day, b = ledger[booked[k]].day;
        if (a < b) ++later;
        if (a > b) ++earlier;
    }
    if (later != earlier) return earlier > later;
    long forward = 0, backward = 0;
    // The last row with a balance, its amount and balance.
    std::optional<std::pair<std::int64_t, std::int64_t>> previous;
    std::int64_t between = 0;  // the amounts of the rows without one since
    for (const std::uint32_t k : booked) {
        const LedgerRow& row = ledger[k];
        const auto balance = ledgerBalance(reading, row);
        if (!balance) {
            between = ore.add(between, row.amountOre);
            continue;
        }
        if (previous) {
            const std::int64_t moved = ore.sub(*balance, previous->second);
            if (moved == ore.add(between, row.amountOre)) ++forward;
            if (ore.sub(0, moved) == ore.add(between, previous->first)) ++backward;
        }
        previous = {row.amountOre, *balance};
        between = 0;
    }
    return backward >= forward;
}

// One booking day: its rows in booking order [begin, end) of `order`.
struct Day {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::int64_t sum = 0;  // the amounts of its bookings
    std::optional<std::int64_t> closing;
};

class BalanceWalk {
public:
    BalanceWalk(const StatementReading& reading, std::vector<std::uint32_t> order)
        : reading_(reading), order_(std::move(order)) {
        for (std::size_t k = 0; k < order_.size(); ++k) {
            if (k == 0 || row(k).day != row(k - 1).day) days_.push_back({k, k, 0, {}});
            Day& day = days_.back();
            day.end = k + 1;
            day.sum = ore_.add(day.sum, row(k).amountOre);
        }
    }

    // The running balance: each day closes with the balance after its last
    // booking, the bank's own figure. Convention: a booked row with no balance
    // (Nordea's fee rows, "AVGIFTER NORDEA") sets none, but its amount counts
    // towards the next balance; a day that ends with such rows closes with the
    // last balance plus their amounts.
    void running() {
        std::optional<std::size_t> carried;  // the last day with a closing balance
        for (std::size_t d = 0; d < days_.size(); ++d) {
            Day& day = days_[d];
            const std::optional<std::size_t> last = lastWithBalance(day);
            if (!last) {
                if (carried) day.closing = ore_.add(*days_[*carried].closing, day.sum);
            } else {
                std::int64_t tail = 0;
                for (std::size_t k = *last + 1; k < day.end; ++k) {
                    tail = ore_.add(tail, row(k).amountOre);
                }
                const std::int64_t listed = ore_.add(*balance(*last), tail);
                day.closing = carried ? closeAfter(*carried, d, listed) : closeFirst(d, listed);
            }
            if (day.closing) carried = d;
        }
        // Days before the first balance (only rows without one): walked back.
        const auto first = std::find_if(days_.begin(), days_.end(),
                                         [](const Day& day) { return day.closing.has_value(); });
        for (auto d = first; d != days_.begin() && d != days_.end(); --d) {
            (d - 1)->closing = ore_.sub(*d->closing, d->sum);
        }
    }

    // A balance stated after the newest booking: each earlier day closes with
    // it less the amounts booked after that day.
    void stated(std::int64_t balance) {
        std::int64_t closing = balance;
        for (std::size_t d = days_.size(); d-- > 0;) {
            days_[d].closing = closing;
            closing = ore_.sub(closing, days_[d].sum);
        }
    }

    void fill(StatementBalances& out) const {
        for (const Day& day : days_) {
            if (day.closing) out.days.push_back({date(day), *day.closing});
        }
        out.gaps = gaps_;
    }

    bool overflow() const { return ore_.overflow(); }

private:
    const LedgerRow& row(std::size_t k) const { return reading_.ledger[order_[k]]; }
    // Read only where needed: while the chain holds, a day's last balance.
    std::optional<std::int64_t> balance(std::size_t k) const {
        return ledgerBalance(reading_, row(k));
    }
    std::string date(const Day& day) const { return ledgerDayText(row(day.begin).day); }

    std::optional<std::size_t> lastWithBalance(const Day& day) const {
        for (std::size_t k = day.end; k-- > day.begin;) {
            if (balance(k)) return k;
        }
        return std::nullopt;
    }

    // Day d after a day that closed with a known balance: the chain holds when
    // the day's amounts lead from that balance to the one its last booking
    // lists. An app may list a day's rows by when they started: when one of
    // the day's rows carries the balance the amounts lead to, the day closes
    // with it and nothing is missing.
    std::int64_t closeAfter(std::size_t before, std::size_t d, std::int64_t listed) {
        const Day& day = days_[d];
        const std::int64_t expected = ore_.add(*days_[before].closing, day.sum);
        if (expected == listed) return listed;
        for (std::size_t k = day.begin; k < day.end; ++k) {
            if (balance(k) == expected) return expected;
        }
        walkRows(day, *days_[before].closing, before, d);
        return listed;
    }

    // The first day with a balance: no balance before it to check against,
    // only its own rows. Listed out of order, the day still holds together
    // when some row's balance before it, plus the day's amounts, is a
    // balance one of its rows carries.
    std::int64_t closeFirst(std::size_t d, std::int64_t listed) {
        const Day& day = days_[d];
        if (walkRows(day, std::nullopt, d, d, true) == 0) return listed;
        std::unordered_set<std::int64_t> balances;
        bool everyRow = true;
        for (std::size_t k = day.begin; k < day.end; ++k) {
            if (const auto b = balance(k)) {
                balances.insert(*b);
            } else {
                everyRow = false;
            }
        }
        if (everyRow) {
            for (std::size_t k = day.begin; k < day.end; ++k) {
                const std::int64_t opening = ore_.sub(*balance(k), row(k).amountOre);
                const std::int64_t closing = ore_.add(opening, day.sum);
                if (balances.contains(closing)) return closing;
            }
        }
        walkRows(day, std::nullopt, d, d);
        return listed;
    }

    // Follows the chain through the day's rows from `known` (the closing
    // balance of day `from`), adding a gap wherever a row's balance is not
    // the balance before it plus the amounts since; with `dryRun` only counts
    // the breaks.
    int walkRows(const Day& day, std::optional<std::int64_t> known, std::size_t from,
                 std::size_t d, bool dryRun = false) {
        int breaks = 0;
        std::int64_t pending = 0;
        for (std::size_t k = day.begin; k < day.end; ++k) {
            pending = ore_.add(pending, row(k).amountOre);
            const auto stated = balance(k);
            if (!stated) continue;
            if (known) {
                const std::int64_t missing = ore_.sub(*stated, ore_.add(*known, pending));
                if (missing != 0) {
                    ++breaks;
                    if (!dryRun) gaps_.push_back({date(days_[from]), date(days_[d]), missing});
                }
            }
            known = stated;
            from = d;
            pending = 0;
        }
        return breaks;
    }

    const StatementReading& reading_;
    std::vector<std::uint32_t> order_;  // positions in the ledger, in booking order
    std::vector<Day> days_;
    std::vector<BalanceGap> gaps_;
    Ore ore_;
};

}  // namespace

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

StatementBalances statementBalances(const StatementReading& reading) {
    StatementBalances out;
    const Ledger& ledger = reading.ledger;
    std::vector<std::uint32_t> booked;
    booked.reserve(ledger.size());
    bool running = false;
    std::uint32_t first = UINT32_MAX, last = 0;
    for (std::size_t k = 0; k < ledger.size(); ++k) {
        const LedgerRow& row = ledger[k];
        if (!row.booked) continue;
        booked.push_back(static_cast<std::uint32_t>(k));
        first = std::min(first, row.day);
        last = std::max(last, row.day);
        if (!running && ledgerBalance(reading, row)) running = true;
    }
    if (booked.empty()) return out;
    out.firstDay = ledgerDayText(first);
    out.lastDay = ledgerDayText(last);
    if (!running && !reading.statedBalanceOre) return out;

    // Booking order, oldest first. Within a day the file's own order is the
    // bank's booking order (reversed when the file lists newest first).
    Ore ore;
    if (listedNewestFirst(reading, booked, ore)) std::reverse(booked.begin(), booked.end());
    const auto byDate = [&](std::uint32_t a, std::uint32_t b) {
        return ledger[a].day < ledger[b].day;
    };
    if (!std::is_sorted(booked.begin(), booked.end(), byDate)) {
        std::stable_sort(booked.begin(), booked.end(), byDate);
    }
    BalanceWalk walk(reading, std::move(booked));
    if (running) {
        walk.running();
    } else {
        walk.stated(*reading.statedBalanceOre);
    }
    if (walk.overflow() || ore.overflow()) return out;
    out.source = running ? BalanceSource::Running : BalanceSource::Stated;
    walk.fill(out);
    return out;
}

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

std::optional<std::string> balanceGapsText(const std::vector<BalanceGap>& gaps) {
    if (gaps.empty()) return std::nullopt;
    if (gaps.size() == 1) return balanceGapText(gaps.front());
    const BalanceGap& gap = gaps.front();
    return "Saldot går inte ihop på " + std::to_string(gaps.size()) + " ställen, första gången " +
           "mellan " + gap.from + " och " + gap.to + ": " + formatMoneyOre(gap.missingOre) +
           " saknas. Kontrollera att hela perioden är exporterad.";
}

AccountOverview accountOverview(const StatementContent& content) {
    AccountOverview overview;
    if (content.workbook) {
        const TableRows rows(content.table);
        overview.accounts = accountBlocks(rows, rows.headerCandidates());
    } else {
        std::string_view body = content.text;
        if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
        const TextRows rows(body);
        overview.accounts = accountBlocks(rows, rows.headerCandidates());
    }
    return overview;
}

}  // namespace saldovyn
