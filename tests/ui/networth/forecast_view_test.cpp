/*
 * Opens the overview on a stored document and checks its forecast tab: the figures, the chart,
 * keyboard and screen reader access, and the goals. Expected texts mostly come from calling
 * computeForecast(), forecastChart() and goalFigures() on the same data, so these tests show that
 * the view passes the model's results on, not that the results are right. The goal test also
 * stores a changed document while the view or a dialog is open, which stands for a sync from
 * another computer. Records are listed newest first throughout.
 */
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "finance/forecast.h"
#include "finance/goals.h"
#include "networth/ForecastView.h"
#include "networth/OverviewCards.h"
#include "networth/OverviewView.h"
#include "view_fixture.h"
#include "widgets/Charts.h"
#include "widgets/Console.h"
#include "widgets/GoneElsewhere.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Leaves the subtype, order and hidden flag unset.
Account account(std::string id, std::string name, std::string type) {
    Account a;
    a.id = std::move(id);
    a.name = std::move(name);
    a.type = std::move(type);
    return a;
}

// Four months of a household in debt that pays its mortgage down.
FinanceData paysDown() {
    // Debts are stored as positive amounts. With the mortgage counted against the asset, the net
    // worth goes from 35500 - 102700 = -67200 in January to 40000 - 100000 = -60000 in April, up
    // 2400 a month, while the mortgage falls by 900.
    FinanceData d;
    d.accounts = {account("a1", "Lönekonto", "asset"), account("l1", "Bolån", "liability")};
    const char* dates[] = {"2025-04-05", "2025-03-05", "2025-02-05", "2025-01-05"};
    for (int i = 0; i < 4; ++i) {
        // i counts months back from the newest record, so a higher i means less in the account and
        // more debt.
        d.snapshots.push_back(
            Snapshot{"r" + std::to_string(i),
                     dates[i],
                     {{"a1", 40000.0 - 1500 * i, {}}, {"l1", 100000.0 + 900 * i, {}}},
                     {}});
    }
    return d;
}

// A missing object gives null instead of a crash here, but a caller that goes straight on to
// text() or role() still needs the widget to exist.
QAccessibleInterface* accessible(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

class ForecastViewTest : public ViewTest {
protected:
    OverviewView* open(const FinanceData& data) {
        store(financeDataToText(data));
        return show<OverviewView>();
    }
    // A missing label gives a text that names it, so the comparison fails with a readable message
    // instead of a null dereference.
    QString text(const char* name) {
        auto* label = find<QLabel>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("(no label %1)").arg(name);
    }
    // Focus is set first, as if the user had tabbed to the widget, because some tests go on to
    // check where the focus is or send further keys.
    void press(QWidget* widget, Qt::Key key) {
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, key);
        waitForViews();
    }
};

TEST_F(ForecastViewTest, TheTabShowsTheModelsFigures) {
    auto* overview = open(paysDown());
    click("forecastTab");
    ASSERT_EQ(overview->tab(), OverviewView::Tab::Forecast);
    ForecastView* view = overview->forecast();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isLoading());

    // Computed from the same data as the stored document, so every text below has to match
    // exactly.
    const Forecast f = computeForecast(paysDown());
    const char* cardNames[] = {"forecastCard1", "forecastCard5", "forecastCard10"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* card = find<OverviewCardWidget>(QString::fromLatin1(cardNames[i]));
        ASSERT_NE(card, nullptr) << cardNames[i];
        EXPECT_EQ(card->value(), qs(f.cards[i].value));
        EXPECT_EQ(card->lines(), qs(f.cards[i].lines.at(0)));
        EXPECT_EQ(accessible(card)->text(QAccessible::Name), qs(f.cards[i].label));
        // The accessible description joins the value and the first line with a comma, since the
        // name already carries the label.
        EXPECT_EQ(accessible(card)->text(QAccessible::Description),
                  qs(f.cards[i].value + ", " + f.cards[i].lines.at(0)));
    }
    EXPECT_EQ(text("forecastBasis"), qs(f.basis));
    // Has to stop the test on a wrong count, because both entries are indexed right after.
    ASSERT_EQ(f.milestones.size(), 2u);  // positive net worth, and the mortgage
    EXPECT_EQ(text("milestone0"), qs(f.milestones[0]));
    EXPECT_EQ(text("milestone1"), qs(f.milestones[1]));

    // The chart: five years ahead at first; hover gives the model's texts.
    LineChart* chart = view->chart();
    ASSERT_NE(chart, nullptr);
    // 60 months matches the horizon the view starts with. The last point lies 60 months after the
    // newest record: April 2025 gives April 2030.
    const auto points = forecastChart(f, 60);
    chart->setHoveredIndex(static_cast<int>(points.size()) - 1);
    EXPECT_EQ(chart->tooltipText(), qs(points.back().hoverText));
    EXPECT_TRUE(chart->tooltipText().startsWith(QStringLiteral("april 2030\nFörväntat: ")));
    chart->setHoveredIndex(0);
    EXPECT_EQ(chart->tooltipText(), qs(points.front().hoverText));
}

