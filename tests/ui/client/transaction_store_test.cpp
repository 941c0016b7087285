/*
 * Checks how transactions and categories are loaded, changed and stored, by calling the store's
 * functions through an in-process client on a temporary home and then reading transactions.json
 * from disk. What the calls return is compared with what the file holds, since a load may write as
 * well: it fills in default categories and wraps a bare document. Where a call must be refused,
 * the file's text is compared before and after.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <nlohmann/json.hpp>

#include "client/FinanceStore.h"
#include "client/TransactionStore.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using nlohmann::json;

class TransactionStoreTest : public ::testing::Test {
protected:
    TransactionStoreTest()
        : settings_(QString::fromStdString((home_.path() / "settings.ini").string()),
                    QSettings::IniFormat),
          session_(settings_),
          client_(home_.config()),
          ctx_{client_, session_} {
        session_.setCurrentUser("anna");
    }

    std::filesystem::path file() const {
        return home_.data_dir() / "users" / "anna" / "transactions.json";
    }
    std::string stored() const { return test::slurp(file()); }
    void store(const std::string& text) { test::spit(file(), text); }
    // Parsing throws on text that is not JSON, so this is for a document that is neither damaged
    // nor encrypted; those tests compare stored() instead.
    json storedJson() const { return json::parse(stored()); }

    static Transaction tx(std::string id, std::string date, double amount,
                          std::optional<std::string> category = std::nullopt) {
        Transaction t;
        t.id = std::move(id);
        t.date = std::move(date);
        t.amount = amount;
        t.description = "ICA";
        t.accountId = "acc";
        t.categoryId = std::move(category);
        return t;
    }

    // Gives the ids in file order, which is what the sorting tests are about. The parsed document
    // is kept in a named variable because the loop refers into it; being const, it must already
    // hold both keys, as a const lookup of a missing one is undefined.
    std::vector<std::string> storedIds() const {
        std::vector<std::string> ids;
        const json doc = storedJson();
        for (const auto& t : doc["data"]["transactions"]) ids.push_back(t["id"]);
        return ids;
    }

    // Members are built in the order declared: the settings file lies under the home, the session
    // uses the settings, and the context is made from client and session. Moving one above what it
    // needs would use it before it exists.
    test::TempHome home_;
    QSettings settings_;
    Session session_;
    InProcessClient client_;
    StoreContext ctx_;
};

std::vector<std::string> categoryIds(const std::vector<Category>& categories) {
    std::vector<std::string> ids;
    for (const auto& c : categories) ids.push_back(c.id);
    return ids;
}

TEST_F(TransactionStoreTest, FirstLoadAddsTheDefaultCategoriesInOrderAndSaves) {
    // No document exists yet, so the file read below is there only because loading saved the
    // defaults.
    const TransactionData data = loadTransactionData(ctx_);
    EXPECT_TRUE(data.transactions.empty());
    EXPECT_EQ(data.categories, DEFAULT_CATEGORIES);
    EXPECT_EQ(data.categories[11].name, "Övrigt");

    const json doc = storedJson();
    EXPECT_EQ(doc["version"], 1);
    EXPECT_FALSE(doc["data"].contains("accounts"));
    EXPECT_EQ(doc["data"]["categories"].size(), 12u);
    EXPECT_EQ(doc["data"]["categories"][0],
              (json{{"id", "cat-lon"}, {"name", "Lön"}, {"type", "income"}}));
}

TEST_F(TransactionStoreTest, MissingDefaultsAreAppendedAfterTheStoredOnes) {
    store(R"({"transactions":[{"id":"t1","date":"2024-01-01","amount":-5,"description":"x",)"
          R"("accountId":"acc","categoryId":null,"isTransfer":false}],)"
          R"("categories":[{"id":"mine","name":"Hund","type":"expense"},)"
          R"({"id":"cat-mat","name":"Käk","type":"expense"}],"accounts":[{"id":"old"}]})");
    const TransactionData data = loadTransactionData(ctx_);
    // Two stored plus the eleven defaults whose ids are absent: cat-mat is already there under
    // another name, so 2 + 12 - 1 = 13.
    ASSERT_EQ(data.categories.size(), 13u);
    EXPECT_EQ(data.categories[0].name, "Hund");
    EXPECT_EQ(data.categories[1].name, "Käk");  // matched by id, kept as stored
    EXPECT_EQ(data.categories[2].id, "cat-lon");
    EXPECT_EQ(data.categories[12].id, "cat-ovrigt-expense");
    ASSERT_EQ(data.transactions.size(), 1u);
    EXPECT_FALSE(data.transactions[0].categoryId);

    // Saved in the envelope, without accounts and without empty members.
    const json doc = storedJson();
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["data"]["categories"].size(), 13u);
    EXPECT_FALSE(doc["data"].contains("accounts"));
    EXPECT_EQ(doc["data"]["transactions"][0], (json{{"id", "t1"},
                                                    {"date", "2024-01-01"},
                                                    {"amount", -5},
                                                    {"description", "x"},
                                                    {"accountId", "acc"}}));
    // Key order and indentation are lost in parsing, so the raw text is searched: two spaces a
    // level, with transactions first in data.
    EXPECT_NE(stored().find("\n  \"data\": {\n    \"transactions\": [\n      {\n"),
              std::string::npos);
}

TEST_F(TransactionStoreTest, SavingSortsNewestFirstAndKeepsTheOrderOfEqualDates) {
    ASSERT_TRUE(saveTransactions(ctx_, {tx("a", "2024-03-01", -1), tx("b", "2024-03-05", -2),
                                        tx("c", "2024-03-01", -3)})
                    .ok());
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_TRUE(saveTransaction(ctx_, tx("d", "2024-03-01", -4)).ok());
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"b", "a", "c", "d"}));
    // Replacing keeps the position among equal dates, then sorts.
    ASSERT_TRUE(saveTransaction(ctx_, tx("a", "2024-03-01", -10)).ok());
    // Had the old a been removed and the new one appended, the order would be b, c, d, a.
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"b", "a", "c", "d"}));
    ASSERT_TRUE(saveTransaction(ctx_, tx("c", "2024-04-01", -3)).ok());
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"c", "b", "a", "d"}));
    EXPECT_EQ(storedJson()["data"]["transactions"][2]["amount"], -10);

    // An update keeps the stored order, even with a date that would sort elsewhere.
    ASSERT_TRUE(updateTransaction(ctx_, tx("d", "2025-01-01", 7.25)).ok());
    // Sorted by its new date d would come first; saveTransaction would sort, updateTransaction
    // does not.
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"c", "b", "a", "d"}));
    EXPECT_EQ(storedJson()["data"]["transactions"][3]["amount"], 7.25);

    // An unknown id is an error for an update, where saveTransaction would add it; the text must
    // stay the same to the byte.
    const std::string before = stored();
    const Status missing = updateTransaction(ctx_, tx("nope", "2024-01-01", 1));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Transaction not found");
    EXPECT_EQ(stored(), before);

    ASSERT_TRUE(deleteTransaction(ctx_, "b").ok());
    // Deleting does not sort either: d, now dated 2025, is still last.
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"c", "a", "d"}));
}

TEST_F(TransactionStoreTest, DeletingACategoryClearsItAndADefaultComesBackAtTheEnd) {
    Transaction transfer = tx("t2", "2024-03-02", -9, "cat-mat");
    transfer.isTransfer = true;
    ASSERT_TRUE(saveTransactions(ctx_, {tx("t1", "2024-03-01", -5, "cat-mat"), transfer,
                                        tx("t3", "2024-03-03", -1, "cat-noje")})
                    .ok());
    ASSERT_TRUE(saveCategory(ctx_, {"mine", "Hund", "expense"}).ok());
    ASSERT_TRUE(saveCategory(ctx_, {"mine", "Katt", "expense"}).ok());
    ASSERT_TRUE(deleteCategory(ctx_, "cat-mat").ok());

    const json written = storedJson()["data"];
    for (const auto& t : written["transactions"]) {
        if (t["id"] != "t3") {
            EXPECT_FALSE(t.contains("categoryId")) << t.dump();
        }
    }
    // Saved newest first, the list is t3, t2, t1, so index 1 is the transfer, whose mark must
    // survive the clearing.
    EXPECT_EQ(written["transactions"][1]["isTransfer"], true);
    // 12 defaults + mine - cat-mat = 12; the deleted default is not in the file until the next
    // load appends it, which makes 13.
    EXPECT_EQ(written["categories"].size(), 12u);

    const TransactionData data = loadTransactionData(ctx_);
    std::vector<std::string> expected = categoryIds(DEFAULT_CATEGORIES);
    expected.erase(expected.begin() + 6);  // cat-mat
    expected.push_back("mine");
    expected.push_back("cat-mat");
    EXPECT_EQ(categoryIds(data.categories), expected);
    EXPECT_EQ(data.categories[11].name, "Katt");
}

TEST_F(TransactionStoreTest, AccountsAreTheCashAssetsOfTheFinanceDocument) {
    auto account = [](std::string id, std::string type, std::optional<std::string> subtype,
                      bool hidden = false) {
        Account a;
        a.id = id;
        a.name = id;
        a.type = std::move(type);
        a.subtype = std::move(subtype);
        if (hidden) a.hidden = true;
        return a;
    };
    // Only an asset with subtype cash qualifies: fonder fails on subtype, lån on type, while
    // hidden does not matter.
    ASSERT_TRUE(saveAccount(ctx_, account("fonder", "asset", "equity")).ok());
    ASSERT_TRUE(saveAccount(ctx_, account("lån", "liability", std::nullopt)).ok());
    ASSERT_TRUE(saveAccount(ctx_, account("gömt", "asset", "cash", true)).ok());
    ASSERT_TRUE(saveAccount(ctx_, account("ägg", "asset", "cash")).ok());
    // Neither type nor subtype is given here; createCashAccount has to supply them, and it leaves
    // the order unset.
    Account created;
    created.id = "ny";
    created.name = "SEB Lön";
    ASSERT_TRUE(createCashAccount(ctx_, created).ok());

    const TransactionData data = loadTransactionData(ctx_);
    std::vector<std::string> ids;
    for (const auto& a : data.accounts) ids.push_back(a.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"gömt", "ägg", "ny"}));
    EXPECT_EQ(data.accounts[2].type, "asset");
    EXPECT_EQ(data.accounts[2].subtype, "cash");
    EXPECT_FALSE(data.accounts[2].order);
}

TEST_F(TransactionStoreTest, AnUnreadableDocumentIsNeverWrittenOver) {
    // Text cut off midway, an amount given as a string, an object where the list belongs, and a
    // list where data should be an object: the last three are valid JSON, so parsing alone would
    // not catch them.
    const std::vector<std::string> damaged = {
        "{\"version\":1,\"data\":{\"transactions\":[{\"id\":",
        R"({"version":1,"data":{"transactions":[{"id":"t","date":"2024-01-01","amount":"12","description":"x","accountId":"a"}]}})",
        R"({"version":1,"data":{"transactions":{},"categories":[]}})",
        R"({"version":1,"data":[{"id":"t"}]})",
    };
    for (const auto& text : damaged) {
        store(text);
        const TransactionData shown = loadTransactionData(ctx_);
        // The view gets an empty list with the defaults, but unlike a first load this must not
        // save them.
        EXPECT_TRUE(shown.transactions.empty());
        EXPECT_EQ(shown.categories, DEFAULT_CATEGORIES);

        // All six run before the text is compared, so a write by any one of them would show in the
        // file.
        const std::vector<Status> attempts = {
            saveTransaction(ctx_, tx("n", "2024-01-01", 1)),
            saveTransactions(ctx_, {tx("n", "2024-01-01", 1)}),
            updateTransaction(ctx_, tx("t", "2024-01-01", 1)),
            deleteTransaction(ctx_, "t"),
            saveCategory(ctx_, {"c", "C", "expense"}),
            deleteCategory(ctx_, "cat-mat"),
        };
        for (const auto& s : attempts) {
            ASSERT_FALSE(s.ok()) << text;
            EXPECT_TRUE(s.error().starts_with("Failed to parse transaction data: ")) << s.error();
        }
        EXPECT_EQ(stored(), text);
    }
}

TEST_F(TransactionStoreTest, ABareDocumentReadsLikeAnEnvelopedOne) {
    store(R"({"transactions":[{"id":"t","date":"2024-01-01","amount":1.5,"description":"Ränta",)"
          R"("accountId":"a","categoryId":"cat-ranta"}]})");
    const TransactionData data = loadTransactionData(ctx_);
    ASSERT_EQ(data.transactions.size(), 1u);
    EXPECT_EQ(data.transactions[0].categoryId, "cat-ranta");
    EXPECT_EQ(data.transactions[0].amount, 1.5);
    EXPECT_EQ(storedJson()["version"], 1);
    EXPECT_EQ(storedJson()["data"]["transactions"][0]["description"], "Ränta");
}

TEST_F(TransactionStoreTest, AProtectedProfileIsAddressedWithTheSessionPassword) {
    ASSERT_TRUE(saveTransaction(ctx_, tx("a", "2024-03-01", -1)).ok());
    // The command goes straight to the client, so the session does not know the password yet. The
    // file is encrypted from here on: the quoted id can no longer be found in it.
    ASSERT_TRUE(
        client_.callCommand("set_user_password", {{"userName", "anna"}, {"password", "hemligt"}})
            .ok());
    const std::string encrypted = stored();
    EXPECT_EQ(encrypted.find("\"a\""), std::string::npos);

    const Status refused = saveTransaction(ctx_, tx("b", "2024-03-02", -2));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Password required for encrypted user");
    EXPECT_EQ(stored(), encrypted);
    EXPECT_TRUE(loadTransactionData(ctx_).transactions.empty());

    session_.setSessionPassword("hemligt");
    ASSERT_TRUE(saveTransaction(ctx_, tx("b", "2024-03-02", -2)).ok());
    const TransactionData data = loadTransactionData(ctx_);
    // The transaction saved before the encryption is still there, and b comes first by its later
    // date.
    ASSERT_EQ(data.transactions.size(), 2u);
    EXPECT_EQ(data.transactions[0].id, "b");
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
