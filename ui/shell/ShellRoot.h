#pragma once

#include <QStringList>
#include <QWidget>

#include "widgets/ViewContext.h"

class QStackedLayout;

namespace saldovyn {

class MainLayout;
class StartPage;

// The root of the interface: the start page or the main layout, the current
// view, the profile names and whether the transactions feature is on. A new
// root is made for every start and reload of the interface.
class ShellRoot : public QWidget {
    Q_OBJECT
public:
    ShellRoot(BackendClient& client, Session& session, Dialogs& dialogs, QWidget* parent = nullptr);

    bool startPageShown() const;
    ViewKey currentView() const { return current_; }
    bool transactionsEnabled() const { return transactionsEnabled_; }
    const QStringList& profileNames() const { return profiles_; }

    // The root's operations, as handed to the start page and the views.
    void enterProfile(const QString& name);
    void navigate(ViewKey key);
    void signOut();
    void reloadProfiles();
    // Opens the transactions view with the file for its statement import, at
    // once or when a profile is entered; with the feature off, says how to
    // turn it on.
    void openStatementFile(const QString& path);
    static QString transactionsOffNotice();

signals:
    // The whole interface should be built again (the transactions setting changed).
    void reloadRequested();

private:
    MainLayout* mainLayout();
    void loadUiConfig();
    void showStartPage();
    void openView(ViewKey key);
    ViewContext viewContext();

    BackendClient& client_;
    Session& session_;
    Dialogs& dialogs_;
    QStackedLayout* stack_;
    StartPage* startPage_;
    MainLayout* main_ = nullptr;
    QStringList profiles_;
    ViewKey current_ = ViewKey::Overview;
    QString pendingStatementFile_;
    bool transactionsEnabled_ = false;
};

}  // namespace saldovyn
