// The floor of the start-up measurement (scripts/measure-startup.sh): a bare Qt
// Widgets window of the main window's size, with the same "shown" marker.
//   SALDOVYN_STARTUP_PROBE=<file> saldovyn_startup_floor
#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "shell/ShownMarker.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Saldovyn"));
    window.resize(1400, 800);
    if (const char* path = std::getenv("SALDOVYN_STARTUP_PROBE")) {
        new saldovyn::FirstShown([path] { saldovyn::appendMarker(path, "shown"); });
    }
    window.show();
    return QApplication::exec();
}
