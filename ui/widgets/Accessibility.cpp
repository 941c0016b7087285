/*
 * Supplies the accessibility interfaces for widgets whose standard one does not fit: those given a
 * role by setAccessibleRole, and hosts of overlays. Both kinds are marked by dynamic properties on
 * the widget, which the factory reads when Qt asks for an interface. The role must therefore be
 * stored before the interface is made, and an older cached one dropped.
 */
#include "widgets/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace saldovyn {

namespace {

constexpr char kRoleProperty[] = "saldovynAccessibleRole";

// The open overlay among the host's children, if any.
QWidget* openOverlay(const QWidget* host) {
    // Looks only at direct children and takes the first match; a hidden overlay does not count.
    for (QObject* child : host->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->property(kOverlayProperty).toBool() && w->isVisible()) return w;
    }
    return nullptr;
}

// Without an accessible name set on the widget, the visible text of a label or button serves as
// its name.
class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget())) return label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget())) return button->text();
        }
        return QAccessibleWidget::text(t);
    }
};

// A checkable button shown as a tab: selected while checked, chosen by pressing.
class TabAccessible : public RoleAccessible {
public:
    explicit TabAccessible(QAbstractButton* button)
        : RoleAccessible(button, QAccessible::PageTab) {}

    QAccessible::State state() const override {
        QAccessible::State s = RoleAccessible::state();
        s.selectable = true;
        // Read from the button on each query, so no second copy of the selection has to be kept in
        // step.
        s.selected = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override {
        if (!button()->isEnabled()) return;
        if (name == pressAction()) {
            // Goes through click(), so the same signals fire as when the user presses the tab.
            button()->click();
        } else {
            RoleAccessible::doAction(name);
        }
    }

private:
    // The cast holds because the constructor accepts nothing but a QAbstractButton.
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// While an overlay is open its host shows only the overlay, so a screen
// reader cannot wander into the page that the backdrop covers.
class OverlayHostAccessible : public QAccessibleWidget {
public:
    explicit OverlayHostAccessible(QWidget* w) : QAccessibleWidget(w) {}

    // childCount, child and indexOfChild must agree: with an overlay open there is one child, the
    // overlay at index 0, and other widgets get index -1.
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

// Returning null leaves the widget to Qt's other factories and defaults. A stored role is checked
// first, so it wins over the overlay host mark.
QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    const QVariant role = w->property(kRoleProperty);
    if (role.isValid()) {
        const auto r = static_cast<QAccessible::Role>(role.toInt());
        auto* button = qobject_cast<QAbstractButton*>(w);
        // The tab interface needs a button; another widget with the PageTab role gets the general
        // one.
        if (r == QAccessible::PageTab && button) return new TabAccessible(button);
        return new RoleAccessible(w, r);
    }
    if (w->property(kOverlayHostProperty).toBool()) return new OverlayHostAccessible(w);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    // The initialiser of a local static runs once, so repeated calls install the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    installAccessibility();
    // Must precede the query below, as the factory takes the role from this property.
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    // An interface made before the role was set stays cached; drop it so the
    // next query makes one with the role.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // If the query has just made the interface, it already has the new role and stays.
    if (iface && iface->role() != role) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
}

}  // namespace saldovyn
