/*
 * Pins the figures and texts built from a list of transactions: month steps, sums, the sorted
 * month list, category totals with their pies, the twelve-month trend, the category button and
 * picker, and manual entry. The tests build their input with the tx helper, where the sign of the
 * amount tells expense from income, and several share kCategories. Totals flow from categoryTotals
 * into the two pies, and a slice is labelled against the pie it belongs to, so the order and signs
 * checked early decide the later numbers.
 */
#include <gtest/gtest.h>

#include "transactions/transaction_figures.h"

namespace saldovyn {
namespace {

// Builds a transaction from positional values; category, account and transfer come in that order,
// so a transfer has to spell out all three. Left at the defaults it is an ordinary transaction
// without a category on account "a1".
Transaction tx(std::string id, std::string date, double amount, std::string description = "x",
               std::optional<std::string> category = std::nullopt, std::string account = "a1",
               bool transfer = false) {
    Transaction t;
    t.id = std::move(id);
    t.date = std::move(date);
    t.amount = amount;
    t.description = std::move(description);
    t.accountId = std::move(account);
    t.categoryId = std::move(category);
    t.isTransfer = transfer;
    return t;
}

// Reduces a list to its ids in order, so one comparison checks both which rows are there and how
// they are sorted.
std::vector<std::string> ids(const std::vector<Transaction>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t.id);
    return out;
}

TEST(Months, TextsAndSteps) {
    using namespace std::chrono;
    EXPECT_EQ(currentMonth(year{2024} / March / 31), "2024-03");
    EXPECT_EQ(formatMonth("2024-03"), "mars 2024");
    EXPECT_EQ(formatMonth("2023-12"), "december 2023");
    EXPECT_EQ(formatMonthTitle("2024-05"), "Maj 2024");
    // A month number outside 1 to 12 comes back unchanged rather than failing.
    EXPECT_EQ(formatMonth("2024-13"), "2024-13");
    EXPECT_EQ(addMonths("2024-01", -1), "2023-12");
    EXPECT_EQ(addMonths("2023-12", 1), "2024-01");
    EXPECT_EQ(addMonths("2024-03", -11), "2023-04");
    // Steps longer than a year carry over more than once: 24 months back is 2022-03, and three
    // more give 2021-12.
    EXPECT_EQ(addMonths("2024-03", -27), "2021-12");
    EXPECT_EQ(shortMonthName("2024-10"), "okt");
    // Halves round up: 12.5 becomes 13, where rounding to even would give 12.
    EXPECT_EQ(formatThousands(12500), "13k");
    EXPECT_EQ(formatThousands(400), "0k");
}

TEST(SummarizeTransactions, TransfersAndZeroAddToNeither) {
    struct Case {
        std::vector<Transaction> list;
        double income, expense, savings;
    };
    // Expense is given as a positive size and savings is income minus expense: 1000 - 300.5 =
    // 699.5 in the last case, where the zero and the transfer of -99 add nothing.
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
        // Exact comparison works because the sums here, such as 300.5 and 699.5, have exact binary
        // values.
        EXPECT_EQ(s.income, c.income);
        EXPECT_EQ(s.expense, c.expense);
        EXPECT_EQ(s.savings, c.savings);
    }
}

