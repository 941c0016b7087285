#include "shell/ShellRoot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStackedLayout>
#include <QTimer>
#include <utility>

#include "client/DiskChanges.h"
#include "client/FolderWatcher.h"
#include "profiles/profile_files.h"
#include "shell/ConflictCopyMerge.h"
#include "shell/MainLayout.h"
#include "shell/PasswordPrompt.h"
#include "shell/Sidebar.h"
#include "shell/StartPage.h"
#include "shell/ViewFactory.h"
#include "widgets/Console.h"
#include "widgets/LoadingView.h"
#include "widgets/OverlayDialog.h"
#include "widgets/UndoBar.h"

namespace saldovyn {

namespace {

// The view that `key` leads to: the overview stands in for the transactions
// view while the feature is off. Checked whenever the view or the switch
// changes, so no path shows the transactions view while the feature is off.
ViewKey reachable(ViewKey key, bool transactionsEnabled) {
    return key == ViewKey::Transactions && !transactionsEnabled ? ViewKey::Overview : key;
}

QString latin1Name(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The folder of one profile, as the backend places it; empty when it cannot
// be told.
QString profileFolder(BackendClient& client, const std::string& user) {
    auto files = client.callCommand("get_user_data_files", {{"userName", user}});
    if (!files || !files->is_object() || !files->contains("finance") ||
        !(*files)["finance"].is_string()) {
        logFailure("Failed to find the profile folder:",
                   files ? "unexpected answer: " + files->dump() : files.error());
        return {};
    }
    return QFileInfo(QString::fromStdString((*files)["finance"].get<std::string>())).absolutePath();
}

QString profilesFolder(BackendClient& client) {
    auto dir = client.callText("get_data_directory");
    if (!dir) {
        logFailure("Failed to find the data directory:", dir.error());
        return {};
    }
    return QDir(QString::fromStdString(*dir)).filePath(latin1Name(kProfilesFolderName));
}

}  // namespace

ShellRoot::ShellRoot(BackendClient& client, Session& session, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), client_(client), session_(session), dialogs_(dialogs) {
    setObjectName(QStringLiteral("shellRoot"));
    OverlayDialog::markOverlayHost(this);

    startPage_ = new StartPage(viewContext(), this);
    stack_ = new QStackedLayout(this);
    stack_->addWidget(startPage_);

    connect(startPage_, &StartPage::enterProfile, this, &ShellRoot::enterProfile);
    connect(startPage_, &StartPage::profilesChanged, this, &ShellRoot::reloadProfiles);

    profileWatcher_ = new FolderWatcher(FolderWatcher::Entries::Files, this);
    profilesWatcher_ = new FolderWatcher(FolderWatcher::Entries::Folders, this);
    // At once, not when the burst has settled: nothing may be written with a
    // password that may no longer be the profile's.
    connect(profileWatcher_, &FolderWatcher::touched, this, [this](const QString& name) {
        if (name == latin1Name(kUserConfigFileName)) session_.holdWrites(true);
    });
    connect(profileWatcher_, &FolderWatcher::changed, this, &ShellRoot::followProfile);
    connect(profileWatcher_, &FolderWatcher::conflictCopyAppeared, this,
            &ShellRoot::conflictCopyAppeared);
    connect(profilesWatcher_, &FolderWatcher::changed, this, &ShellRoot::reloadProfiles);

    copies_ = new ConflictCopyMerge(viewContext(), this);
    connect(this, &ShellRoot::conflictCopyAppeared, copies_, [this] {
        if (!startPageShown() && !askingPassword_) copies_->lookForCopies();
    });
    // The view shows the merged document as it shows any change made elsewhere.
    connect(copies_, &ConflictCopyMerge::merged, this, [this] {
        if (mergeBar_) mergeBar_->refresh();
        followInView(true);
    });

    // Listed first: the listing makes the folder of profiles the watcher is given.
    reloadProfiles();
    showStartPage();
    loadUiConfig();
}

ViewContext ShellRoot::viewContext() {
    ViewContext ctx{client_, session_, dialogs_};
    ctx.navigate = [this](ViewKey key) { navigate(key); };
    ctx.signOut = [this] { signOut(); };
    // Queued: the old interface, the caller included, is deleted by the reload.
    ctx.reloadUi = [this] {
        QMetaObject::invokeMethod(this, &ShellRoot::reloadRequested, Qt::QueuedConnection);
    };
    ctx.showWindowBatch = [this] {
        if (mergeBar_) mergeBar_->refresh();
    };
    ctx.takeStatementFile = [this]() -> std::optional<QString> {
        if (pendingStatementFile_.isEmpty()) return std::nullopt;
        return std::exchange(pendingStatementFile_, QString());
    };
    return ctx;
}

MainLayout* ShellRoot::mainLayout() {
    if (main_) return main_;
    // Built with the first profile that opens: the start page does not need it.
    main_ = new MainLayout(this);
    stack_->addWidget(main_);
    Sidebar* sidebar = main_->sidebar();
    connect(sidebar, &Sidebar::navigateRequested, this, &ShellRoot::navigate);
    connect(sidebar, &Sidebar::logoutRequested, this, &ShellRoot::signOut);
    sidebar->setTransactionsVisible(transactionsEnabled_);
    mergeBar_ = new UndoBar(viewContext(), {BatchKind::Merge, BatchKind::RecordUpdate});
    mergeBar_->setObjectName(QStringLiteral("mergeUndoBar"));
    main_->addTopBar(mergeBar_);
    connect(mergeBar_, &UndoBar::undone, this, [this] { followInView(true); });
    return main_;
}

bool ShellRoot::startPageShown() const { return stack_->currentWidget() == startPage_; }

void ShellRoot::reloadProfiles() {
    auto users = client_.listUsers();
    if (!users) {
        logFailure("Failed to load users:", users.error());
        return;
    }
    profiles_.clear();
    for (const std::string& name : *users) profiles_ << QString::fromStdString(name);
    startPage_->setProfiles(profiles_);
}

void ShellRoot::loadUiConfig() {
    auto config = client_.callCommand("get_ui_config");
    const nlohmann::json* flag = nullptr;
    if (config && config->is_object()) {
        auto it = config->find("show_transactions");
        if (it != config->end() && it->is_boolean()) flag = &*it;
    }
    if (!flag) {
        logFailure("Failed to load UI config:",
                   config ? "unexpected answer: " + config->dump() : config.error());
        return;
    }
    transactionsEnabled_ = flag->get<bool>();
    if (main_) main_->sidebar()->setTransactionsVisible(transactionsEnabled_);
    if (reachable(current_, transactionsEnabled_) != current_) navigate(current_);
}

void ShellRoot::showStartPage() {
    if (main_) main_->clearView();
    // Signed out: no document of the profile stays in memory.
    session_.forgetDocuments();
    profileWatcher_->stop();
    followPending_ = false;
    profilesWatcher_->watch(profilesFolder(client_));
    stack_->setCurrentWidget(startPage_);
}

void ShellRoot::enterProfile(const QString& name) {
    session_.setCurrentUser(name.toStdString());
    profilesWatcher_->stop();
    profileWatcher_->watch(profileFolder(client_, name.toStdString()));
    mainLayout()->sidebar()->setUserName(name);
    stack_->setCurrentWidget(main_);
    openView(pendingStatementFile_.isEmpty() ? ViewKey::Overview : ViewKey::Transactions);
    copies_->profileOpened();
}

QString ShellRoot::transactionsOffNotice() {
    return QStringLiteral(
        "Transaktionshanteringen är avstängd. Slå på \"Visa transaktionshantering\" under "
        "Inställningar → Funktioner och öppna sedan filen igen.");
}

void ShellRoot::openStatementFile(const QString& path) {
    if (!transactionsEnabled_) {
        dialogs_.notify(this, transactionsOffNotice());
        return;
    }
    pendingStatementFile_ = path;
    // Built afresh so that the view takes the file even when it is showing.
    if (!startPageShown()) openView(ViewKey::Transactions);
}

void ShellRoot::navigate(ViewKey key) {
    key = reachable(key, transactionsEnabled_);
    if (key == current_ && main_ && main_->view()) return;
    openView(key);
}

void ShellRoot::openView(ViewKey key) {
    key = reachable(key, transactionsEnabled_);
    current_ = key;
    mainLayout()->sidebar()->setCurrent(key);
    main_->setView(createView(key, viewContext()));
    // A batch overtaken by a change since is hidden.
    mergeBar_->refresh();
}

void ShellRoot::signOut() {
    showStartPage();
    reloadProfiles();
}

void ShellRoot::followProfile(const QStringList& names) {
    if (startPageShown() || askingPassword_) return;
    if (names.contains(latin1Name(kUserConfigFileName))) {
        const std::optional<bool> opens = passwordStillOpens();
        // Unknown (the file half synced, unreadable): writes stay held until
        // the next change of it tells.
        if (!opens) return;
        if (!*opens) {
            askChangedPassword();
            return;
        }
        session_.holdWrites(false);
    }
    followInView();
    copies_->filesChanged();
}

std::optional<bool> ShellRoot::passwordStillOpens() {
    const std::string user = session_.getCurrentUser();
    auto isProtected = client_.hasPassword(user);
    if (!isProtected) {
        logFailure("Failed to check password:", isProtected.error());
        return std::nullopt;
    }
    if (!*isProtected) return true;
    const auto& password = session_.getSessionPassword();
    if (!password) return false;
    // Derives a key: only when the profile's config.json changed.
    auto opens =
        client_.callBool("verify_user_password", {{"userName", user}, {"password", *password}});
    if (!opens) {
        logFailure("Failed to verify password:", opens.error());
        return std::nullopt;
    }
    return *opens;
}

void ShellRoot::askChangedPassword() {
    askingPassword_ = true;
    // The old password goes at once, with every document it opened; writes
    // stay held until a password that opens the profile is given.
    session_.clearSessionPassword();
    const QString name = QString::fromStdString(session_.getCurrentUser());
    auto* prompt = new PasswordPrompt(this, viewContext(), name,
                                      QStringLiteral("Lösenordet har ändrats på en annan dator."));
    connect(prompt, &PasswordPrompt::signedIn, this, [this] {
        askingPassword_ = false;
        followInView(true);
        copies_->lookForCopies();
    });
    connect(prompt, &OverlayDialog::dismissed, this, [this] {
        askingPassword_ = false;
        signOut();
    });
    prompt->open();
}

void ShellRoot::followInView(bool always) {
    if (startPageShown()) return;
    std::string failure;
    const DiskChanges changes = readChangesOnDisk(StoreContext{client_, session_}, &failure);
    if (!failure.empty()) logFailure("Failed to read a file changed elsewhere:", failure);
    followPending_ = followPending_ || always || changes.any();
    if (!followPending_) return;
    // A view that is asking a question (a message box's own event loop) may be
    // in the middle of a change: it follows once the question is answered.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(FolderWatcher::kSettleMs, this, [this] { followInView(); });
        return;
    }
    followPending_ = false;
    if (auto* view = main_ ? qobject_cast<LoadingView*>(main_->view()) : nullptr)
        view->followChangesOnDisk();
}

}  // namespace saldovyn
