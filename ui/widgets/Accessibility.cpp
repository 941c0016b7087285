#include "widgets/Accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace saldovyn {

namespace {

constexpr char kRoleProperty[] = "saldovynAccessibleRole";

// The open overlay among the host's children, if any.
QWidget* openOverlay(const QWidget* host) {
    for (QObject* child : host->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->property(kOverlayProperty).toBool() && w->isVisible()) return w;
    }
    return nullptr;
}

class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget())) return label->text();
        }
        return QAccessibleWidget::text(t);
    }
};

// While an overlay is open its host shows only the overlay, so a screen
// reader cannot wander into the page that the backdrop covers.
class OverlayHostAccessible : public QAccessibleWidget {
public:
    explicit OverlayHostAccessible(QWidget* w) : QAccessibleWidget(w) {}

    int childCount() const override {
        return openOverlay(widget()) ? 1 : QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        if (QWidget* overlay = openOverlay(widget())) {
            return index == 0 ? QAccessible::queryAccessibleInterface(overlay) : nullptr;
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (QWidget* overlay = openOverlay(widget())) {
            return child && child->object() == overlay ? 0 : -1;
        }
        return QAccessibleWidget::indexOfChild(child);
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    const QVariant role = w->property(kRoleProperty);
    if (role.isValid()) return new RoleAccessible(w, static_cast<QAccessible::Role>(role.toInt()));
    if (w->property(kOverlayHostProperty).toBool()) return new OverlayHostAccessible(w);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    installAccessibility();
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    // An interface made before the role was set stays cached; drop it so the
    // next query makes one with the role.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && iface->role() != role) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
}

}  // namespace saldovyn
