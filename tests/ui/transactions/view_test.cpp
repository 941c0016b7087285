// The transactions view offscreen against the real backend: categorising,
// filters, sorting, the statement import dialog and the summary tab.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "client/BackendClient.h"
#include "client/FinanceStore.h"
#include "client/Session.h"
#include "client/TransactionStore.h"
#include "doubles/scripted_dialogs.h"
#include "support/qt_environment.h"
#include "support/store_session.h"
#include "support/temp_home.h"
#include "support/ui_backend.h"
#include "transactions/MonthTable.h"
#include "transactions/TransactionsView.h"
#include "transactions/category_picker.h"
#include "widgets/GoneElsewhere.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using test::processQueued;
using test::waitForViews;

// Runs during static initialisation, before main, so the environment is registered by the time the
// tests start. GoogleTest takes ownership of the pointer and deletes it; the variable is there
// just to make the call happen.
[[maybe_unused]] auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);

// The defaults give an uncategorised purchase on account "a1" that is not a transfer, so a test
// spells out no more than what matters to it. A negative amount is an expense. The braces fill
// Transaction by position, so the order here has to follow the order of its members.
Transaction tx(std::string id, std::string date, double amount, std::string description,
               std::string account = "a1", std::optional<std::string> category = std::nullopt,
               bool transfer = false) {
    return Transaction{std::move(id),      std::move(date),     amount,  std::move(description),
                       std::move(account), std::move(category), transfer};
}

// Each test writes its accounts and rows through ctx_, calls open() to build the view on the same
// client and session, acts on widgets found by object name, and then reads the result both from
// the view and from the stored document. Accounts and rows go in before open(), except where a
// test wants the view to be behind the store.
class TransactionsViewTest : public ::testing::Test {
protected:
    TransactionsViewTest() : ctx_{*ui_.client, *ui_.session} {
        // The user name is also a directory name: tests that damage or replace the stored file
        // write to users/anna/transactions.json.
        ui_.session->setCurrentUser("anna");
    }
    ~TransactionsViewTest() override {
        // The window goes first, and the view with it, because the view was given references to
        // the client, the session and the dialogs in ui_. Events still queued are then handled
        // while those members exist.
        window_.reset();
        processQueued();
    }

    void account(const std::string& id, const std::string& name) {
        Account a;
        a.id = id;
        a.name = name;
        // ASSERT leaves this helper and not the test that called it: on failure the test records
        // it and goes on without the account. The same holds for seed() and click().
        ASSERT_TRUE(createCashAccount(ctx_, a).ok());
    }
    // Saves a complete document, the given rows with the default categories. The tests that loop
    // over cases reuse ids such as "t" and "1", and rely on each call replacing the rows of the
    // case before.
    void seed(const std::vector<Transaction>& transactions) {
        ASSERT_TRUE(
            saveTransactionDocument(ctx_, TransactionDocument{transactions, DEFAULT_CATEGORIES})
                .ok());
    }
    // Loads anew at every call, so a check made after a click sees what was saved and not what the
    // view remembers.
    std::vector<Transaction> stored() { return loadTransactionData(ctx_).transactions; }
    Transaction storedOne(const std::string& id) {
        for (const auto& t : stored()) {
            if (t.id == id) return t;
        }
        // ASSERT cannot be used in a function that returns a value. The failure is recorded here
        // and an empty transaction returned, so the caller's own comparisons go on without a
        // crash.
        ADD_FAILURE() << "no stored transaction " << id;
        return {};
    }

    // The view of March 2024 in a window of the application's size.
    TransactionsView& open() {
        // A second open() in the same test replaces the earlier window, which deletes its child
        // view as well. view_ is set again below, so a pointer to a view or widget from before the
        // call must not be kept.
        window_ = std::make_unique<QWidget>();
        window_->resize(1400, 800);
        auto* layout = new QVBoxLayout(window_.get());
        ViewContext ctx{*ui_.client, *ui_.session, dialogs_};
        // The day is passed in instead of read from the clock, so rows dated 2024-03 are in the
        // month shown whenever the test runs, and rows from earlier months serve as history. The
        // window is the parent and owns the view.
        view_ = new TransactionsView(
            ctx, window_.get(),
            std::chrono::year_month_day{std::chrono::year(2024), std::chrono::month(3),
                                        std::chrono::day(15)});
        layout->addWidget(view_);
        // find() skips widgets that are not visible, and a child is not visible until its window
        // is shown.
        window_->show();
        waitForViews();
        return *view_;
    }

    // Matches by object name and type, and passes over hidden widgets, so a null result means "not
    // on screen". Tests use that to check that a dialog, picker or bar has closed, even if the
    // widget itself still exists.
    template <class T = QWidget>
    T* find(const QString& name) {
        for (T* w : window_->findChildren<T*>(name)) {
            if (w->isVisible()) return w;
        }
        return nullptr;
    }
    void click(const QString& name) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << "no visible button " << name.toStdString();
        // QAbstractButton::click() does nothing on a disabled button. Without this check the test
        // would carry on and fail later, far from the cause.
        ASSERT_TRUE(button->isEnabled()) << name.toStdString() << " is disabled";
        button->click();
        waitForViews();
    }
    QString text(const QString& name) {
        auto* label = find<QLabel>(name);
        // A missing label becomes a text such as "<missing undoText>", so a comparison fails with
        // the name of the label in its message instead of following a null pointer.
        return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
    }
    // One column of the month table, top to bottom.
    QStringList column(int c) {
        QStringList out;
        // Read through the model, so the rows come in the order and with the filters that the view
        // has right now.
        auto* model = view_->table()->model();
        for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, c).data().toString();
        return out;
    }
    // The position in monthList() is used as a row of the table model, so the two must have the
    // same order. The result is -1 for a transaction that is filtered out or gone, which tests
    // compare with directly; look a row up again after each change that may reload or sort the
    // list.
    int rowOf(const std::string& id) {
        const auto& list = view_->monthList();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].id == id) return int(i);
        }
        return -1;
    }
    // The text in the category cell tells the states apart: "Mat" for a stored category, "Mat?"
    // for a proposal, "Intern" for a transfer and "Välj kategori" when there is nothing to show.
    QString buttonOf(const std::string& id) {
        return view_->table()
            ->model()
            ->index(rowOf(id), MonthTableModel::CategoryColumn)
            .data()
            .toString();
    }
    // The kind travels through the model as an int under a role of its own, separate from the
    // text, and is turned back into the enum here.
    CategoryButtonKind kindOf(const std::string& id) {
        return CategoryButtonKind(view_->table()
                                      ->model()
                                      ->index(rowOf(id), MonthTableModel::CategoryColumn)
                                      .data(MonthTableModel::kButtonKindRole)
                                      .toInt());
    }

    // Must stay the first member: ctx_ and dialogs_ are bound to parts of it when they are
    // initialised, and members are destroyed in reverse order, so it also outlives them.
    test::UiBackend ui_;
    StoreContext ctx_;
    ScriptedDialogs& dialogs_ = ui_.dialogs;
    std::unique_ptr<QWidget> window_;
    // Not owned: the view is a child of window_ and is deleted with it.
    TransactionsView* view_ = nullptr;
};

