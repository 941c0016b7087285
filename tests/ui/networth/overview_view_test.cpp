/*
 * Drives the net worth overview as a user would, with clicks, keys and screen reader queries, and
 * checks both the widgets and the document left in the store. A test stores a document, shows the
 * view on it, acts on it and reads the result back through document() or fileText(). The fixture's
 * dialogs object takes the place of file dialogs and notices: paths are queued before the click
 * that asks for them, and what was asked, written or said is read afterwards. It keeps what it
 * gathered, so loops that check notices clear it first.
 */
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "client/FinanceStore.h"
#include "finance/monthly_table.h"
#include "finance/overview_figures.h"
#include "networth/DiagramView.h"
#include "networth/MonthlyTableModel.h"
#include "networth/MonthlyTableView.h"
#include "networth/OverviewCards.h"
#include "networth/OverviewView.h"
#include "support/documents.h"
#include "support/store_session.h"
#include "text/calendar.h"
#include "view_fixture.h"
#include "widgets/Charts.h"
#include "widgets/FrozenTableView.h"
#include "widgets/GoneElsewhere.h"
#include "widgets/OverlayDialog.h"
#include "widgets/Theme.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Editable fields in screen order: date, a1, a2, l1 (h1 is hidden).
FinanceData threeMonths() {
    FinanceData d;
    // The last number places an account within its kind: a1 has 1 and a2 has 2, so a1 comes first
    // on screen although a2 is listed first here. l1 has 1 as well, but as a liability it follows
    // the assets.
    d.accounts = {makeAccount("a2", "Fond", "asset", "equity", 2),
                  makeAccount("a1", "Lön", "asset", "cash", 1),
                  makeAccount("h1", "Gömd", "asset", "cash", 3, true),
                  makeAccount("l1", "Lån", "liability", std::nullopt, 1)};
    // Records run newest first, and tests rely on it: snapshots[0] is r0 and snapshots[1] is r1.
    // r1 has no entry for a2, which the editor shows as 0, and r0 alone has an amount for the
    // hidden h1.
    d.snapshots = {
        Snapshot{"r0",
                 "2025-03-05",
                 {{"a1", 100, {}}, {"a2", 200, {}}, {"h1", 50, {}}, {"l1", 1000, {}}},
                 {}},
        Snapshot{"r1", "2025-02-05", {{"a1", 90, {}}, {"l1", 1100, {}}}, {}},
        Snapshot{"r2", "2025-01-05", {{"a1", 80, {}}, {"a2", 150, {}}, {"l1", 1200, {}}}, {}},
    };
    return d;
}

class OverviewViewTest : public ViewTest {
protected:
    // Stores the data before the view is made, so the view reads it on being shown. The loading
    // check guards the tests' next step, since they look up cells without waiting.
    OverviewView* open(const FinanceData& data) {
        store(financeDataToText(data));
        auto* view = show<OverviewView>();
        EXPECT_FALSE(view->isLoading());
        return view;
    }
    MonthlyTableView* table() { return find<MonthlyTableView>("monthlyTable"); }
    MonthlyTableModel* model() { return table()->model(); }
    // Cells are named by record id and field, so a test holds when rows or columns move. The
    // record has to be listed: rowOf gives -1 for a removed one, which is no row to click.
    QModelIndex cell(const std::string& snapshotId, const std::string& field) {
        return model()->index(model()->rowOf(snapshotId), model()->columnOf(field));
    }
    // A real click on the cell, in whichever view draws it.
    void clickCell(const QModelIndex& index) {
        // More than one view draws the table, so the click goes to the viewport that shows this
        // column, at a place in that viewport's own coordinates. The wait lets an editor or dialog
        // appear before the test looks for it.
        QTableView* view = table()->table()->viewFor(index.column());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        waitForViews();
    }
    // The cell whose editor is open, or none.
    std::optional<std::pair<std::string, std::string>> editedCell() {
        // Finds the cell backwards: the editor is the index widget of one cell, so the cells are
        // walked until the view drawing that column reports this same pointer.
        QLineEdit* editor = table()->editor();
        if (!editor) return std::nullopt;
        for (int r = 0; r < model()->rowCount(); ++r) {
            for (int c = 0; c < model()->columnCount(); ++c) {
                const QModelIndex index = model()->index(r, c);
                if (table()->table()->viewFor(c)->indexWidget(index) == editor) {
                    return std::pair{model()->snapshotId(r), model()->field(c)};
                }
            }
        }
        return std::nullopt;
    }
    // A missing card gives a text that cannot pass for an empty line. A missing or hidden label
    // gives an empty string, so a test can expect "" for a line the card leaves out.
    QString cardText(const char* card, const char* part) {
        auto* w = find<QWidget>(card);
        if (!w) return QStringLiteral("<no card>");
        auto* label = w->findChild<QLabel*>(part);
        return label && label->isVisible() ? label->text() : QString();
    }
};