TEST_F(ForecastViewTest, KeyboardAndScreenReaderReachEveryPart) {
    auto* overview = open(paysDown());
    // The third tab of the same tab list, chosen from the keyboard like the others.
    auto* forecastTab = find<QPushButton>("forecastTab");
    ASSERT_NE(forecastTab, nullptr);
    QAccessibleInterface* tab = accessible(forecastTab);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->parent()->role(), QAccessible::PageTabList);
    EXPECT_EQ(tab->text(QAccessible::Name), QStringLiteral("Prognos"));
    EXPECT_FALSE(tab->state().selected);
    // The selection follows the arrow key at once; no Return or Space is needed to open the tab.
    press(find<QPushButton>("tableTab"), Qt::Key_Left);  // from the first round to the last
    ASSERT_EQ(overview->tab(), OverviewView::Tab::Forecast);
    EXPECT_TRUE(forecastTab->hasFocus());
    EXPECT_TRUE(tab->state().selected);
    ForecastView* view = overview->forecast();
    ASSERT_NE(view, nullptr);
    // The chart shows the records before the forecast months, so this count is needed to work out
    // its last index.
    const std::size_t records = view->forecast().records.size();

    auto* group = find<QGroupBox>("horizonChoice");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(accessible(group)->role(), QAccessible::Grouping);
    EXPECT_EQ(accessible(group)->text(QAccessible::Name), QStringLiteral("Horisont"));
    struct Choice {
        const char* name;
        const char* text;
        int months;
    } const choices[] = {
        {"horizon12", "1 år", 12}, {"horizon60", "5 år", 60}, {"horizon120", "10 år", 120}};
    for (const Choice& c : choices) {
        auto* button = find<QRadioButton>(QString::fromLatin1(c.name));
        ASSERT_NE(button, nullptr) << c.name;
        QAccessibleInterface* a = accessible(button);
        EXPECT_EQ(a->role(), QAccessible::RadioButton);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.text));
        // Only the five-year button may be checked before anything is pressed.
        EXPECT_EQ(a->state().checked, c.months == 60) << c.name;
    }

    // By mouse, then by the arrow keys within the group.
    auto* oneYear = find<QRadioButton>("horizon12");
    QTest::mouseClick(oneYear, Qt::LeftButton);
    waitForViews();
    EXPECT_EQ(view->horizon(), 12);
    // Right both moves along the group and selects, so the horizon goes from 12 to 60 and, with
    // the next press, to 120.
    press(oneYear, Qt::Key_Right);
    EXPECT_EQ(view->horizon(), 60);
    press(find<QRadioButton>("horizon60"), Qt::Key_Right);
    EXPECT_EQ(view->horizon(), 120);

    // The chart takes the focus; the keys move along the months and a screen
    // reader hears each point as the chart's description.
    LineChart* chart = view->chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(accessible(chart)->text(QAccessible::Name), QStringLiteral("Prognosdiagram"));
    press(chart, Qt::Key_End);
    // Four records and 120 months give 124 points, so the last index is 123, and ten years after
    // April 2025 is April 2035.
    EXPECT_EQ(chart->hoveredIndex(), static_cast<int>(records + 120 - 1));
    EXPECT_EQ(accessible(chart)->text(QAccessible::Description), chart->tooltipText());
    EXPECT_TRUE(chart->tooltipText().startsWith(QStringLiteral("april 2035\n")));
    // The chart has had the focus since the End key, so the key is sent without setting it again.
    QTest::keyClick(chart, Qt::Key_Home);
    EXPECT_EQ(chart->hoveredIndex(), 0);
    // A record's point is headed by its full date, a forecast point by month and year.
    EXPECT_TRUE(chart->tooltipText().startsWith(QStringLiteral("2025-01-05\n")));
    // Left at the first point stays there, unlike in the tab list, where it goes round to the
    // last.
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(chart->hoveredIndex(), 0);
}

