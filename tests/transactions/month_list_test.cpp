/*
 * Pins which transactions a month's list shows, in what order, and how clicks on the headings
 * change that order. The list test runs one fixed set of rows through different filters and
 * compares ids, so selection and order are checked together.
 */
#include "transactions/month_list.h"

#include <gtest/gtest.h>

#include "transaction_builders.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(MonthList, FiltersAndStableSorts) {
    // The stored order settles ties, so moving a row changes the expected lists below.
    const std::vector<Transaction> all = {
        tx("1", "2024-03-20", -50, "Ölkafé", "cat-noje", "a1"),
        tx("2", "2024-03-20", 200, "zeta", {}, "a2"),
        tx("3", "2024-03-10", -50, "Åhléns", {}, "a1"),
        tx("4", "2024-03-05", -50, "apotek", {}, "a1", true),
        tx("5", "2024-03-05", -700, "Zeta", {}, "a2"),
        tx("6", "2024-02-28", -10, "februari", {}, "a1"),
    };
    auto list = [&](MonthListFilter f) {
        f.month = f.month.empty() ? "2024-03" : f.month;
        return ids(buildMonthList(all, f));
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(list({}), (V{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(list({"2024-02", {}, false, {}}), (V{"6"}));
    EXPECT_EQ(list({"", {"a2"}, false, {}}), (V{"2", "5"}));
    // Row 4 has no category either, but as a transfer it does not need one and is left out.
    EXPECT_EQ(list({"", {}, true, {}}), (V{"2", "3", "5"}));
    EXPECT_EQ(list({"", {}, false, {SortColumn::Date, SortDirection::Asc}}),
              (V{"4", "5", "3", "1", "2"}));
    // Equal amounts keep the stored order in both directions.
    EXPECT_EQ(list({"", {}, false, {SortColumn::Amount, SortDirection::Asc}}),
              (V{"5", "1", "3", "4", "2"}));
    // Rows 1, 3 and 4, all at -50, stand in the same order as in the ascending list, so the
    // direction must not be applied by reversing.
    EXPECT_EQ(list({"", {}, false, {SortColumn::Amount, SortDirection::Desc}}),
              (V{"2", "1", "3", "4", "5"}));
    // Swedish order: å, ä, ö after z; case does not matter and ties keep order.
    EXPECT_EQ(list({"", {}, false, {SortColumn::Description, SortDirection::Asc}}),
              (V{"4", "2", "5", "3", "1"}));
    EXPECT_EQ(list({"", {}, false, {SortColumn::Description, SortDirection::Desc}}),
              (V{"1", "3", "2", "5", "4"}));
}

TEST(MonthList, SortHeadingClicks) {
    // Starts at date, descending, so the first click on the date turns it to ascending.
    const SortState start;
    EXPECT_EQ(toggleSort(start, SortColumn::Date),
              (SortState{SortColumn::Date, SortDirection::Asc}));
    EXPECT_EQ(toggleSort(start, SortColumn::Amount),
              (SortState{SortColumn::Amount, SortDirection::Asc}));
    EXPECT_EQ(toggleSort({SortColumn::Amount, SortDirection::Asc}, SortColumn::Date),
              (SortState{SortColumn::Date, SortDirection::Desc}));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
