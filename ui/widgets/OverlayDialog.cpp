/*
 * Shows a dialog as a child widget laid over its host instead of as a separate window. The
 * constructor finds the host and builds the panel, callers fill the body and the button row, and
 * open() then sizes, shows and focuses it. The cancel button, the backdrop and Escape all go
 * through dismiss(), which emits the signal before closeDialog(); code that calls closeDialog()
 * itself closes silently. An event filter on the host keeps the overlay at the host's size.
 */
#include "widgets/OverlayDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/Accessibility.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// The search includes the anchor itself and ends at its window at the latest. A null anchor skips
// the loop and comes back as null, which is why host_ is tested before use.
QWidget* findHost(QWidget* anchor) {
    for (QWidget* w = anchor; w; w = w->parentWidget()) {
        if (w->property(kOverlayHostProperty).toBool()) return w;
        if (w->isWindow()) return w;
    }
    return anchor;
}

}  // namespace

void OverlayDialog::markOverlayHost(QWidget* host) {
    host->setProperty(kOverlayHostProperty, true);
}

// The base class is constructed first, so parentWidget() already returns the host that findHost()
// chose.
OverlayDialog::OverlayDialog(QWidget* anchor, const QString& title, int panelWidth)
    : QWidget(findHost(anchor)), host_(parentWidget()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setProperty(kOverlayProperty, true);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title);
    hide();

    panel_ = new QFrame(this);
    theme::setRole(panel_, Role::DialogPanel);
    panel_->setFixedWidth(panelWidth);
    addDropShadow(panel_, 30, 6, 90);

    auto* outer = new QVBoxLayout(panel_);
    outer->setContentsMargins(28, 24, 28, 22);
    outer->setSpacing(14);
    auto* titleLabel = makeLabel(title, Role::DialogTitle, panel_);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    outer->addWidget(titleLabel);

    body_ = new QVBoxLayout;
    body_->setSpacing(8);
    outer->addLayout(body_);

    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(10);
    // The stretch comes before any button and takes the spare width, which pushes the buttons
    // added later to the right.
    buttons_->addStretch();
    outer->addSpacing(4);
    outer->addLayout(buttons_);

    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(16, 16, 16, 16);
    centre->addWidget(panel_, 0, Qt::AlignCenter);

    if (host_) host_->installEventFilter(this);
}

QPushButton* OverlayDialog::addButton(const QString& text, theme::Role role) {
    auto* button = makeButton(text, role, panel_);
    buttons_->addWidget(button);
    return button;
}

QPushButton* OverlayDialog::addCancelButton() {
    auto* button = addButton(QStringLiteral("Avbryt"), Role::Secondary);
    button->setObjectName(QStringLiteral("cancelButton"));
    connect(button, &QPushButton::clicked, this, &OverlayDialog::dismiss);
    return button;
}

void OverlayDialog::open(QWidget* focus) {
    // The overlay is the host's child, so the host's own rect() is already in the right
    // coordinates. Later resizes arrive through eventFilter().
    if (host_) setGeometry(host_->rect());
    show();
    raise();
    if (!focus) focus = panel_->findChild<QLineEdit*>();
    if (focus) {
        focus->setFocus(Qt::OtherFocusReason);
    } else {
        // With no field to focus, the dialog takes the focus itself, so that Escape reaches
        // keyPressEvent() and not a widget underneath.
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }
}

void OverlayDialog::closeDialog() {
    if (host_) host_->removeEventFilter(this);
    close();
}

void OverlayDialog::dismiss() {
    // Emitted before closing, so that connected slots run while the dialog is still open.
    emit dismissed();
    closeDialog();
}

void OverlayDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

void OverlayDialog::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint()) && dismissable_) dismiss();
    // Accepted even when nothing is dismissed; an ignored press would travel on to the host
    // underneath.
    event->accept();
}

void OverlayDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (dismissable_) dismiss();
        // Escape is used up even while the dialog cannot be dismissed, so that no parent acts on
        // it.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool OverlayDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) setGeometry(host_->rect());
    return QWidget::eventFilter(watched, event);
}

bool OverlayDialog::focusNextPrevChild(bool next) {
    QList<QWidget*> chain;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // dialog. Only visible, enabled descendants that accept Tab are kept.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            chain << w;
        }
    }
    // True reports the key as handled, so the focus stays put even when there is nothing to move
    // to.
    if (chain.isEmpty()) return true;
    const qsizetype at = chain.indexOf(focusWidget());
    const qsizetype count = chain.size();
    // Wraps at both ends: with three controls, forward from 2 gives 3 % 3 = 0 and back from 0
    // gives (0 + 2) % 3 = 2. If the focus is on none of them, the first is chosen.
    const qsizetype target = at < 0 ? 0 : (at + (next ? 1 : count - 1)) % count;
    chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace saldovyn
