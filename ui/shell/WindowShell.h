#pragma once

class QCoreApplication;

namespace saldovyn {

// Swedish locale for numbers and dates, and Qt's own Swedish texts for standard
// buttons and dialogs ("Avbryt", not "Cancel").
void installSwedishTranslations(QCoreApplication& app);

// Creates the Qt application (Swedish locale and translations), the backend
// client, the session and the main window, and runs the event loop. Returns the
// process's exit status.
int runWindowShell(int argc, char** argv);

}  // namespace saldovyn
