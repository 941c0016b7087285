#pragma once

namespace saldovyn {

class AppWindow;

// Start-up measuring (scripts/measure-startup.sh), off unless asked for; called
// once the window is first on screen. With SALDOVYN_STARTUP_PROBE naming a
// file, appends "shown <µs since the epoch>" to it. With SALDOVYN_STARTUP_TOUR=1
// as well, it then opens the demo profile, visits every view and tab, and
// appends "toured <µs>" (or "tour-failed <µs>" when a control is missing).
void startupProbeShown(AppWindow& window);

}  // namespace saldovyn
