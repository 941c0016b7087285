#pragma once

class QWidget;

namespace saldovyn {

// The looks of the transaction screens (pills, cards, boxes) on top of the
// shared theme. Installed on the view and on the panels it opens over the
// window, which do not inherit the view's style sheet.
void applyTransactionStyle(QWidget* widget);

}  // namespace saldovyn