TEST_F(TransactionsViewTest, TheSuggestionIsChosenFromTheKeyboardAndTheRowTurnsGreen) {
    account("a1", "Lön");
    // Three earlier "ICA MAXI" purchases filed under cat-mat teach the proposal for the fourth.
    // Their descriptions differ in the last word, so the match cannot depend on the full text
    // being equal.
    seed({tx("new", "2024-03-05", -310, "ICA MAXI 9911"),
          tx("old1", "2024-02-03", -120, "ICA MAXI 1234", "a1", "cat-mat"),
          tx("old2", "2024-01-03", -90, "ICA MAXI STOCKHOLM", "a1", "cat-mat"),
          tx("old3", "2023-12-03", -75, "ICA MAXI 5678", "a1", "cat-mat")});
    open();
    EXPECT_EQ(buttonOf("new"), "Mat?");
    EXPECT_EQ(kindOf("new"), CategoryButtonKind::Suggestion);

    MonthTableView* table = view_->table();
    table->setFocus();
    // The key press goes to the current cell, so the category cell of the row has to be made
    // current and the table focused before Space can open the picker.
    table->setCurrentIndex(table->model()->index(rowOf("new"), MonthTableModel::CategoryColumn));
    QTest::keyClick(table, Qt::Key_Space);
    waitForViews();
    ASSERT_NE(find("categoryPicker"), nullptr);
    auto* suggestion = find<QAbstractButton>("suggestionPill");
    ASSERT_NE(suggestion, nullptr);
    EXPECT_EQ(suggestion->text(), "Mat");
    // Focus starts on the proposal, so Return alone accepts it: Space and then Return categorise a
    // row without the mouse.
    EXPECT_TRUE(suggestion->hasFocus());
    // The suggested category is offered once, under "Förslag" only.
    EXPECT_EQ(find<QAbstractButton>("pill:cat-mat"), nullptr);
    QTest::keyClick(suggestion, Qt::Key_Return);
    waitForViews();

    EXPECT_EQ(storedOne("new").categoryId, "cat-mat");
    EXPECT_EQ(find("categoryPicker"), nullptr);
    EXPECT_EQ(buttonOf("new"), "Mat");
    EXPECT_EQ(kindOf("new"), CategoryButtonKind::Category);
}

TEST_F(TransactionsViewTest, TheTransferMarkKeepsOrDropsTheCategory) {
    struct Case {
        const char* name;
        Transaction start;
        const char* pill;
        std::optional<std::string> category;
        bool transfer;
        const char* button;
    };
    // "clearPill" takes away one thing at a time. On a transfer that has cat-mat stored it removes
    // the mark and the button turns to "Mat"; on a plain row with cat-mat it removes the category.
    // "transferPill" on a categorised row sets the mark and drops the category, so pressing it
    // again later has nothing to bring back.
    const std::vector<Case> cases = {
        {"marking drops the category",
         tx("t", "2024-03-02", -50, "Till sparkonto", "a1", "cat-mat"), "transferPill",
         std::nullopt, true, "Intern"},
        {"unmarking does not bring one back",
         tx("t", "2024-03-02", -50, "Till sparkonto", "a1", std::nullopt, true), "transferPill",
         std::nullopt, false, "Välj kategori"},
        {"a transfer's stored category shows once unmarked",
         tx("t", "2024-03-02", -50, "Till sparkonto", "a1", "cat-mat", true), "clearPill",
         "cat-mat", false, "Mat"},
        {"clearing a category", tx("t", "2024-03-02", -50, "Till sparkonto", "a1", "cat-mat"),
         "clearPill", std::nullopt, false, "Välj kategori"},
    };
    account("a1", "Lön");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seed({c.start});
        open();
        if (c.start.isTransfer) {
            // A transfer shows "Intern" even in the third case, where a category is stored beneath
            // the mark.
            EXPECT_EQ(buttonOf("t"), "Intern");
        }
        view_->openPicker(rowOf("t"));
        click(c.pill);
        const Transaction t = storedOne("t");
        EXPECT_EQ(t.categoryId, c.category);
        EXPECT_EQ(t.isTransfer, c.transfer);
        EXPECT_EQ(buttonOf("t"), c.button);
    }
}

// Another writer marks the transaction a transfer while the view shows it
// uncategorised; the category chosen here is stored beside the mark. A
// transaction removed elsewhere refuses the choice with a notice.
TEST_F(TransactionsViewTest, ACategoryChosenHereKeepsTheMarkSetElsewhere) {
    account("a1", "Lön");
    const Transaction shown = tx("t", "2024-03-02", -50, "ICA");
    seed({shown, tx("u", "2024-03-03", -20, "Coop")});
    open();
    test::OtherWriter other{ui_.home, *ui_.client, "anna"};
    // Goes through the other writer's context, so the view opened above still holds the row
    // without the mark when the picker is used on it.
    ASSERT_TRUE(changeTransaction(other.ctx, shown, withTransferToggled(shown)).ok());
    view_->openPicker(rowOf("t"));
    click("pill:cat-mat");
    const Transaction t = storedOne("t");
    EXPECT_TRUE(t.isTransfer);
    EXPECT_EQ(t.categoryId, "cat-mat");
    EXPECT_EQ(buttonOf("t"), "Intern");  // the view shows what is stored

    ASSERT_TRUE(deleteTransaction(other.ctx, "u").ok());
    view_->openPicker(rowOf("u"));
    click("pill:cat-mat");
    // Row "u" is still listed when its picker opens, and the refusal comes when the choice is
    // saved. Afterwards the view has dropped the row and the store holds "t" alone, so the choice
    // has not brought the deleted transaction back.
    EXPECT_EQ(dialogs_.notices, QStringList{goneElsewhereText(Gone::Transaction)});
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(rowOf("u"), -1);
}

