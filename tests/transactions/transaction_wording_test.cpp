/*
 * Pins the exact Swedish texts shown to the user, down to the minus sign U+2212 and the no-break
 * spaces U+00A0 inside the amount.
 */
#include "transactions/transaction_wording.h"

#include <gtest/gtest.h>

#include "transaction_builders.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(Wording, QuestionsAndEmptyMonths) {
    EXPECT_EQ(deleteTransactionQuestion(tx("d", "2024-03-01", -1234, "ICA")),
              "Vill du ta bort \"ICA\" (\u22121\u00a0234\u00a0kr)?");
    // The index relies on Mat staying second in kCategories.
    EXPECT_EQ(deleteCategoryQuestion(kCategories[1], 3),
              "Kategorin \"Mat\" används av 3 transaktioner. Vill du ta bort den ändå?");
    EXPECT_EQ(noCategorisedDataText("2024-03"), "Ingen kategoriserad data för mars 2024.");
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
