#pragma once

namespace saldovyn {

// Creates the Qt application (Swedish locale and translations), the backend
// client, the session and the main window, and runs the event loop. Returns the
// process's exit status.
int runWindowShell(int argc, char** argv);

}  // namespace saldovyn
