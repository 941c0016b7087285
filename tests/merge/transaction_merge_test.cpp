/*
 * Checks the three-way merge of transaction documents by editing two copies of a base, merging
 * them and comparing both the document and the report. A table covers the single rules, two
 * further tests cover the texts of a conflict and members the program does not know, and the last
 * checks general laws on random edits. Conflicts and kept records are compared by id, with the
 * local value standing in the document where no choice is passed.
 */
#include "merge/transaction_merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "merge/random_documents.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

Transaction tx(std::string id, std::string date, double amount,
               std::optional<std::string> category) {
    return Transaction{std::move(id), std::move(date),     amount, "ICA",
                       "lon",         std::move(category), false};
}

// The cases address transactions by index, newest first: 0 is t3, 1 is t2, which has no category,
// and 2 is t1. "resor" must stay the last category, because deleteResor removes it with pop_back.
TransactionDocument statement() {
    TransactionDocument d;
    d.categories = {{"cat-mat", "Mat", "expense"}, {"resor", "Resor", "expense"}};
    d.transactions = {tx("t3", "2026-12-03", -300, "resor"),
                      tx("t2", "2026-12-02", -200, std::nullopt),
                      tx("t1", "2026-12-01", -100, "cat-mat")};
    return d;
}

// Keeps the order of the report, so comparing the lists also checks the order of the conflicts.
std::vector<std::string> conflictIds(const MergeReport& report) {
    std::vector<std::string> ids;
    for (const auto& c : report.conflicts) ids.push_back(c.id);
    return ids;
}

