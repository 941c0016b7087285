#pragma once

#include <QColor>

class QWidget;

namespace saldovyn::theme {

// Colours that carry meaning everywhere in the interface.
inline const QColor kAsset{0x28, 0xa7, 0x45};    // assets, gains
inline const QColor kDanger{0xdc, 0x35, 0x45};   // liabilities, losses, deletion
inline const QColor kPrimary{0x00, 0x7b, 0xff};  // primary action, net worth
inline const QColor kMuted{0x6c, 0x75, 0x7d};    // disabled buttons, secondary text
inline const QColor kSidebar{0x2c, 0x3e, 0x50};
inline const QColor kSidebarEnd{0x34, 0x49, 0x5e};
inline const QColor kAccent{0x34, 0x98, 0xdb};  // logo, current navigation entry
inline const QColor kContent{0xf6, 0xf6, 0xf6};

// Installs the shared style sheet on a top-level widget. Widgets opt into a look
// with the dynamic property "role" (see setRole).
void applyTheme(QWidget* topLevel);

// Sets the "role" property that the style sheet keys on, re-polishing the
// widget when it already has a style.
void setRole(QWidget* widget, const char* role);
// Sets a boolean style property (e.g. "current") and re-polishes.
void setStyleFlag(QWidget* widget, const char* name, bool value);

}  // namespace saldovyn::theme