TEST_F(OverviewViewTest, EditorKeys) {
    using Cell = std::pair<std::string, std::string>;
    // A case opens start, replaces its text with typed and presses key. nextText is compared just
    // when next names a cell. An empty notice means that the edit was saved, except for Escape,
    // which drops it without a word.
    struct Case {
        const char* name;
        Cell start;
        QString typed;
        int key;
        std::optional<Cell> next;  // the editor afterwards
        QString nextText;
        QString notice;  // the refusal shown, or "" for a save
    };
    // Refused texts: 1e999 is beyond the range of a double, an empty amount is no number, 2025-1-5
    // lacks the leading zeros and 2025-02-30 is well formed but no day. A refused Return keeps the
    // editor and its text; a refused Down or Tab moves on, and the old value stays stored.
    const QString badAmount = QStringLiteral("Ogiltigt belopp");
    const QString badDate = QStringLiteral("Ogiltigt datumformat. Använd yyyy-mm-dd");
    // Tab and Backtab walk date, a1, a2, l1 within one record and close the editor at either end
    // instead of going on to the next row. Up leads to a newer record and Down to an older one, in
    // the same field, and both stop at the table's edge.
    const Case cases[] = {
        {"enter saves", {"r1", "a1"}, "95", Qt::Key_Return, std::nullopt, "", ""},
        {"escape drops", {"r1", "a1"}, "95", Qt::Key_Escape, std::nullopt, "", ""},
        {"tab", {"r1", "a1"}, "95", Qt::Key_Tab, Cell{"r1", "a2"}, "0", ""},
        {"tab at the last field", {"r1", "l1"}, "1150", Qt::Key_Tab, std::nullopt, "", ""},
        {"shift-tab", {"r1", "a1"}, "95", Qt::Key_Backtab, Cell{"r1", "date"}, "2025-02-05", ""},
        {"shift-tab at the date",
         {"r1", "date"},
         "2025-02-06",
         Qt::Key_Backtab,
         std::nullopt,
         "",
         ""},
        {"up", {"r1", "a1"}, "95", Qt::Key_Up, Cell{"r0", "a1"}, "100", ""},
        {"up in the top row", {"r0", "a1"}, "101", Qt::Key_Up, std::nullopt, "", ""},
        {"down", {"r1", "a1"}, "95", Qt::Key_Down, Cell{"r2", "a1"}, "80", ""},
        {"down in the bottom row", {"r2", "a1"}, "85", Qt::Key_Down, std::nullopt, "", ""},
        {"refused amount, then down",
         {"r1", "a1"},
         "1e999",
         Qt::Key_Down,
         Cell{"r2", "a1"},
         "80",
         badAmount},
        {"refused date, then tab",
         {"r1", "date"},
         "2025-1-5",
         Qt::Key_Tab,
         Cell{"r1", "a1"},
         "90",
         badDate},
        {"refused enter keeps the editor",
         {"r1", "a1"},
         "",
         Qt::Key_Return,
         Cell{"r1", "a1"},
         "",
         badAmount},
        {"a Swedish amount", {"r1", "a1"}, "\u22121 234,50", Qt::Key_Return, std::nullopt, "", ""},
        {"a day the calendar lacks",
         {"r1", "date"},
         "2025-02-30",
         Qt::Key_Return,
         Cell{"r1", "date"},
         "2025-02-30",
         badDate},
    };
    const FinanceData before = threeMonths();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.notices.clear();
        open(before);
        clickCell(cell(c.start.first, c.start.second));
        ASSERT_EQ(editedCell(), c.start);
        QLineEdit* editor = table()->editor();
        // The whole text is selected on opening, so the first key typed replaces the old value.
        EXPECT_EQ(editor->selectedText(), editor->text());
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key(c.key));
        waitForViews();

        // The expected document is the original with this one change made by cellChange and
        // applyCellChange. Comparing whole documents also catches a change in some other cell, and
        // after Escape or a refusal nothing may differ.
        FinanceData expected = before;
        const bool saved = c.notice.isEmpty() && c.key != Qt::Key_Escape;
        if (saved) {
            auto edited = cellChange(c.start.first, c.start.second, c.typed.toStdString());
            ASSERT_TRUE(edited.ok());
            ASSERT_TRUE(applyCellChange(expected, *edited).ok());
        }
        EXPECT_EQ(document(), expected);
        EXPECT_EQ(dialogs.notices, c.notice.isEmpty() ? QStringList{} : QStringList{c.notice});
        EXPECT_EQ(editedCell(), c.next);
        if (c.next) {
            EXPECT_EQ(table()->editor()->text(), c.nextText);
        }
    }
}

