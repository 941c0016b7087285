#include "client/FinanceStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/StoreOps.h"
#include "finance/overview_figures.h"

namespace saldovyn {

using nlohmann::json;

Result<FinanceData> loadFinanceDataStrict(const StoreContext& ctx) {
    auto reply = ctx.client.callCommand(
        "read_finance_data",
        json{{"userName", ctx.session.getCurrentUser()}, {"password", ctx.session.passwordArg()}});
    if (!reply) return reply.take_error();
    if (!reply->is_string()) return fail("Invalid finance data: the backend returned no text");
    return financeDataFromText(reply->get_ref<const std::string&>());
}

FinanceData loadFinanceData(const StoreContext& ctx, std::string* failure) {
    return lenient(loadFinanceDataStrict(ctx), FinanceData{}, failure);
}

namespace {

// JSON has no form for NaN or infinity: written, they would come back as null
// and leave a document that can no longer be read.
Status checkNumbers(const FinanceData& data) {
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
    if (Status s = checkNumbers(data); !s) return s;
    auto reply = ctx.client.callCommand("write_finance_data",
                                        json{{"userName", ctx.session.getCurrentUser()},
                                             {"data", financeDataToText(data)},
                                             {"password", ctx.session.passwordArg()}});
    if (!reply) return reply.take_error();
    return {};
}

Status createInitialFinanceData(BackendClient& client, const std::string& userName,
                                std::chrono::year_month_day today) {
    auto reply = client.callCommand("write_finance_data",
                                    json{{"userName", userName},
                                         {"data", financeDataBareText(initialFinanceData(today))},
                                         {"password", nullptr}});
    if (!reply) return reply.take_error();
    return {};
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
    return modify(ctx, [&](FinanceData& d) { return replaceSnapshot(d, snapshot); });
}

Status deleteSnapshot(const StoreContext& ctx, const std::string& snapshotId) {
    return modify(ctx, [&](FinanceData& d) { removeSnapshot(d, snapshotId); });
}

Status importBalances(const StoreContext& ctx, const ImportTable& table,
                      const AccountTypeChoices& choices) {
    return modify(ctx, [&](FinanceData& d) { applyImport(d, table, choices); });
}

Result<std::string> readJsonBackupText(const StoreContext& ctx) {
    auto data = loadFinanceDataStrict(ctx);
    if (!data) return data.take_error();
    return jsonBackupText(*data);
}

}  // namespace saldovyn
