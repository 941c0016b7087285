#pragma once

#include <QIcon>

class QCoreApplication;

namespace saldovyn {

// Swedish locale for numbers and dates, and Qt's own Swedish texts for standard
// buttons and dialogs ("Avbryt", not "Cancel").
void installSwedishTranslations(QCoreApplication& app);

// The desktop entry's id, which is also the icon's name in the icon theme and
// the application id the window manager groups windows under.
inline constexpr const char* kDesktopFileName = "se.norrlyse.Saldovyn";

// The product's mark at every size the build renders, built into the
// executable so the window has its icon wherever the binary runs from.
QIcon applicationIcon();

// Creates the Qt application (Swedish locale and translations), the backend
// client, the session and the main window, and runs the event loop. Returns the
// process's exit status.
int runWindowShell(int argc, char** argv);

}  // namespace saldovyn
