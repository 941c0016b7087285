/*
 * Pastes spreadsheet text into the import view, checks the summary or error it gives, and compares
 * the stored result after the import button is pressed. The document has to be stored before the
 * view is shown, since the import merges into the accounts and records already there. Imported
 * accounts get random ids, so contents() and amounts() turn a document into text keyed by account
 * name and date, which two separate imports can be compared by.
 */
#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <map>

#include "finance/overview_figures.h"
#include "networth/BalanceImportView.h"
#include "view_fixture.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Holds the same figures as kCsv. A tab separates the columns here, so the amount 52000,50 can use
// a decimal comma.
constexpr char kTsv[] =
    "Datum\tSparkonto\tLönekonto\tBolån\n"
    "2025-10-05\t50000\t12500\t-1500000\n"
    "2025-11-05\t52000,50\t13000\t-1495000\n";
// The comma is taken as the separator, so the same amount is written 52000.50.
constexpr char kCsv[] =
    "Datum,Sparkonto,Lönekonto,Bolån\n"
    "2025-10-05,50000,12500,-1500000\n"
    "2025-11-05,52000.50,13000,-1495000\n";

class BalanceImportViewTest : public ViewTest {
protected:
    // Replaces the whole text rather than adding to it, then waits, because callers read the
    // button, the preview and the error straight afterwards.
    void paste(const char* text) {
        find<QPlainTextEdit>("importText")->setPlainText(QString::fromUtf8(text));
        waitForViews();
    }
    bool importEnabled() { return find<QAbstractButton>("importButton")->isEnabled(); }
    // The document without its random ids: accounts by name, amounts by date
    // and account name.
    std::string contents() {
        const FinanceData d = document();
        std::string out;
        for (const Account& a : d.accounts)
            out += a.name + ":" + a.type + ":" + a.subtype.value_or("-") + "\n";
        return out + amounts(d);
    }
    // Records keep their stored order, so two documents match only if their records are sorted
    // alike. Amounts are written with six decimals, as in "2025-10-05 Lönekonto=-1234.500000
    // Sparkonto=12500.000000".
    static std::string amounts(const FinanceData& d) {
        std::string out;
        for (const Snapshot& s : d.snapshots) {
            // The map sorts by name, so the order of the balances within a record makes no
            // difference to the text.
            std::map<std::string, double> amounts;
            // An amount whose account is not in the document is left out.
            for (const BalanceEntry& e : s.balances)
                if (const Account* a = d.accountById(e.accountId)) amounts[a->name] = e.amount;
            out += s.date;
            for (const auto& [name, amount] : amounts)
                out += " " + name + "=" + std::to_string(amount);
            out += "\n";
        }
        return out;
    }
    void clearDocument() { store(R"({"accounts": [], "balances": [], "snapshots": []})"); }
};

TEST_F(BalanceImportViewTest, TsvAndCsvPastesGiveTheSameDocument) {
    std::string imported[2];
    const char* pastes[] = {kTsv, kCsv};
    for (int i = 0; i < 2; ++i) {
        // The second paste has to start empty too; otherwise it would meet the accounts and
        // records of the first, and equal results would prove little.
        clearDocument();
        show<BalanceImportView>();
        paste(pastes[i]);
        ASSERT_TRUE(importEnabled()) << i;
        click("importButton");
        imported[i] = contents();
    }
    EXPECT_EQ(imported[0], imported[1]);
    // Equality alone would also hold if both pastes were misread in the same way, so one record is
    // checked in full: 52000,50 and 52000.50 both have to give 52000.5.
    EXPECT_NE(imported[0].find("2025-11-05 Bolån=-1495000.000000 Lönekonto=13000.000000 "
                               "Sparkonto=52000.500000"),
              std::string::npos)
        << imported[0];
}

TEST_F(BalanceImportViewTest, AnErrorIsShownAndDisablesImport) {
    // The first text has neither a tab nor a comma. Row numbers count the heading and blank lines,
    // so the date after the blank line is in row 3. 2025-02-30 has the right form but is no real
    // day, and "500 kr extra" fails because of the words after the currency.
    struct Case {
        const char* text;
        QString error;
    } const cases[] = {
        {"Datum Sparkonto\n2025-10-05 5",
         QStringLiteral("Kunde inte detektera format. Data måste vara tab-separerad (TSV) eller "
                        "komma-separerad (CSV)")},
        {"Datum,Sparkonto\n",
         QStringLiteral("CSV-data måste innehålla minst en rubrikrad och en datarad")},
        {"Datum\tA\n\n2025-1-05\t5",
         QStringLiteral("Ogiltigt datumformat i rad 3: \"2025-1-05\". Använd yyyy-mm-dd")},
        {"Datum\tA\n2025-10-05\tabc",
         QStringLiteral("Ogiltigt belopp i rad 2, kolumn \"A\": \"abc\"")},
        {"Datum\tA\n2025-02-30\t5",
         QStringLiteral("Ogiltigt datumformat i rad 2: \"2025-02-30\". Använd yyyy-mm-dd")},
        {"Datum\tA\n2025-10-05\t500 kr extra",
         QStringLiteral("Ogiltigt belopp i rad 2, kolumn \"A\": \"500 kr extra\"")},
    };
    show<BalanceImportView>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A valid paste comes first in every round, so the preview and the enabled button are
        // there for the bad text to take away.
        paste(kTsv);
        ASSERT_TRUE(importEnabled());
        ASSERT_NE(find<QTableView>("importPreview"), nullptr);
        paste(c.text);
        auto* box = find<QLabel>("importError");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), c.error);
        // A screen reader finds the error as an alert that reads it out.
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        EXPECT_EQ(alert->text(QAccessible::Name), c.error);
        EXPECT_FALSE(importEnabled());
        EXPECT_EQ(find<QTableView>("importPreview"), nullptr);
        EXPECT_TRUE(find<QAbstractButton>("clearImportButton")->isEnabled());
    }
    click("clearImportButton");
    EXPECT_EQ(find<QLabel>("importError"), nullptr);
    // With the text gone there is nothing left to clear.
    EXPECT_FALSE(find<QAbstractButton>("clearImportButton")->isEnabled());
}