TEST_F(TransactionsViewTest, AccountSelectionNoneThenAllAgainAndANewAccountStaysOut) {
    account("a1", "Lön");
    account("a2", "Buffert");
    seed({tx("t1", "2024-03-02", -50, "ICA", "a1"), tx("t2", "2024-03-03", -60, "Coop", "a2")});
    open();
    ASSERT_NE(find("accountFilter"), nullptr);
    // Everything is selected at the start, so there is nothing more for "allAccounts" to do.
    EXPECT_FALSE(find<QAbstractButton>("allAccounts")->isEnabled());

    // The pills start checked, so this click takes a2 out and leaves the ICA row of a1.
    click("accountPill:a2");
    EXPECT_EQ(column(MonthTableModel::DescriptionColumn), QStringList{"ICA"});
    click("noAccounts");
    // An empty selection does not filter: both rows are listed, although no account is checked.
    // "noAccounts" is then disabled in its turn.
    EXPECT_EQ(column(MonthTableModel::DescriptionColumn).size(), 2);
    EXPECT_FALSE(find<QAbstractButton>("noAccounts")->isEnabled());

    // The next change reloads, and a reload with nothing selected selects every account.
    view_->openPicker(rowOf("t1"));
    click("pill:cat-mat");
    EXPECT_TRUE(find<QAbstractButton>("accountPill:a1")->isChecked());
    EXPECT_TRUE(find<QAbstractButton>("accountPill:a2")->isChecked());
    EXPECT_FALSE(find<QAbstractButton>("allAccounts")->isEnabled());

    // An account created meanwhile does not join a selection that is not empty.
    account("a3", "Kontant");
    // Saved straight to the store, so the view hears of a3 and t3 first when the next change made
    // in it causes a reload.
    ASSERT_TRUE(saveTransaction(ctx_, tx("t3", "2024-03-04", -70, "Pressbyrån", "a3")).ok());
    view_->openPicker(rowOf("t1"));
    click("pill:cat-noje");
    EXPECT_FALSE(find<QAbstractButton>("accountPill:a3")->isChecked());
    // The reload has brought in a3, but its pill is unchecked, so its transaction is held back by
    // the filter until "allAccounts" is pressed.
    EXPECT_EQ(rowOf("t3"), -1);
    click("allAccounts");
    EXPECT_NE(rowOf("t3"), -1);
}

TEST_F(TransactionsViewTest, SortingByAmountAndBySwedishDescription) {
    account("a1", "Lön");
    seed({tx("1", "2024-03-01", -200, "Öl"), tx("2", "2024-03-02", 5000, "Zebra"),
          tx("3", "2024-03-03", -900, "Åhlens"), tx("4", "2024-03-04", 30, "apotek"),
          tx("5", "2024-03-05", -10, "Ärlig")});
    open();
    QHeaderView* header = view_->table()->horizontalHeader();
    auto headingOf = [&](int c) {
        return view_->table()->model()->headerData(c, Qt::Horizontal).toString();
    };
    // The arrow in the heading marks the sorted column and its direction. The list opens by date,
    // newest first.
    EXPECT_EQ(headingOf(0), "Datum ↓");

    // The header's signal is emitted directly in place of a mouse click. Amounts sort by signed
    // value, so the largest expense comes first: -900, -200, -10, 30, 5000. A second click on the
    // same column turns the order round.
    header->sectionClicked(MonthTableModel::AmountColumn);
    EXPECT_EQ(column(MonthTableModel::DescriptionColumn),
              (QStringList{"Åhlens", "Öl", "Ärlig", "apotek", "Zebra"}));
    EXPECT_EQ(headingOf(MonthTableModel::AmountColumn), "Belopp ↑");
    EXPECT_EQ(headingOf(0), "Datum");
    header->sectionClicked(MonthTableModel::AmountColumn);
    EXPECT_EQ(column(MonthTableModel::DescriptionColumn),
              (QStringList{"Zebra", "apotek", "Ärlig", "Öl", "Åhlens"}));

    header->sectionClicked(MonthTableModel::DescriptionColumn);
    // Swedish order: case is ignored, so "apotek" comes before "Zebra", and Å, Ä, Ö follow Z in
    // that order. Plain code point order would put "Zebra" before "apotek" and "Ärlig" before
    // "Åhlens".
    EXPECT_EQ(column(MonthTableModel::DescriptionColumn),
              (QStringList{"apotek", "Zebra", "Åhlens", "Ärlig", "Öl"}));
    header->sectionClicked(MonthTableModel::CategoryColumn);  // not sortable
    // The click on the category column must leave the earlier sorting as it was, arrow included.
    EXPECT_EQ(headingOf(MonthTableModel::DescriptionColumn), "Beskrivning ↑");
}

