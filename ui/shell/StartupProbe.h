#pragma once

namespace saldovyn {

class AppWindow;

// Start-up measuring (scripts/measure-startup.sh), off unless asked for. With
// SALDOVYN_STARTUP_PROBE naming a file, the window appends "shown <µs since the
// epoch>" to it once it is first on screen. With SALDOVYN_STARTUP_TOUR=1 as
// well, it then opens the demo profile, visits every view and tab, and appends
// "toured <µs>" (or "tour-failed <µs>" when a control is missing).
void installStartupProbe(AppWindow& window);

}  // namespace saldovyn
