/*
 * Edits a finance document held in memory; nothing here loads or saves it. Most functions find
 * their account, record or goal by id in the document's lists and change it there, and those that
 * report a status return a not-found error before touching anything. Paths that store a record or
 * change its date end by sorting the records, so the newest-first order holds for the next caller.
 * New accounts and months get their order or date from the document itself and then go through the
 * same put functions. Goal edits come in two halves: goalChange compares two versions, and
 * changeGoal writes only the differences.
 */
#include "finance/finance_changes.h"

#include <algorithm>

#include "base/lists.h"
#include "finance/account_list.h"
#include "finance/monthly_table.h"

namespace saldovyn {

using nlohmann::json;

namespace {

Error snapshotGone() { return fail(ErrorCode::NotFound, "Snapshot not found"); }
Error accountGone() { return fail(ErrorCode::NotFound, "Account not found"); }

// A field of the change: set only where the edit changed it.
template <class T>
std::optional<T> changed(const T& shown, const T& edited) {
    // When T is itself optional, as for a goal's date, an edit to none returns a set outer value
    // around an empty inner one, so clearing stays distinct from unchanged.
    if (shown == edited) return std::nullopt;
    return edited;
}

}  // namespace

void putAccount(FinanceData& data, const Account& account) {
    upsertBy(data.accounts, account, byId<Account>);
}

// Cleans three places: the account list, the loose JSON list and the entries of each record.
void removeAccount(FinanceData& data, const std::string& accountId) {
    std::erase_if(data.accounts, [&](const Account& a) { return a.id == accountId; });
    std::erase_if(data.balances, [&](const json& element) {
        if (!element.is_object()) return false;
        const auto it = element.find("accountId");
        // The type is checked before get_ref, which throws on a value that is not a string.
        // Elements of another shape are kept.
        return it != element.end() && it->is_string() &&
               it->get_ref<const std::string&>() == accountId;
    });
    for (auto& snapshot : data.snapshots)
        std::erase_if(snapshot.balances,
                      [&](const BalanceEntry& e) { return e.accountId == accountId; });
}

void putSnapshotByDate(FinanceData& data, const Snapshot& snapshot) {
    // The key is the date, not the id. The explicit reference return type spares a string copy per
    // comparison.
    upsertBy(data.snapshots, snapshot,
             [](const Snapshot& s) -> const std::string& { return s.date; });
    sortSnapshots(data.snapshots);
}

Status replaceSnapshot(FinanceData& data, const Snapshot& snapshot) {
    Snapshot* stored = findById(data.snapshots, snapshot.id);
    if (!stored) return snapshotGone();
    *stored = snapshot;
    // The new date may belong elsewhere in the list. After the sort `stored` can point at another
    // record, so it must not be used again.
    sortSnapshots(data.snapshots);
    return {};
}

// An unknown id changes nothing and is not reported. Removal leaves the rest in order, so no sort
// is needed.
void removeSnapshot(FinanceData& data, const std::string& snapshotId) {
    std::erase_if(data.snapshots, [&](const Snapshot& s) { return s.id == snapshotId; });
}

Status setSnapshotAmount(FinanceData& data, const std::string& snapshotId,
                         const std::string& accountId, std::optional<double> amount) {
    Snapshot* stored = findById(data.snapshots, snapshotId);
    if (!stored) return snapshotGone();
    if (amount) {
        setAmount(*stored, accountId, *amount);
    } else {
        // Clearing takes out every entry for the account, duplicates too, and succeeds when there
        // was none. No entry is not the same as an amount of 0.
        std::erase_if(stored->balances,
                      [&](const BalanceEntry& e) { return e.accountId == accountId; });
    }
    return {};
}

// Both members must be texts: an entry with a file but no date counts as having no source.
std::optional<AmountSource> amountSource(const BalanceEntry& entry) {
    if (!entry.extra.is_object()) return std::nullopt;
    const auto it = entry.extra.find(kAmountSourceKey);
    if (it == entry.extra.end() || !it->is_object()) return std::nullopt;
    const auto file = it->find("file");
    const auto date = it->find("date");
    if (file == it->end() || !file->is_string() || date == it->end() || !date->is_string())
        return std::nullopt;
    return AmountSource{file->get<std::string>(), date->get<std::string>()};
}

void setAmountSource(BalanceEntry& entry, const AmountSource& source) {
    // Indexing by key needs an object, and an entry without unknown members holds null here. Other
    // members of an existing object stay.
    if (!entry.extra.is_object()) entry.extra = json::object();
    entry.extra[kAmountSourceKey] = json{{"file", source.file}, {"date", source.date}};
}

// The reset to null matters for comparison: null and an empty object are unequal in JSON, so an
// entry left with {} would differ from one that never had a source.
void dropAmountSource(BalanceEntry& entry) {
    if (!entry.extra.is_object()) return;
    entry.extra.erase(kAmountSourceKey);
    // No members left: as an entry that never had any.
    if (entry.extra.empty()) entry.extra = json();
}

Status setSnapshotAmountFromFile(FinanceData& data, const std::string& snapshotId,
                                 const std::string& accountId, double amount,
                                 const AmountSource& source) {
    Snapshot* stored = findById(data.snapshots, snapshotId);
    if (!stored) return snapshotGone();
    // The amount goes first because setAmount drops any source; marking the entry before it would
    // lose the mark. The loop then marks the first entry for the account, the one setAmount
    // writes.
    setAmount(*stored, accountId, amount);
    for (auto& entry : stored->balances)
        if (entry.accountId == accountId) {
            setAmountSource(entry, source);
            break;
        }
    return {};
}

Status setSnapshotDate(FinanceData& data, const std::string& snapshotId, const std::string& date) {
    Snapshot* stored = findById(data.snapshots, snapshotId);
    if (!stored) return snapshotGone();
    stored->date = date;
    sortSnapshots(data.snapshots);
    return {};
}

Status applyCellChange(FinanceData& data, const CellChange& change) {
    // Any field other than "date" is taken as an account id, and then only the amount is used.
    if (change.field == "date") return setSnapshotDate(data, change.snapshotId, change.date);
    return setSnapshotAmount(data, change.snapshotId, change.field, change.amount);
}

Status changeAccount(FinanceData& data, const AccountChange& change) {
    Account* stored = findById(data.accounts, change.id);
    if (!stored) return accountGone();
    if (change.name) stored->name = *change.name;
    // The type must be set before the subtype is judged. A change to type "liability" with subtype
    // "equity" fails the asset test below, and the old subtype is then reset.
    if (change.type) stored->type = *change.type;
    if (change.subtype && stored->isAsset()) stored->subtype = *change.subtype;
    if (stored->isLiability()) stored->subtype.reset();
    if (change.hidden) stored->hidden = *change.hidden;
    return {};
}

void addAccount(FinanceData& data, Account account) {
    // The order is worked out before the account joins the list and replaces whatever order the
    // caller set.
    account.order = nextAccountOrder(data.accounts, account.type);
    putAccount(data, account);
}

bool numberAccounts(FinanceData& data) { return !fillMissingOrders(data.accounts).empty(); }

Status moveAccountOneStep(FinanceData& data, const std::string& accountId, bool up) {
    if (!findById(data.accounts, accountId)) return accountGone();
    const auto pair = moveAccount(data.accounts, accountId, up);
    // Having no neighbour to change places with counts as success, not as an error.
    if (!pair) return {};
    // Both accounts must be stored, since the move is an exchange of their orders.
    putAccount(data, pair->first);
    putAccount(data, pair->second);
    return {};
}

Snapshot addNewMonth(FinanceData& data, std::chrono::year_month_day today) {
    Snapshot record = newMonthSnapshot(data, today);
    putSnapshotByDate(data, record);
    return record;
}

Result<Snapshot> addCopyOfLatest(FinanceData& data, std::chrono::year_month_day today) {
    auto record = copyLatestSnapshot(data, today);
    if (!record) return fail(ErrorCode::NotFound, "No snapshot to copy");
    putSnapshotByDate(data, *record);
    // The document already has its own copy, so this one can be moved out.
    return std::move(*record);
}

Snapshot addCopyOfLatestOn(FinanceData& data, const std::string& date) {
    Snapshot record = copyLatestSnapshotOn(data, date);
    putSnapshotByDate(data, record);
    return record;
}

void putGoal(FinanceData& data, const Goal& goal) { upsertKeepingExtra(data.goals, goal); }

void removeGoal(FinanceData& data, const std::string& goalId) {
    std::erase_if(data.goals, [&](const Goal& g) { return g.id == goalId; });
}

GoalChange goalChange(const Goal& shown, const Goal& edited) {
    // Values are matched to GoalChange by position. accountId and date have the same type, so
    // swapping them would still compile.
    return {shown.id, changed(shown.name, edited.name), changed(shown.accountId, edited.accountId),
            changed(shown.target, edited.target), changed(shown.date, edited.date)};
}

Status changeGoal(FinanceData& data, const GoalChange& change) {
    Goal* stored = findById(data.goals, change.id);
    if (!stored) return fail(ErrorCode::NotFound, "Goal not found");
    if (change.name) stored->name = *change.name;
    // The inner optional is assigned, so an empty one clears the account and the goal counts net
    // worth.
    if (change.accountId) stored->accountId = *change.accountId;
    if (change.target) stored->target = *change.target;
    if (change.date) stored->date = *change.date;
    return {};
}

}  // namespace saldovyn
