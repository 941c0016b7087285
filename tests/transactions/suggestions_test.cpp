/*
 * Pins how a category is suggested from earlier transactions: descriptions are split into words,
 * words are compared for similarity, and similar categorised transactions decide the category.
 * Small tables fix the word and similarity rules first. The suggestion itself is computed in three
 * ways, for one transaction, for the whole list, and pair by pair, and the later tests require
 * them to agree, ending with generated histories.
 */
#include <gtest/gtest.h>

#include <random>

#include "transactions/category_suggestions.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using Words = std::vector<std::string>;

TEST(TokenizeDescription, WordsThatCarryMeaning) {
    struct Case {
        const char* text;
        Words expected;
    };
    // Case is folded before anything is compared, and repeated words are kept, which the
    // similarity below depends on.
    const Case cases[] = {
        {"ICA MAXI 1234 STOCKHOLM", {"ica", "maxi", "stockholm"}},
        {"Kortköp 240315 ICA", {"ica"}},
        {"KÖP PÅ I AB 12 ok", {}},         // stop words, short words and digits only
        {"ÅHLÉNS CITY", {"åhl", "city"}},  // é splits the word, "ns" is too short
        {"ab12cd", {"abcd"}},              // digits vanish and the letters join
        {"snake_case-word", {"snake_case", "word"}},
        {"ica ica ICA", {"ica", "ica", "ica"}},
        {"Överföring till sparkonto", {"sparkonto"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tokenizeDescription(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(STOP_WORDS.size(), 28u);
}

TEST(DescriptionSimilarity, AsymmetricAndCanExceedOne) {
    struct Case {
        const char* a;
        const char* b;
        double expected;
    };
    // The expected values fit the first text's shared words, repeats included, divided by the
    // distinct words of both texts together. "ica ica" against "ica" is 2 / 1 = 2, the other way
    // round 1 / 1 = 1, and "ica maxi maxi" against "ica coop" is 1 / 3. Without any words the
    // result is 0.
    const Case cases[] = {
        {"ICA MAXI 1234 STOCKHOLM", "ICA MAXI 5678", 2.0 / 3},
        {"ICA MAXI 5678", "ICA MAXI 1234 STOCKHOLM", 2.0 / 3},
        {"ica ica", "ica", 2},
        {"ica", "ica ica", 1},
        {"ica maxi maxi", "ica coop", 1.0 / 3},
        {"köp 123", "köp 123", 0},
        {"ica", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(descriptionSimilarity(c.a, c.b), c.expected) << c.a << " / " << c.b;
    }
}

// Date and account are fixed, so the cases differ only in what is passed here; the amount comes
// before the description.
Transaction tx(std::string id, double amount, std::string description,
               std::optional<std::string> category = std::nullopt) {
    Transaction t;
    t.id = std::move(id);
    t.date = "2024-03-01";
    t.amount = amount;
    t.description = std::move(description);
    t.accountId = "acc";
    t.categoryId = std::move(category);
    return t;
}

// Digits vanish when the text is split, so each Mat entry gives the same two words, ica and maxi.
// The Nöje entries add kiosk, which makes them 2/3 similar to a plain "ICA MAXI".
std::vector<Transaction> history(int mat, int noje, double amount = -100) {
    std::vector<Transaction> all;
    for (int i = 0; i < mat; ++i) {
        all.push_back(
            tx("m" + std::to_string(i), amount, "ICA MAXI " + std::to_string(i), "cat-mat"));
    }
    for (int i = 0; i < noje; ++i) {
        all.push_back(tx("n" + std::to_string(i), amount, "ICA MAXI KIOSK", "cat-noje"));
    }
    return all;
}

TEST(SuggestCategory, Scenarios) {
    struct Case {
        const char* name;
        std::vector<Transaction> all;
        Transaction t;
        std::optional<std::string> expected;
    };
    const Transaction purchase = tx("new", -50, "ICA MAXI 9999");
    // Puts the transaction itself into the list as well, so it is among the rows it is compared
    // with. The list is taken by value and the caller's stays as it was.
    auto withT = [](std::vector<Transaction> all, const Transaction& t) {
        all.push_back(t);
        return all;
    };
    // Two Mat entries beside one Nöje give no suggestion, while four beside one do. Purchases and
    // incomes are kept apart by sign, and zero sides with the incomes: the history for "z" has
    // amounts of +10.
    const Case cases[] = {
        {"three in Mat", withT(history(3, 0), purchase), purchase, "cat-mat"},
        {"two Mat, one Nöje", withT(history(2, 1), purchase), purchase, std::nullopt},
        {"four Mat, one Nöje", withT(history(4, 1), purchase), purchase, "cat-mat"},
        {"only one similar", withT(history(1, 0), purchase), purchase, std::nullopt},
        {"income never learns from purchases", withT(history(5, 0), tx("in", 50, "ICA MAXI")),
         tx("in", 50, "ICA MAXI"), std::nullopt},
        {"zero learns from incomes", withT(history(3, 0, 10), tx("z", 0, "ICA MAXI")),
         tx("z", 0, "ICA MAXI"), "cat-mat"},
        {"already categorised", withT(history(3, 0), tx("c", -5, "ICA MAXI", "cat-noje")),
         tx("c", -5, "ICA MAXI", "cat-noje"), std::nullopt},
        {"no words", withT(history(3, 0), tx("w", -5, "Köp 1234")), tx("w", -5, "Köp 1234"),
         std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suggestCategory(c.t, c.all), c.expected) << c.name;
        const auto all = suggestCategories(c.all);
        auto it = all.find(c.t.id);
        // A transaction without a suggestion is absent from the map, which must match the empty
        // result of the single call.
        EXPECT_EQ(it == all.end() ? std::nullopt : std::optional(it->second), c.expected) << c.name;
    }
}

TEST(SuggestCategory, ATransactionIsNotItsOwnCandidate) {
    // Two entries share an id: the categorised one must not vote for the other.
    std::vector<Transaction> all = history(1, 0);
    all.push_back(tx("same", -5, "ICA MAXI", "cat-mat"));
    all.push_back(tx("same", -5, "ICA MAXI"));
    EXPECT_EQ(suggestCategory(all.back(), all), std::nullopt);
    // The map must be empty altogether, as the other two entries already have a category.
    EXPECT_TRUE(suggestCategories(all).empty());
    EXPECT_TRUE(suggestCategoriesPairwise(all).empty());
}

// Generated histories with few shop names, cities and many near-ties, so the
// thresholds and shares are hit exactly; the fast computation must give the
// definition's answers for every transaction.
TEST(SuggestCategories, SameAsTheDefinitionOnGeneratedHistories) {
    // "SL" and "HM" are too short to count as words, and "ICA" is also a town, so some
    // descriptions have no words and others repeat one.
    const std::vector<std::string> shops = {"ICA MAXI", "ICA",      "COOP", "COOP KONSUM", "SL",
                                            "SPOTIFY",  "ICA NÄRA", "LÖN",  "SWISH FRÅN",  "HM"};
    const std::vector<std::string> towns = {"", "STOCKHOLM", "GÖTEBORG", "UMEÅ", "ICA"};
    const std::vector<std::string> cats = {"cat-mat", "cat-noje", "cat-lon", "u1", "u2"};
    for (unsigned seed = 1; seed <= 4; ++seed) {
        // The standard fixes the sequence of mt19937 for a given seed, but not the results of its
        // distributions. Taking the remainder keeps the histories the same with every standard
        // library.
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        std::vector<Transaction> all;
        for (int i = 0; i < 1500; ++i) {
            // One draw per statement: the order of operands within an expression
            // differs between compilers, and so would the history.
            const size_t shop = pick(shops.size());
            const std::string& town = towns[pick(towns.size())];
            const unsigned number = rng() % 10000;
            std::string d = shops[shop] + " " + std::to_string(number) + " " + town;
            if (pick(6) == 0) d += " " + shops[pick(shops.size())];
            // Zero can come from both branches, and as -0.0 from the second, so the border between
            // income and purchase is covered.
            const double amount = pick(5) == 0 ? double(pick(3)) : -double(pick(900));
            std::optional<std::string> cat;
            // About a third stay without a category. Most of the others follow the shop, index
            // modulo 5, so shops 0 and 5 share cat-mat, and one in six is drawn at random to
            // disturb the majorities.
            if (pick(3) != 0)
                cat = pick(6) == 0 ? cats[pick(cats.size())] : cats[shop % cats.size()];
            // About one in four takes an id from t0 to t39, so ids repeat; the rest start at t1000
            // and cannot clash with those.
            std::string id = "t" + std::to_string(pick(4) == 0 ? pick(40) : 1000 + i);
            Transaction t = tx(id, amount, d, cat);
            t.isTransfer = pick(10) == 0;
            all.push_back(t);
        }
        const auto fast = suggestCategories(all);
        const auto direct = suggestCategoriesPairwise(all);
        EXPECT_EQ(fast, direct) << "seed " << seed;
        // Two empty maps would also be equal, so this makes sure there were suggestions to
        // compare.
        EXPECT_GT(direct.size(), 10u);
        if (seed != 1) continue;  // the definition one transaction at a time is slow
        std::unordered_map<std::string, std::string> perTransaction;
        for (const auto& t : all) {
            // When ids repeat, the last suggestion for an id wins and a later row without one does
            // not erase it; the list versions must do the same.
            if (auto c = suggestCategory(t, all)) perTransaction[t.id] = *c;
        }
        EXPECT_EQ(perTransaction, direct) << "seed " << seed;
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