TEST_F(BalanceImportViewTest, ASwedishSpreadsheetPasteReadsWhole) {
    // No heading over the dates, grouped thousands, a minus sign, "kr".
    clearDocument();
    show<BalanceImportView>();
    // The escape takes exactly four hex digits, so the digit 1 after it belongs to the amount,
    // which reads as -1234.5.
    paste("\tSparkonto\tLönekonto\r\n2025-10-05\t12 500,00 kr\t\u22121 234,50\r\n");
    click("importButton");
    // Accounts come in column order but amounts by name. No choice was clicked, so both columns
    // became cash assets, even the one with a negative amount.
    EXPECT_EQ(contents(),
              "Sparkonto:asset:cash\nLönekonto:asset:cash\n"
              "2025-10-05 Lönekonto=-1234.500000 Sparkonto=12500.000000\n");
}

TEST_F(BalanceImportViewTest, TheCsvExportPastesBackIntoAnEmptyProfile) {
    FinanceData source;
    // The comma and the quotes in the names force the export to quote its headings. Names serve as
    // ids here, which does no harm because amounts() compares by name.
    for (const char* name : {"Sparkonto, buffert", "Lön \"Nordea\""}) {
        Account a;
        a.id = name;
        a.name = name;
        a.type = "asset";
        a.subtype = "cash";
        source.accounts.push_back(a);
    }
    // Newest first, the order the import stores records in, as amounts() does not sort them. The
    // older record has no amount for the second account; that gap has to come back as no entry,
    // since a zero would show up in the text.
    source.snapshots = {
        Snapshot{"s2",
                 "2025-11-05",
                 {{"Sparkonto, buffert", 1.234, {}}, {"Lön \"Nordea\"", -0.5, {}}},
                 {}},
        Snapshot{"s1", "2025-10-05", {{"Sparkonto, buffert", 52000.5, {}}}, {}},
    };
    clearDocument();
    show<BalanceImportView>();
    paste(csvExportText(source).c_str());
    click("importButton");
    EXPECT_EQ(amounts(document()), amounts(source));
    EXPECT_EQ(document().accounts.size(), 2u);  // the totals are no accounts
}

TEST_F(BalanceImportViewTest, SuccessMessageCountsNewAccountsAndNewRecords) {
    store(R"({"accounts": [{"id": "a1", "name": "Sparkonto", "type": "asset", "order": 1}],
              "balances": [],
              "snapshots": [{"id": "s1", "date": "2025-10-05",
                             "balances": [{"accountId": "a1", "amount": 1}]}]})");
    show<BalanceImportView>();
    // Sparkonto matches the stored account by name and 2025-10-05 the stored record, which leaves
    // one new account and two new records. The blank cells give no amount.
    paste(
        "Datum\tSparkonto\tBolån\n"
        "2025-10-05\t2\t\n"
        "2025-11-05\t3\t900\n"
        "2025-12-05\t\t800\n");
    EXPECT_EQ(find<QLabel>("importSummary")->text(),
              QStringLiteral("• 1 nya konton skapas: Bolån\n• 2 nya månadskollar skapas\n"
                             "• 1 befintliga månadskollar uppdateras"));
    // The radio button's name ends with the column heading it belongs to.
    click("choiceLiability:Bolån");
    click("importButton");

    EXPECT_EQ(dialogs.notices,
              QStringList{
                  QStringLiteral("Import klar! 1 nya konton och 2 nya månadskollar importerade.")});
    // A finished import empties the text, which also disables the button, so the same paste cannot
    // be imported twice by pressing again.
    EXPECT_TRUE(find<QPlainTextEdit>("importText")->toPlainText().isEmpty());
    EXPECT_FALSE(importEnabled());
    const FinanceData d = document();
    ASSERT_EQ(d.accounts.size(), 2u);
    // The new account comes after the one that was already stored.
    EXPECT_EQ(d.accounts[1].type, "liability");
    ASSERT_EQ(d.snapshots.size(), 3u);
    // The oldest record is last. Its amount went from 1 to 2 under the id a1, so the import reused
    // the stored account and record.
    EXPECT_EQ(d.snapshots[2].amountFor("a1"), 2.0);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
