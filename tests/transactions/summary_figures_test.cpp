/*
 * Checks the figures worked out from a list of transactions: income and expense sums, totals per
 * category with the pies built on them, and a monthly trend. The lists come from tx() and go
 * straight into the functions, so no file or session is involved. In the second test the totals
 * feed both pies and the slice label, so a mistake in categoryTotals shows up in several later
 * checks.
 */
#include "transactions/summary_figures.h"

#include <gtest/gtest.h>

#include "transaction_builders.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(SummarizeTransactions, TransfersAndZeroAddToNeither) {
    struct Case {
        std::vector<Transaction> list;
        double income, expense, savings;
    };
    // In the last case 1000 is income and -300.5 becomes an expense of 300.5, held as a positive
    // number, so savings are 1000 - 300.5 = 699.5. The -99 transfer is skipped even though it has
    // a category.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{tx("t", "2024-03-01", -500, "x", {}, "a1", true)}, 0, 0, 0},
        {{tx("a", "2024-03-01", 1000), tx("b", "2024-03-02", -300.5), tx("c", "2024-03-02", 0),
          tx("d", "2024-03-02", -99, "x", "cat-mat", "a1", true)},
         1000,
         300.5,
         699.5},
    };
    for (const auto& c : cases) {
        const auto s = summarizeTransactions(c.list);
        EXPECT_EQ(s.income, c.income);
        EXPECT_EQ(s.expense, c.expense);
        EXPECT_EQ(s.savings, c.savings);
    }
}

TEST(CategoryTotals, SignedSumsSortedWithUnknownsAndRefunds) {
    const std::vector<Transaction> month = {
        tx("1", "2024-03-01", -100, "x", "cat-mat"),
        tx("2", "2024-03-02", 30000, "x", "cat-lon"),
        tx("3", "2024-03-03", -250, "x", "gone"),
        tx("4", "2024-03-04", -40.1, "x", "cat-noje"),
        tx("5", "2024-03-05", 20.05, "x", "cat-noje"),
        tx("6", "2024-03-05", 20.05, "x", "cat-noje"),  // refunds cancel the purchase
        tx("7", "2024-03-06", -100, "x", "cat-halsa"),
        tx("8", "2024-03-06", 400, "x", "cat-halsa"),  // an expense category ending positive
        tx("9", "2024-03-07", -9999, "x", "cat-mat", "a1", true),
        tx("10", "2024-03-07", -50),
    };
    // The order goes by size without the sign: 30000, 300, -250, -100. A signed sort would put
    // -100 before -250. Nöje sums to exactly zero and gets no entry, and the transaction without a
    // category is left out.
    const auto totals = categoryTotals(month, kCategories);
    ASSERT_EQ(totals.size(), 4u);
    EXPECT_EQ(totals[0].categoryName, "Lön");
    EXPECT_EQ(totals[1].categoryId, "cat-halsa");
    EXPECT_EQ(totals[1].amount, 300);
    EXPECT_EQ(totals[2].categoryName, "Okänd");
    EXPECT_EQ(totals[2].categoryType, "expense");
    EXPECT_EQ(totals[3].categoryId, "cat-mat");
    EXPECT_EQ(totals[3].amount, -100);

    // The category's type picks the pie, not the sign of its sum, so Hälsa at +300 is an expense
    // slice. Slice values are sizes: 300, 250 and 100.
    const auto expenses = expensePie(totals);
    ASSERT_EQ(expenses.size(), 3u);
    EXPECT_EQ(expenses[0].value, 300);
    EXPECT_EQ(expenses[1].value, 250);
    EXPECT_EQ(expenses[2].label, "Mat");
    // The share is of the whole pie: 300 / (300 + 250 + 100) = 46.15 %, shown as 46%.
    EXPECT_EQ(pieSliceLabel(expenses[0], expenses), "Hälsa 46%");
    const auto income = incomePie(totals);
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0].value, 30000);
}

TEST(Trend, TwelveMonthsAcrossTheYearDroppingEmptyMonths) {
    const std::vector<Transaction> all = {
        tx("1", "2024-03-10", -100, "x", "cat-noje", "a2"),
        tx("2", "2024-03-11", -50, "x", "cat-mat"),
        tx("3", "2024-03-12", 30, "x", "cat-mat"),  // a refund counts by size
        tx("4", "2023-12-24", -200, "x", "cat-mat"),
        tx("5", "2023-04-01", -10, "x", "cat-ovrigt-expense"),
        tx("6", "2023-03-31", -999, "x", "cat-mat"),              // before the window
        tx("7", "2024-04-01", -999, "x", "cat-mat"),              // after it
        tx("8", "2024-01-05", -999, "x", "cat-lon", "a1", true),  // transfers never count
        tx("9", "2024-02-01", -5, "x", "gone"),                   // no such category
        tx("10", "2020-01-01", 5, "x", "cat-ovrigt-income"),  // a line, though out of the window
    };
    // The window ends with the given month and runs from 2023-04 to 2024-03. January holds just a
    // transfer and February just an unknown category, so neither gets a point.
    const Trend trend = computeTrend(all, kCategories, "2024-03");
    ASSERT_EQ(trend.categories.size(), 4u);
    // The lines follow the order in which the transactions first use the categories, not the order
    // of kCategories, where Mat comes before Nöje.
    EXPECT_EQ(trend.categories[0].id, "cat-noje");
    EXPECT_EQ(trend.categories[1].id, "cat-mat");
    EXPECT_EQ(trend.categories[2].name, "Övrigt");
    EXPECT_EQ(trend.categories[2].id, "cat-ovrigt-expense");
    EXPECT_EQ(trend.categories[3].id, "cat-ovrigt-income");
    ASSERT_EQ(trend.points.size(), 3u);
    EXPECT_EQ(trend.points[0].month, "2023-04");
    EXPECT_EQ(trend.points[1].month, "2023-12");
    EXPECT_EQ(trend.points[1].values, (std::vector<double>{0, 200, 0, 0}));
    EXPECT_EQ(trend.points[2].month, "2024-03");
    // Values line up with trend.categories by index. Mat is 50 + 30 = 80, where a net sum would
    // give 20.
    EXPECT_EQ(trend.points[2].values, (std::vector<double>{100, 80, 0, 0}));
    EXPECT_TRUE(trend.drawn());

    // A single month leaves one point, which is not enough for a chart.
    const Trend onlyThisMonth = computeTrend({all[0], all[1]}, kCategories, "2024-03");
    EXPECT_EQ(onlyThisMonth.points.size(), 1u);
    EXPECT_FALSE(onlyThisMonth.drawn());
}

TEST(Trend, AxisInWholeThousands) {
    // 12.5 thousands round up to 13, and 0.4 rounds down to 0.
    EXPECT_EQ(formatThousands(12500), "13k");
    EXPECT_EQ(formatThousands(400), "0k");
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
