// Renders the main screens of the interface to PNG files, offscreen, against the
// real backend in a temporary home folder, so a person can look at them.
//   saldovyn_screenshots <output folder>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "networth/FinanceData.h"
#include "networth/MonthlyTableModel.h"
#include "networth/MonthlyTableView.h"
#include "networth/SampleFinanceData.h"
#include "shell/AppWindow.h"
#include "shell/BackendClient.h"
#include "shell/NewUserDialog.h"
#include "shell/ScriptedDialogs.h"
#include "shell/Session.h"
#include "shell/ShellRoot.h"
#include "widgets/FrozenTableView.h"
#include "widgets/LineChart.h"

using namespace saldovyn;

namespace {

QWidget* gWindow = nullptr;
QString gOut;

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

template <class T = QWidget>
T* find(const QString& name) {
    for (T* w : gWindow->findChildren<T*>(name)) {
        if (w->isVisible()) return w;
    }
    std::fprintf(stderr, "screenshots: no visible widget %s\n", qPrintable(name));
    std::exit(1);
}

void click(const QString& name) {
    find<QAbstractButton>(name)->click();
    settle();
}

void press(QWidget* widget, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    settle();
}

void type(const QString& name, const QString& text) {
    find<QLineEdit>(name)->setText(text);
    settle();
}

void shoot(const QString& file, QWidget* widget = nullptr) {
    settle();
    const QString path = QDir(gOut).filePath(file);
    if (!(widget ? widget : gWindow)->grab().save(path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

// The whole view, not only what the content area shows of it: the window is
// made as tall as the view for the shot.
void shootView(const QString& file) {
    auto* area = gWindow->findChild<QScrollArea*>(QStringLiteral("contentArea"));
    const QSize before = gWindow->size();
    const int width = area->viewport()->width();
    QWidget* page = area->widget();
    const int height =
        page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    gWindow->resize(before.width(), qMax(before.height(), height + 8));
    settle();
    shoot(file);
    gWindow->resize(before);
    settle();
}

void must(const Status& status) {
    if (!status) {
        std::fprintf(stderr, "screenshots: %s\n", status.error().c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: saldovyn_screenshots <output folder>\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    setenv("HOME", qPrintable(home.path()), 1);
    QApplication app(argc, argv);
    gOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(gOut);

    QSettings settings(home.filePath("settings.ini"), QSettings::IniFormat);
    Session session(settings);
    InProcessClient client{AppConfig{}};
    ScriptedDialogs dialogs;

    AppWindow empty(client, session, dialogs);
    gWindow = &empty;
    empty.show();
    shoot("01-start-empty.png");
    empty.close();

    for (const char* name : {"Anna", "Bo", "Östen"}) must(createProfile(client, name));
    must(client.callVoid("set_user_password", {{"userName", "Anna"}, {"password", "hemligt"}}));
    must(client.callVoid("load_demo_user"));

    AppWindow window(client, session, dialogs);
    gWindow = &window;
    window.show();
    settle();
    shoot("02-start-profiles.png");

    click("profile:Anna");
    shoot("03-password-prompt.png");
    type("passwordField", "fel");
    click("signInButton");
    shoot("04-password-wrong.png");
    click("cancelButton");

    click("newUserButton");
    type("userNameField", "Anna/B");
    click("createButton");
    shoot("05-new-user-error.png");
    click("cancelButton");

    click("profile:Bo");
    shoot("06-main-overview.png");
    click("nav:settings");
    shoot("07-settings-open.png");
    shootView("08-settings-open-full.png");
    click("setPasswordButton");
    shoot("09-set-password-dialog.png");
    click("cancelButton");
    click("deleteUserButton");
    shoot("10-delete-confirm.png");
    click("cancelButton");
    click("renameButton");
    shoot("11-rename-dialog.png");
    click("cancelButton");

    click("nav:hjalp");
    shoot("12-help.png");
    shootView("13-help-full.png");

    click("logoutButton");
    click("profile:Anna");
    type("passwordField", "hemligt");
    click("signInButton");
    click("nav:settings");
    shoot("14-settings-protected.png");
    click("changePasswordButton");
    shoot("15-change-password-dialog.png");
    click("cancelButton");

    for (const char* name : {"Cecilia", "David", "Erik", "Fatima", "Gustav", "Hanna", "Ingrid"}) {
        must(createProfile(client, name));
    }
    click("logoutButton");
    window.root()->reloadProfiles();
    shoot("16-start-many-profiles.png");

    // The overview: demo profile, an empty profile, a large profile.
    click("profile:demo");
    shoot("30-overview-demo.png");
    click("exportButton");
    shoot("31-overview-export-menu.png");
    click("exportButton");
    auto* table = find<MonthlyTableView>("monthlyTable");
    const std::string latest = table->model()->snapshotId(0);
    const std::string firstAccount = table->model()->field(1);
    table->openEditor(latest, firstAccount);
    shoot("32-table-editor.png");
    table->openEditor(table->model()->snapshotId(1), "date", QStringLiteral("2025-1-5"));
    press(table->editor(), Qt::Key_Return);
    shoot("33-table-refused-date.png");
    press(table->editor(), Qt::Key_Escape);
    find<FrozenTableView>("snapshotTable")->clicked(
        table->model()->index(2, table->model()->columnCount() - 1));
    shoot("34-table-delete-confirm.png");
    click("cancelButton");
    click("diagramTab");
    shootView("35-overview-diagram.png");
    find<LineChart>("netChart")->setHoveredIndex(12);
    shoot("35-overview-diagram-hover.png");

    click("logoutButton");
    click("profile:Bo");
    shoot("36-overview-no-accounts.png");
    click("diagramTab");
    shoot("37-diagram-no-records.png");

    must(createProfile(client, "Stor"));
    must(client.callVoid("write_finance_data",
                         {{"userName", "Stor"},
                          {"data", financeDataToText(sampleFinanceData(60, 360))},
                          {"password", nullptr}}));
    click("logoutButton");
    window.root()->reloadProfiles();
    click("profile:Stor");
    auto* large = find<FrozenTableView>("snapshotTable");
    large->verticalScrollBar()->setValue(large->verticalScrollBar()->maximum() / 2);
    large->horizontalScrollBar()->setValue(large->horizontalScrollBar()->maximum() / 2);
    shoot("38-table-large-scrolled.png");
    return 0;
}
