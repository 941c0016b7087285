/*
 * Lets the user pick one monthly record by its date and hands the record's id on through chosen().
 * It writes no file itself; whoever listens to the signal does the export.
 */
#include "networth/StatementExportDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/Console.h"
#include "widgets/Widgets.h"

namespace saldovyn {

StatementExportDialog::StatementExportDialog(QWidget* anchor, const std::vector<Snapshot>& records)
    : OverlayDialog(anchor, QStringLiteral("Förmögenhetsöversikt (PDF)"), 420) {
    setObjectName(QStringLiteral("statementDialog"));
    auto* intro = makeLabel(
        QStringLiteral("En sammanställning av tillgångar och skulder per månadskoll, att skriva "
                       "ut eller skicka till banken."),
        Role::Muted, this);
    intro->setWordWrap(true);
    body()->addWidget(intro);
    record_ = new QComboBox(this);
    record_->setObjectName(QStringLiteral("statementRecord"));
    record_->setAccessibleName(QStringLiteral("Månadskoll"));
    theme::setRole(record_, Role::Field);
    // The first item added to an empty box becomes the current one, so the first record is
    // preselected. The id travels as item data, since the visible text is only the date.
    for (const Snapshot& s : records) record_->addItem(qs(s.date), qs(s.id));
    auto* caption = makeLabel(QStringLiteral("Månadskoll"), Role::Muted, this);
    caption->setBuddy(record_);
    body()->addWidget(caption);
    body()->addWidget(record_);

    addCancelButton();
    auto* save = addButton(QStringLiteral("Spara…"), Role::Primary);
    save->setObjectName(QStringLiteral("statementSave"));
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, [this] {
        // Read before the dialog closes. The emit comes after closeDialog(), which therefore must
        // not delete the dialog at once.
        const std::string id = ss(record_->currentData().toString());
        closeDialog();
        emit chosen(id);
    });
}

}  // namespace saldovyn