TEST_F(TransactionsViewTest, AddingWithADecimalCommaAndTheFieldsAfterwards) {
    account("a1", "Lön");
    account("a2", "Buffert");
    seed({});
    open();
    click("addTransactionButton");
    ASSERT_NE(find("addTransactionDialog"), nullptr);
    EXPECT_EQ(find<QComboBox>("addAccount")->currentText(), "Lön");
    find<QComboBox>("addAccount")->setCurrentIndex(1);
    QTest::keyClicks(find<QLineEdit>("addDescription"), "  Kiosken ");
    // Typed the Swedish way, with a space between thousands, a decimal comma and a unit. The
    // number is entered without a sign; as an expense it is stored as -1234.5. The spaces around
    // "Kiosken" are trimmed as well.
    QTest::keyClicks(find<QLineEdit>("addAmount"), "1 234,50 kr");
    find<QComboBox>("addCategory")
        ->setCurrentIndex(find<QComboBox>("addCategory")->findText("Nöje"));
    click("addSubmit");

    ASSERT_EQ(stored().size(), 1u);
    const Transaction t = stored()[0];
    EXPECT_EQ(t.description, "Kiosken");
    EXPECT_DOUBLE_EQ(t.amount, -1234.5);
    EXPECT_EQ(t.accountId, "a2");
    EXPECT_EQ(t.categoryId, "cat-noje");
    EXPECT_EQ(find("addTransactionDialog"), nullptr);

    click("addTransactionButton");
    // After a successful save the description and the amount are empty again, while the account
    // stays at "Buffert", the one last used. The button is disabled because the required fields
    // are empty.
    EXPECT_EQ(find<QLineEdit>("addDescription")->text(), "");
    EXPECT_EQ(find<QLineEdit>("addAmount")->text(), "");
    EXPECT_EQ(find<QComboBox>("addAccount")->currentText(), "Buffert");
    EXPECT_TRUE(find<QAbstractButton>("addExpense")->isChecked());
    EXPECT_FALSE(find<QAbstractButton>("addSubmit")->isEnabled());

    // Letters cannot be typed; Enter on what is not yet a number says so.
    QTest::keyClicks(find<QLineEdit>("addDescription"), "Kiosken");
    QTest::keyClicks(find<QLineEdit>("addAmount"), "abc1,2,3");
    // The letters are refused key by key, but "1,2,3" consists of permitted characters and still
    // is not a number. That can be told first when the entry is submitted, which is why Enter
    // gives a notice and nothing more is stored.
    EXPECT_EQ(find<QLineEdit>("addAmount")->text(), "1,2,3");
    QTest::keyClick(find<QLineEdit>("addAmount"), Qt::Key_Return);
    waitForViews();
    EXPECT_EQ(dialogs_.notices, QStringList{"Ogiltigt belopp"});
    EXPECT_EQ(stored().size(), 1u);
}

// A time zone whose calendar is on another day than UTC's right now (14 hours
// ahead late in the UTC day, 12 behind early in it), for the test's lifetime.
class ZoneOnAnotherDay {
public:
    ZoneOnAnotherDay() {
        using namespace std::chrono;
        const auto now = system_clock::now();
        // The time since midnight UTC picks the side. From 11:00 on, 14 hours ahead is the next
        // day (11:00 becomes 01:00); before that, 12 hours behind is the day before (10:59 becomes
        // 22:59). In a POSIX TZ string the sign is reversed, so "ZZZ-14" is ahead of UTC and
        // "ZZZ+12" behind.
        const bool late = now - floor<days>(now) >= hours(11);
        ahead_ = late ? hours(14) : hours(-12);
        // Copied into a string before setenv() below, which may invalidate the pointer that
        // getenv() returned.
        if (const char* tz = std::getenv("TZ")) previous_ = tz;
        ::setenv("TZ", late ? "ZZZ-14" : "ZZZ+12", 1);
        ::tzset();
    }
    ~ZoneOnAnotherDay() {
        // An unset TZ and an empty one are different settings, so a variable that did not exist is
        // removed again and not set to "". The tzset() afterwards makes the C library take up the
        // restored zone.
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would put TZ back a second time, possibly while the first object still needs its
    // zone.
    ZoneOnAnotherDay(const ZoneOnAnotherDay&) = delete;
    ZoneOnAnotherDay& operator=(const ZoneOnAnotherDay&) = delete;

    // Today by this zone's calendar.
    QDate today() const {
        using namespace std::chrono;
        // Worked out from UTC and the offset alone, without the process's time zone, so that it
        // can be compared with the date the dialog finds through local time.
        const year_month_day day{floor<days>(system_clock::now() + ahead_)};
        return QDate(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())));
    }

private:
    // Has to agree with the TZ string set in the constructor, as today() relies on it.
    std::chrono::hours ahead_{0};
    std::optional<std::string> previous_;
};

TEST_F(TransactionsViewTest, ANewTransactionIsDatedTodayInTheUsersTimeZone) {
    account("a1", "Lön");
    seed({});
    const ZoneOnAnotherDay zone;
    // Checks the premise: if both calendars had the same date, a dialog that used UTC would pass
    // as well. The zone is in place before open(), so the view is built and used under it.
    ASSERT_NE(zone.today(), QDateTime::currentDateTimeUtc().date());
    open();
    click("addTransactionButton");
    ASSERT_NE(find("addTransactionDialog"), nullptr);
    EXPECT_EQ(find<QDateEdit>("addDate")->date(), zone.today());
}

TEST_F(TransactionsViewTest, TransactionsAndSummaryAreTabsOfATabList) {
    account("a1", "Lön");
    seed({});
    open();
    auto* list = find<QAbstractButton>("tabTransactions");
    auto* summary = find<QAbstractButton>("tabSummary");
    QAccessibleInterface* listTab = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* summaryTab = QAccessible::queryAccessibleInterface(summary);
    EXPECT_EQ(listTab->role(), QAccessible::PageTab);
    EXPECT_EQ(listTab->parent()->role(), QAccessible::PageTabList);
    EXPECT_EQ(summaryTab->text(QAccessible::Name), "Sammanfattning");
    EXPECT_TRUE(listTab->state().selected);
    EXPECT_FALSE(summaryTab->state().selected);
    list->setFocus();
    // End moves to the last tab and selects it at once, without Enter. The income card belongs to
    // the summary, so finding it visible shows that the page changed along with the tab's state.
    QTest::keyClick(list, Qt::Key_End);
    waitForViews();
    EXPECT_NE(find("incomeCardValue"), nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(find<QAbstractButton>("tabSummary"))
                    ->state()
                    .selected);
}

