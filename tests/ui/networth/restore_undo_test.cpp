// Restoring a JSON backup and taking back an import or a restore, through the
// balance import view's widgets.
#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>

#include "doubles/sample_finance_data.h"
#include "finance/overview_figures.h"
#include "networth/BalanceImportView.h"
#include "networth/OverviewView.h"
#include "support/ancestry.h"
#include "view_fixture.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// The stored text of a document with nothing in it, revisions aside. It is compared with the file
// character by character, so spacing, line breaks and the order of keys have to match what the
// store writes.
constexpr char kEmpty[] =
    "{\n  \"version\": 1,\n  \"data\": {\n    \"accounts\": [],\n    \"balances\": [],\n"
    "    \"snapshots\": []\n  }\n}";

class RestoreUndoTest : public ViewTest {
protected:
    // A label not found gives a text naming it, so a failed comparison shows which label was
    // missing and no null pointer is read.
    QString text(const QString& name) {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<no visible %1>").arg(name);
    }
    // The bar as a screen reader meets it.
    void expectBar(const QString& done) {
        // An ASSERT in a helper ends just this helper, so the calling test goes on after a missing
        // bar or button.
        auto* bar = find<QWidget>("undoBar");
        ASSERT_NE(bar, nullptr) << "no undo bar";
        EXPECT_EQ(text("undoText"), done);
        // One sentence and a button: no other text between them.
        QStringList shown;
        for (const QLabel* label : bar->findChildren<QLabel*>()) {
            if (label->isVisible()) shown << label->text();
        }
        EXPECT_EQ(shown, QStringList{done});
        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(status, nullptr);
        // The alert role lets a screen reader speak the sentence when the bar appears, without the
        // focus being moved there.
        EXPECT_EQ(status->role(), QAccessible::AlertMessage);
        EXPECT_EQ(status->text(QAccessible::Name), done);
        auto* undo = find<QAbstractButton>("undoButton");
        ASSERT_NE(undo, nullptr);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(undo);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), "Ångra");
        EXPECT_TRUE(undo->focusPolicy() & Qt::TabFocus);
    }
    void paste(const char* text) {
        find<QPlainTextEdit>("importText")->setPlainText(QString::fromUtf8(text));
        waitForViews();
    }
    // Chooses the file through the seam; true when the restore question opened.
    bool choose(const QString& path) {
        // The path is queued before the click, as the click asks for it at once. A refused file
        // opens no question, and the reason is then in backupError.
        dialogs.openPaths = {path};
        click("chooseBackupButton");
        return find<QWidget>("restoreDialog") != nullptr;
    }
};

TEST_F(RestoreUndoTest, AnExportedBackupRestoresTheIdenticalDocumentAndCanBeTakenBack) {
    store(financeDataToText(sampleFinanceData(4, 14)));
    // A write names its own version, so revisions are dropped before texts are compared; otherwise
    // a restored document would differ from the original for that alone.
    const std::string original = test::without_revisions(fileText());

    // Exported from the overview as the user does it.
    show<OverviewView>();
    // The exported text is kept under this path, and choosing the same path below reads it back,
    // so the export itself is what gets restored.
    dialogs.savePaths = {QStringLiteral("/backups/backup.json")};
    click("exportButton");
    click("jsonBackupButton");
    ASSERT_EQ(dialogs.notices, QStringList{"Backup sparad!"});
    dialogs.notices.clear();

    store(kEmpty);  // everything deleted
    show<BalanceImportView>();
    ASSERT_TRUE(choose(QStringLiteral("/backups/backup.json")));
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    ASSERT_EQ(dialogs.openRequests[0].size(), 1);
    EXPECT_EQ(dialogs.openRequests[0][0].name, "JSON");
    EXPECT_EQ(dialogs.openRequests[0][0].extensions, QStringList{"json"});
    const QString holds = "4 konton, 14 månadskollar (2024-11-05 – 2025-12-05)";
    EXPECT_EQ(text("backupContents"), "backup.json: " + holds);
    EXPECT_EQ(
        text("confirmMessage"),
        "backup.json: " + holds + "\n\nErsätt all nettoförmögenhetsdata i profilen med backupen?");
    EXPECT_EQ(fileText(), kEmpty);  // nothing written before the answer

    click("confirmButton");
    EXPECT_EQ(dialogs.notices, QStringList{"Backup återställd!"});
    EXPECT_EQ(find<QWidget>("restoreDialog"), nullptr);
    EXPECT_EQ(test::without_revisions(fileText()), original);
    expectBar("Återställde backupen: " + holds);

    click("undoButton");
    EXPECT_EQ(dialogs.notices, (QStringList{"Backup återställd!", "Ångrat."}));
    // Undo returns to the state just before the restore, the emptied document, and not to the
    // sample from the start.
    EXPECT_EQ(test::without_revisions(fileText()), kEmpty);
    EXPECT_EQ(find<QWidget>("undoBar"), nullptr);
}

