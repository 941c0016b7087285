#pragma once

#include <QAccessible>

class QWidget;

namespace saldovyn {

// What Qt's accessibility layer cannot say on its own: the panel of an overlay
// dialog is a dialog named by its heading, its error line is an alert, and
// while an overlay is open the page behind it is out of reach, as behind a
// modal window. Installed once by applyTheme (every window goes through it).
void installAccessibility();

// Dynamic properties: an overlay dialog, and the widget that its backdrop covers.
inline constexpr char kOverlayProperty[] = "saldovynOverlay";
inline constexpr char kOverlayHostProperty[] = "saldovynOverlayHost";

// Exposes the widget with that role; its name is its accessible name, or the
// text of the label or button it is. A checkable button exposed as a PageTab
// is selected while checked and chosen by the press action.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

}  // namespace saldovyn
