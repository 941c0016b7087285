/*
 * Writes start-up marks to a file named by an environment variable and, when asked, clicks through
 * the views by itself. startupProbeShown writes the first mark and starts tourFrom, which sets a
 * new 10 ms timer for each step until it writes "toured" or "tour-failed".
 */
#include "shell/StartupProbe.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/AppWindow.h"
#include "shell/ShownMarker.h"
#include "widgets/LoadingView.h"

namespace saldovyn {

namespace {

// The demo profile and then every view and tab, by the objectNames of the
// buttons a user would press.
constexpr const char* kTour[] = {
    "demoButton",   "diagramTab",        "forecastTab",  "tableTab",
    "importButton", "nav:transaktioner", "tabSummary",   "tabTransactions",
    "nav:accounts", "nav:hjalp",         "nav:settings", "nav:overview",
};

// A hidden view that is still loading does not hold up the tour.
bool viewsLoaded(QWidget* window) {
    for (auto* view : window->findChildren<LoadingView*>()) {
        if (view->isVisible() && view->isLoading()) return false;
    }
    return true;
}

// Hidden buttons of the same name are passed over, so a control on a page not on show counts as
// missing.
QAbstractButton* visibleButton(QWidget* window, const QString& name) {
    for (auto* button : window->findChildren<QAbstractButton*>(name)) {
        if (button->isVisible()) return button;
    }
    return nullptr;
}

// One step of the tour each time the views have loaded.
void tourFrom(QPointer<QWidget> window, std::string path, std::size_t step) {
    QTimer::singleShot(10, [window, path, step] {
        if (!window) return;
        if (!viewsLoaded(window)) return tourFrom(window, path, step);
        // Tested after the loading check, so the mark waits for the last view too. With 12 names,
        // steps 0 to 11 click and step 12 ends the tour.
        if (step == std::size(kTour)) return appendMarker(path, "toured");
        QAbstractButton* button = visibleButton(window, QString::fromLatin1(kTour[step]));
        if (!button) return appendMarker(path, "tour-failed");
        button->click();
        tourFrom(window, path, step + 1);
    });
}

}  // namespace

void startupProbeShown(AppWindow& window) {
    const char* path = std::getenv("SALDOVYN_STARTUP_PROBE");
    if (!path || !*path) return;
    appendMarker(path, "shown");
    const char* tour = std::getenv("SALDOVYN_STARTUP_TOUR");
    if (tour && std::strcmp(tour, "1") == 0) tourFrom(QPointer<QWidget>(&window), path, 0);
}

}  // namespace saldovyn
