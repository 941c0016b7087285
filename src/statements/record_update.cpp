/*
 * Turns the closing balances a bank's file gives into amounts for the monthly records, in two
 * stages. Balances arrive as FileAccountBalances, either one statement's or those matchOverview
 * and overviewBalances make from an account overview. planRecordUpdate compares them with the
 * document and only proposes lines; applyRecordUpdate later writes the lines it is handed into the
 * document. Dates are compared as text throughout, so they must be written year first with fixed
 * widths.
 */
#include "statements/record_update.h"

#include <algorithm>
#include <cmath>

#include "base/lists.h"
#include "finance/finance_changes.h"
#include "text/money.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

std::int64_t oreOf(double amount) { return std::llround(amount * 100.0); }

std::string moneyText(double amount) { return formatMoneyOre(oreOf(amount)); }

// The account number's digits: banks write the same number with and without
// spaces, hyphens and clearing number separators.
std::string digitsOf(std::string_view number) {
    std::string digits;
    for (char c : number)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// A missing member, or one that is not a string, counts as nothing remembered; get<std::string>
// would throw on another type.
std::optional<std::string> rememberedNumber(const Account& account) {
    if (!account.extra.is_object()) return std::nullopt;
    const auto it = account.extra.find(kStatementAccountKey);
    if (it == account.extra.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

RecordUpdateLine cellLine(const Snapshot& record, const Account& account, double amount,
                          const std::string& balanceDay) {
    RecordUpdateLine line;
    line.snapshotId = record.id;
    line.date = record.date;
    line.accountId = account.id;
    line.amount = amount;
    line.balanceDay = balanceDay;
    // An empty cell differs from every amount, zero included. Otherwise whole öre are compared, so
    // binary noise in a stored double doesn't mark a line as changed.
    const std::optional<double> now = record.amountFor(account.id);
    line.differs = !now || oreOf(*now) != oreOf(amount);
    line.text = record.date + " · " + account.name + ": " + moneyText(amount) +
                " enligt kontoutdraget" +
                (line.differs ? " (nu " + (now ? moneyText(*now) : std::string("tomt")) + ")"
                              : std::string(" – stämmer"));
    return line;
}

}  // namespace

double storedAmount(const Account& account, std::int64_t ore) {
    const double amount = static_cast<double>(ore) / 100.0;
    // For a liability, -123450 öre becomes 1234.50; for another account it stays -1234.50.
    return account.isLiability() ? -amount : amount;
}

FileAccountBalances statementAccountBalances(std::string accountId, StatementBalances balances) {
    return FileAccountBalances{std::move(accountId), std::move(balances)};
}

RecordUpdatePlan planRecordUpdate(const FinanceData& data,
                                  const std::vector<FileAccountBalances>& accounts) {
    RecordUpdatePlan plan;
    // Takes the first snapshot as the newest, so the snapshots must be kept newest first. With
    // none, the empty string sorts before every date and the file's last day gives a new record.
    const std::string newest = data.snapshots.empty() ? std::string() : data.snapshots.front().date;
    std::vector<RecordUpdateLine> fresh;
    for (const auto& file : accounts) {
        const Account* account = data.accountById(file.accountId);
        const StatementBalances& b = file.balances;
        if (!account || b.days.empty()) continue;
        // The day a record's balance is the closing balance of.
        auto closingDay = [&](std::string_view date) -> const DayBalance* {
            // Needs the days oldest first, as the loop stops at the first later one. With days
            // 2024-03-01 and 2024-03-05, the date 2024-03-04 finds 03-01, and 2024-02-28 finds
            // null.
            const DayBalance* found = nullptr;
            for (const auto& day : b.days) {
                if (day.date > date) break;
                found = &day;
            }
            return found;
        };
        // The period can be wider than the days that have a balance; those days stand in for it
        // only when no period is given.
        const std::string& first = b.firstDay.empty() ? b.days.front().date : b.firstDay;
        const std::string& last = b.lastDay.empty() ? b.days.back().date : b.lastDay;
        if (last > newest) {
            if (const DayBalance* day = closingDay(last)) {
                // The snapshot id stays empty, which is what marks the line as a new record when
                // it is applied.
                RecordUpdateLine line;
                line.date = last;
                line.accountId = account->id;
                line.amount = storedAmount(*account, day->ore);
                line.balanceDay = day->date;
                line.text =
                    "Ny månadskoll " + last + ": " + account->name + " " + moneyText(line.amount);
                fresh.push_back(std::move(line));
            }
        }
        for (const Snapshot& record : data.snapshots) {
            // Without the upper bound, closingDay would carry the last balance forward to records
            // the file says nothing about.
            if (record.date < first || record.date > last) continue;
            if (const DayBalance* day = closingDay(record.date))
                plan.lines.push_back(
                    cellLine(record, *account, storedAmount(*account, day->ore), day->date));
        }
    }
    // Records newest first, each record's accounts in the file's order.
    std::stable_sort(
        plan.lines.begin(), plan.lines.end(),
        [](const RecordUpdateLine& a, const RecordUpdateLine& b) { return a.date > b.date; });
    // Accounts whose files end on different days give new records with different dates, so these
    // lines need sorting too.
    std::stable_sort(
        fresh.begin(), fresh.end(),
        [](const RecordUpdateLine& a, const RecordUpdateLine& b) { return a.date > b.date; });
    if (!fresh.empty() && !data.snapshots.empty())
        plan.newRecordNote =
            "Den nya månadskollens övriga konton får beloppen från senaste "
            "månadskollen (" +
            newest + "), som med ”Kopiera senaste raden”.";
    plan.lines.insert(plan.lines.begin(), fresh.begin(), fresh.end());
    return plan;
}

std::vector<OverviewMatch> matchOverview(const FinanceData& data, const AccountOverview& overview) {
    std::vector<OverviewMatch> matches;
    for (const OverviewAccount& file : overview.accounts) {
        // Starts as needing confirmation; only a match on the remembered number clears it, and the
        // two name passes leave it set.
        OverviewMatch match{file, {}, true};
        const std::string digits = digitsOf(file.number);
        // Numbers are compared by digits, so "1234-5 678" equals "12345678". An empty string is
        // kept out, as it would equal a remembered number without digits.
        if (!digits.empty())
            for (const Account& a : data.accounts)
                if (auto number = rememberedNumber(a); number && digitsOf(*number) == digits) {
                    match.accountId = a.id;
                    match.asked = false;
                    break;
                }
        if (match.accountId.empty()) {
            const std::string name(text::trim(file.name));
            for (const Account& a : data.accounts)
                if (a.name == name) {
                    match.accountId = a.id;
                    break;
                }
        }
        // The exact name is tried over all accounts first, so an account differing only in case
        // can't win by standing earlier in the list.
        if (match.accountId.empty()) {
            const std::string folded = text::toLower(text::trim(file.name));
            for (const Account& a : data.accounts)
                if (!folded.empty() && text::toLower(text::trim(a.name)) == folded) {
                    match.accountId = a.id;
                    break;
                }
        }
        matches.push_back(std::move(match));
    }
    return matches;
}

std::vector<FileAccountBalances> overviewBalances(const std::vector<OverviewMatch>& matches,
                                                  const std::string& date) {
    std::vector<FileAccountBalances> out;
    for (const auto& match : matches) {
        if (match.accountId.empty()) continue;
        StatementBalances b;
        b.source = BalanceSource::Stated;
        b.days = {DayBalance{date, match.file.ore}};
        // A period of one day makes planRecordUpdate offer only a record of exactly this date, or
        // a new one when the date is after the newest record.
        b.firstDay = b.lastDay = date;
        out.push_back(FileAccountBalances{match.accountId, std::move(b)});
    }
    return out;
}

bool readAsOverview(const AccountOverview& overview, const StatementBalances& statement) {
    // A single account that also has balances per day is read as a statement, since those days can
    // fill several records.
    return overview.accounts.size() > 1 || (!overview.accounts.empty() && statement.days.empty());
}

std::string overviewDay(const AccountOverview& overview, const StatementBalances& statement,
                        const std::string& today) {
    if (overview.date) return *overview.date;
    if (!statement.lastDay.empty()) return statement.lastDay;
    return today;
}

Status rememberStatementAccount(FinanceData& data, const std::string& accountId,
                                const std::string& number) {
    Account* account = findById(data.accounts, accountId);
    if (!account) return fail(ErrorCode::NotFound, "Account not found");
    const std::string digits = digitsOf(number);
    for (Account& other : data.accounts) {
        if (other.id == accountId || !other.extra.is_object()) continue;
        // Takes the number from any other account first, however it was spaced there, so that
        // matchOverview finds a single owner.
        if (auto was = rememberedNumber(other); was && digitsOf(*was) == digits) {
            other.extra.erase(kStatementAccountKey);
            if (other.extra.empty()) other.extra = nlohmann::json();
        }
    }
    // Anything in extra that is not an object is replaced here, since a member can only be set on
    // an object or null.
    if (!account->extra.is_object()) account->extra = nlohmann::json::object();
    account->extra[kStatementAccountKey] = number;
    return {};
}

// Changes data line by line and stops at the first failure. Lines before it stay applied, so a
// failed status does not mean the document is unchanged.
Status applyRecordUpdate(FinanceData& data, const std::vector<RecordUpdateLine>& checked,
                         const std::string& fileName) {
    for (const RecordUpdateLine& line : checked) {
        const AmountSource source{fileName, line.balanceDay};
        std::string snapshotId = line.snapshotId;
        if (line.isNewRecord()) {
            // Looked up again for each line: when two accounts both end on 2024-03-31, the first
            // line creates the record and the second must find it instead of adding another.
            const auto same = std::find_if(data.snapshots.begin(), data.snapshots.end(),
                                           [&](const Snapshot& s) { return s.date == line.date; });
            snapshotId =
                same != data.snapshots.end() ? same->id : addCopyOfLatestOn(data, line.date).id;
        }
        if (Status s =
                setSnapshotAmountFromFile(data, snapshotId, line.accountId, line.amount, source);
            !s)
            return s;
    }
    return {};
}

std::string recordUpdateDoneText(const std::string& fileName, std::size_t amounts) {
    return "Månadskollen uppdaterad från " + fileName + " (" + std::to_string(amounts) + " belopp)";
}

}  // namespace saldovyn
