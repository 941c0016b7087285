/*
 * Fills an overlay dialog with a message, a hidden error line, a cancel button and an action
 * button. A click on the action only emits confirmed() and leaves the dialog open; its owner does
 * the work and can show a failure with setError().
 */
#include "widgets/ConfirmDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/Widgets.h"

namespace saldovyn {

ConfirmDialog::ConfirmDialog(QWidget* anchor, const QString& title, const QString& message,
                             const QString& action)
    : OverlayDialog(anchor, title, 460) {
    auto* text = makeLabel(message, Role::Body, this);
    text->setObjectName(QStringLiteral("confirmMessage"));
    body()->addWidget(text);
    error_ = makeErrorLine(this);
    error_->setObjectName(QStringLiteral("confirmError"));
    error_->hide();  // shown only with a text: most confirmations never fail
    body()->addWidget(error_);
    addCancelButton();
    auto* confirm = addButton(action, Role::Danger);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    connect(confirm, &QPushButton::clicked, this, &ConfirmDialog::confirmed);
}

// An empty text hides the line again, which clears an earlier error.
void ConfirmDialog::setError(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
}

}  // namespace saldovyn