TEST_F(OverviewViewTest, TheAmountEditorTakesWhatSwedesTypeAndNoLetters) {
    open(threeMonths());
    clickCell(cell("r1", "a1"));
    // The keys replace the selected 90. The space groups thousands, the comma marks decimals and
    // the kr is allowed, so the text is stored as 12500.5.
    QTest::keyClicks(table()->editor(), QStringLiteral("12 500,5 kr"));
    QTest::keyClicks(table()->editor(), QStringLiteral("x"));  // refused while typing
    EXPECT_EQ(table()->editor()->text(), QStringLiteral("12 500,5 kr"));
    QTest::keyClick(table()->editor(), Qt::Key_Return);
    waitForViews();
    EXPECT_EQ(document().snapshots[1].amountFor("a1"), 12500.5);
}

// Nothing of the cell's own text (its " kr") shows beside the editor.
TEST_F(OverviewViewTest, TheEditorCoversItsWholeCell) {
    open(threeMonths());
    for (const char* field : {"a1", "date"}) {
        const QModelIndex index = cell("r1", field);
        clickCell(index);
        ASSERT_NE(table()->editor(), nullptr) << field;
        QTableView* view = table()->table()->viewFor(index.column());
        EXPECT_EQ(table()->editor()->geometry(), view->visualRect(index)) << field;
    }
}

TEST_F(OverviewViewTest, RowsAreHeadedByTheirDateForScreenReaders) {
    open(threeMonths());
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(table()->table());
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->tableInterface(), nullptr);
    const int row = model()->rowOf("r1");
    // Counted from the right end, since the number of account columns before it depends on the
    // document.
    const int netWorth = model()->columnCount() - 4;  // far to the right of the date
    QAccessibleInterface* cellIface = grid->tableInterface()->cellAt(row, netWorth);
    ASSERT_NE(cellIface, nullptr);
    const auto headers = cellIface->tableCellInterface()->rowHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->text(QAccessible::Name), QStringLiteral("2025-02-05"));
    // Qt makes the header cells afresh for each call and leaves them to the caller;
    // handing one to the registry is the public way to delete it.
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(headers[0]));
}

