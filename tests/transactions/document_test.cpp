#include <gtest/gtest.h>

#include "transactions/transaction_data.h"

namespace saldovyn {
namespace {

// Documents off the usual shape read exactly as the schema says, whichever
// way the reader takes through them.
TEST(TransactionDocumentText, UnusualShapesAndErrors) {
    const std::string t = R"("date":"2024-03-01","amount":5,"description":"x","accountId":"a")";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> ids;  // transactions read
        std::optional<std::string> error = std::nullopt;
    };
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
        ASSERT_TRUE(doc.ok()) << doc.error();
        std::vector<std::string> ids;
        for (const auto& tx : doc->transactions) ids.push_back(tx.id);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(TransactionDocumentText, MembersAreReadWithTheirTypes) {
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
    EXPECT_EQ(doc->categories, (std::vector<Category>{{"c", "Mat", "expense"}}));
}

}  // namespace
}  // namespace saldovyn