TEST_F(ForecastViewTest, GoalsAreAddedEditedAndDeletedOnTheStoredDocument) {
    auto* overview = open(paysDown());
    click("forecastTab");
    ForecastView* view = overview->forecast();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(find<QLabel>("noGoals"), nullptr);
    EXPECT_EQ(accessible(find<QWidget>("goals"))->text(QAccessible::Name), QStringLiteral("Mål"));

    // A new goal: a refused target keeps the dialog open with the reason.
    click("addGoalButton");
    ASSERT_NE(find<QWidget>("goalDialog"), nullptr);
    QTest::keyClicks(find<QLineEdit>("goalName"), "Buffert");
    auto* counts = find<QComboBox>("goalCounts");
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->count(), 2);  // net worth and the one asset account
    EXPECT_EQ(counts->currentText(), QStringLiteral("Nettoförmögenhet"));
    // The target is still empty, so the submit is refused and the name typed above stays for the
    // next attempt.
    click("goalSubmit");
    EXPECT_EQ(find<QLabel>("goalError")->text(),
              QStringLiteral("Ange målbeloppet som ett belopp, t.ex. 100 000"));
    // The space between the thousands is accepted and the amount is stored as 100000.
    QTest::keyClicks(find<QLineEdit>("goalTarget"), "100 000");
    QTest::keyClicks(find<QLineEdit>("goalDate"), "2026-06-30");
    // Return in a field submits the dialog, just as the button does.
    QTest::keyClick(find<QLineEdit>("goalDate"), Qt::Key_Return);
    waitForViews();
    EXPECT_EQ(find<QWidget>("goalDialog"), nullptr);
    ASSERT_EQ(document().goals.size(), 1u);
    // A copy, because document() reads a new document on each call. The id in it finds the goal's
    // widgets and identifies the goal after the edit.
    const Goal added = document().goals[0];
    EXPECT_EQ(added.name, "Buffert");
    EXPECT_TRUE(added.countsNetWorth());
    EXPECT_EQ(added.target, 100000);
    EXPECT_EQ(added.date, "2026-06-30");

    // Its line is the model's; the chart draws its target.
    const QString id = qs(added.id);
    // Read after the goal was saved, so that the figures come from the same document as the
    // view's.
    const FinanceData stored = document();
    const GoalFigures figures = goalFigures(added, stored, computeForecast(stored));
    EXPECT_EQ(find<QLabel>("goalLine:" + id)->text(), qs(figures.line));
    // The date line is optional and is dereferenced next, so the test has to stop here if it is
    // missing.
    ASSERT_TRUE(figures.dateLine);
    EXPECT_EQ(find<QLabel>("goalDateLine:" + id)->text(), qs(*figures.dateLine));
    ASSERT_NE(view->chart(), nullptr);
    EXPECT_TRUE(view->chart()->lineNames().contains(QStringLiteral("Mål: Buffert")));
    EXPECT_EQ(accessible(find<QPushButton>("editGoal:" + id))->text(QAccessible::Name),
              QStringLiteral("Redigera mål Buffert"));

    // Meanwhile another computer's sync adds a record and a member of its own
    // to the goal; the edit changes the goal alone, in what is stored now.
    FinanceData elsewhere = document();
    // Goes in at the front, because records are kept newest first.
    elsewhere.snapshots.insert(elsewhere.snapshots.begin(),
                               Snapshot{"r9", "2025-05-05", {{"a1", 50000, {}}}, {}});
    // A member this program has no field for; it has to survive the edit unchanged.
    elsewhere.goals[0].extra = nlohmann::json{{"colour", "grön"}};
    elsewhere.goals[0].name = "Sparbuffert";
    store(financeDataToText(elsewhere));
    click("editGoal:" + id);
    // The field shows the plain number, without the space that was typed.
    EXPECT_EQ(find<QLineEdit>("goalTarget")->text(), QStringLiteral("100000"));
    // From here on the name hides the account() helper for the rest of the test.
    auto* account = find<QComboBox>("goalCounts");
    account->setCurrentIndex(account->findText(QStringLiteral("Lönekonto")));
    // An emptied date field removes the date from the goal, which is checked below.
    find<QLineEdit>("goalDate")->clear();
    click("goalSubmit");
    FinanceData after = document();
    // The four original records and the one added elsewhere: the save did not write back an older
    // copy of the document.
    EXPECT_EQ(after.snapshots.size(), 5u);
    ASSERT_EQ(after.goals.size(), 1u);
    EXPECT_EQ(after.goals[0].id, added.id);
    // The dialog still showed the old name; the edit did not change it, so
    // the other computer's name stays.
    EXPECT_EQ(after.goals[0].name, "Sparbuffert");
    EXPECT_EQ(after.goals[0].accountId, "a1");
    EXPECT_FALSE(after.goals[0].date);
    EXPECT_EQ(after.goals[0].extra, elsewhere.goals[0].extra);
    // An account's goal is no line on the net-worth chart.
    EXPECT_FALSE(view->chart()->lineNames().contains(QStringLiteral("Mål: Sparbuffert")));
    // The goal now counts the account a1, so its line is worked out again from the document as
    // stored after the edit.
    EXPECT_EQ(find<QLabel>("goalLine:" + id)->text(),
              qs(goalFigures(after.goals[0], after, computeForecast(after)).line));

    // A goal deleted on the other computer while its dialog is open: the
    // save says so and writes nothing.
    click("editGoal:" + id);
    FinanceData without = document();
    without.goals.clear();
    // Has to come after the dialog is open, so that the dialog still refers to a goal that is no
    // longer stored.
    store(financeDataToText(without));
    find<QLineEdit>("goalTarget")->setText(QStringLiteral("5 000"));
    click("goalSubmit");
    // The refusal leaves the dialog open with the reason, so it has to be cancelled before the
    // test can go on.
    ASSERT_NE(find<QWidget>("goalDialog"), nullptr);
    EXPECT_EQ(find<QLabel>("goalError")->text(), goneElsewhereText(Gone::Goal));
    EXPECT_TRUE(document().goals.empty());
    click("cancelButton");
    // Puts the goal back for the deletion below; the wait lets its row and delete button appear
    // again.
    store(financeDataToText(after));
    waitForViews();

    // Deleting asks first; Cancel keeps the goal.
    dialogs.answers = {false, true};
    click("deleteGoal:" + id);
    EXPECT_EQ(document().goals.size(), 1u);
    click("deleteGoal:" + id);
    EXPECT_TRUE(document().goals.empty());
    // Both clicks put the same question, with the name that came from the other computer.
    EXPECT_EQ(dialogs.questions,
              QStringList(2, QStringLiteral("Vill du ta bort målet \"Sparbuffert\"?")));
    EXPECT_NE(find<QLabel>("noGoals"), nullptr);
}

TEST_F(ForecastViewTest, FewerThanThreeRecordsShowOnlyTheNotice) {
    FinanceData data = paysDown();
    // Keeps the two newest records, one short of the three a forecast needs.
    data.snapshots.resize(2);
    open(data);
    click("forecastTab");
    EXPECT_EQ(text("forecastNotice"), QStringLiteral("Prognosen behöver minst tre månadskollar."));
    // The cards, chart and horizon choice are absent altogether, not shown empty.
    EXPECT_EQ(find<QWidget>("forecastCards"), nullptr);
    EXPECT_EQ(find<LineChart>("forecastChart"), nullptr);
    EXPECT_EQ(find<QGroupBox>("horizonChoice"), nullptr);
    // Goals can be set all the same.
    EXPECT_NE(find<QPushButton>("addGoalButton"), nullptr);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
