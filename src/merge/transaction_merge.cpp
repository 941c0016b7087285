/*
 * Merges two versions of a transaction document, member by member, against an optional common
 * base. Categories are merged first, because that pass yields two things the transaction pass
 * reads: which categories stayed although one side deleted them, and the merged category names.
 * Each pass hands mergeItems callbacks for identity, merging a pair, telling whether an item
 * changed, labelling and sorting. Both passes write to one shared log, whose report is returned
 * with the merged document.
 */
#include "merge/transaction_merge.h"

#include "text/number_text.h"

namespace saldovyn {

namespace {

using nlohmann::json;

const std::string& idOfTransaction(const Transaction& t) { return t.id; }
const std::string& idOfCategory(const Category& c) { return c.id; }

// An unrecognised type is shown as it is stored, so the text still tells two values apart.
std::string categoryTypeText(const std::string& type) {
    if (type == kIncome) return "inkomst";
    if (type == kExpense) return "utgift";
    return type;
}

// The categories a side put transactions in: a transaction whose category is
// not the one the base gives it (or a transaction the base does not have).
std::unordered_set<std::string> categoriesNewlyUsed(const TransactionDocument* base,
                                                    const TransactionDocument& side) {
    std::unordered_set<std::string> used;
    // The keys are views into the ids of `base`, so the map is valid only while that document
    // stays unchanged.
    std::unordered_map<std::string_view, const Transaction*> before;
    if (base) {
        before.reserve(base->transactions.size());
        for (const auto& t : base->transactions) before.emplace(t.id, &t);
    }
    for (const auto& t : side.transactions) {
        // Taking a transaction out of a category is not a use of one, so transactions without a
        // category add nothing.
        if (!t.categoryId) continue;
        const auto it = before.find(t.id);
        // If the base has a transaction in "a" and the side has it in "b", "b" is added; if it is
        // still in "a", nothing is. Without a base the map is empty, so every category the side's
        // transactions name is added.
        if (it == before.end() || it->second->categoryId != t.categoryId)
            used.insert(*t.categoryId);
    }
    return used;
}

// Meant for one run: it holds the documents by pointer and reference, so they must outlive it, and
// run() moves the report out of the log.
class TransactionMerge {
public:
    TransactionMerge(const TransactionDocument* base, const TransactionDocument& local,
                     const TransactionDocument& copy, const MergeChoices& choices)
        : base_(base), local_(local), copy_(copy), log_(choices) {}

    Merged<TransactionDocument> run() {
        TransactionDocument out;
        // Only asked for a category that one side deleted.
        std::optional<std::unordered_set<std::string>> usedLocal, usedCopy;
        // Computes a side's set on the first request and keeps it, so the transactions are scanned
        // at most once per side however many categories ask.
        auto newlyUsed = [&](Side side) -> const std::unordered_set<std::string>& {
            auto& used = side == Side::Local ? usedLocal : usedCopy;
            if (!used) used = categoriesNewlyUsed(base_, side == Side::Local ? local_ : copy_);
            return *used;
        };
        auto categories = mergeItems(
            log_, base_ ? &base_->categories : nullptr, local_.categories, copy_.categories,
            "category", &idOfCategory,
            [&](const Category* was, const Category& mine, const Category& theirs) {
                return mergeCategory(was, mine, theirs);
            },
            [&](const Category& item, const Category& was, Side side) {
                // An unchanged category still counts as changed when this side newly put a
                // transaction in it; otherwise the other side's deletion would leave that
                // transaction without its category.
                return !(item == was) || newlyUsed(side).contains(item.id);
            },
            [](const Category& c) { return "Kategorin " + c.name; },
            [](const Category& a, const Category& b) { return a.id < b.id; });
        out.categories = std::move(categories.items);
        // The side stored here is the one that deleted the category; mergeTransaction relies on
        // that to choose whose value to restore.
        for (const auto& [id, side] : categories.keptAgainst) revived_.emplace(id, side);
        // Names come from the merged list, so texts about transactions show a category's name as
        // it is after the merge.
        for (const auto& c : out.categories) names_.emplace(c.id, c.name);

        auto transactions = mergeItems(
            log_, base_ ? &base_->transactions : nullptr, local_.transactions, copy_.transactions,
            "transaction", &idOfTransaction,
            [&](const Transaction* was, const Transaction& mine, const Transaction& theirs) {
                return mergeTransaction(was, mine, theirs);
            },
            [](const Transaction& item, const Transaction& was, Side) { return !(item == was); },
            [](const Transaction& t) { return "Transaktionen " + t.date + " · " + t.description; },
            [](const Transaction& a, const Transaction& b) {
                // Latest date first; transactions with equal dates go by ascending id, so the
                // order does not depend on which side they came from.
                return a.date != b.date ? a.date > b.date : a.id < b.id;
            });
        out.transactions = std::move(transactions.items);
        return {std::move(out), std::move(log_.report)};
    }

private:
    // `was` is null when there is no base category to compare with, and each member is then merged
    // without a base value.
    Category mergeCategory(const Category* was, const Category& mine, const Category& theirs) {
        ThingMerge m(log_, "category", mine.id,
                     [&] { return "Kategorin " + bothNames(mine.name, theirs.name); });
        Category c;
        c.id = mine.id;
        c.name = m.text("name", "namn", was ? &was->name : nullptr, mine.name, theirs.name);
        c.type = m.member("type", "typ", was ? &was->type : nullptr, mine.type, theirs.type, [&] {
            // The readable texts come first, then the stored values they stand for, in the same
            // order of sides.
            return ValueTexts{categoryTypeText(mine.type), categoryTypeText(theirs.type), mine.type,
                              theirs.type};
        });
        c.extra = m.extra(was ? &was->extra : nullptr, mine.extra, theirs.extra);
        return c;
    }

