/*
 * Reads and writes a user's finance document through backend commands and applies single changes
 * to it. The document travels as one text, so changing one account or snapshot means reading it,
 * editing the FinanceData in memory and writing the whole text back. The put, remove and replace
 * functions make the edit in memory and never call the backend; the save, update and delete
 * functions run them through modify.
 */
#include "networth/FinanceStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/StoreOps.h"

namespace saldovyn {

using nlohmann::json;

Result<FinanceData> loadFinanceDataStrict(const StoreContext& ctx) {
    auto reply = ctx.client.callCommand(
        "read_finance_data",
        json{{"userName", ctx.session.getCurrentUser()}, {"password", ctx.session.passwordArg()}});
    if (!reply) return reply.take_error();
    // get_ref throws when the JSON value is not a string, so any other reply has to become an
    // ordinary error first.
    if (!reply->is_string()) return fail("Invalid finance data: the backend returned no text");
    return financeDataFromText(reply->get_ref<const std::string&>());
}

// The return type has no room for an error: a failed read gives the empty FinanceData, and failure
// is where its reason can go. Changes therefore start from the strict read instead.
FinanceData loadFinanceData(const StoreContext& ctx, std::string* failure) {
    return lenient(loadFinanceDataStrict(ctx), FinanceData{}, failure);
}

namespace {

// JSON has no form for NaN or infinity: written, they would come back as null
// and leave a document that can no longer be read.
Status checkNumbers(const FinanceData& data) {
    // The order is optional; an account without one passes.
    for (const auto& a : data.accounts)
        if (a.order && !std::isfinite(*a.order))
            return fail("Invalid finance data: the order of account " + a.id + " is not finite");
    for (const auto& s : data.snapshots)
        for (const auto& e : s.balances)
            if (!std::isfinite(e.amount))
                return fail("Invalid finance data: an amount of " + s.date + " is not finite");
    return {};
}

}  // namespace

Status saveFinanceData(const StoreContext& ctx, const FinanceData& data) {
    // Checked before the call, so a refused document never reaches the backend and the stored one
    // stays as it was.
    if (Status s = checkNumbers(data); !s) return s;
    auto reply = ctx.client.callCommand("write_finance_data",
                                        json{{"userName", ctx.session.getCurrentUser()},
                                             {"data", financeDataToText(data)},
                                             {"password", ctx.session.passwordArg()}});
    if (!reply) return reply.take_error();
    return {};
}

// Takes the client and the name directly because no session is involved; the password is sent as
// an explicit null. Unlike the change functions it does not read first.
Status createInitialFinanceData(BackendClient& client, const std::string& userName,
                                std::chrono::year_month_day today) {
    auto reply = client.callCommand("write_finance_data",
                                    json{{"userName", userName},
                                         {"data", financeDataBareText(initialFinanceData(today))},
                                         {"password", nullptr}});
    if (!reply) return reply.take_error();
    return {};
}

void putAccount(FinanceData& data, const Account& account) {
    upsertBy(data.accounts, account, byId<Account>);
}

void removeAccount(FinanceData& data, const std::string& accountId) {
    std::erase_if(data.accounts, [&](const Account& a) { return a.id == accountId; });
    // These balances are raw JSON elements. One that is not an object, or has no text under
    // accountId, cannot be matched and is kept; the is_string test must come before get_ref, which
    // would throw.
    std::erase_if(data.balances, [&](const json& element) {
        if (!element.is_object()) return false;
        const auto it = element.find("accountId");
        return it != element.end() && it->is_string() &&
               it->get_ref<const std::string&>() == accountId;
    });
    // Snapshots stay even when their last balance goes. Goals are not touched either: one that
    // counts this account keeps its id, which GoalDialog shows as a removed account.
    for (auto& snapshot : data.snapshots)
        std::erase_if(snapshot.balances,
                      [&](const BalanceEntry& e) { return e.accountId == accountId; });
}

// The key is the date, not the id: a snapshot for a date already recorded matches that record even
// under another id. Sorting follows because a new date can belong anywhere in the list.
void putSnapshotByDate(FinanceData& data, const Snapshot& snapshot) {
    upsertBy(data.snapshots, snapshot, [](const Snapshot& s) -> const std::string& { return s.date; });
    sortSnapshots(data.snapshots);
}

// Matches by id and never adds. The new content may carry another date, hence the sort; the stored
// pointer must not be used after it, as the elements may have moved.
Status replaceSnapshot(FinanceData& data, const Snapshot& snapshot) {
    Snapshot* stored = findById(data.snapshots, snapshot.id);
    if (!stored) return fail("Snapshot not found");
    *stored = snapshot;
    sortSnapshots(data.snapshots);
    return {};
}

// An unknown id removes nothing and is not reported as an error.
void removeSnapshot(FinanceData& data, const std::string& snapshotId) {
    std::erase_if(data.snapshots, [&](const Snapshot& s) { return s.id == snapshotId; });
}

namespace {

// Every change reads strictly and writes the whole document back; a document
// that could not be read is never replaced by one built from nothing.
template <class Change>
Status modify(const StoreContext& ctx, Change&& change) {
    return readChangeWrite(ctx, &loadFinanceDataStrict, &saveFinanceData,
                           std::forward<Change>(change));
}

}  // namespace

Status saveAccount(const StoreContext& ctx, const Account& account) {
    return modify(ctx, [&](FinanceData& d) { putAccount(d, account); });
}

Status deleteAccount(const StoreContext& ctx, const std::string& accountId) {
    return modify(ctx, [&](FinanceData& d) { removeAccount(d, accountId); });
}

Status saveSnapshotByDate(const StoreContext& ctx, const Snapshot& snapshot) {
    return modify(ctx, [&](FinanceData& d) { putSnapshotByDate(d, snapshot); });
}

Status updateSnapshot(const StoreContext& ctx, const Snapshot& snapshot) {
    // Returns the edit's Status, unlike the other changes, because this edit can fail when the id
    // is not found.
    return modify(ctx, [&](FinanceData& d) { return replaceSnapshot(d, snapshot); });
}

Status deleteSnapshot(const StoreContext& ctx, const std::string& snapshotId) {
    return modify(ctx, [&](FinanceData& d) { removeSnapshot(d, snapshotId); });
}

}  // namespace saldovyn
