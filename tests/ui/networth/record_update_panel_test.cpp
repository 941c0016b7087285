// "Uppdatera månadskollen" on its own, over the balance import view: an
// account overview's accounts matched once and remembered, the statement
// import's account choice, and "Saldon från fil…" with a file that states no
// balance. The panel's balances are given here; reading them from files is the
// statement readers' own concern.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "client/Undo.h"
#include "finance/finance_changes.h"
#include "networth/BalanceImportView.h"
#include "networth/RecordUpdatePanel.h"
#include "support/documents.h"
#include "text/calendar.h"
#include "view_fixture.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

class RecordUpdatePanelTest : public ViewTest {
protected:
    // Three cash accounts; the newest record holds only Lönekonto.
    void seed() {
        FinanceData d;
        // dec lacks spar and buf, so the panel meets an amount to fill in as well as one to
        // replace. nov shows that older records stay untouched.
        d.accounts = {cashAccount("lon", "Lönekonto"), cashAccount("spar", "Sparkonto"),
                      cashAccount("buf", "Buffert")};
        d.snapshots = {Snapshot{"dec", "2025-12-05", {{"lon", 100, {}}}, {}},
                       Snapshot{"nov", "2025-11-05", {{"lon", 90, {}}}, {}}};
        store(financeDataToText(d));
    }
    static RecordUpdateSource overview() {
        RecordUpdateSource source;
        source.fileName = "oversikt.csv";
        AccountOverview o;
        // Balances are whole öre: 1250410 is shown as 12 504,10 kr and stored as 12504.1. The
        // first name equals an account's name in seed(), the second equals none. The day given
        // below is the date of dec, so the amounts go into that record.
        o.accounts = {{"9021 12 34567", "Lönekonto", 1250410},
                      {"9021 99 99999", "Sparkonto Extra", 500000}};
        source.overview = o;
        source.overviewDate = "2025-12-05";
        return source;
    }
    RecordUpdatePanel* openPanel(RecordUpdateSource source) {
        // Needs seed() and anchor_ first: the panel is built on that widget and given the document
        // as stored at this moment, so a test that has changed the store opens a new panel.
        auto* panel = new RecordUpdatePanel(anchor_, context(), std::move(source), document());
        panel->open(panel->initialFocus());
        waitForViews();
        return panel;
    }
    QStringList lines() {
        QStringList out;
        // The check boxes are numbered from 0 without gaps, so the first number not found ends the
        // list. A line is returned with its mark, [x] for checked, so one comparison covers order,
        // wording and choice.
        for (int i = 0;; ++i) {
            auto* box = find<QCheckBox>(QStringLiteral("recordLine:%1").arg(i));
            if (!box) return out;
            // The whole line is the check box's name for a screen reader.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
            EXPECT_EQ(a->role(), QAccessible::CheckBox);
            EXPECT_EQ(a->text(QAccessible::Name), box->text());
            out << (box->isChecked() ? "[x] " : "[ ] ") + box->text();
        }
    }
    // Set by a test before openPanel; the tests that go through the view's own button leave it
    // null.
    QWidget* anchor_ = nullptr;
};

