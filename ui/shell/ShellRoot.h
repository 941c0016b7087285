#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

#include "widgets/ViewContext.h"

class QStackedLayout;

namespace saldovyn {

class ConflictCopyMerge;
class FolderWatcher;
class MainLayout;
class StartPage;
class UndoBar;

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

    // The watcher on the open profile's folder (watching nothing while the
    // start page shows), and the one on the folder of profiles (watching
    // only while the start page shows).
    FolderWatcher* profileWatcher() const { return profileWatcher_; }
    FolderWatcher* profilesWatcher() const { return profilesWatcher_; }
    // Merges the conflict copies in the open profile's folder: when it is
    // opened, and on conflictCopyAppeared.
    ConflictCopyMerge* conflictCopies() const { return copies_; }

signals:
    // The whole interface should be built again (the transactions setting changed).
    void reloadRequested();
    // A file appeared in the open profile's folder whose name may be a sync
    // engine's conflict copy of one of its files (FolderWatcher::mayBeConflictCopy).
    void conflictCopyAppeared(const QString& fileName);

private:
    MainLayout* mainLayout();
    void loadUiConfig();
    void showStartPage();
    void openView(ViewKey key);
    ViewContext viewContext();
    // After another program changed files of the open profile.
    void followProfile(const QStringList& names);
    // Whether the session's password still opens the profile; none when that
    // cannot be told now.
    std::optional<bool> passwordStillOpens();
    void askChangedPassword();
    // Reads the documents changed on disk and lets the view show them; with
    // `always`, the view reads again whatever the session holds.
    void followInView(bool always = false);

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
    FolderWatcher* profileWatcher_;
    FolderWatcher* profilesWatcher_;
    ConflictCopyMerge* copies_;
    UndoBar* mergeBar_ = nullptr;
    bool askingPassword_ = false;
    // A change read while a modal question was open, for the view to show
    // once it has been answered.
    bool followPending_ = false;
};

}  // namespace saldovyn
