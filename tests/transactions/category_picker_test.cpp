/*
 * Pins the text on a transaction's category button, the choices its picker offers, and what those
 * choices do to the transaction. One suggestions map, from transaction id to category id, serves
 * both the button and the picker checks. The last part walks one transaction through toggling,
 * choosing and clearing, so each step there starts from the result before it.
 */
#include "transactions/category_picker.h"

#include <gtest/gtest.h>

#include "transaction_builders.h"
#include "transactions/category_lookup.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(RowCategorisation, ButtonPickerAndChanges) {
    // "tr" has an entry too, which shows that a suggestion does not reach the button of a
    // transfer.
    const std::unordered_map<std::string, std::string> suggestions = {{"s", "cat-mat"},
                                                                      {"tr", "cat-mat"}};
    struct Case {
        Transaction t;
        CategoryButtonKind kind;
        const char* text;
    };
    // The order of choice is transfer, stored category, suggestion, none. A stored id without a
    // name, as with "gone", still counts as Category and gives an empty text.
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
    // An amount of 0 is treated as income.
    const auto incomePicker = categoryPicker(tx("i", "2024-03-01", 0), kCategories, {});
    EXPECT_EQ(incomePicker.sectionLabel, "Inkomstkategorier");
    EXPECT_EQ(incomePicker.categories.size(), 2u);

    // A transfer loses its category; ending the transfer does not bring it back.
    Transaction t = withTransferToggled(tx("c", "2024-03-01", -5, "x", "cat-noje"));
    EXPECT_TRUE(t.isTransfer);
    EXPECT_FALSE(t.categoryId);
    t = withCategory(t, "cat-mat");  // kept while it stays a transfer
    EXPECT_TRUE(t.isTransfer);
    // Clearing takes two steps: the first call ends the transfer and keeps cat-mat, the second
    // removes the category.
    t = cleared(t);
    EXPECT_FALSE(t.isTransfer);
    EXPECT_EQ(t.categoryId, "cat-mat");
    t = cleared(t);
    EXPECT_FALSE(t.categoryId);
    EXPECT_EQ(countCategoryUse({cases[1].t, cases[1].t, cases[2].t}, "cat-noje"), 2u);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
