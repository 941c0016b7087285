#pragma once

#include <QMainWindow>

namespace saldovyn {

class BackendClient;
class Session;

// The one main window of the application.
class AppWindow : public QMainWindow {
    Q_OBJECT
public:
    AppWindow(BackendClient& client, Session& session, QWidget* parent = nullptr);

private:
    BackendClient& client_;
    Session& session_;
};

}  // namespace saldovyn
