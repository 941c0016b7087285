// The monthly records filled from a statement through the real window: a
// statement with a running balance imported into an account, the panel
// "Uppdatera månadskollen" over the transactions view, the cells with their
// mark in the monthly table, and the window's undo bar.
//
// Needs the statement balances core (statements/statement_balances.cpp):
// without it a statement gives no balances and no panel opens.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <filesystem>

#include "finance/finance_changes.h"
#include "finance/finance_data.h"
#include "networth/MonthlyTableModel.h"
#include "networth/MonthlyTableView.h"
#include "shell_fixture.h"
#include "support/documents.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;

// Nordea's private layout (bank-exports): newest first, slashed dates, a
// running balance on every row, a trailing ";". Closing balances: 11-03
// 10 450,50; 11-25 13 590,90; 12-02 13 345,00; 12-09 13 100,00.
constexpr char kNordea[] =
    "\xEF\xBB\xBF"
    "Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n"
    "2025/12/09;-245,00;;;;Kortköp 251208 ICA NARA SODERMALM;13100,00;SEK;\n"
    "2025/12/02;-245,90;;;;Kortköp 251201 PRESSBYRAN;13345,00;SEK;\n"
    "2025/11/25;3140,40;;;;Lön;13590,90;SEK;\n"
    "2025/11/03;-500,00;;;;Swish till Kalle;10450,50;SEK;";

class RecordUpdateWindowTest : public ShellTest {
protected:
    fs::path documentPath() const { return home.data_dir() / "users" / "Anna" / "balances.json"; }
    FinanceData document() const { return financeDataFromText(slurp(documentPath())).value(); }
    QString windowBar() {
        auto* bar = find<QWidget>("mergeUndoBar");
        return bar ? bar->findChild<QLabel*>("undoText")->text() : QString();
    }
    QStringList lines() {
        QStringList out;
        for (int i = 0;; ++i) {
            auto* box = find<QCheckBox>(QStringLiteral("recordLine:%1").arg(i));
            if (!box) return out;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
                      box->text());
            out << (box->isChecked() ? "[x] " : "[ ] ") + box->text();
        }
    }
};

TEST_F(RecordUpdateWindowTest, AnImportedStatementFillsTheRecordsWithAMarkAndIsTakenBack) {
    ASSERT_TRUE(client->callVoid("set_show_transactions", {{"enabled", true}}).ok());
    createProfile("Anna");
    FinanceData start;
    start.accounts = {cashAccount("lon", "Lönekonto"), cashAccount("spar", "Sparkonto")};
    start.snapshots = {
        Snapshot{"dec", "2025-12-05", {{"lon", 12000, {}}, {"spar", 5000, {}}}, {}},
        Snapshot{"nov", "2025-11-05", {{"lon", 10450.5, {}}, {"spar", 4000, {}}}, {}}};
    spit(documentPath(), financeDataToText(start));
    const FinanceData before = document();
    spit(home.path() / "nordea.csv", kNordea);

    open();
    signIn("Anna");
    click("nav:transaktioner");
    click("importOpenButton");
    auto* account = find<QComboBox>("importAccount");
    ASSERT_NE(account, nullptr);
    account->setCurrentIndex(account->findText("Lönekonto"));
    dialogs.openPaths << QString::fromStdString((home.path() / "nordea.csv").string());
    click("openFileButton");
    click("importButton");

    ASSERT_NE(dialog("recordUpdatePanel"), nullptr) << "no panel after the import";
    EXPECT_EQ(
        lines(),
        (QStringList{"[x] Ny månadskoll 2025-12-09: Lönekonto 13\u00A0100,00\u00A0kr",
                     "[x] 2025-12-05 · Lönekonto: 13\u00A0345,00\u00A0kr enligt kontoutdraget (nu "
                     "12\u00A0000,00\u00A0kr)",
                     "[ ] 2025-11-05 · Lönekonto: 10\u00A0450,50\u00A0kr enligt kontoutdraget – "
                     "stämmer"}));
    click("recordUpdateButton");
    EXPECT_EQ(dialog("recordUpdatePanel"), nullptr);

    const FinanceData after = document();
    ASSERT_EQ(after.snapshots.size(), 3u);
    const Snapshot& fresh = after.snapshots[0];
    EXPECT_EQ(fresh.date, "2025-12-09");
    EXPECT_EQ(fresh.amountFor("lon"), 13100.0);
    EXPECT_EQ(fresh.amountFor("spar"), 5000.0) << "copied as \"Kopiera senaste raden\" does";
    EXPECT_EQ(after.snapshots[1].amountFor("lon"), 13345.0);
    EXPECT_EQ(amountSource(*after.snapshots[1].entryFor("lon")),
              (AmountSource{"nordea.csv", "2025-12-02"}));
    EXPECT_EQ(after.snapshots[2], before.snapshots[1]);
    EXPECT_EQ(windowBar(), "Månadskollen uppdaterad från nordea.csv (2 belopp)");

    // The cells in the monthly table: a mark, and the file in the tooltip and
    // in what a screen reader reads.
    click("nav:overview");
    auto* table = find<MonthlyTableView>("monthlyTable");
    ASSERT_NE(table, nullptr);
    MonthlyTableModel* model = table->model();
    const QModelIndex filled = model->index(model->rowOf("dec"), model->columnOf("lon"));
    EXPECT_TRUE(filled.data(MonthlyTableModel::FromFileRole).toBool());
    EXPECT_EQ(filled.data(Qt::ToolTipRole).toString(), "Från nordea.csv, 2025-12-02");
    EXPECT_EQ(filled.data(Qt::AccessibleTextRole).toString(),
              "13\u00A0345\u00A0kr (Från nordea.csv, 2025-12-02)");
    const QModelIndex copied = model->index(0, model->columnOf("spar"));
    EXPECT_FALSE(copied.data(MonthlyTableModel::FromFileRole).toBool());
    EXPECT_FALSE(copied.data(Qt::ToolTipRole).isValid());

    // "Ångra" in the window's bar puts the records back; the imported
    // transactions stay (their own bar takes them back).
    auto* bar = find<QWidget>("mergeUndoBar");
    ASSERT_NE(bar, nullptr);
    bar->findChild<QAbstractButton*>("undoButton")->click();
    waitForViews();
    EXPECT_EQ(document(), before);
    EXPECT_EQ(find<QWidget>("mergeUndoBar"), nullptr);
    EXPECT_FALSE(model->index(model->rowOf("dec"), model->columnOf("lon"))
                     .data(MonthlyTableModel::FromFileRole)
                     .toBool());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