TEST_F(OverviewViewTest, TableAndDiagramAreTabsOfATabList) {
    auto* view = open(threeMonths());
    auto* tableTab = find<QPushButton>("tableTab");
    auto* diagramTab = find<QPushButton>("diagramTab");
    auto tab = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    for (QWidget* w : {static_cast<QWidget*>(tableTab), static_cast<QWidget*>(diagramTab)}) {
        ASSERT_EQ(tab(w)->role(), QAccessible::PageTab);
        EXPECT_EQ(tab(w)->parent()->role(), QAccessible::PageTabList);
    }
    EXPECT_EQ(tab(tableTab)->text(QAccessible::Name), QStringLiteral("Tabell"));
    EXPECT_TRUE(tab(tableTab)->state().selected);
    EXPECT_FALSE(tab(diagramTab)->state().selected);

    // The arrow keys move between the tabs and choose one.
    tableTab->setFocus();
    // Right goes from the first tab to the second and moves both the focus and the choice; Home
    // leads back to the first.
    QTest::keyClick(tableTab, Qt::Key_Right);
    waitForViews();
    EXPECT_EQ(view->tab(), OverviewView::Tab::Diagram);
    EXPECT_TRUE(diagramTab->hasFocus());
    EXPECT_TRUE(tab(diagramTab)->state().selected);
    QTest::keyClick(diagramTab, Qt::Key_Home);
    waitForViews();
    EXPECT_EQ(view->tab(), OverviewView::Tab::Table);

    // A screen reader chooses a tab with its press action.
    tab(diagramTab)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    waitForViews();
    EXPECT_EQ(view->tab(), OverviewView::Tab::Diagram);
}

TEST_F(OverviewViewTest, ClickingAnotherCellSavesTheFirst) {
    open(threeMonths());
    clickCell(cell("r0", "l1"));
    table()->editor()->setText("990");
    // No key ends the first edit: the click on the other cell is what saves it. l1 is the one
    // liability and r0 the newest record, so the card goes from 1 000 to 990.
    clickCell(cell("r2", "a2"));
    EXPECT_EQ(document().snapshots[0].amountFor("l1"), 990);
    EXPECT_EQ(editedCell(), (std::pair<std::string, std::string>{"r2", "a2"}));
    // Totals and the cards follow the saved value.
    EXPECT_EQ(cardText("liabilitiesCard", "cardValue"), QString::fromUtf8("990\u00a0kr"));
}

TEST_F(OverviewViewTest, AStoreThatCannotReadRefusesTheSaveAndKeepsTheFile) {
    open(threeMonths());
    clickCell(cell("r0", "a1"));
    // The file is spoilt after the editor opened, so the failure meets the save and not the first
    // reading. The editor has to stay open afterwards, or the amount typed would be lost.
    store("{ not json");
    table()->editor()->setText("5");
    QTest::keyClick(table()->editor(), Qt::Key_Return);
    waitForViews();
    EXPECT_EQ(dialogs.notices, QStringList{QStringLiteral("Kunde inte spara ändringen")});
    EXPECT_EQ(fileText(), "{ not json");
    EXPECT_NE(table()->editor(), nullptr);
}

// Another writer (the other computer, a script) changes the same record
// while the table shows it: the cell typed here is saved beside that change,
// and a record removed there refuses the edit with a notice.
TEST_F(OverviewViewTest, ACellEditKeepsAChangeMadeElsewhereAndARemovedRecordRefusesIt) {
    open(threeMonths());
    OtherWriter other{home, *client, "Anna"};
    // The other writer sets a2 from 200 to 500 after the view has read the document. The save has
    // to change a1 alone in the document as it now is; writing back the record as first read would
    // return a2 to 200.
    ASSERT_TRUE(setSnapshotAmount(other.ctx, "r0", "a2", 500).ok());
    clickCell(cell("r0", "a1"));
    table()->editor()->setText("7");
    QTest::keyClick(table()->editor(), Qt::Key_Return);
    waitForViews();
    const Snapshot r0 = document().snapshots[0];
    EXPECT_EQ(r0.amountFor("a1"), 7);
    EXPECT_EQ(r0.amountFor("a2"), 500);
    EXPECT_EQ(r0.amountFor("l1"), 1000);
    EXPECT_EQ(model()->data(cell("r0", "a2")).toString(), QString::fromUtf8("500\u00a0kr"));

    ASSERT_TRUE(deleteSnapshot(other.ctx, "r1").ok());
    const std::string removed = fileText();
    // The views are given no time between the removal and this lookup, so the table still lists r1
    // and its cell can be clicked.
    clickCell(cell("r1", "a1"));
    table()->editor()->setText("9");
    QTest::keyClick(table()->editor(), Qt::Key_Return);
    waitForViews();
    EXPECT_EQ(dialogs.notices, QStringList{goneElsewhereText(Gone::Record)});
    EXPECT_EQ(fileText(), removed);
    // Unlike the store that cannot be read, this refusal closes the editor, as the record it
    // belonged to is gone.
    EXPECT_EQ(table()->editor(), nullptr);
    EXPECT_EQ(model()->rowOf("r1"), -1);  // the view shows what is stored now
}

