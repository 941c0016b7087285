/*
 * Pins how the typed fields of a manual entry become a transaction or an error text. One input is
 * used twice, changed in between, and a table then covers the input that must be refused.
 */
#include "transactions/manual_transaction.h"

#include <gtest/gtest.h>

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(ManualTransaction, RequiredFieldsAndSign) {
    ManualTransactionInput in{"2024-03-01", "  ICA  ", "125,5", "a1", "cat-mat", false};
    auto t = makeManualTransaction(in);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t->amount, -125.5);
    EXPECT_EQ(t->description, "ICA");
    EXPECT_EQ(t->categoryId, "cat-mat");
    // The flag sets the sign, whatever was typed: "-40" as income gives +40.
    in.income = true;
    in.amount = "-40";
    in.categoryId.reset();
    t = makeManualTransaction(in);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t->amount, 40);
    EXPECT_FALSE(t->categoryId);

    struct Case {
        std::string description, amount, account, error;
    };
    // Blank or empty required fields share one message. Text after the digits and values too large
    // for a double, such as 1e400, share the other.
    const Case cases[] = {
        {" ", "1", "a1", "Fyll i alla obligatoriska fält"},
        {"x", "", "a1", "Fyll i alla obligatoriska fält"},
        {"x", "1", "", "Fyll i alla obligatoriska fält"},
        {"x", "12abc", "a1", "Ogiltigt belopp"},
        {"x", "1e400", "a1", "Ogiltigt belopp"},
    };
    for (const auto& c : cases) {
        auto r =
            makeManualTransaction({"2024-03-01", c.description, c.amount, c.account, {}, false});
        ASSERT_FALSE(r.ok()) << c.amount;
        EXPECT_EQ(r.error(), c.error) << c.amount;
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
