/*
 * Runs the shared date cases through both readers, with a separate expected result for each: typed
 * for isIsoCalendarDate, bank for parseBankDate.
 */
#include "text/date_text.h"

#include <gtest/gtest.h>

#include "support/date_text_cases.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(DateText, TypedAndBankDatesNameRealDays) {
    for (const auto& c : test::kDateCases) {
        EXPECT_EQ(isIsoCalendarDate(c.text), c.typed) << '"' << c.text << '"';
        EXPECT_EQ(parseBankDate(c.text), c.bank) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
