/*
 * Holds a ShellRoot as the central widget and swaps it for a new one when the interface reloads.
 * Both constructors and reloadUi() go through buildRoot(), while the client, session and dialogs
 * stay the same across reloads.
 */
#include "shell/AppWindow.h"

#include "client/Session.h"
#include "shell/FreedMemory.h"
#include "shell/ShellRoot.h"
#include "widgets/Appearance.h"
#include "widgets/Dialogs.h"
#include "widgets/Theme.h"

namespace saldovyn {

// dialogs_ refers to the object in ownDialogs_, so ownDialogs_ must stay declared before it.
AppWindow::AppWindow(BackendClient& client, Session& session, QWidget* parent)
    : QMainWindow(parent),
      client_(client),
      session_(session),
      ownDialogs_(std::make_unique<QtDialogs>()),
      dialogs_(*ownDialogs_) {
    buildRoot();
}

// ownDialogs_ stays null here; the caller's `dialogs` must outlive the window.
AppWindow::AppWindow(BackendClient& client, Session& session, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), client_(client), session_(session), dialogs_(dialogs) {
    buildRoot();
}

// Defined here because the unique_ptr needs the complete Dialogs type, which the header only
// declares.
AppWindow::~AppWindow() = default;

void AppWindow::buildRoot() {
    // The look this computer keeps, before anything is drawn.
    theme::setAppearance(theme::storedAppearance(session_.settings()));
    setWindowTitle(QStringLiteral("Saldovyn"));
    resize(1400, 800);
    theme::applyTheme(this);
    auto* root = new ShellRoot(client_, session_, dialogs_, this);
    connect(root, &ShellRoot::reloadRequested, this, &AppWindow::reloadUi);
    setCentralWidget(root);
}

ShellRoot* AppWindow::root() const { return qobject_cast<ShellRoot*>(centralWidget()); }

void AppWindow::openStatementFile(const QString& path) { root()->openStatementFile(path); }

void AppWindow::reloadUi() {
    session_.clearSessionPassword();
    if (QWidget* old = takeCentralWidget()) {
        // Deferred: the old root may still be on the call stack.
        old->hide();
        // Runs once the old root is being destroyed, not when its deletion is merely scheduled.
        connect(old, &QObject::destroyed, &releaseFreedMemorySoon);
        old->deleteLater();
    }
    buildRoot();
}

}  // namespace saldovyn
