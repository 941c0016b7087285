#include "widgets/LoadingView.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

QScrollArea* enclosingScrollArea(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    }
    return nullptr;
}

// The one focusable, visible widget under `root` whose property matches, or
// null: with two candidates we cannot tell which one the user was on.
template <class Property>
QWidget* uniqueFocusable(QWidget* root, const QString& value, Property property) {
    if (value.isEmpty()) return nullptr;
    QWidget* found = nullptr;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || property(w) != value) continue;
        if (found) return nullptr;
        found = w;
    }
    return found;
}

}  // namespace

LoadingView::LoadingView(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    auto* loadingLabel = makeLabel(QStringLiteral("Laddar..."), Role::Loading, this);
    loadingLabel->setObjectName(QStringLiteral("loadingLabel"));
    loadingLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    loadingLabel->setContentsMargins(0, 60, 0, 0);
    content_ = loadingLabel;
    layout_->addWidget(content_);
    // Deferred, so that whoever created the view places and shows it first.
    QTimer::singleShot(0, this, &LoadingView::paintThenLoad);
}

void LoadingView::paintThenLoad() {
    // The paint that showing the view asked for would only come after this
    // timer, i.e. after the read: paint now, or "Laddar..." is never seen.
    if (isVisible()) {
        layOutNow();
        window()->repaint();
    }
    load();
}

void LoadingView::layOutNow() {
    // Inner first: each layout that settles may ask the one around it again.
    for (QWidget* w = this; w; w = w->parentWidget()) {
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
    }
}

void LoadingView::render() {
    loading_ = false;
    QScrollArea* area = enclosingScrollArea(this);
    const int scrolledX = area ? area->horizontalScrollBar()->value() : 0;
    const int scrolledY = area ? area->verticalScrollBar()->value() : 0;
    QString focusName;
    QString focusAccessibleName;
    if (QWidget* focus = QApplication::focusWidget(); focus && content_->isAncestorOf(focus)) {
        focusName = focus->objectName();
        focusAccessibleName = focus->accessibleName();
    }

    QWidget* next = buildContent();
    layout_->removeWidget(content_);
    // The old content may hold the button whose click led here.
    content_->hide();
    content_->deleteLater();
    content_ = next;
    layout_->addWidget(content_);
    if (!isVisible()) return;

    // Shown and laid out now rather than by the layout's queued show, so that
    // the scroll range holds the new content before the position comes back.
    content_->show();
    layOutNow();
    if (area) {
        area->horizontalScrollBar()->setValue(scrolledX);
        area->verticalScrollBar()->setValue(scrolledY);
    }
    QWidget* again = uniqueFocusable(content_, focusName, [](QWidget* w) { return w->objectName(); });
    if (!again) {
        again = uniqueFocusable(content_, focusAccessibleName,
                                [](QWidget* w) { return w->accessibleName(); });
    }
    if (again) again->setFocus(Qt::OtherFocusReason);
}

}  // namespace saldovyn
