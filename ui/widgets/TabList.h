#pragma once

#include <QString>
#include <initializer_list>

class QAbstractButton;
class QWidget;

namespace saldovyn {

// A row of checkable buttons, one of them checked, that switch what a view
// shows. The row is a tab list to screen readers (named `name`), each button a
// tab that is selected while checked and chosen by the press action; Left,
// Right, Home and End move between the tabs and choose one, as in any tab list.
// The buttons keep their looks and their clicked signals.
QWidget* makeTabList(const QString& name, std::initializer_list<QAbstractButton*> tabs);

}  // namespace saldovyn