TEST_F(RecordUpdatePanelTest, AnOverviewsAccountsAreMatchedOnceAndRemembered) {
    seed();
    anchor_ = show<BalanceImportView>();
    openPanel(overview());

    // Lönekonto matched by name; the other account asked with nothing chosen.
    auto* first = find<QComboBox>("recordMatch:0");
    auto* second = find<QComboBox>("recordMatch:1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->currentText(), "Lönekonto");
    EXPECT_EQ(second->currentText(), "-- Inget konto --");
    // On Linux a combo box's name is its choice; its label names it by relation.
    const auto labels =
        QAccessible::queryAccessibleInterface(second)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), "Sparkonto Extra (9021 99 99999):");
    // One line although the overview has two accounts: an account without a match gets no record
    // line until one is chosen.
    EXPECT_EQ(lines(), QStringList{"[x] 2025-12-05 · Lönekonto: 12\u00A0504,10\u00A0kr enligt "
                                   "kontoutdraget (nu 100,00\u00A0kr)"});

    // dec has no entry for spar, so the new line says "nu tomt" where the line for Lönekonto gives
    // the present amount.
    second->setCurrentIndex(second->findText("Sparkonto"));
    waitForViews();
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1],
              "[x] 2025-12-05 · Sparkonto: 5\u00A0000,00\u00A0kr enligt kontoutdraget (nu tomt)");
    click("recordUpdateButton");
    EXPECT_EQ(find("recordUpdatePanel"), nullptr);

    const FinanceData d = document();
    const Snapshot& dec = d.snapshots.front();
    EXPECT_EQ(dec.amountFor("lon"), 12504.1);
    EXPECT_EQ(dec.amountFor("spar"), 5000.0);
    EXPECT_EQ(amountSource(*dec.entryFor("spar")), (AmountSource{"oversikt.csv", "2025-12-05"}));
    EXPECT_EQ(d.snapshots[1], (Snapshot{"nov", "2025-11-05", {{"lon", 90, {}}}, {}}));
    const UndoableBatch* batch = undoableBatch(context().store(), {BatchKind::RecordUpdate});
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->done, "Månadskollen uppdaterad från oversikt.csv (2 belopp)");

    // The next overview: nothing asked, both found by number, both "stämmer".
    const std::string written = fileText();
    // Sparkonto Extra is not the name of an account, so finding it without asking shows that the
    // number from the first round was kept. Amounts that already agree come unchecked, which
    // leaves nothing to write and the button disabled.
    openPanel(overview());
    EXPECT_EQ(find("recordMatch:0"), nullptr);
    EXPECT_EQ(find("recordMatch:1"), nullptr);
    EXPECT_EQ(lines(), (QStringList{"[ ] 2025-12-05 · Lönekonto: 12\u00A0504,10\u00A0kr enligt "
                                    "kontoutdraget – stämmer",
                                    "[ ] 2025-12-05 · Sparkonto: 5\u00A0000,00\u00A0kr enligt "
                                    "kontoutdraget – stämmer"}));
    EXPECT_FALSE(find<QAbstractButton>("recordUpdateButton")->isEnabled());
    click("cancelButton");
    EXPECT_EQ(find("recordUpdatePanel"), nullptr);
    EXPECT_EQ(fileText(), written) << "Avbryt writes nothing";
}

TEST_F(RecordUpdatePanelTest, AStatementAsksForItsAccountAsTheStatementImportDoes) {
    seed();
    anchor_ = show<BalanceImportView>();
    RecordUpdateSource source;
    source.fileName = "lon.csv";
    source.statement.source = BalanceSource::Running;
    // 11000 is 110,00 kr and 22000 is 220,00 kr. The record of 2025-12-05 takes the latest balance
    // on or before it, that of 2025-11-20. The record of 2025-11-05 lies before the first day and
    // gets no line. 2025-12-10 is later than both records, so a new one is proposed.
    source.statement.days = {{"2025-11-20", 11000}, {"2025-12-10", 22000}};
    source.statement.firstDay = "2025-11-20";
    source.statement.lastDay = "2025-12-10";
    openPanel(source);

    // The source does not say which account it belongs to, so no line is made and nothing can be
    // written until one is chosen.
    EXPECT_EQ(find<QLabel>("recordUpdateEmpty")->text(), "Välj kontot som filen gäller.");
    EXPECT_FALSE(find<QAbstractButton>("recordUpdateButton")->isEnabled());
    auto* account = find<QComboBox>("importAccount");
    ASSERT_NE(account, nullptr);
    account->setCurrentIndex(account->findText("Lönekonto"));
    waitForViews();
    EXPECT_EQ(lines(), (QStringList{"[x] Ny månadskoll 2025-12-10: Lönekonto 220,00\u00A0kr",
                                    "[x] 2025-12-05 · Lönekonto: 110,00\u00A0kr enligt "
                                    "kontoutdraget (nu 100,00\u00A0kr)"}));
    EXPECT_EQ(find<QLabel>("recordUpdateNote")->text(),
              "Den nya månadskollens övriga konton får beloppen från senaste månadskollen "
              "(2025-12-05), som med ”Kopiera senaste raden”.");
    // Keyboard: Space on the focused line unchecks it.
    auto* fresh = find<QCheckBox>("recordLine:0");
    // Unchecking the proposed new record leaves the second line to be written alone.
    fresh->setFocus();
    QTest::keyClick(fresh, Qt::Key_Space);
    EXPECT_FALSE(fresh->isChecked());
    const std::string before = fileText();
    click("recordUpdateButton");
    const FinanceData d = document();
    EXPECT_EQ(d.snapshots.size(), 2u) << "the unchecked new record is not made";
    EXPECT_EQ(d.snapshots.front().amountFor("lon"), 110.0);
    // The day kept with the amount is that of the balance, 2025-11-20, and not the record's
    // 2025-12-05.
    EXPECT_EQ(amountSource(*d.snapshots.front().entryFor("lon")),
              (AmountSource{"lon.csv", "2025-11-20"}));

    // Taken back: the document as it was.
    ASSERT_TRUE(undoBatch(context().store(), {BatchKind::RecordUpdate}));
    // Compared as parsed documents and not as text, since the write that takes the batch back may
    // name a new version in the file.
    EXPECT_EQ(document(), financeDataFromText(before).value());
}

