/*
 * Builds the panel that restores a profile's finance document from a JSON backup. chooseFile()
 * takes the file through choosing, reading and parsing, shows what it holds and passes the parsed
 * data to confirm(). Nothing is stored until the dialog reports the user's consent; then come the
 * write, the undo entry and the restored() signal, in that order. contents_ and error_ share the
 * place under the button, and showError() keeps them from being visible together.
 */
#include "networth/BackupRestoreSection.h"

#include <QAccessible>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/FinanceStore.h"
#include "client/Undo.h"
#include "finance/finance_backup.h"
#include "transactions/batch_changes.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/Console.h"

namespace saldovyn {

BackupRestoreSection::BackupRestoreSection(const ViewContext& ctx, QWidget* parent)
    : Panel(QStringLiteral("Återställ från JSON-backup"), parent), ctx_(ctx) {
    setObjectName(QStringLiteral("restoreSection"));
    body()->addWidget(makeLabel(QStringLiteral("Läs in en JSON-backup som exporterats från "
                                               "Översikt. Den ersätter alla konton och "
                                               "månadskollar i profilen."),
                                Role::Muted));
    auto* choose = makeButton(QStringLiteral("Välj backupfil…"), Role::Outline);
    choose->setObjectName(QStringLiteral("chooseBackupButton"));
    auto* row = new QHBoxLayout;
    row->addWidget(choose);
    row->addStretch();
    body()->addLayout(row);
    contents_ = makeLabel(QString(), Role::Body);
    contents_->setObjectName(QStringLiteral("backupContents"));
    contents_->hide();
    body()->addWidget(contents_);
    error_ = makeErrorLine();
    error_->setObjectName(QStringLiteral("backupError"));
    error_->hide();
    body()->addWidget(error_);
    connect(choose, &QPushButton::clicked, this, &BackupRestoreSection::chooseFile);
}

// An empty text clears the error line without an alert. The contents line is hidden in either
// case, so chooseFile() has to show it again after this call.
void BackupRestoreSection::showError(const QString& text) {
    contents_->hide();
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        QAccessibleEvent alert(error_, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void BackupRestoreSection::chooseFile() {
    const auto path =
        ctx_.dialogs.chooseOpenPath(this, {FileFilter{QStringLiteral("JSON"), {"json"}}});
    // A cancelled choice leaves the lines from the last attempt as they were.
    if (!path) return;
    auto text = ctx_.dialogs.readFile(*path, kMaxBackupBytes);
    if (!text) {
        showError(qs(text.error()));
        return;
    }
    auto backup = readFinanceBackup(*text);
    if (!backup) {
        showError(QStringLiteral("Filen är inte en giltig backup: ") + qs(backup.error()));
        return;
    }
    showError(QString());
    contents_->setText(QFileInfo(*path).fileName() + QStringLiteral(": ") +
                       qs(backupContentsText(*backup)));
    contents_->show();
    // The dialog takes its text from contents_, so the label must be filled before this call.
    confirm(*backup);
}

void BackupRestoreSection::confirm(const FinanceData& backup) {
    auto* dialog = new ConfirmDialog(
        this, QStringLiteral("Återställ från JSON-backup"),
        contents_->text() + QStringLiteral("\n\nErsätt all nettoförmögenhetsdata i profilen med "
                                           "backupen?"),
        QStringLiteral("Ersätt"));
    dialog->setObjectName(QStringLiteral("restoreDialog"));
    // The backup is captured by value: the argument refers to a local of chooseFile(), which may
    // be gone when the user answers.
    connect(dialog, &ConfirmDialog::confirmed, this, [this, dialog, backup] {
        // The captured backup is const inside the lambda, so sorting needs a copy of its own.
        FinanceData sorted = backup;
        sortSnapshots(sorted.snapshots);
        auto replaced = replaceFinanceData(ctx_.store(), sorted);
        // On failure the dialog stays open with the error, and neither an undo entry nor a signal
        // follows.
        if (!replaced) {
            logFailure("Failed to restore backup:", replaced.error());
            dialog->setError(QStringLiteral("Kunde inte återställa backupen"));
            return;
        }
        // Remembered before restored() is emitted, because the import view refreshes its undo bar
        // in answer to that signal.
        rememberBatch(ctx_.store(), UndoableBatch{BatchKind::Restore, restoreDoneText(sorted),
                                                  earlierOf(*replaced), std::nullopt});
        dialog->closeDialog();
        contents_->hide();
        emit restored();
        ctx_.dialogs.notify(this, QStringLiteral("Backup återställd!"));
    });
    dialog->open();
}

}  // namespace saldovyn