TEST_F(TransactionsViewTest, DeletingAskFirstAndACategoryInUseNeedsConsent) {
    account("a1", "Lön");
    seed({tx("t1", "2024-03-02", -125, "ICA", "a1", "cat-mat"),
          tx("t2", "2024-03-03", -60, "Coop", "a1", "cat-mat")});
    open();
    // Emits the table's own signal with the row number, as a request to delete. Nothing is removed
    // until the confirm button is clicked.
    view_->table()->deleteRequested(rowOf("t1"));
    waitForViews();
    // The amount is written with a real minus sign (U+2212) and a no-break space before "kr", so a
    // hyphen and a plain space would not match.
    EXPECT_EQ(text("deleteQuestion"), QString::fromUtf8("Vill du ta bort \"ICA\" (−125\u00a0kr)?"));
    click("confirmDeleteButton");
    EXPECT_EQ(stored().size(), 1u);

    click("categoriesButton");
    // The next question is answered no. It counts 1 transaction, not 2, because t1 was deleted
    // just before, and the refusal leaves t2 with its category.
    dialogs_.answers = {false};
    click("deleteCategory:cat-mat");
    EXPECT_EQ(dialogs_.questions.value(0),
              "Kategorin \"Mat\" används av 1 transaktioner. Vill du ta bort den ändå?");
    EXPECT_EQ(storedOne("t2").categoryId, "cat-mat");
    click("deleteCategory:cat-noje");  // unused: no question
    // Still the one question from cat-mat, so the unused category was removed without asking.
    EXPECT_EQ(dialogs_.questions.size(), 1);
}

// A statement of `rows` purchases on consecutive days of March 2024.
std::string statement(int rows) {
    std::string text = "Bokföringsdatum;Text;Belopp\n";
    for (int i = 0; i < rows; ++i) {
        char line[64];
        // Row 0 is "2024-03-01;Butik 0;-10,50", row 1 "2024-03-02;Butik 1;-11,50" and so on. The
        // day starts over after 28, which keeps every date valid for any number of rows. Row i
        // stands on line i + 2 of the text, after the header, which matters for the line numbers
        // in warnings.
        std::snprintf(line, sizeof line, "2024-03-%02d;Butik %d;-%d,50\n", 1 + i % 28, i, 10 + i);
        text += line;
    }
    return text;
}

TEST_F(TransactionsViewTest, ImportPreviewsWarningsDuplicatesAndTheFirstTwentyRows) {
    account("a1", "Lön");
    // The same date, amount and description as row 0 of statement(), but on another account. It
    // still counts as a duplicate, so 25 of the 26 rows are left to import.
    seed({tx("old", "2024-03-01", -10.5, "Butik 0", "other-account")});
    open();
    click("importOpenButton");
    ASSERT_NE(find("importDialog"), nullptr);
    EXPECT_EQ(find("newAccountName"), nullptr);  // choice mode when there are accounts

    find<QPlainTextEdit>("importPaste")
        ->setPlainText(QString::fromStdString(statement(26) + "2024-3-15;Fel;-5\n"));
    EXPECT_FALSE(find<QAbstractButton>("previewButton")->isEnabled());  // no account yet
    // Index 0 is the entry for no account chosen; the accounts follow from 1.
    find<QComboBox>("importAccount")->setCurrentIndex(1);
    click("previewButton");

    EXPECT_TRUE(
        find<QLabel>("importWarningsList")->text().contains("Rad 28: Ogiltigt datumformat"));
    // A screen reader reads the warnings as written, not as the list's markup.
    QAccessibleInterface* warnings =
        QAccessible::queryAccessibleInterface(find<QLabel>("importWarningsList"));
    ASSERT_NE(warnings, nullptr);
    EXPECT_EQ(warnings->text(QAccessible::Name).toStdString(),
              "Rad 28: Ogiltigt datumformat \"2024-3-15\"");
    for (const auto role : {QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
        const QString text = warnings->text(role);
        EXPECT_FALSE(text.contains("&quot;") || text.contains("&bull;") || text.contains("<br>"))
            << text.toStdString();
    }
    // The first warning stands right under the title, with no empty room above it.
    const QImage list = find<QLabel>("importWarningsList")->grab().toImage();
    int firstInk = -1;
    for (int y = 0; y < list.height() && firstInk < 0; ++y) {
        for (int x = 0; x < list.width(); ++x) {
            if (list.pixel(x, y) != list.pixel(0, 0)) {
                firstInk = y;
                break;
            }
        }
    }
    EXPECT_GE(firstInk, 0) << "no text drawn";
    EXPECT_LE(firstInk, 6);
    EXPECT_EQ(find<QLabel>("importDuplicates")->accessibleName(),
              "1 dubbletter hittades och kommer inte importeras.");
    EXPECT_EQ(text("importSummary"), "25 transaktioner att importera (0 inkomster,25 utgifter)");
    auto* model = find<QTableView>("previewTable")->model();
    // Twenty transactions and one closing row that counts the rest: 25 - 20 gives "... och 5
    // till".
    EXPECT_EQ(model->rowCount(), 21);
    EXPECT_EQ(model->index(20, 0).data().toString(), "... och 5 till");
    EXPECT_EQ(find<QAbstractButton>("importButton")->text(), "Importera (25)");

    // The rows keep the account chosen at preview time.
    find<QComboBox>("importAccount")->setCurrentIndex(0);
    click("importButton");
    EXPECT_EQ(find("importDialog"), nullptr);
    const auto all = stored();
    // The 25 new rows and the one seeded. That one belongs to "other-account", so the count for a1
    // is exactly the import, although the account box was moved back to index 0 before saving.
    ASSERT_EQ(all.size(), 26u);
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const Transaction& t) { return t.accountId == "a1"; }),
              25);
}

