#include "shell/ShellRoot.h"

#include <QStackedLayout>
#include <utility>

#include "shell/MainLayout.h"
#include "shell/Sidebar.h"
#include "shell/StartPage.h"
#include "shell/ViewFactory.h"
#include "widgets/Console.h"
#include "widgets/OverlayDialog.h"

namespace saldovyn {

namespace {

// The view that `key` leads to: the overview stands in for the transactions
// view while the feature is off. Checked whenever the view or the switch
// changes, so no path shows the transactions view while the feature is off.
ViewKey reachable(ViewKey key, bool transactionsEnabled) {
    return key == ViewKey::Transactions && !transactionsEnabled ? ViewKey::Overview : key;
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

    showStartPage();
    reloadProfiles();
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
    connect(sidebar, &Sidebar::logoutRequested, this, &ShellRoot::showStartPage);
    sidebar->setTransactionsVisible(transactionsEnabled_);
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
    stack_->setCurrentWidget(startPage_);
}

void ShellRoot::enterProfile(const QString& name) {
    session_.setCurrentUser(name.toStdString());
    mainLayout()->sidebar()->setUserName(name);
    stack_->setCurrentWidget(main_);
    openView(pendingStatementFile_.isEmpty() ? ViewKey::Overview : ViewKey::Transactions);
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
}

void ShellRoot::signOut() {
    showStartPage();
    reloadProfiles();
}

}  // namespace saldovyn
