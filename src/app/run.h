#pragma once

#include <functional>

namespace saldovyn {

// Runs the window shell: opens the main window and the event loop. Returns the
// process's exit status.
using WindowShellFn = int (*)(int argc, char** argv);

// The application's entry: configuration, logging, then either the headless
// command runner (`saldovyn call …`, `--version`) or the window shell.
int run(int argc, char** argv, WindowShellFn shell);

}  // namespace saldovyn