TEST(MonthList, FiltersAndStableSorts) {
    // The rows are picked for their ties: 1 and 2 share a date, as do 4 and 5, while 1, 3 and 4
    // share the amount -50. Row 4 is the one transfer and row 6 the one outside March.
    const std::vector<Transaction> all = {
        tx("1", "2024-03-20", -50, "Ölkafé", "cat-noje", "a1"),
        tx("2", "2024-03-20", 200, "zeta", {}, "a2"),
        tx("3", "2024-03-10", -50, "Åhléns", {}, "a1"),
        tx("4", "2024-03-05", -50, "apotek", {}, "a1", true),
        tx("5", "2024-03-05", -700, "Zeta", {}, "a2"),
        tx("6", "2024-02-28", -10, "februari", {}, "a1"),
    };
    // An empty month stands for 2024-03, so a case names a month only when it tests another one.
    auto list = [&](MonthListFilter f) {
        f.month = f.month.empty() ? "2024-03" : f.month;
        return ids(buildMonthList(all, f));
    };
    using V = std::vector<std::string>;
    // Without a chosen sort the newest date comes first, with ties in stored order.
    EXPECT_EQ(list({}), (V{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(list({"2024-02", {}, false, {}}), (V{"6"}));
    EXPECT_EQ(list({"", {"a2"}, false, {}}), (V{"2", "5"}));
    // The flag keeps rows that still need a category: 1 drops out because it has one, and 4
    // because it is a transfer.
    EXPECT_EQ(list({"", {}, true, {}}), (V{"2", "3", "5"}));
    EXPECT_EQ(list({"", {}, false, {SortColumn::Date, SortDirection::Asc}}),
              (V{"4", "5", "3", "1", "2"}));
    // Equal amounts keep the stored order in both directions.
    EXPECT_EQ(list({"", {}, false, {SortColumn::Amount, SortDirection::Asc}}),
              (V{"5", "1", "3", "4", "2"}));
    // Descending is not the ascending list reversed, which would give 2, 4, 3, 1, 5; the tied rows
    // 1, 3 and 4 keep their order.
    EXPECT_EQ(list({"", {}, false, {SortColumn::Amount, SortDirection::Desc}}),
              (V{"2", "1", "3", "4", "5"}));
    // Swedish order: å, ä, ö after z; case does not matter and ties keep order.
    EXPECT_EQ(list({"", {}, false, {SortColumn::Description, SortDirection::Asc}}),
              (V{"4", "2", "5", "3", "1"}));
    EXPECT_EQ(list({"", {}, false, {SortColumn::Description, SortDirection::Desc}}),
              (V{"1", "3", "2", "5", "4"}));
}

TEST(MonthList, SortHeadingClicks) {
    // The starting state sorts by date, newest first. A click on the current column flips its
    // direction. A click on another column starts at that column's own direction: descending for
    // the date, ascending for the amount.
    const SortState start;
    EXPECT_EQ(toggleSort(start, SortColumn::Date),
              (SortState{SortColumn::Date, SortDirection::Asc}));
    EXPECT_EQ(toggleSort(start, SortColumn::Amount),
              (SortState{SortColumn::Amount, SortDirection::Asc}));
    EXPECT_EQ(toggleSort({SortColumn::Amount, SortDirection::Asc}, SortColumn::Date),
              (SortState{SortColumn::Date, SortDirection::Desc}));
}

// The order matters, since tests below refer to entries by position. Two categories share the name
// "Övrigt" and differ in id and type, which shows up any code that matches by name, and "typeless"
// belongs to neither type.
const std::vector<Category> kCategories = {
    {"cat-lon", "Lön", "income"},
    {"cat-mat", "Mat", "expense"},
    {"cat-noje", "Nöje", "expense"},
    {"cat-halsa", "Hälsa", "expense"},
    {"cat-ovrigt-expense", "Övrigt", "expense"},
    {"cat-ovrigt-income", "Övrigt", "income"},
    {"typeless", "Konstig", ""},
};

TEST(CategoryTotals, SignedSumsSortedWithUnknownsAndRefunds) {
    // The sums come to 30000 for cat-lon, 300 for cat-halsa (-100 + 400), -250 for "gone" and -100
    // for cat-mat. Row 9 is a transfer and row 10 has no category, so neither counts, and cat-noje
    // drops out because it ends at zero.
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
    const auto totals = categoryTotals(month, kCategories);
    ASSERT_EQ(totals.size(), 4u);
    EXPECT_EQ(totals[0].categoryName, "Lön");
    // The order is by size without the sign, largest first: 30000, 300, 250, 100. Sorting by
    // signed value would put cat-mat before the unknown category.
    EXPECT_EQ(totals[1].categoryId, "cat-halsa");
    EXPECT_EQ(totals[1].amount, 300);
    EXPECT_EQ(totals[2].categoryName, "Okänd");
    EXPECT_EQ(totals[2].categoryType, "expense");
    EXPECT_EQ(totals[3].categoryId, "cat-mat");
    EXPECT_EQ(totals[3].amount, -100);

    // The category's type, not the sign of its sum, decides the pie, so cat-halsa is an expense
    // slice although it ended at +300. Slice values are sizes without a sign.
    const auto expenses = expensePie(totals);
    ASSERT_EQ(expenses.size(), 3u);
    EXPECT_EQ(expenses[0].value, 300);
    EXPECT_EQ(expenses[1].value, 250);
    EXPECT_EQ(expenses[2].color, "#f08591");
    // 300 of 300 + 250 + 100 = 650 is 46.15 percent, shown as 46.
    EXPECT_EQ(pieSliceLabel(expenses[0], expenses), "Hälsa 46%");
    const auto income = incomePie(totals);
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0].color, "#28a745");
}

TEST(CategoryTotals, PaletteStartsAgainAfterTenColours) {
    std::vector<Transaction> month;
    std::vector<Category> cats;
    for (int i = 0; i < 12; ++i) {
        cats.push_back({"c" + std::to_string(i), "C", "expense"});
        // The amounts shrink from -1200 to -100, so sorting by size keeps the order of creation
        // and slice 10 is category c10, the first one past the ten colours.
        month.push_back(
            tx(std::to_string(i), "2024-03-01", -100.0 * (12 - i), "x", cats.back().id));
    }
    const auto pie = expensePie(categoryTotals(month, cats));
    ASSERT_EQ(pie.size(), 12u);
    EXPECT_EQ(pie[10].color, EXPENSE_COLORS[0]);
    EXPECT_EQ(pie[11].color, EXPENSE_COLORS[1]);
}

// The window ends with the given month and holds twelve, so for 2024-03 it begins with 2023-04.
// Months in which nothing counts give no point.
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
    const Trend trend = computeTrend(all, kCategories, "2024-03");
    ASSERT_EQ(trend.categories.size(), 4u);
    // Lines stand in the order their categories first appear among the transactions, not in the
    // order of kCategories. Cat-lon gets none because its one row is a transfer.
    EXPECT_EQ(trend.categories[0].id, "cat-noje");
    EXPECT_EQ(trend.categories[1].id, "cat-mat");
    EXPECT_EQ(trend.categories[2].name, "Övrigt");
    EXPECT_EQ(trend.categories[2].id, "cat-ovrigt-expense");
    EXPECT_EQ(trend.categories[3].id, "cat-ovrigt-income");
    EXPECT_EQ(trend.categories[1].color, "#dc3545");
    // January holds only a transfer and February only an unknown category, so both are missing
    // here like the months without rows.
    ASSERT_EQ(trend.points.size(), 3u);
    EXPECT_EQ(trend.points[0].month, "2023-04");
    EXPECT_EQ(trend.points[1].month, "2023-12");
    EXPECT_EQ(trend.points[1].values, (std::vector<double>{0, 200, 0, 0}));
    EXPECT_EQ(trend.points[2].month, "2024-03");
    // Values follow the order of trend.categories. Cat-mat in March is 50 + 30 = 80, since the
    // refund adds its size instead of lowering the sum to 20.
    EXPECT_EQ(trend.points[2].values, (std::vector<double>{100, 80, 0, 0}));
    EXPECT_TRUE(trend.drawn());

    const Trend onlyThisMonth = computeTrend({all[0], all[1]}, kCategories, "2024-03");
    EXPECT_EQ(onlyThisMonth.points.size(), 1u);
    // A single point is not enough for the trend to be drawn.
    EXPECT_FALSE(onlyThisMonth.drawn());
}