TEST_F(RestoreUndoTest, AFileThatIsNoBackupWritesNothing) {
    store(financeDataToText(sampleFinanceData(2, 3)));
    const std::string before = fileText();
    // The three fail at successive steps: the text is no JSON, the JSON has no account list, and
    // the list holds an account without a name.
    struct Case {
        const char* file;
        const char* error;
    } const cases[] = {
        {"inte json", "Filen är inte en giltig backup: texten är inte giltig JSON"},
        {R"({"recept": "kanelbullar"})",
         "Filen är inte en giltig backup: kontolistan (accounts) saknas"},
        {R"({"accounts": [{"id": "a"}], "snapshots": []})",
         "Filen är inte en giltig backup: innehållet har fel form (Invalid finance data: "
         "accounts[0] has no name)"},
    };
    show<BalanceImportView>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.files[QStringLiteral("/x/fel.json")] = c.file;
        EXPECT_FALSE(choose(QStringLiteral("/x/fel.json")));
        // The start alone is compared, which leaves room for detail that the message may add after
        // it.
        EXPECT_TRUE(text("backupError").startsWith(QString::fromUtf8(c.error)))
            << text("backupError").toStdString();
        auto* error = find<QLabel>("backupError");
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(error)->role(), QAccessible::AlertMessage);
        EXPECT_EQ(find<QLabel>("backupContents"), nullptr);
        // The raw file text is compared here, so not even a new revision may have been written.
        EXPECT_EQ(fileText(), before);
    }
    EXPECT_TRUE(dialogs.notices.isEmpty());

    // Answered "Avbryt": still nothing written.
    dialogs.files[QStringLiteral("/x/ok.json")] = jsonBackupText(FinanceData{});
    ASSERT_TRUE(choose(QStringLiteral("/x/ok.json")));
    EXPECT_EQ(find<QLabel>("backupError"), nullptr);
    click("cancelButton");
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(find<QWidget>("undoBar"), nullptr);
}

TEST_F(RestoreUndoTest, ABalanceImportIsTakenBackUnlessTheFileChangedSince) {
    store(financeDataToText(sampleFinanceData(2, 3)));
    const std::string before = fileText();
    const std::string elsewhere = financeDataToText(sampleFinanceData(1, 1));
    for (bool changedSince : {false, true}) {
        SCOPED_TRACE(changedSince ? "changed since" : "unchanged");
        store(before);
        dialogs.notices.clear();
        show<BalanceImportView>();
        // Two rows give two records. Of the two account columns one is new to the document, hence
        // "1 nytt konto", and the last cell is left empty.
        paste("Datum\tNytt\tSparkonto 1\n2026-01-05\t5\t6\n2025-12-05\t7\t\n");
        click("importButton");
        expectBar("Importerade 2 månadskollar och 1 nytt konto");
        const std::string imported = fileText();
        EXPECT_NE(imported, before);

        // The click on undo meets a file that no longer holds what the import wrote. The other
        // document must then be left alone, since putting the old one back would wipe that change.
        if (changedSince) store(elsewhere);  // another program, behind the view's back
        click("undoButton");
        EXPECT_EQ(dialogs.notices.last(),
                  changedSince ? "Kunde inte ångra: datan har ändrats sedan dess" : "Ångrat.");
        // Put back as it was (a write of its own, naming its own version).
        EXPECT_EQ(test::without_revisions(fileText()), changedSince ? elsewhere : before);
        EXPECT_EQ(find<QWidget>("undoBar"), nullptr);
    }
}

TEST_F(RestoreUndoTest, TheBarStaysUntilTheNextChangeOfTheDocument) {
    show<BalanceImportView>();
    paste("Datum\tSpar\n2026-01-05\t5\n");
    click("importButton");
    expectBar("Importerade 1 månadskoll och 1 nytt konto");
    // Another view and back: the bar is still there.
    show<OverviewView>();
    // The offer to undo outlives the view that made the import, so it belongs to the store's last
    // batch and not to one view's own state.
    show<BalanceImportView>();
    expectBar("Importerade 1 månadskoll och 1 nytt konto");
    // A change elsewhere (the monthly table, the accounts view) ends it.
    show<OverviewView>();
    // The button needs a record to copy, which the import above has made. The new record is a
    // change of the document, and that ends the offer to undo.
    click("copyLatestButton");
    show<BalanceImportView>();
    EXPECT_EQ(find<QWidget>("undoBar"), nullptr);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