TEST_F(TransactionsViewTest, ImportCreatesTheAccountInsideAndAFailedSaveKeepsThePreview) {
    seed({});
    open();
    click("importOpenButton");
    EXPECT_EQ(find("cancelNewAccountButton"), nullptr);  // no accounts: nothing to go back to
    // Without any account the dialog opens directly with the form for a new one. The spaces around
    // the name are there to be trimmed.
    find<QLineEdit>("newAccountName")->setText(" SEB Lön ");
    click("createAccountButton");

    EXPECT_NE(find("importDialog"), nullptr);
    ASSERT_NE(find<QComboBox>("importAccount"), nullptr);
    // The new account is selected at once, so the preview below works without choosing it in the
    // box.
    EXPECT_EQ(find<QComboBox>("importAccount")->currentText(), "SEB Lön");
    EXPECT_EQ(loadTransactionData(ctx_).accounts.at(0).name, "SEB Lön");

    find<QPlainTextEdit>("importPaste")->setPlainText(QString::fromStdString(statement(3)));
    click("previewButton");
    // The stored document turns unreadable: the save must refuse rather than replace it.
    test::spit(ui_.home.data_dir() / "users" / "anna" / "transactions.json", "{broken");
    click("importButton");
    EXPECT_EQ(dialogs_.notices, QStringList{"Kunde inte importera transaktioner"});
    // After a refused save the dialog stays open with its three rows ready, so nothing has to be
    // pasted again. The damaged file must also be left exactly as it was.
    EXPECT_NE(find("importDialog"), nullptr);
    EXPECT_EQ(find<QAbstractButton>("importButton")->text(), "Importera (3)");
    EXPECT_EQ(test::slurp(ui_.home.data_dir() / "users" / "anna" / "transactions.json"), "{broken");
}

// Swedbank's export as downloaded: Windows-1252, CRLF, a line above the header.
const std::string kSwedbankFile =
    "* Transaktioner Period 2024-03-01 2024-03-31\r\n"
    "Radnummer,Clearingnummer,Kontonummer,Produkt,Valuta,Bokf\xF6ringsdag,Transaktionsdag,"
    "Valutadag,Referens,Beskrivning,Belopp,Bokf\xF6rt saldo\r\n"
    "1,8327,9123456789,\"Privatkonto\",\"SEK\",2024-03-12,2024-03-11,2024-03-12,"
    "\"ICA N\xC4RA\",\"Kortk\xF6p/uttag\",-245.90,1000.00\r\n"
    "2,8327,9123456789,\"Privatkonto\",\"SEK\",2024-03-10,2024-03-10,2024-03-10,"
    "\"Anna\",\"Swish\",-150.00,1245.90\r\n";

TEST_F(TransactionsViewTest, ImportOpensAFileAndItsColumnsCanBeChangedAndAreRemembered) {
    account("a1", "Lön");
    seed({});
    const QString path = QString::fromStdString((ui_.home.path() / "swedbank.csv").string());
    test::spit(ui_.home.path() / "swedbank.csv", kSwedbankFile);
    open();
    click("importOpenButton");
    find<QComboBox>("importAccount")->setCurrentIndex(1);
    // The path is queued for the scripted file dialog and handed out when the button asks for a
    // file, so it has to be there before the click.
    dialogs_.openPaths << path;
    click("openFileButton");
    EXPECT_EQ(dialogs_.openRequests.at(0).at(0).extensions,
              (QStringList{"csv", "txt", "xls", "xlsx"}));
    EXPECT_EQ(text("importFileName"), "Fil: swedbank.csv");
    EXPECT_EQ(text("importUnderstoodText"), "Bank: Swedbank\n1 rad före rubrikraden hoppades över");
    EXPECT_EQ(find<QComboBox>("descriptionColumn")->currentText(), "Referens");
    EXPECT_EQ(text("importSummary"), "2 transaktioner att importera (0 inkomster,2 utgifter)");
    auto* model = find<QTableView>("previewTable")->model();
    // The file holds the Ä as the single byte C4. Reading it as Windows-1252 gives "NÄRA"; as
    // UTF-8 the byte would be invalid.
    EXPECT_EQ(model->index(0, 1).data().toString(), "ICA NÄRA");

    // Another column: previewed at once, and used again for the same layout.
    auto* description = find<QComboBox>("descriptionColumn");
    description->setCurrentIndex(description->findText("Beskrivning"));
    // QComboBox emits activated() when a user picks an entry, not when setCurrentIndex() is
    // called, so the signal is sent by hand.
    emit description->activated(description->currentIndex());
    waitForViews();
    EXPECT_EQ(find<QTableView>("previewTable")->model()->index(0, 1).data().toString(),
              "Kortköp/uttag");
    click("closeFileButton");
    EXPECT_EQ(find("importUnderstood"), nullptr);

    // Dropped on the paste area.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // A text edit is a scroll area, and its viewport is the widget that receives drag and drop
    // events. The drag has to be accepted on entering before the drop follows, as it would be with
    // a real mouse.
    QWidget* pasteArea = find<QPlainTextEdit>("importPaste")->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pasteArea, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pasteArea, &drop);
    waitForViews();
    ASSERT_NE(find<QComboBox>("descriptionColumn"), nullptr);
    // Opened a second time, the file starts with "Beskrivning" and not with "Referens" as at
    // first: the choice was kept for this header even though the file was closed in between.
    EXPECT_EQ(find<QComboBox>("descriptionColumn")->currentText(), "Beskrivning");
    click("importButton");
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(TransactionsViewTest, ImportGuessesTheColumnsOfAFileWithoutAHeaderAndTheyCanBeChanged) {
    account("a1", "Lön");
    seed({});
    test::spit(ui_.home.path() / "sparbank.csv",
               "ICA NARA;2024-03-12;2024-03-12;-245,90;1 000,00\r\n"
               "Reserverat;-;-;-99,00;-\r\n"
               "Anna;2024-03-10;2024-03-11;-150,00;1 245,90\r\n");
    open();
    click("importOpenButton");
    find<QComboBox>("importAccount")->setCurrentIndex(1);
    dialogs_.openPaths << QString::fromStdString((ui_.home.path() / "sparbank.csv").string());
    click("openFileButton");
    // The columns are description, booking day, value day, amount and balance. The combo boxes
    // count from 1, so "Kolumn 2" is index 1. The middle line has dashes for its dates and is left
    // out as reserved, which is why three lines give two transactions.
    EXPECT_EQ(text("importUnderstoodText"),
              "Ingen rubrikrad: kolumnerna gissades utifrån innehållet. Kontrollera dem nedan.");
    EXPECT_EQ(find<QComboBox>("dateColumn")->currentText(), "Kolumn 2");
    EXPECT_EQ(find<QComboBox>("amountColumn")->currentText(), "Kolumn 4");
    EXPECT_EQ(find<QComboBox>("descriptionColumn")->currentText(), "Kolumn 1");
    EXPECT_EQ(text("importSummary"), "2 transaktioner att importera (0 inkomster,2 utgifter)");
    EXPECT_EQ(text("importWarningsList"), "&bull; 1 reserverad rad togs inte med");

    // The value day instead of the booking day.
    auto* date = find<QComboBox>("dateColumn");
    // Index 2 is the third column, the value day. For Anna's row that changes the date from
    // 2024-03-10 to 2024-03-11.
    date->setCurrentIndex(2);
    emit date->activated(2);
    waitForViews();
    // Once the user has chosen a column, the request to check the guessed ones disappears.
    EXPECT_EQ(text("importUnderstoodText"), "Ingen rubrikrad");
    EXPECT_EQ(find<QTableView>("previewTable")->model()->index(1, 0).data().toString(),
              "2024-03-11");
    click("importButton");
    const auto all = stored();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Transaction& t) {
        return t.date == "2024-03-11" && t.description == "Anna" && t.amount == -150;
    }));
}