TEST(RowCategorisation, ButtonPickerAndChanges) {
    const std::unordered_map<std::string, std::string> suggestions = {{"s", "cat-mat"},
                                                                      {"tr", "cat-mat"}};
    struct Case {
        Transaction t;
        CategoryButtonKind kind;
        const char* text;
    };
    // Each row has one more thing taken away: transfer, then stored category, then suggestion. The
    // first that applies decides the button.
    const Case cases[] = {
        {tx("tr", "2024-03-01", -5, "x", "cat-mat", "a1", true), CategoryButtonKind::Transfer,
         "Intern"},
        {tx("c", "2024-03-01", -5, "x", "cat-noje"), CategoryButtonKind::Category, "Nöje"},
        {tx("g", "2024-03-01", -5, "x", "gone"), CategoryButtonKind::Category, ""},
        {tx("s", "2024-03-01", -5), CategoryButtonKind::Suggestion, "Mat?"},
        {tx("n", "2024-03-01", -5), CategoryButtonKind::None, "Välj kategori"},
    };
    for (const auto& c : cases) {
        const auto b = categoryButton(c.t, kCategories, suggestions);
        EXPECT_EQ(b.kind, c.kind) << c.t.id;
        EXPECT_EQ(b.text, c.text) << c.t.id;
    }

    const auto picker = categoryPicker(tx("s", "2024-03-01", -5), kCategories, suggestions);
    ASSERT_TRUE(picker.suggestion);
    EXPECT_EQ(picker.suggestion->id, "cat-mat");
    EXPECT_EQ(picker.sectionLabel, "Utgiftskategorier");
    ASSERT_EQ(picker.categories.size(), 3u);  // Mat is offered under "Förslag" instead
    EXPECT_EQ(picker.categories[0].id, "cat-noje");
    EXPECT_FALSE(picker.showClear);
    const auto transferPicker = categoryPicker(cases[0].t, kCategories, suggestions);
    EXPECT_FALSE(transferPicker.suggestion);  // it has a category stored
    EXPECT_TRUE(transferPicker.showClear);
    const auto incomePicker = categoryPicker(tx("i", "2024-03-01", 0), kCategories, {});
    EXPECT_EQ(incomePicker.sectionLabel, "Inkomstkategorier");
    // The two are cat-lon and cat-ovrigt-income; the category without a type is not offered.
    EXPECT_EQ(incomePicker.categories.size(), 2u);

    // A transfer loses its category; ending the transfer does not bring it back.
    Transaction t = withTransferToggled(tx("c", "2024-03-01", -5, "x", "cat-noje"));
    EXPECT_TRUE(t.isTransfer);
    EXPECT_FALSE(t.categoryId);
    t = withCategory(t, "cat-mat");  // kept while it stays a transfer
    EXPECT_TRUE(t.isTransfer);
    // The flag goes first and the category stays; it takes a second call to remove the category.
    t = cleared(t);
    EXPECT_FALSE(t.isTransfer);
    EXPECT_EQ(t.categoryId, "cat-mat");
    t = cleared(t);
    EXPECT_FALSE(t.categoryId);
    EXPECT_EQ(countCategoryUse({cases[1].t, cases[1].t, cases[2].t}, "cat-noje"), 2u);

    EXPECT_EQ(deleteTransactionQuestion(tx("d", "2024-03-01", -1234, "ICA")),
              "Vill du ta bort \"ICA\" (\u22121\u00a0234\u00a0kr)?");
    EXPECT_EQ(deleteCategoryQuestion(kCategories[1], 3),
              "Kategorin \"Mat\" används av 3 transaktioner. Vill du ta bort den ändå?");
    EXPECT_EQ(noCategorisedDataText("2024-03"), "Ingen kategoriserad data för mars 2024.");
}

TEST(ManualTransaction, RequiredFieldsAndSign) {
    // The description has spaces around it and the amount a decimal comma; both must be accepted
    // and tidied.
    ManualTransactionInput in{"2024-03-01", "  ICA  ", "125,5", "a1", "cat-mat", false};
    auto t = makeManualTransaction(in);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t->amount, -125.5);
    EXPECT_EQ(t->description, "ICA");
    EXPECT_EQ(t->categoryId, "cat-mat");
    // The income flag alone decides the sign: a typed "-40" becomes +40 here, while "125,5" above
    // became -125.5.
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
    // A description of spaces counts as missing. "12abc" fails because the whole text must be a
    // number, and "1e400" because it is beyond the range of a double.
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
}  // namespace saldovyn