TEST_F(RecordUpdatePanelTest, AFileWithoutBalancesIsToldAndOpensNoPanel) {
    seed();
    show<BalanceImportView>();
    // A real file on disk: the dialog hands over just the path, and the view reads the file
    // itself. Its columns are date, text and amount, with no balance to fill a record with.
    const auto path = home.path() / "kort.csv";
    spit(path, "Datum;Text;Belopp\n2025-12-01;ICA;-100,00\n");
    dialogs.openPaths << QString::fromStdString(path.string());
    click("balancesFromFileButton");
    EXPECT_EQ(dialogs.openRequests.at(0).at(0).extensions,
              (QStringList{"csv", "txt", "xls", "xlsx"}));
    EXPECT_EQ(
        dialogs.notices,
        QStringList{"kort.csv anger inga saldon, så månadskollen kan inte fyllas i från den."});
    EXPECT_EQ(find("recordUpdatePanel"), nullptr);
}

// Needs the statement balances core (statements/account_blocks.cpp) to read
// the overview file.
TEST_F(RecordUpdatePanelTest, AnOverviewFileFillsANewRecordOfTodayThroughTheButton) {
    seed();
    show<BalanceImportView>();
    const auto path = home.path() / "oversikt.csv";
    spit(path,
         "Kontonummer;Kontonamn;Saldo\n9025 111;Lönekonto;1 200,50\n9025 222;Sparkonto Ö;50 "
         "000,00\n");
    dialogs.openPaths << QString::fromStdString(path.string());
    click("balancesFromFileButton");
    ASSERT_NE(find("recordUpdatePanel"), nullptr);
    // The file states no day: its balances are today's.
    const QString today = QString::fromStdString(dateText(localToday()));
    EXPECT_EQ(lines(),
              QStringList{"[x] Ny månadskoll " + today + ": Lönekonto 1\u00A0200,50\u00A0kr"});
    auto* second = find<QComboBox>("recordMatch:1");
    ASSERT_NE(second, nullptr);
    second->setCurrentIndex(second->findText("Sparkonto"));
    waitForViews();
    click("recordUpdateButton");

    const FinanceData d = document();
    ASSERT_EQ(d.snapshots.size(), 3u);
    EXPECT_EQ(d.snapshots.front().date, today.toStdString());
    EXPECT_EQ(d.snapshots.front().amountFor("lon"), 1200.5);
    EXPECT_EQ(d.snapshots.front().amountFor("spar"), 50000.0);
    // Saving writes the number into the account's extra fields, both for the account matched by
    // name and for the one chosen by hand. A later overview finds its accounts by it without
    // asking.
    EXPECT_EQ(d.accountById("spar")->extra, (nlohmann::json{{"statementAccount", "9025 222"}}));
    EXPECT_EQ(d.accountById("lon")->extra, (nlohmann::json{{"statementAccount", "9025 111"}}));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
