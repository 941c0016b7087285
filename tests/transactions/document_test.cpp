/*
 * Pins how document text becomes transactions and categories, how changes reach the stored lists,
 * and how the result is written back. Parsing tests compare the lists or the exact error, and the
 * round-trip test parses once, applies one change to a fresh copy per case, writes it and parses
 * it again. The change tests work with three versions of one transaction: the copy the user saw,
 * their edit of it, and the entry as stored by then.
 */
#include <gtest/gtest.h>

#include <functional>

#include "transaction_builders.h"
#include "transactions/category_picker.h"
#include "transactions/transaction_changes.h"
#include "transactions/transaction_data.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Documents off the usual shape read exactly as the schema says, whichever
// way the reader takes through them.
TEST(TransactionDocumentText, UnusualShapesAndErrors) {
    // The members every valid transaction here shares, without braces or id. Each case opens the
    // object, writes its own id before this text and closes the object after it.
    const std::string t = R"("date":"2024-03-01","amount":5,"description":"x","accountId":"a")";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> ids;  // transactions read
        // No value means parsing must succeed, an empty text means it must fail with whatever
        // message, and other text must match the message exactly.
        std::optional<std::string> error = std::nullopt;
    };
    // The lists are taken from "data" when it holds an object, and from the top level when "data"
    // is missing or null. Positions in error messages count from 1, so the first entry is
    // "transaction 1".
    const std::vector<Case> cases = {
        {"lists beside the data member are not the payload",
         R"({"version":1,"transactions":[{"id":"top",)" + t +
             R"(}],"data":{"transactions":[{"id":"in",)" + t + "}]}}",
         {"in"}},
        {"a bare payload", R"({"transactions":[{"id":"bare",)" + t + "}]}", {"bare"}},
        {"unknown members and nested values are passed over",
         R"({"data":{"accounts":[{"id":"acc","x":[1,{"y":null}]}],"transactions":[{"note":{"k":[1,2]},"id":"n",)" +
             t + R"(,"categoryId":null,"isTransfer":null}]}})",
         {"n"}},
        {"a repeated member keeps the last value",
         R"({"transactions":[{"id":"first","id":"last",)" + t + "}]}",
         {"last"}},
        {"a null data member means a bare payload",
         R"({"data":null,"transactions":[{"id":"b",)" + t + "}]}",
         {"b"}},
        {"an amount in text",
         R"({"transactions":[{"id":"e","date":"d","amount":"5","description":"x","accountId":"a"}]})",
         {},
         "Failed to parse transaction data: transaction 1: amount is missing or not a number"},
        {"a list that is an object",
         R"({"data":{"transactions":{}}})",
         {},
         "Failed to parse transaction data: transactions is not a list"},
        {"a category without type",
         R"({"categories":[{"id":"c","name":"n","type":null}]})",
         {},
         "Failed to parse transaction data: category 1: type is missing or not text"},
        {"text after the document", R"({"transactions":[]} x)", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseTransactionDocument(c.text);
        if (c.error) {
            ASSERT_FALSE(doc.ok());
            if (!c.error->empty()) {
                EXPECT_EQ(doc.error(), *c.error);
            }
            continue;
        }
        // A failed ASSERT returns from the whole test, so the cases after it do not run.
        ASSERT_TRUE(doc.ok()) << doc.error();
        std::vector<std::string> ids;
        for (const auto& tx : doc->transactions) ids.push_back(tx.id);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(TransactionDocumentText, MembersAreReadWithTheirTypes) {
    // The first transaction has an empty categoryId, which reads as no category. The second leaves
    // out isTransfer, which reads as false, and has a whole number as its amount.
    auto doc = parseTransactionDocument(
        R"({"version":1,"data":{"transactions":[{"id":"t","date":"2024-03-01","amount":-12.5,)"
        R"("description":"ICA","accountId":"a","categoryId":"","isTransfer":true},)"
        R"({"id":"u","date":"2024-03-02","amount":7,"description":"Lön","accountId":"b","categoryId":"cat-lon"}],)"
        R"("categories":[{"id":"c","name":"Mat","type":"expense","color":"red"}]}})");
    ASSERT_TRUE(doc.ok()) << doc.error();
    ASSERT_EQ(doc->transactions.size(), 2u);
    EXPECT_EQ(doc->transactions[0],
              (Transaction{"t", "2024-03-01", -12.5, "ICA", "a", std::nullopt, true}));
    EXPECT_EQ(doc->transactions[1],
              (Transaction{"u", "2024-03-02", 7, "Lön", "b", "cat-lon", false}));
    // A member the reader does not know, here "color", is kept in the category's fourth field as a
    // JSON object.
    EXPECT_EQ(doc->categories,
              (std::vector<Category>{{"c", "Mat", "expense", nlohmann::json{{"color", "red"}}}}));
}

// What a newer Saldovyn added to a transaction or a category survives this
// version: reading and writing the document, and every change of a whole
// transaction or category that the stores make.
TEST(TransactionDocumentText, MembersOfANewerVersionSurviveReadingWritingAndChanges) {
    const std::string text =
        R"({"version":1,"data":{"transactions":[{"id":"t","date":"2025-03-01","amount":-5,)"
        R"("description":"ICA","accountId":"a1","split":[{"amount":-2}],"note":"kvitto"}],)"
        R"("categories":[{"id":"c","name":"Mat","type":"expense","colour":"red"}]}})";
    const auto read = parseTransactionDocument(text);
    ASSERT_TRUE(read.ok()) << read.error();
    struct Case {
        const char* what;
        std::function<void(TransactionDocument&)> change;
    };
    const Case cases[] = {
        {"read and written", [](TransactionDocument&) {}},
        {"the transaction replaced whole",
         [](TransactionDocument& d) {
             // The replacement carries neither "note" nor "split", so they can only come from the
             // stored entry with the same id. A failed ASSERT leaves just this lambda, and the
             // loop goes on with its own checks.
             ASSERT_TRUE(replaceTransaction(d.transactions, tx("t", "2025-03-01", -7, "ICA")).ok());
         }},
        {"the transaction put again by an import",
         [](TransactionDocument& d) {
             putTransactions(d.transactions, {tx("t", "2025-03-01", -7, "ICA")});
         }},
        {"a category chosen for it",
         [](TransactionDocument& d) {
             // A copy, not a reference: the call below changes the list entry, and a reference
             // would change along with it.
             const Transaction seen = d.transactions[0];
             ASSERT_TRUE(changeTransaction(d.transactions, seen, withCategory(seen, "c")).ok());
         }},
        {"the category put again under another name",
         [](TransactionDocument& d) {
             // The new category names no "colour"; it must be carried over from the entry with id
             // "c".
             putCategory(d.categories, {"c", "Livsmedel", "expense"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the document as first read, so no change leaks into the next case.
        TransactionDocument doc = *read;
        c.change(doc);
        const std::string written =
            serialiseTransactionDocument(doc.transactions, doc.categories).value();
        // The texts searched for have a space after the colon, so this also holds the writer to
        // that spacing.
        for (const char* member : {"\"note\": \"kvitto\"", "\"split\": [", "\"colour\": \"red\""})
            EXPECT_NE(written.find(member), std::string::npos) << member << "\n" << written;
        const auto again = parseTransactionDocument(written);
        ASSERT_TRUE(again.ok()) << again.error();
        // Comparing with the changed document, not with the first one read, shows that writing
        // loses nothing of the change either.
        EXPECT_EQ(*again, doc);
    }
}

// The picker's choices change the stored transaction only where the user
// changed the copy they saw; what another writer changed meanwhile stays.
TEST(TransactionChanges, OnlyWhatTheUserChangedReachesTheStoredTransaction) {
    const Transaction seen = tx("t", "2025-03-01", -5, "ICA", "cat-mat");
    struct Case {
        const char* what;
        Transaction stored;  // as another writer left it
        Transaction edited;  // the user's choice on `seen`
        Transaction expected;
    };
    // The difference between seen and edited is laid over stored. In the first case only the
    // category differs, cat-mat to cat-noje, so the transfer flag set elsewhere stays. In the
    // second the flag and the category both differ, so cat-halsa goes although the user never saw
    // it.
    const Case cases[] = {
        {"category beside a transfer made elsewhere",
         tx("t", "2025-03-01", -5, "ICA", "cat-mat", "a1", true), withCategory(seen, "cat-noje"),
         tx("t", "2025-03-01", -5, "ICA", "cat-noje", "a1", true)},
        {"transfer on drops the category, also one set elsewhere",
         tx("t", "2025-03-01", -5, "ICA", "cat-halsa"), withTransferToggled(seen),
         tx("t", "2025-03-01", -5, "ICA", std::nullopt, "a1", true)},
        {"cleared category, description changed elsewhere",
         tx("t", "2025-03-01", -5, "Coop", "cat-mat"), cleared(seen),
         tx("t", "2025-03-01", -5, "Coop")},
        {"category unchanged by the user stays as set elsewhere",
         tx("t", "2025-03-01", -5, "ICA", "cat-halsa"), seen,
         tx("t", "2025-03-01", -5, "ICA", "cat-halsa")},
    };
    for (const auto& c : cases) {
        // The target stands second, so a change that hit the first entry instead of the matching
        // id would show.
        std::vector<Transaction> list{tx("other", "2025-03-02", 1), c.stored};
        ASSERT_TRUE(changeTransaction(list, seen, c.edited).ok()) << c.what;
        EXPECT_EQ(list[1], c.expected) << c.what;
        EXPECT_EQ(list[0], tx("other", "2025-03-02", 1)) << c.what;
    }
    // Off again: the category set meanwhile stays.
    const Transaction transfer = tx("t", "2025-03-01", -5, "ICA", std::nullopt, "a1", true);
    // The copy seen had no category and clearing leaves it without one, so only the flag counts as
    // changed and the stored cat-mat survives.
    std::vector<Transaction> list{tx("t", "2025-03-01", -5, "ICA", "cat-mat", "a1", true)};
    ASSERT_TRUE(changeTransaction(list, transfer, cleared(transfer)).ok());
    EXPECT_EQ(list[0], tx("t", "2025-03-01", -5, "ICA", "cat-mat"));

    std::vector<Transaction> without{tx("other", "2025-03-02", 1)};
    // An id that is not in the list gives NotFound and leaves the list as it was.
    EXPECT_EQ(changeTransaction(without, seen, cleared(seen)).error_code(), ErrorCode::NotFound);
    EXPECT_EQ(without, std::vector<Transaction>{tx("other", "2025-03-02", 1)});
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