    Transaction mergeTransaction(const Transaction* was, const Transaction& mine,
                                 const Transaction& theirs) {
        ThingMerge m(log_, "transaction", mine.id,
                     [&] { return mine.date + " · " + mine.description; });
        Transaction t;
        t.id = mine.id;
        t.date = m.text("date", "datum", was ? &was->date : nullptr, mine.date, theirs.date);
        t.amount = m.member(
            "amount", "belopp", was ? &was->amount : nullptr, mine.amount, theirs.amount, [&] {
                return ValueTexts{amountText(mine.amount), amountText(theirs.amount), mine.amount,
                                  theirs.amount};
            });
        t.description = m.text("description", "text", was ? &was->description : nullptr,
                               mine.description, theirs.description);
        t.accountId = m.text("accountId", "konto", was ? &was->accountId : nullptr, mine.accountId,
                             theirs.accountId);
        // A category the merge keeps although one side deleted it keeps its
        // transactions too: that side took them out of it only by deleting it.
        std::optional<std::string> ours = mine.categoryId, other = theirs.categoryId;
        if (was && was->categoryId) {
            if (const auto it = revived_.find(*was->categoryId); it != revived_.end()) {
                auto& deleting = it->second == Side::Local ? ours : other;
                // Say the base has "a", the local side deleted "a" and so has no category here,
                // and the copy kept it. `ours` becomes "a" again, equal to the base, so the
                // deletion no longer counts as a change to this transaction. A side that chose
                // another category, "b", keeps it, since only an empty value is restored.
                if (!deleting) deleting = was->categoryId;
            }
        }
        t.categoryId =
            m.member("categoryId", "kategori", was ? &was->categoryId : nullptr, ours, other, [&] {
                // Uses the restored values, not those in `mine` and `theirs`; no category becomes
                // a JSON null.
                return ValueTexts{categoryText(ours), categoryText(other),
                                  ours ? json(*ours) : json(), other ? json(*other) : json()};
            });
        t.isTransfer =
            m.member("isTransfer", "överföring", was ? &was->isTransfer : nullptr, mine.isTransfer,
                     theirs.isTransfer, [&] {
                         auto text = [](bool transfer) {
                             return std::string(transfer ? "intern överföring" : "vanlig");
                         };
                         return ValueTexts{text(mine.isTransfer), text(theirs.isTransfer),
                                           mine.isTransfer, theirs.isTransfer};
                     });
        t.extra = m.extra(was ? &was->extra : nullptr, mine.extra, theirs.extra);
        return t;
    }

    // Needs names_ filled by the category pass. An id that is not among the merged categories,
    // such as one whose deletion stood, is shown as the id itself.
    std::string categoryText(const std::optional<std::string>& id) const {
        if (!id) return "okategoriserad";
        const auto it = names_.find(*id);
        return it == names_.end() ? *id : it->second;
    }

    // Null when the two versions have no known common base.
    const TransactionDocument* base_;
    const TransactionDocument& local_;
    const TransactionDocument& copy_;
    MergeLog log_;
    // Category id to the side that deleted it, for categories the merge kept anyway.
    std::unordered_map<std::string, Side> revived_;
    std::unordered_map<std::string, std::string> names_;
};

}  // namespace

Merged<TransactionDocument> mergeTransactionDocuments(const TransactionDocument* base,
                                                      const TransactionDocument& local,
                                                      const TransactionDocument& copy,
                                                      const MergeChoices& choices) {
    return TransactionMerge(base, local, copy, choices).run();
}

}  // namespace saldovyn
