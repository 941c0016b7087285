/*
 * Shows the latest batch that can be undone and takes it back on a click. The bar keeps no batch
 * of its own: refresh and undo both ask the store again with the same kinds, so what is shown is
 * only as fresh as the last refresh. After a successful undo the bar is refreshed first, then the
 * view is told through the signal, then the user gets a notice.
 */
#include "widgets/UndoBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "client/Undo.h"
#include "widgets/Accessibility.h"
#include "widgets/Console.h"
#include "widgets/Widgets.h"

namespace saldovyn {

UndoBar::UndoBar(const ViewContext& ctx, std::vector<BatchKind> kinds, QWidget* parent)
    : QFrame(parent), ctx_(ctx), kinds_(std::move(kinds)) {
    setObjectName(QStringLiteral("undoBar"));
    theme::setRole(this, Role::UndoBar);
    setAccessibleRole(this, QAccessible::AlertMessage);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 10, 8);
    row->setSpacing(8);
    text_ = makeLabel(QString(), Role::Body, this);
    text_->setObjectName(QStringLiteral("undoText"));
    text_->setWordWrap(false);  // one line, the button right after it
    button_ = makeButton(QStringLiteral("Ångra"), Role::Outline, this);
    button_->setObjectName(QStringLiteral("undoButton"));
    // What was done, then the button that takes it back: read in that order.
    row->addWidget(text_);
    row->addSpacing(4);
    row->addWidget(button_);
    row->addStretch();
    connect(button_, &QPushButton::clicked, this, &UndoBar::undo);
    // Last, because refresh writes to the label and the button made above.
    refresh();
}

void UndoBar::refresh() {
    const UndoableBatch* batch = undoableBatch(ctx_.store(), kinds_);
    const QString text = batch ? qs(batch->done) : QString();
    // Worked out before the text and visibility change below, as it compares against the old ones.
    // A refresh with the same text on a shown bar raises no new alert. isHidden looks at the bar's
    // own flag, so a parent that is off screen does not count.
    const bool appears = batch && (isHidden() || text_->text() != text);
    text_->setText(text);
    setAccessibleName(text);
    button_->setAccessibleDescription(text);
    setVisible(batch != nullptr);
    if (appears) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void UndoBar::undo() {
    const Status undone = undoBatch(ctx_.store(), kinds_);
    if (!undone) {
        logFailure("Failed to undo:", undone.error());
        // The refresh comes before the notice, so the bar already matches the store when the user
        // reads why the undo failed.
        refresh();
        ctx_.dialogs.notify(this,
                            undone.error_code() == ErrorCode::DocumentChanged
                                ? QStringLiteral("Kunde inte ångra: datan har ändrats sedan dess")
                                : QStringLiteral("Kunde inte ångra"));
        return;
    }
    refresh();
    // The local result has the same name as the signal and hides it, hence `this->`.
    emit this->undone();
    ctx_.dialogs.notify(this, QStringLiteral("Ångrat."));
}

}  // namespace saldovyn
