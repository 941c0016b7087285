/*
 * Turns category suggestions into edited transaction copies, applies those copies to a transaction
 * list, and words the result of batch steps by comparing the data before and after. The copies
 * carry the proposed category from the first step to the second, which checks each target row
 * again before writing. The result texts are worked out from the two states alone, with rows
 * matched by id, so they need no record of the step itself.
 */
#include "transactions/batch_changes.h"

#include <algorithm>
#include <unordered_set>

#include "finance/finance_backup.h"
#include "text/count_text.h"
#include "transactions/category_picker.h"

namespace saldovyn {

std::vector<Transaction> proposalsToAccept(
    const std::vector<Transaction>& monthList, const std::vector<Category>& categories,
    const std::unordered_map<std::string, std::string>& suggestions) {
    std::vector<Transaction> accepted;
    for (const Transaction& t : monthList) {
        // The Suggestion kind is given only when the map holds this id and the proposed category
        // exists, so at() below cannot throw.
        if (categoryButton(t, categories, suggestions).kind != CategoryButtonKind::Suggestion)
            continue;
        accepted.push_back(withCategory(t, suggestions.at(t.id)));
    }
    return accepted;
}

std::size_t acceptProposals(std::vector<Transaction>& list,
                            const std::vector<Transaction>& accepted) {
    // The keys and pointers refer into `accepted`, which must stay unchanged while the map is in
    // use. If an id occurs twice, emplace keeps the first copy.
    std::unordered_map<std::string_view, const Transaction*> byId;
    for (const Transaction& a : accepted) byId.emplace(a.id, &a);
    std::size_t given = 0;
    for (Transaction& t : list) {
        const auto found = byId.find(t.id);
        // Skipped rows are not counted, so the result can be lower than the number of accepted
        // copies.
        if (found == byId.end() || t.categoryId || t.isTransfer) continue;
        t.categoryId = found->second->categoryId;
        ++given;
    }
    return given;
}

bool onlyAccountsAdded(const FinanceData& before, const FinanceData& after) {
    // The size test must come first: std::equal reads as many elements from `after` as `before`
    // has, and would run past the end of a shorter list.
    return after.accounts.size() > before.accounts.size() &&
           std::equal(before.accounts.begin(), before.accounts.end(), after.accounts.begin()) &&
           before.balances == after.balances && before.snapshots == after.snapshots &&
           before.goals == after.goals;
}

std::string acceptProposalsButtonText(std::size_t proposals) {
    return "Godkänn förslag (" + std::to_string(proposals) + ")";
}

namespace {

// The index borrows ids and items from `list`, so the list must outlive it and not be modified
// meanwhile.
template <class T>
std::unordered_map<std::string_view, const T*> indexById(const std::vector<T>& list) {
    std::unordered_map<std::string_view, const T*> byId;
    for (const T& item : list) byId.emplace(item.id, &item);
    return byId;
}

}  // namespace

std::string balanceImportDoneText(const FinanceData& before, const FinanceData& after) {
    const auto accounts = indexById(before.accounts);
    const auto records = indexById(before.snapshots);
    std::size_t newAccounts = 0, changedRecords = 0;
    for (const Account& a : after.accounts) newAccounts += !accounts.contains(a.id);
    for (const Snapshot& s : after.snapshots) {
        const auto was = records.find(s.id);
        // A record counts when it is new or differs from its earlier self; one that exists only in
        // `before` is not counted.
        changedRecords += was == records.end() || !(*was->second == s);
    }
    std::string text = "Importerade " + countText(changedRecords, "månadskoll", "månadskollar");
    if (newAccounts > 0) text += " och " + countText(newAccounts, "nytt konto", "nya konton");
    return text;
}

std::string restoreDoneText(const FinanceData& restored) {
    return "Återställde backupen: " + backupContentsText(restored);
}

std::string statementImportDoneText(const TransactionDocument& before,
                                    const TransactionDocument& after,
                                    const std::vector<Account>& accounts) {
    const auto earlier = indexById(before.transactions);
    std::unordered_set<std::string_view> into;
    std::size_t added = 0;
    for (const Transaction& t : after.transactions) {
        if (earlier.contains(t.id)) continue;
        ++added;
        into.insert(t.accountId);
    }
    std::string text = "Importerade " + countText(added, "transaktion", "transaktioner");
    // With rows in two accounts, or an account id not found in `accounts`, the text ends without a
    // name.
    if (into.size() == 1) {
        for (const Account& a : accounts)
            if (a.id == *into.begin()) return text + " till " + a.name;
    }
    return text;
}

std::string proposalsAcceptedText(const TransactionDocument& before,
                                  const TransactionDocument& after) {
    const auto earlier = indexById(before.transactions);
    std::size_t accepted = 0;
    for (const Transaction& t : after.transactions) {
        const auto was = earlier.find(t.id);
        // Testing for end() before the dereference also leaves out newly added rows. Moving from
        // one category to another does not count either.
        accepted += t.categoryId && was != earlier.end() && !was->second->categoryId;
    }
    return "Godkände " + std::to_string(accepted) + " förslag";
}

}  // namespace saldovyn
