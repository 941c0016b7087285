/*
 * Reads and changes the stored finance document through the shared load and write helpers, which
 * learn from one constant which commands, converters and cache slot to use. A change is a small
 * function on the document: the helpers read the current version, apply the function and write the
 * result over that version. Import, record update and restore use the variant that also hands back
 * the document from before, for undo. Creating a profile's first document goes to the client
 * directly, since it has no session context to work with.
 */
#include "client/FinanceStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/StoreOps.h"
#include "finance/overview_figures.h"

namespace saldovyn {

using nlohmann::json;

namespace {

// JSON has no form for NaN or infinity: written, they would come back as null
// and leave a document that can no longer be read.
Status checkNumbers(const FinanceData& data) {
    // An account without an order passes, as there is no number to write. The check stops at the
    // first value that is not finite, so the message names one place even when several are wrong.
    for (const auto& a : data.accounts)
        if (a.order && !std::isfinite(*a.order))
            return fail("Invalid finance data: the order of account " + a.id + " is not finite");
    for (const auto& s : data.snapshots)
        for (const auto& e : s.balances)
            if (!std::isfinite(e.amount))
                return fail("Invalid finance data: an amount of " + s.date + " is not finite");
    for (const auto& g : data.goals)
        if (!std::isfinite(g.target))
            return fail("Invalid finance data: the target of goal " + g.id + " is not finite");
    return {};
}

// The check comes before the conversion, so a bad number gives an error and no text to write.
Result<std::string> financeStoredText(const FinanceData& data) {
    if (Status s = checkNumbers(data); !s) return s.take_error();
    return financeDataToText(data);
}

// Names financeStoredText, not financeDataToText, as the way to text, so that writes made through
// this constant get the number check. The last entry points to the cache slot where the session
// keeps this document.
constexpr DocumentKind<FinanceData> kFinance{"read_finance_data_stamped",
                                             "write_finance_data_stamped", &financeDataFromText,
                                             &financeStoredText, &DocumentCache::finance};

}  // namespace

Result<Stamped<FinanceData>> loadFinanceDataStamped(const StoreContext& ctx) {
    return loadStamped(ctx, kFinance);
}

// Drops the stamp, so the result suits reading; a caller that means to write over this version
// needs the stamped load.
Result<FinanceData> loadFinanceDataStrict(const StoreContext& ctx) {
    auto stored = loadFinanceDataStamped(ctx);
    if (!stored) return stored.take_error();
    return std::move(stored->doc);
}

// An unreadable document comes back as an empty FinanceData, which looks just like a profile with
// nothing in it. `failure` is what tells the two apart.
FinanceData loadFinanceData(const StoreContext& ctx, std::string* failure) {
    return lenient(loadFinanceDataStrict(ctx), FinanceData{}, failure);
}

Result<Stamped<FinanceData>> saveFinanceData(const StoreContext& ctx, const FinanceData& data) {
    return saveOverRead(ctx, kFinance, data, &loadFinanceDataStamped);
}

// Does no load and uses the caller's stamp. With the session's latest stamp instead, putting back
// an earlier document would also overwrite changes made after the one being taken back.
Result<Stamped<FinanceData>> saveFinanceDataIfUnchanged(const StoreContext& ctx,
                                                        const FinanceData& data,
                                                        const std::string& expectedStamp) {
    return saveStamped(ctx, kFinance, data, expectedStamp);
}

// With no StoreContext there is no document cache to fill, and the reply is checked only for
// failure. The text is the bare form, to go with the null password.
Status createInitialFinanceData(BackendClient& client, const std::string& userName,
                                std::chrono::year_month_day today) {
    // Only where no document is yet: a profile of the same name made on the
    // other computer meanwhile keeps its own.
    auto reply = client.callCommand("write_finance_data_stamped",
                                    json{{"userName", userName},
                                         {"data", financeDataBareText(initialFinanceData(today))},
                                         {"password", nullptr},
                                         {"expectedStamp", kNoFileStamp}});
    if (!reply) return reply.take_error();
    return {};
}

namespace {

// Every change reads strictly and writes the whole document back; a document
// that could not be read is never replaced by one built from nothing.
template <class Change>
Result<Stamped<FinanceData>> modify(const StoreContext& ctx, Change&& change) {
    // The change gets the document just read by reference and may return nothing or a status. A
    // status is how it refuses: when it fails, the error goes to the caller and the file stays as
    // it was.
    return readChangeWrite(ctx, &loadFinanceDataStamped, kFinance, std::forward<Change>(change));
}

}  // namespace

Result<Stamped<FinanceData>> saveAccount(const StoreContext& ctx, const Account& account) {
    return modify(ctx, [&](FinanceData& d) { putAccount(d, account); });
}

// The lambda returns nothing, so an id that is no longer stored is not reported as a failure here.
// The same goes for removing a record or a goal.
Result<Stamped<FinanceData>> deleteAccount(const StoreContext& ctx, const std::string& accountId) {
    return modify(ctx, [&](FinanceData& d) { removeAccount(d, accountId); });
}

Result<Stamped<FinanceData>> saveSnapshotByDate(const StoreContext& ctx, const Snapshot& snapshot) {
    return modify(ctx, [&](FinanceData& d) { putSnapshotByDate(d, snapshot); });
}

Result<Stamped<FinanceData>> updateSnapshot(const StoreContext& ctx, const Snapshot& snapshot) {
    // The `return` matters: without it the lambda would have no result, and a record that is
    // missing would pass for a successful change.
    return modify(ctx, [&](FinanceData& d) { return replaceSnapshot(d, snapshot); });
}

Result<Stamped<FinanceData>> deleteSnapshot(const StoreContext& ctx,
                                            const std::string& snapshotId) {
    return modify(ctx, [&](FinanceData& d) { removeSnapshot(d, snapshotId); });
}

Result<Stamped<FinanceData>> setSnapshotAmount(const StoreContext& ctx,
                                               const std::string& snapshotId,
                                               const std::string& accountId,
                                               std::optional<double> amount) {
    // The call inside has a FinanceData as its first argument, which picks the overload that
    // changes a document in memory, so this does not call itself. The functions below that share a
    // name with their document change rely on the same rule.
    return modify(
        ctx, [&](FinanceData& d) { return setSnapshotAmount(d, snapshotId, accountId, amount); });
}

Result<Stamped<FinanceData>> setSnapshotDate(const StoreContext& ctx, const std::string& snapshotId,
                                             const std::string& date) {
    return modify(ctx, [&](FinanceData& d) { return setSnapshotDate(d, snapshotId, date); });
}

Result<Stamped<FinanceData>> applyCellChange(const StoreContext& ctx, const CellChange& change) {
    return modify(ctx, [&](FinanceData& d) { return applyCellChange(d, change); });
}

Result<Stamped<FinanceData>> changeAccount(const StoreContext& ctx, const AccountChange& change) {
    return modify(ctx, [&](FinanceData& d) { return changeAccount(d, change); });
}

Result<Stamped<FinanceData>> addAccount(const StoreContext& ctx, const Account& account) {
    return modify(ctx, [&](FinanceData& d) { addAccount(d, account); });
}

Result<Stamped<FinanceData>> numberAccounts(const StoreContext& ctx) {
    return modify(ctx, [](FinanceData& d) { numberAccounts(d); });
}

Result<Stamped<FinanceData>> moveAccount(const StoreContext& ctx, const std::string& accountId,
                                         bool up) {
    return modify(ctx, [&](FinanceData& d) { return moveAccountOneStep(d, accountId, up); });
}

Result<Stamped<FinanceData>> addNewMonth(const StoreContext& ctx,
                                         std::chrono::year_month_day today) {
    return modify(ctx, [&](FinanceData& d) { addNewMonth(d, today); });
}

Result<Stamped<FinanceData>> addCopyOfLatest(const StoreContext& ctx,
                                             std::chrono::year_month_day today) {
    // The stated return type makes the lambda yield a Status whatever type the document's
    // addCopyOfLatest has, so the helper sees just the outcome. It must be passed on, since
    // copying fails when no record is stored.
    return modify(ctx, [&](FinanceData& d) -> Status { return addCopyOfLatest(d, today); });
}

Result<Stamped<FinanceData>> saveGoal(const StoreContext& ctx, const Goal& goal) {
    return modify(ctx, [&](FinanceData& d) { putGoal(d, goal); });
}

Result<Stamped<FinanceData>> changeGoal(const StoreContext& ctx, const GoalChange& change) {
    return modify(ctx, [&](FinanceData& d) { return changeGoal(d, change); });
}

Result<Stamped<FinanceData>> deleteGoal(const StoreContext& ctx, const std::string& goalId) {
    return modify(ctx, [&](FinanceData& d) { removeGoal(d, goalId); });
}

// The whole table is applied to one document in memory and written once, so undo needs a single
// earlier document however many rows came in.
Result<Replaced<FinanceData>> importBalances(const StoreContext& ctx, const ImportTable& table,
                                             const AccountTypeChoices& choices) {
    return readChangeWriteKeeping(ctx, &loadFinanceDataStamped, kFinance,
                                  [&](FinanceData& d) { applyImport(d, table, choices); });
}

Result<Replaced<FinanceData>> updateRecordsFromFile(
    const StoreContext& ctx, const std::vector<RecordUpdateLine>& checked,
    const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& matches) {
    return readChangeWriteKeeping(
        ctx, &loadFinanceDataStamped, kFinance, [&](FinanceData& d) -> Status {
            // Matches and amounts change the same document in memory before the write. If the
            // second of three matches fails, the first is dropped with it and no amount is stored,
            // so the file does not end up with half an update.
            for (const auto& [accountId, number] : matches)
                if (Status s = rememberStatementAccount(d, accountId, number); !s) return s;
            return applyRecordUpdate(d, checked, fileName);
        });
}

Result<Replaced<FinanceData>> replaceFinanceData(const StoreContext& ctx,
                                                 const FinanceData& backup) {
    // The document is read although its content is about to be replaced: the read gives the stamp
    // to write over and the earlier document to hand back, and an unreadable file stops the
    // restore.
    return readChangeWriteKeeping(ctx, &loadFinanceDataStamped, kFinance,
                                  [&](FinanceData& d) { d = backup; });
}

// Builds the backup from the parsed document, not from the file's raw text, so a document that
// does not parse gives its error instead of a backup.
Result<std::string> readJsonBackupText(const StoreContext& ctx) {
    auto data = loadFinanceDataStrict(ctx);
    if (!data) return data.take_error();
    return jsonBackupText(*data);
}

}  // namespace saldovyn
