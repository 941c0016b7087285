/*
 * Turns a set of buttons into one tab list for the keyboard and for screen readers. makeTabList
 * puts a single key filter on all the buttons; the filter works out the target tab, focuses it and
 * clicks it when it is not yet checked. A button's toggled signal then sends its state change to
 * assistive tools.
 */
#include "widgets/TabList.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QList>
#include <QWidget>

#include "widgets/Accessibility.h"

namespace saldovyn {

namespace {

// Moves between the tabs of one list with the arrow keys, Home and End.
class TabKeys : public QObject {
public:
    TabKeys(QObject* parent, QList<QAbstractButton*> tabs)
        : QObject(parent), tabs_(std::move(tabs)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // indexOf compares addresses, so nothing is read through the cast. A hit also means the
        // list is not empty, so `last` is at least 0.
        const auto at = tabs_.indexOf(static_cast<QAbstractButton*>(watched));
        if (at < 0) return false;
        const auto last = tabs_.size() - 1;
        qsizetype target = at;
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left:
                // Both ends wrap: with three tabs, Left from 0 goes to 2 and Right from 2 goes to
                // 0.
                target = at == 0 ? last : at - 1;
                break;
            case Qt::Key_Right:
                target = at == last ? 0 : at + 1;
                break;
            case Qt::Key_Home:
                target = 0;
                break;
            case Qt::Key_End:
                target = last;
                break;
            default:
                return false;
        }
        QAbstractButton* tab = tabs_[target];
        tab->setFocus(Qt::TabFocusReason);
        // A click on a checked button could uncheck it, so Home on a checked first tab only sets
        // the focus.
        if (!tab->isChecked()) tab->click();
        return true;
    }

private:
    QList<QAbstractButton*> tabs_;
};

}  // namespace

QWidget* makeTabList(const QString& name, std::initializer_list<QAbstractButton*> tabs) {
    auto* list = new QWidget;
    list->setAccessibleName(name);
    setAccessibleRole(list, QAccessible::PageTabList);
    auto* row = new QHBoxLayout(list);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* keys = new TabKeys(list, QList<QAbstractButton*>(tabs));
    for (QAbstractButton* tab : tabs) {
        row->addWidget(tab);
        setAccessibleRole(tab, QAccessible::PageTab);
        tab->installEventFilter(keys);
        QObject::connect(tab, &QAbstractButton::toggled, tab, [tab] {
            // The fields name what changed, not the new value, so the same event serves checking
            // and unchecking.
            QAccessible::State changed;
            changed.selected = true;
            changed.checked = true;
            QAccessibleStateChangeEvent event(tab, changed);
            QAccessible::updateAccessibility(&event);
        });
    }
    return list;
}

}  // namespace saldovyn