TEST(TransactionMerge, DecidesEachValueAsTheRulesSay) {
    using Edit = std::function<void(TransactionDocument&)>;
    auto category = [](int at, std::optional<std::string> id) -> Edit {
        // Captures by value, because the returned edit runs long after `at` and `id` have gone out
        // of scope.
        return [=](TransactionDocument& d) { d.transactions[at].categoryId = id; };
    };
    auto deleteResor = [](TransactionDocument& d) {
        // As deleteCategory does.
        d.categories.pop_back();
        for (auto& t : d.transactions)
            if (t.categoryId == "resor") t.categoryId.reset();
    };
    auto none = [](TransactionDocument&) {};
    struct Case {
        const char* name;
        // `expected` is an edit too. It is applied to its own copy of the base, so a case spells
        // out just the difference.
        Edit local, copy, expected;
        std::vector<std::string> conflicts;
        // Ids of records that one side deleted and that stay because the other side changed or
        // used them. When "resor" stays for t2, t3 gets it back as well, though the local side had
        // cleared it.
        std::vector<std::string> kept;
    };
    // With two new categories for t2 the document keeps the local "cat-mat", and the report names
    // the conflict.
    const std::vector<Case> cases = {
        {"categories of two transactions, one each",
         category(1, "cat-mat"),
         category(2, "resor"),
         [&](TransactionDocument& d) {
             category(1, "cat-mat")(d);
             category(2, "resor")(d);
         },
         {},
         {}},
        {"one transaction's category, two new ones",
         category(1, "cat-mat"),
         category(1, "resor"),
         category(1, "cat-mat"),
         {"transaction/t2/categoryId"},
         {}},
        {"a statement imported there, a transfer marked here",
         [](TransactionDocument& d) { d.transactions[0].isTransfer = true; },
         [](TransactionDocument& d) {
             d.transactions.insert(d.transactions.begin(),
                                   tx("n2", "2026-12-20", -20, std::nullopt));
             // After n2 went in front, index 2 lies between t3 and t2, giving n2, t3, n1, t2, t1.
             // n1 shares its date with t2, so its place before t2 comes from this order and not
             // from the date.
             d.transactions.insert(d.transactions.begin() + 2,
                                   tx("n1", "2026-12-02", -10, std::nullopt));
         },
         [](TransactionDocument& d) {
             // Must come before the insertions, while index 0 is still t3. Afterwards it would
             // mark n2.
             d.transactions[0].isTransfer = true;
             d.transactions.insert(d.transactions.begin(),
                                   tx("n2", "2026-12-20", -20, std::nullopt));
             d.transactions.insert(d.transactions.begin() + 2,
                                   tx("n1", "2026-12-02", -10, std::nullopt));
         },
         {},
         {}},
        {"a transaction deleted here and recategorised there is kept",
         [](TransactionDocument& d) { d.transactions.erase(d.transactions.begin()); },
         category(0, "cat-mat"),
         category(0, "cat-mat"),
         {},
         {"transaction/t3"}},
        {"a category deleted with its uses, the other side unchanged",
         deleteResor,
         none,
         deleteResor,
         {},
         {}},
        {"a category deleted here and given a transaction there stays with all of them",
         deleteResor,
         category(1, "resor"),
         category(1, "resor"),
         {},
         {"category/resor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransactionDocument base = statement();
        TransactionDocument local = base, copy = base, expected = base;
        c.local(local);
        c.copy(copy);
        c.expected(expected);
        const auto merged = mergeTransactionDocuments(&base, local, copy);
        EXPECT_EQ(merged.doc, expected);
        EXPECT_EQ(conflictIds(merged.report), c.conflicts);
        std::vector<std::string> kept;
        for (const auto& k : merged.report.kept) kept.push_back(k.id);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(TransactionMerge, AConflictNamesTheTransactionAndBothCategories) {
    const TransactionDocument base = statement();
    TransactionDocument local = base, copy = base;
    local.transactions[1].categoryId = "cat-mat";
    copy.transactions[1].amount = -250;
    copy.transactions[1].categoryId = "resor";
    local.transactions[1].amount = -249.5;
    const auto merged = mergeTransactionDocuments(&base, local, copy);
    // Has to stop the test on failure, since the lines below index both conflicts.
    ASSERT_EQ(merged.report.conflicts.size(), 2u);
    // The amount comes first in the report, although the local category was edited before the
    // local amount.
    EXPECT_EQ(merged.report.conflicts[0].subject, "2026-12-02 · ICA · belopp");
    EXPECT_EQ(merged.report.conflicts[0].localText, "\u2212249,50\u00A0kr");
    // The texts give the names of the categories, not their ids: "cat-mat" shows as Mat.
    EXPECT_EQ(merged.report.conflicts[1].localText, "Mat");
    EXPECT_EQ(merged.report.conflicts[1].copyText, "Resor");
}

// Members this version does not know, which a newer Saldovyn wrote on one
// side or both, are merged member by member as the known ones.
TEST(TransactionMerge, MembersOfANewerVersionAreMergedByKey) {
    // Both arguments are spliced in behind the last known member, so each must start with a comma
    // or be empty.
    auto doc = [](const std::string& transaction, const std::string& category) {
        const std::string text =
            R"({"version":1,"data":{"transactions":[{"id":"t","date":"2026-12-01","amount":-5,)"
            R"("description":"ICA","accountId":"lon")" +
            transaction + R"(}],"categories":[{"id":"c","name":"Mat","type":"expense")" + category +
            "}]}}";
        return parseTransactionDocument(text).value();
    };
    const TransactionDocument base = doc("", "");
    const TransactionDocument local = doc(R"(,"note":"kvitto")", R"(,"colour":"red")");
    const TransactionDocument copy = doc(R"(,"split":[1,2])", R"(,"colour":"blue")");
    const auto merged = mergeTransactionDocuments(&base, local, copy);
    // `note` and `split` each appear on one side and merge silently. `colour` is new on both sides
    // with different values, so it alone is asked about.
    EXPECT_EQ(conflictIds(merged.report), std::vector<std::string>{"category/c/colour"});
    EXPECT_EQ(merged.doc, doc(R"(,"note":"kvitto","split":[1,2])", R"(,"colour":"red")"));
    MergeChoices blue{{"category/c/colour", Side::Copy}};
    EXPECT_EQ(mergeTransactionDocuments(&base, local, copy, blue).doc,
              doc(R"(,"note":"kvitto","split":[1,2])", R"(,"colour":"blue")"));
}

TEST(TransactionMerge, PropertiesOfRandomHistories) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The different factors give each object its own seed, and the letters keep new ids on the
        // two sides apart.
        test::RandomEdits gen(seed, "b"), here(seed * 7919, "l"), there(seed * 104729, "c");
        const TransactionDocument base = gen.transactions(gen.below(8));
        TransactionDocument local = base, copy = base;
        // `gen` draws how many edits there are, 0 to 7, and `here` draws what they do. With 0 the
        // side stays equal to the base.
        for (int i = gen.below(8); i > 0; --i) here.edit(local);
        for (int i = gen.below(8); i > 0; --i) there.edit(copy);

        for (const TransactionDocument* x : {&local, &copy}) {
            // The same change on both sides is taken once, and a side equal to the base gives way
            // to the other, whichever place it has.
            EXPECT_EQ(mergeTransactionDocuments(&base, *x, *x).doc, *x);
            EXPECT_EQ(mergeTransactionDocuments(&base, base, *x).doc, *x);
            EXPECT_EQ(mergeTransactionDocuments(&base, *x, base).doc, *x);
        }
        const auto merged = mergeTransactionDocuments(&base, local, copy);
        MergeChoices theirs;
        // The first merge settled its conflicts with the local values. With the sides swapped
        // those values belong to the copy, so choosing Copy everywhere must lead to the same
        // document.
        for (const auto& c : merged.report.conflicts) theirs.emplace(c.id, Side::Copy);
        const auto swapped = mergeTransactionDocuments(&base, copy, local, theirs);
        EXPECT_EQ(swapped.doc, merged.doc);
        EXPECT_EQ(conflictIds(swapped.report), conflictIds(merged.report));
        // Merging the same copy once more must change nothing: its changes are already in, and a
        // conflict again falls to the local value.
        EXPECT_EQ(mergeTransactionDocuments(&base, merged.doc, copy).doc, merged.doc);
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
