// The floor of the start-up measurement (scripts/measure-startup.sh): a bare Qt
// Widgets window of the main window's size with one line of text, so that the
// floor loads and draws a font as the application does, and the same "shown"
// marker.
//   SALDOVYN_STARTUP_PROBE=<file> saldovyn_startup_floor
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>

#include "shell/ShownMarker.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Saldovyn"));
    window.resize(1400, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Välj användare")), 0, Qt::AlignCenter);
    if (const char* path = std::getenv("SALDOVYN_STARTUP_PROBE")) {
        new saldovyn::FirstShown([path] { saldovyn::appendMarker(path, "shown"); });
    }
    window.show();
    return QApplication::exec();
}