TEST_F(OverviewViewTest, NewMonthAndCopyOfTheLatest) {
    FinanceData none;
    none.snapshots = threeMonths().snapshots;
    open(none);
    EXPECT_FALSE(find<QPushButton>("addRowButton")->isEnabled());  // no accounts
    EXPECT_NE(find<QWidget>("noAccountsBox"), nullptr);

    FinanceData data = threeMonths();
    data.snapshots.clear();
    open(data);
    EXPECT_EQ(find<QWidget>("noAccountsBox"), nullptr);
    EXPECT_FALSE(find<QPushButton>("copyLatestButton")->isEnabled());  // no records
    click("addRowButton");
    FinanceData stored = document();
    ASSERT_EQ(stored.snapshots.size(), 1u);
    EXPECT_EQ(stored.snapshots[0].date, nextSnapshotDate(std::vector<std::string>{}, localToday()));
    ASSERT_EQ(stored.snapshots[0].balances.size(), 4u);  // the hidden account too
    for (const auto& entry : stored.snapshots[0].balances) EXPECT_EQ(entry.amount, 0);

    open(threeMonths());
    click("copyLatestButton");
    stored = document();
    ASSERT_EQ(stored.snapshots.size(), 4u);
    // The copy comes first in the list, before r0, whose amounts it carries. Its expected date is
    // worked out from the three records that were there before it.
    const Snapshot& copy = stored.snapshots[0];
    EXPECT_EQ(copy.date, nextSnapshotDate(threeMonths().snapshots, localToday()));
    EXPECT_EQ(copy.amountFor("h1"), 50);  // hidden, still carried over
    EXPECT_EQ(copy.amountFor("a2"), 200);
    EXPECT_EQ(model()->rowCount(), 4);
}

TEST_F(OverviewViewTest, DeletingARowAsksFirst) {
    open(threeMonths());
    // The last column deletes, and the one before it holds the change over a longer span. That
    // heading counts the steps between records: three records give 2, and two give 1.
    const int deleteColumn = model()->columnCount() - 1;
    const int yearColumn = deleteColumn - 1;
    EXPECT_EQ(model()->headerData(yearColumn, Qt::Horizontal).toString(),
              QStringLiteral("2 månadsförändr."));
    clickCell(model()->index(model()->rowOf("r1"), deleteColumn));
    auto* dialog = find<OverlayDialog>("deleteSnapshotDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(find<QLabel>("deleteSnapshotText")->text(),
              QStringLiteral("Är du säker på att du vill ta bort månadskollen från 2025-02-05?"));
    click("cancelButton");
    EXPECT_EQ(document().snapshots.size(), 3u);

    clickCell(model()->index(model()->rowOf("r1"), deleteColumn));
    // Enter on a focused button has to press that button; here it must not fall through to the one
    // that confirms the removal.
    QTest::keyClick(find<QPushButton>("cancelButton"), Qt::Key_Return);  // Enter on "Avbryt"
    waitForViews();
    EXPECT_EQ(document().snapshots.size(), 3u);

    clickCell(model()->index(model()->rowOf("r1"), deleteColumn));
    // No button is named: the key goes to whatever has the focus when the dialog opens, which is
    // how the starting focus is checked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // focus starts on "Ta bort"
    waitForViews();
    EXPECT_EQ(find<OverlayDialog>("deleteSnapshotDialog"), nullptr);
    const FinanceData stored = document();
    ASSERT_EQ(stored.snapshots.size(), 2u);
    EXPECT_EQ(stored.snapshots[1].id, "r2");
    EXPECT_EQ(model()->rowCount(), 2);
    // The heading follows the number of records.
    EXPECT_EQ(model()->headerData(yearColumn, Qt::Horizontal).toString(),
              QStringLiteral("1 månadsförändr."));
    // Row 1 is now the oldest record, with nothing older to compare with, so it shows a dash.
    EXPECT_EQ(model()->index(1, yearColumn).data().toString(), QStringLiteral("-"));
}