TEST_F(TransactionsViewTest, AFileThatCannotBeReadImportsNothing) {
    account("a1", "Lön");
    seed({});
    // The length is given because the bytes include zeros: built from the pointer alone, the
    // string would end at the first of them. 16 is the eight-byte PNG signature, the four bytes
    // after it and "IHDR".
    test::spit(ui_.home.path() / "bild.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    open();
    click("importOpenButton");
    find<QComboBox>("importAccount")->setCurrentIndex(1);
    find<QPlainTextEdit>("importPaste")->setPlainText(QString::fromStdString(statement(3)));
    // A good preview is put up first, so the loop shows that a failed file takes away the rows of
    // the earlier text and disables the import button, instead of leaving something that could be
    // imported by mistake.
    click("previewButton");
    struct Case {
        std::string file;
        QString warning;
    };
    const Case cases[] = {
        {"borta.csv", "Filen finns inte längre: borta.csv"},
        {"bild.png", "Filen är varken text eller en läsbar Excel-arbetsbok (.xlsx)"},
    };
    for (const auto& c : cases) {
        dialogs_.openPaths << QString::fromStdString((ui_.home.path() / c.file).string());
        click("openFileButton");
        EXPECT_EQ(text("importWarningsList"), "&bull; " + c.warning);
        EXPECT_EQ(find("previewTable"), nullptr);
        EXPECT_FALSE(find<QAbstractButton>("importButton")->isEnabled());
    }
}

TEST_F(TransactionsViewTest, SummaryOfTheMonthList) {
    account("a1", "Lön");
    struct Case {
        const char* name;
        std::vector<Transaction> transactions;
        bool onlyUncategorised;
        const char* income;
        const char* expense;
        QStringList chips;
        bool trend;
    };
    // Transfers count neither as income nor as expense. In the refund case, 300 comes in and 300 +
    // 80 = 380 goes out, but cat-klader sums to zero and gets no chip. In the last case the cards
    // cover March alone, so the expense is 80, while the trend also counts September 2023 and so
    // has its two months.
    const std::vector<Case> cases = {
        {"transfers only",
         {tx("1", "2024-03-02", -500, "Spar", "a1", std::nullopt, true)},
         false,
         "0\u00a0kr",
         "0\u00a0kr",
         {},
         false},
        {"only uncategorised",
         {tx("1", "2024-03-02", -500, "ICA", "a1", "cat-mat"), tx("2", "2024-03-03", -40, "Kiosk")},
         true,
         "0\u00a0kr",
         "40\u00a0kr",
         {},
         false},
        {"a refund cancels its category",
         {tx("1", "2024-03-02", -300, "Kläder", "a1", "cat-klader"),
          tx("2", "2024-03-09", 300, "Retur", "a1", "cat-klader"),
          tx("3", "2024-03-05", -80, "ICA", "a1", "cat-mat")},
         false,
         "300\u00a0kr",
         "380\u00a0kr",
         {"chip:cat-mat"},
         false},
        {"a trend needs two months",
         {tx("1", "2024-03-02", -80, "ICA", "a1", "cat-mat"),
          tx("2", "2023-09-02", -70, "ICA", "a1", "cat-mat")},
         false,
         "0\u00a0kr",
         "80\u00a0kr",
         {"chip:cat-mat"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seed(c.transactions);
        // A fresh view for each case, so the filter set in one case does not carry over to the
        // next.
        open();
        if (c.onlyUncategorised) find<QAbstractButton>("onlyUncategorised")->click();
        click("tabSummary");
        EXPECT_EQ(text("incomeCardValue"), QString::fromUtf8(c.income));
        EXPECT_EQ(text("expenseCardValue"), QString::fromUtf8(c.expense));
        QStringList chips;
        for (auto* label : window_->findChildren<QLabel*>()) {
            // findChildren() also returns hidden labels, so visibility is checked here as in
            // find(). The names are compared in the order they are found.
            if (label->objectName().startsWith("chip:") && label->isVisible()) {
                chips << label->objectName();
            }
        }
        EXPECT_EQ(chips, c.chips);
        if (c.chips.isEmpty()) {
            EXPECT_EQ(text("noCategorisedData"), "Ingen kategoriserad data för mars 2024.");
        }
        EXPECT_EQ(find("trendChart") != nullptr, c.trend);
    }
}

// Purchases at ICA in March that the earlier ones teach to be "Mat", on two
// accounts, beside a transfer and a categorised row that show no proposal.
std::vector<Transaction> proposalRows() {
    // Three rows get a proposal: p1 and p2 on a1, and p3 on a2. The old rows lie in earlier
    // months, so they teach the proposal without being listed in March.
    return {tx("p1", "2024-03-05", -310, "ICA MAXI 9911"),
            tx("p2", "2024-03-07", -42, "ICA MAXI 42"),
            tx("p3", "2024-03-09", -77, "ICA MAXI 77", "a2"),
            tx("transfer", "2024-03-10", -5, "ICA MAXI 5", "a1", std::nullopt, true),
            tx("done", "2024-03-11", -9, "ICA MAXI 8", "a1", "cat-noje"),
            tx("old1", "2024-02-03", -120, "ICA MAXI 1234", "a1", "cat-mat"),
            tx("old2", "2024-01-03", -90, "ICA MAXI STOCKHOLM", "a1", "cat-mat"),
            tx("old3", "2023-12-03", -75, "ICA MAXI 5678", "a1", "cat-mat"),
            tx("old4", "2023-11-03", -75, "ICA MAXI 3", "a1", "cat-mat")};
}

TEST_F(TransactionsViewTest, EveryProposalOfTheListIsAcceptedInOneWriteAndTakenBack) {
    account("a1", "Lön");
    account("a2", "Spar");
    seed(proposalRows());
    open();
    EXPECT_EQ(find<QAbstractButton>("acceptProposalsButton")->text(), "Godkänn förslag (3)");
    find<QAbstractButton>("onlyUncategorised")->click();
    waitForViews();
    EXPECT_EQ(find<QAbstractButton>("acceptProposalsButton")->text(), "Godkänn förslag (3)");
    // Takes a2 out of the selection, so the button counts 2 rows instead of 3. The number covers
    // the rows listed at the moment, and accepting is limited to the same rows.
    click("accountPill:a2");  // the account filter leaves p3 out
    EXPECT_EQ(find<QAbstractButton>("acceptProposalsButton")->text(), "Godkänn förslag (2)");
    const auto before = stored();

    click("acceptProposalsButton");
    EXPECT_EQ(storedOne("p1").categoryId, "cat-mat");
    EXPECT_EQ(storedOne("p2").categoryId, "cat-mat");
    // p3 has a proposal too, but was filtered out when the button was pressed, so it stays
    // uncategorised.
    EXPECT_EQ(storedOne("p3").categoryId, std::nullopt);
    EXPECT_EQ(storedOne("transfer").categoryId, std::nullopt);
    EXPECT_EQ(storedOne("done").categoryId, "cat-noje");
    EXPECT_EQ(find("acceptProposalsButton"), nullptr);  // nothing left to accept in the list
    EXPECT_EQ(text("undoText"), "Godkände 2 förslag");
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(find("undoBar"));
    ASSERT_NE(bar, nullptr);
    // The role of an alert, with the message as the name, lets a screen reader announce the bar.
    EXPECT_EQ(bar->role(), QAccessible::AlertMessage);
    EXPECT_EQ(bar->text(QAccessible::Name), "Godkände 2 förslag");

    click("undoButton");
    EXPECT_EQ(dialogs_.notices, QStringList{"Ångrat."});
    // Compares every transaction in full, so undoing must restore the old rows exactly and touch
    // nothing else. The account filter is still set afterwards, hence 2 proposals again.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(find("undoBar"), nullptr);
    EXPECT_EQ(find<QAbstractButton>("acceptProposalsButton")->text(), "Godkänn förslag (2)");
}

TEST_F(TransactionsViewTest, TheBarEndsWithTheNextChangeAndRefusesAfterAChangeElsewhere) {
    account("a1", "Lön");
    account("a2", "Spar");
    seed(proposalRows());
    open();
    click("accountPill:a2");
    click("acceptProposalsButton");
    ASSERT_NE(find("undoBar"), nullptr);
    view_->openPicker(rowOf("transfer"));  // the next change, made in the view
    // The row is a transfer already, so this removes the mark. Being a change of its own, it ends
    // the chance to undo the proposals accepted before it.
    click("transferPill");
    EXPECT_EQ(find("undoBar"), nullptr);

    // No longer a transfer, the row shows its proposal.
    EXPECT_EQ(find<QAbstractButton>("acceptProposalsButton")->text(), "Godkänn förslag (1)");
    click("acceptProposalsButton");
    ASSERT_NE(find("undoBar"), nullptr);
    // Another program writes the file while the bar is shown.
    const auto path = ui_.home.data_dir() / "users" / "anna" / "transactions.json";
    const std::string elsewhere =
        R"({"version": 1, "data": {"transactions": [], "categories": []}})";
    test::spit(path, elsewhere);
    click("undoButton");
    EXPECT_EQ(dialogs_.notices, QStringList{"Kunde inte ångra: datan har ändrats sedan dess"});
    // The refused undo leaves the other program's content byte for byte. The bar closes as well,
    // as its change can no longer be taken back.
    EXPECT_EQ(test::slurp(path), elsewhere);
    EXPECT_EQ(find("undoBar"), nullptr);
}

TEST_F(TransactionsViewTest, AStatementImportIsTakenBackWithTheAccountMadeForIt) {
    account("a1", "Lön");
    seed({tx("old", "2024-03-01", -10.5, "Hyra")});
    // Accounts and transactions are loaded separately, and the import changes both, so a snapshot
    // of each is needed to show that undo restores both.
    const FinanceData financeBefore = loadFinanceData(ctx_);
    const auto transactionsBefore = stored();
    open();
    click("importOpenButton");
    click("newAccountButton");
    find<QLineEdit>("newAccountName")->setText("SEB Lön");
    click("createAccountButton");
    find<QPlainTextEdit>("importPaste")->setPlainText(QString::fromStdString(statement(3)));
    click("previewButton");
    click("importButton");
    // One old row and three imported. "Hyra" has the date and amount of the first statement row
    // but another description, so it is not taken for a duplicate.
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_EQ(text("undoText"), "Importerade 3 transaktioner till SEB Lön");

    click("undoButton");
    EXPECT_EQ(dialogs_.notices, QStringList{"Ångrat."});
    EXPECT_EQ(stored(), transactionsBefore);
    // The account was created by a click of its own before the import, yet a single undo removes
    // it together with the rows. With one account left there is nothing to filter by, so the
    // account filter is gone too.
    EXPECT_EQ(loadFinanceData(ctx_), financeBefore);
    EXPECT_EQ(find("accountFilter"), nullptr);  // one account again
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
