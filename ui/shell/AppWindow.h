#pragma once

#include <QMainWindow>
#include <memory>

namespace saldovyn {

class BackendClient;
class Dialogs;
class Session;
class ShellRoot;

// The one main window of the application. It shows the interface's root and
// builds it again when the whole interface reloads.
class AppWindow : public QMainWindow {
    Q_OBJECT
public:
    // Shows real message boxes and file dialogs.
    AppWindow(BackendClient& client, Session& session, QWidget* parent = nullptr);
    // With the given dialog seam (tests answer from a script).
    AppWindow(BackendClient& client, Session& session, Dialogs& dialogs, QWidget* parent = nullptr);
    ~AppWindow() override;

    ShellRoot* root() const;
    // Forgets the session password and starts the interface again at the start
    // page, reading the configuration afresh.
    void reloadUi();
    // Opens the statement import with the file once a profile is open.
    void openStatementFile(const QString& path);

private:
    void buildRoot();

    BackendClient& client_;
    Session& session_;
    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs& dialogs_;
};

}  // namespace saldovyn