TEST_F(OverviewViewTest, CardsByNumberOfRecords) {
    // Two records: net worth is 1000 - 500 = 500 now and 1110 - 510 = 600 before, a fall of 100,
    // and the debt fell from 510 to 500. Thirteen: the oldest has 2320 - 620 = 1700, a fall of
    // 1200, and the debt fell from 620 by 120.
    struct Case {
        int records;
        QString changeLine;
        QString liabilitiesLine;
        const char* changeTone;
    } const cases[] = {
        {0, "senaste månaden", "", "positive"},
        {2, QString::fromUtf8("Minskat 100\u00a0kr senaste 1 månaderna"),
         QString::fromUtf8("Minskat 10\u00a0kr senaste 1 månaderna"), "negative"},
        {13, QString::fromUtf8("Minskat 1\u00a0200\u00a0kr senaste året"),
         QString::fromUtf8("Minskat 120\u00a0kr senaste året"), "negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        FinanceData data;
        data.accounts = {makeAccount("c", "Kassa", "asset", "cash", 1),
                         makeAccount("l", "Lån", "liability", std::nullopt, 1)};
        // Newest first: assets 1000 + 110 i, debt 500 + 10 i, so net worth grew
        // by 100 a month into the past and falls towards today.
        for (int i = 0; i < c.records; ++i) {
            char date[16];
            // The dates lie a whole year apart, yet the lines speak of months: the span is counted
            // in records, so 2 of them give one month and 13 give a year.
            std::snprintf(date, sizeof date, "%04d-01-05", 2030 - i);
            data.snapshots.push_back(
                Snapshot{"s" + std::to_string(i),
                         date,
                         {{"c", 1000.0 + 110 * i, {}}, {"l", 500.0 + 10 * i, {}}},
                         {}});
        }
        open(data);
        EXPECT_EQ(cardText("netWorthCard", "cardLabel"), QStringLiteral("NETTOFÖRMÖGENHET"));
        EXPECT_EQ(cardText("changeCard", "cardLine"), c.changeLine);
        EXPECT_EQ(cardText("liabilitiesCard", "cardLine"), c.liabilitiesLine);
        EXPECT_EQ(find<QWidget>("changeCard")->property("card").toString(), c.changeTone);
        EXPECT_EQ(cardText("netWorthCard", "cardLine"),
                  c.records ? QStringLiteral("2030-01-05") : QString());
    }
}

TEST_F(OverviewViewTest, ExportsThroughTheDialogSeam) {
    FinanceData data = threeMonths();
    open(data);
    struct Case {
        const char* button;
        QString filter;
        QString prefix, suffix;
        std::string text;
        QString done;
    } const cases[] = {
        {"jsonBackupButton", "JSON", "backup-", ".json", jsonBackupText(document()),
         "Backup sparad!"},
        {"csvExportButton", "CSV", "export-", ".csv", csvExportText(document()), "CSV exporterad!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        dialogs.notices.clear();
        dialogs.saveRequests.clear();
        dialogs.files.clear();

        // An empty path is how the dialog reports a cancel. The request must have been made and
        // the menu closed, with nothing written and nothing said.
        dialogs.savePaths = {QString()};  // cancelled
        click("exportButton");
        click(c.button);
        EXPECT_TRUE(dialogs.files.empty());
        EXPECT_TRUE(dialogs.notices.isEmpty());
        EXPECT_EQ(find<QWidget>("exportMenu"), nullptr);
        ASSERT_EQ(dialogs.saveRequests.size(), 1);
        const auto& request = dialogs.saveRequests.front();
        EXPECT_TRUE(request.defaultPath.startsWith(c.prefix)) << request.defaultPath.toStdString();
        EXPECT_TRUE(request.defaultPath.endsWith(c.suffix));
        // A colon is not allowed in a Windows file name, so the suggested name must not hold one,
        // for instance from a time of day.
        EXPECT_FALSE(request.defaultPath.contains(':'));
        ASSERT_EQ(request.filters.size(), 1);
        EXPECT_EQ(request.filters[0].name, c.filter);
        EXPECT_EQ(request.filters[0].extensions, QStringList{c.filter.toLower()});

        dialogs.savePaths = {QStringLiteral("/chosen/file")};
        click("exportButton");
        click(c.button);
        // Both cases write to this same path, which is why files is cleared at the top of the
        // loop: an export left from the first case would hide a missing one in the second.
        EXPECT_EQ(dialogs.files[QStringLiteral("/chosen/file")], c.text);
        EXPECT_EQ(dialogs.notices, QStringList{c.done});
        EXPECT_EQ(find<QWidget>("exportMenu"), nullptr);
    }
    // The backup is the bare document.
    EXPECT_EQ(jsonBackupText(document()).find("\"version\""), std::string::npos);

    dialogs.notices.clear();
    // With writeError set, the write fails after a path was chosen, so the user has to be told,
    // whereas a cancel stays silent.
    dialogs.writeError = "disk full";
    dialogs.savePaths = {QStringLiteral("/chosen/file")};
    click("exportButton");
    click("csvExportButton");
    EXPECT_EQ(dialogs.notices, QStringList{QStringLiteral("Kunde inte exportera CSV")});
}

TEST_F(OverviewViewTest, ButtonsLeadToOtherViews) {
    FinanceData data;  // no accounts: the box with its link is shown
    open(data);
    // The clicks ask for another view and the fixture gathers the keys without leaving this one,
    // so three in a row work on the same view.
    click("importButton");
    click("goToAccountsButton");
    click("accountsLink");
    EXPECT_EQ(navigations,
              (std::vector<ViewKey>{ViewKey::Import, ViewKey::Accounts, ViewKey::Accounts}));
}

TEST_F(OverviewViewTest, DiagramReadsWhenShown) {
    FinanceData data = threeMonths();
    data.snapshots.clear();
    open(data);
    click("diagramTab");
    EXPECT_NE(find<QLabel>("noRecordsText"), nullptr);
    EXPECT_NE(find<QPushButton>("addRowButton"), nullptr);  // the toolbar stays

    auto* view = open(threeMonths());
    click("diagramTab");
    ASSERT_NE(view->diagram(), nullptr);
    const auto& charts = view->diagram()->charts();
    ASSERT_EQ(charts.size(), 3u);
    charts[0]->setHoveredIndex(0);  // oldest first: 2025-01-05, 80 + 150 − 1200
    EXPECT_EQ(charts[0]->tooltipText(), QString::fromUtf8("2025-01-05\n\u2212970\u00a0kr"));
    // The third chart follows the debt. Index 2 is the newest record here, although the table has
    // it in row 0.
    charts[2]->setHoveredIndex(2);
    EXPECT_EQ(charts[2]->tooltipText(), QString::fromUtf8("2025-03-05\n1\u00a0000\u00a0kr"));
    click("tableTab");
    EXPECT_EQ(view->tab(), OverviewView::Tab::Table);
}

// A change of look reaches the charts already drawn: they are built again
// in the new colours, background and line.
TEST_F(OverviewViewTest, TheDiagramTakesANewLookAtOnce) {
    auto* view = open(threeMonths());
    click("diagramTab");
    // Light comes after Dark, so the second round is a real change whatever look the test began
    // with.
    for (const theme::Scheme look : {theme::Scheme::Dark, theme::Scheme::Light}) {
        theme::setScheme(look);
        waitForViews();
        // charts() is asked again in each round, because a change of look builds new charts and a
        // pointer kept from before would be stale.
        ASSERT_EQ(view->diagram()->charts().size(), 3u);
        const QImage shown = view->diagram()->charts()[0]->grab().toImage();
        EXPECT_EQ(shown.pixelColor(2, 2), theme::colour(theme::Colour::Surface, look));
        // Exact matches are counted. Pixels smoothed at the edge of the line are blends of two
        // colours and do not count, so the bound is a modest 50.
        const QRgb line = theme::colour(theme::Colour::Primary, look).rgb();
        int linePixels = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) linePixels += shown.pixel(x, y) == line;
        }
        EXPECT_GT(linePixels, 50) << "no line in the look's blue";
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
