/*
 * Builds the settings page of the open profile. load() asks the backend for the profile's file
 * paths, the configuration path, the profile names, the password state and the transactions
 * switch, and keeps the answers in member fields. buildContent() makes one panel per topic from
 * those fields, so a changed field shows only once the page has been rendered again. The buttons
 * lead to dialogs whose confirmed, saved or renamed signals come back here. Setting a password,
 * renaming and deleting end in a sign-out, while removing the password keeps the user on the page.
 */
#include "shell/SettingsView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include "shell/PasswordPrompt.h"
#include "shell/SettingsDialogs.h"
#include "widgets/Appearance.h"
#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// Anna becomes "Anna", quotes included. Callers insert the result with one final arg(), so a name
// that itself holds %1 is left as typed; a second arg() on the finished text would replace that
// part of the name.
QString quoted(const QString& name) { return QStringLiteral("\"%1\"").arg(name); }

// The name becomes the object name by which the label can be found, and is read as Latin-1, so
// keep it plain ASCII. The text can be selected with the mouse so that the path can be copied.
QLabel* pathBox(const QString& path, const char* name) {
    auto* box = makeLabel(path, Role::Mono);
    box->setObjectName(QString::fromLatin1(name));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setWordWrap(true);
    return box;
}

// Buttons in a row, left-aligned.
QWidget* buttonRow(std::initializer_list<QPushButton*> buttons) {
    // Made without a parent: the row gets its owner when the caller adds it to a panel's layout.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(10);
    // The layout is already installed on the row, so adding a button also makes the row its parent
    // and owner.
    for (QPushButton* button : buttons) layout->addWidget(button);
    // The stretch takes the spare width, which keeps the buttons at their own size on the left.
    layout->addStretch();
    return row;
}

}  // namespace

SettingsView::SettingsView(const ViewContext& ctx, QWidget* parent)
    : LoadingView(parent), ctx_(ctx) {
    // Read once, when the view is made. The backend calls and texts below use this copy, so it
    // must not outlive a rename or a deletion; both end in a sign-out.
    userName_ = qs(ctx_.session.storedUser());
}

void SettingsView::load() {
    // One after the other; the first failure ends the loading and the rest keep
    // their initial values.
    auto run = [this]() -> Status {
        // The backend knows where a profile's files are; the view only shows it.
        auto files = ctx_.client.callCommand("get_user_data_files", {{"userName", ss(userName_)}});
        if (!files) return files.take_error();
        // The order matters: indexing a JSON value that is not an object by key throws, indexing
        // an absent key inserts a null, and get<std::string>() throws on another type. Each test
        // guards the one after it, and an odd answer becomes an ordinary error.
        if (!files->is_object() || !files->contains("finance") ||
            !(*files)["finance"].is_string() || !files->contains("transactions") ||
            !(*files)["transactions"].is_string()) {
            return fail("Unexpected answer from get_user_data_files: " + files->dump());
        }
        financePath_ = qs((*files)["finance"].get<std::string>());
        transactionsPath_ = qs((*files)["transactions"].get<std::string>());
        auto configPath = ctx_.client.callText("get_app_config_path");
        if (!configPath) return configPath.take_error();
        configPath_ = qs(*configPath);
        auto users = ctx_.client.listUsers();
        if (!users) return users.take_error();
        // Emptied only once the new list has arrived, so that a repeated load does not add the
        // names twice and a failed call leaves the earlier list alone. deleteSection() relies on
        // the count.
        profiles_.clear();
        for (const std::string& user : *users) profiles_ << qs(user);
        auto isProtected = ctx_.client.hasPassword(ss(userName_));
        if (!isProtected) return isProtected.take_error();
        // Decides which variant passwordSection() builds and whether the password dialog opens for
        // a change or for a first password.
        protected_ = *isProtected;
        auto ui = ctx_.client.callCommand("get_ui_config");
        if (!ui) return ui.take_error();
        // The same guard as for the file paths: the flag must be present and a real boolean before
        // it is read, so a 1 or "true" is refused as an unexpected answer.
        if (!ui->is_object() || !ui->contains("show_transactions") ||
            !(*ui)["show_transactions"].is_boolean()) {
            return fail("Unexpected answer from get_ui_config: " + ui->dump());
        }
        transactionsEnabled_ = (*ui)["show_transactions"].get<bool>();
        return {};
    };
    const Status status = run();
    if (!status) {
        logFailure("Failed to get settings:", status.error());
        // Both path boxes get this notice whichever step failed, even when the paths themselves
        // had been read.
        financePath_ = transactionsPath_ = QStringLiteral("Kunde inte hämta sökväg");
    }
    // Runs after a failure too, so the page appears with whatever is known.
    render();
}

// Asks the backend for nothing: the panels show what load() and the handlers left in the fields,
// and the appearance choice comes from the session's settings.
QWidget* SettingsView::buildContent() {
    QVBoxLayout* column = nullptr;
    // Sets column through the reference, so it has to come before the first addWidget().
    QWidget* content = makeCentredColumn(column, 900);
    column->addWidget(makeHeading(QStringLiteral("Inställningar")));
    column->addWidget(dataSection());
    column->addWidget(featureSection());
    column->addWidget(appearanceSection());
    column->addWidget(passwordSection());
    column->addWidget(configSection());
    column->addWidget(renameSection());
    column->addWidget(deleteSection());
    // Takes up the height left over, so the panels stay together at the top.
    column->addStretch();
    return content;
}

QWidget* SettingsView::dataSection() {
    auto* panel = new Panel(QStringLiteral("Datalagring"));
    auto* body = panel->body();
    body->addWidget(
        makeLabel(QStringLiteral("Ekonomidata (konton, saldon, månadskoll):"), Role::Muted));
    body->addWidget(pathBox(financePath_, "financePath"));
    body->addSpacing(4);
    body->addWidget(makeLabel(QStringLiteral("Transaktionsdata:"), Role::Muted));
    body->addWidget(pathBox(transactionsPath_, "transactionsPath"));
    body->addSpacing(4);
    body->addWidget(makeLabel(
        QStringLiteral("Dessa filer innehåller all data för användaren %1.").arg(quoted(userName_)),
        Role::Small));
    return panel;
}

QWidget* SettingsView::featureSection() {
    auto* panel = new Panel(QStringLiteral("Funktioner"));
    auto* check = new QCheckBox(QStringLiteral("Visa transaktionshantering"));
    check->setObjectName(QStringLiteral("transactionsCheck"));
    theme::setRole(check, Role::Switch);
    check->setCursor(Qt::PointingHandCursor);
    check->setChecked(transactionsEnabled_);
    // Every change of the box counts (mouse, keyboard, an assistive "toggle"),
    // so the box and the stored setting never disagree; the programmatic
    // setChecked above runs before the connection and so is not one of them.
    connect(check, &QCheckBox::toggled, this, &SettingsView::setTransactionsEnabled);
    panel->body()->addWidget(check);
    panel->body()->addWidget(makeLabel(
        QStringLiteral("Aktivera för att spåra utgifter och kategorisera transaktioner per konto. "
                       "Detta lägger till en \"Transaktioner\"-flik i navigeringsmenyn där du kan "
                       "registrera och analysera dina transaktioner."),
        Role::Small));
    return panel;
}

QWidget* SettingsView::appearanceSection() {
    auto* panel = new Panel(QStringLiteral("Utseende"));
    // A group of radio buttons: screen readers announce the group and the
    // chosen look; Tab reaches the group and the arrow keys choose.
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("appearanceChoice"));
    // The box has no visible title of its own, the panel carries it, so assistive tools need the
    // name given here.
    group->setAccessibleName(QStringLiteral("Utseende"));
    group->setFlat(true);
    auto* list = new QVBoxLayout(group);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    // Exclusive by default, so checking one button unchecks the others. As a child of the box it
    // lives exactly as long as the buttons it ties together.
    auto* buttons = new QButtonGroup(group);
    struct Choice {
        theme::Appearance appearance;
        const char* name;
        QString text;
    };
    const Choice choices[] = {
        {theme::Appearance::System, "appearanceSystem", QStringLiteral("Som systemet")},
        {theme::Appearance::Light, "appearanceLight", QStringLiteral("Ljust")},
        {theme::Appearance::Dark, "appearanceDark", QStringLiteral("Mörkt")},
    };
    const theme::Appearance current = theme::storedAppearance(ctx_.session.settings());
    for (const Choice& choice : choices) {
        auto* button = new QRadioButton(choice.text);
        button->setObjectName(QString::fromLatin1(choice.name));
        theme::setRole(button, Role::Switch);
        button->setCursor(Qt::PointingHandCursor);
        button->setChecked(choice.appearance == current);
        // The enum value serves as the button's id, and the handler below casts it back. Qt takes
        // an id of -1 to mean "choose one", so no appearance may have that value.
        buttons->addButton(button, static_cast<int>(choice.appearance));
        list->addWidget(button);
    }
    // Connected after the buttons show the stored choice, so that only the
    // user's changes count.
    connect(buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Going from light to dark emits twice, once for the button that goes off and once for the
        // one that comes on. Only the second carries the new choice.
        if (!checked) return;
        const auto choice = static_cast<theme::Appearance>(id);
        // Stored for the next start, then applied at once; unlike the transactions switch this
        // needs no reload of the interface.
        theme::storeAppearance(ctx_.session.settings(), choice);
        theme::setAppearance(choice);
    });
    panel->body()->addWidget(group);
    panel->body()->addWidget(makeLabel(
        QStringLiteral("\"Som systemet\" följer datorns inställning för ljust eller mörkt läge. "
                       "Valet gäller alla profiler på den här datorn."),
        Role::Small));
    return panel;
}

// Offers changing and removing when the profile is protected, otherwise setting a first password.
// The choice is made while building, so code that changes protected_ must render again, as
// confirmRemovePassword() does.
QWidget* SettingsView::passwordSection() {
    auto* panel = new Panel(QStringLiteral("Lösenordsskydd"));
    auto* body = panel->body();
    if (protected_) {
        body->addWidget(
            makeLabel(QStringLiteral("Denna användare är lösenordsskyddad. All data är krypterad."),
                      Role::Body));
        auto* change = makeButton(QStringLiteral("Ändra lösenord"), Role::Primary);
        change->setObjectName(QStringLiteral("changePasswordButton"));
        auto* remove = makeButton(QStringLiteral("Ta bort lösenordsskydd"), Role::Danger);
        remove->setObjectName(QStringLiteral("removePasswordButton"));
        connect(change, &QPushButton::clicked, this, &SettingsView::openPasswordDialog);
        connect(remove, &QPushButton::clicked, this, &SettingsView::confirmRemovePassword);
        body->addWidget(buttonRow({change, remove}));
    } else {
        body->addWidget(makeLabel(
            QStringLiteral("Skydda din data med ett lösenord. All data kommer att krypteras."),
            Role::Body));
        body->addWidget(makeLabel(
            QStringLiteral("Varning: Om du glömmer lösenordet finns ingen återställning."),
            Role::Warning));
        auto* set = makeButton(QStringLiteral("Ställ in lösenord"), Role::Primary);
        set->setObjectName(QStringLiteral("setPasswordButton"));
        connect(set, &QPushButton::clicked, this, &SettingsView::openPasswordDialog);
        body->addWidget(buttonRow({set}));
    }
    return panel;
}

QWidget* SettingsView::configSection() {
    auto* panel = new Panel(QStringLiteral("Konfigurationsfil"));
    auto* body = panel->body();
    body->addWidget(makeLabel(
        QStringLiteral("Här kan du anpassa UI-inställningar som datakatalog och fönsterstorlek."),
        Role::Body));
    body->addWidget(makeLabel(QStringLiteral("Konfigurationsfil:"), Role::Muted));
    body->addWidget(
        pathBox(configPath_.isEmpty() ? QStringLiteral("Laddar...") : configPath_, "configPath"));
    body->addWidget(makeLabel(QStringLiteral("Redigera denna fil för att ändra "
                                             "användarinställningar. Starta om appen efter "
                                             "ändringar."),
                              Role::Small));
    auto* reset =
        makeButton(QStringLiteral("Återställ konfiguration till standard"), Role::Secondary);
    reset->setObjectName(QStringLiteral("resetConfigButton"));
    connect(reset, &QPushButton::clicked, this, &SettingsView::confirmResetConfig);
    body->addWidget(buttonRow({reset}));
    return panel;
}

QWidget* SettingsView::renameSection() {
    auto* panel = new Panel(QStringLiteral("Byt namn på användare"));
    panel->body()->addWidget(
        makeLabel(QStringLiteral("Byt namn på användaren %1.").arg(quoted(userName_)), Role::Body));
    auto* rename = makeButton(QStringLiteral("Byt namn på användare"), Role::Primary);
    rename->setObjectName(QStringLiteral("renameButton"));
    connect(rename, &QPushButton::clicked, this, &SettingsView::openRenameDialog);
    panel->body()->addWidget(buttonRow({rename}));
    return panel;
}

QWidget* SettingsView::deleteSection() {
    auto* panel = new Panel(QStringLiteral("Ta bort användare"), nullptr, true);
    // With two profiles the button works; with one it is off. An empty list, as after a load that
    // failed before the names came, also counts as the last profile, so deletion stays off when
    // the number is unknown.
    const bool last = profiles_.size() <= 1;
    QString text = QStringLiteral("Ta bort användaren %1 och all tillhörande data permanent.")
                       .arg(quoted(userName_));
    if (last) text += QStringLiteral(" Du kan inte ta bort den sista användaren.");
    auto* description = makeLabel(text, Role::Body);
    description->setObjectName(QStringLiteral("deleteDescription"));
    panel->body()->addWidget(description);
    auto* remove =
        makeButton(QStringLiteral("Ta bort användare %1").arg(quoted(userName_)), Role::Danger);
    remove->setObjectName(QStringLiteral("deleteUserButton"));
    // A disabled button emits no clicks, so confirmDelete() cannot be reached from here for the
    // last profile.
    remove->setEnabled(!last);
    connect(remove, &QPushButton::clicked, this, &SettingsView::confirmDelete);
    panel->body()->addWidget(buttonRow({remove}));
    return panel;
}

// Drops the password first, then signs out. Signing out makes the shell clear the view on display,
// which is this one, so callers keep this as their last step and touch no member afterwards.
void SettingsView::endSession() {
    ctx_.session.clearSessionPassword();
    ctx_.signOut();
}

void SettingsView::setTransactionsEnabled(bool enabled) {
    // Already the known setting: no backend call and no reload of the interface.
    if (enabled == transactionsEnabled_) return;
    const Status status = ctx_.client.callVoid("set_show_transactions", {{"enabled", enabled}});
    if (!status) {
        logFailure("Failed to update setting:", status.error());
        ctx_.dialogs.notify(
            this, QStringLiteral("Kunde inte uppdatera inställning: ") + qs(status.error()));
        // The field still holds the old value, so the rebuilt box springs back. If the box was off
        // and the user ticks it, a failed call leaves transactionsEnabled_ false and the new box
        // is off again.
        render();
        return;
    }
    transactionsEnabled_ = enabled;
    // Only queues the reload, so this handler, and the check box that called it, can finish before
    // the interface is replaced.
    ctx_.reloadUi();
}

void SettingsView::openPasswordDialog() {
    auto* dialog = new PasswordDialog(this, ctx_, userName_, protected_);
    // The session still holds the password from before, so the user is signed out and has to enter
    // the profile again with the new one.
    connect(dialog, &PasswordDialog::saved, this, &SettingsView::endSession);
    dialog->open();
}

void SettingsView::confirmRemovePassword() {
    auto* dialog = new ConfirmDialog(
        this, QStringLiteral("Ta bort lösenordsskydd"),
        QStringLiteral("Är du säker på att du vill ta bort lösenordsskyddet? Din data kommer att "
                       "dekrypteras och sparas utan kryptering."),
        QStringLiteral("Ta bort skydd"));
    dialog->setObjectName(QStringLiteral("removePasswordDialog"));
    // With the view as context object, Qt drops the connection when the view is destroyed, so the
    // lambda never runs with a dangling this.
    connect(dialog, &ConfirmDialog::confirmed, this, [this, dialog] {
        // The dialog stays open after a failure and can be confirmed again; the message from the
        // previous try must not linger.
        dialog->setError(QString());
        // The password is not asked for again: the one given at sign-in is sent along. The
        // reference is used only before the session's password is cleared further down.
        const auto& password = ctx_.session.getSessionPassword();
        if (!password) {
            dialog->setError(QStringLiteral("Inget lösenord i sessionen"));
            return;
        }
        const Status status = ctx_.client.callVoid(
            "remove_user_password", {{"userName", ss(userName_)}, {"currentPassword", *password}});
        if (!status) {
            logFailure("Failed to remove password:", status.error());
            // The error code goes along with a fallback text, which names a wrong password apart
            // from every other failure.
            dialog->setError(passwordFailureText(
                status.error_code(), status.error_code() == ErrorCode::WrongPassword
                                         ? QStringLiteral("Fel lösenord")
                                         : QStringLiteral("Kunde inte ta bort lösenordsskyddet")));
            return;
        }
        dialog->closeDialog();
        // Reached only after the backend has removed the protection. The field and the session
        // must both change before render(), which then builds the panel that offers a first
        // password. The user stays signed in.
        protected_ = false;
        ctx_.session.clearSessionPassword();
        render();
    });
    dialog->open();
}

void SettingsView::confirmResetConfig() {
    auto* dialog = new ConfirmDialog(
        this, QStringLiteral("Återställ konfiguration"),
        QStringLiteral("Är du säker på att du vill återställa konfigurationen till "
                       "standardinställningar? Detta kommer att återställa datakatalog och "
                       "fönsterstorlek till ursprungliga värden."),
        QStringLiteral("Återställ"));
    dialog->setObjectName(QStringLiteral("resetConfigDialog"));
    connect(dialog, &ConfirmDialog::confirmed, this, [this, dialog] {
        // Takes no user name: the reset concerns the application's configuration, not this
        // profile's data.
        const Status status = ctx_.client.callVoid("reset_app_config");
        if (!status) {
            logFailure("Failed to reset config:", status.error());
            ctx_.dialogs.notify(this, QStringLiteral("Kunde inte återställa konfigurationen: ") +
                                          qs(status.error()));
            return;
        }
        // The question is closed before the notice appears. After a failure it stays open instead,
        // so the reset can be tried again.
        dialog->closeDialog();
        ctx_.dialogs.notify(this, QStringLiteral("Konfigurationen har återställts till "
                                                 "standardinställningar. Starta om appen för att "
                                                 "tillämpa ändringarna."));
    });
    dialog->open();
}

void SettingsView::openRenameDialog() {
    auto* dialog = new RenameDialog(this, ctx_, userName_);
    // userName_ is the old name from here on, so the view cannot go on. Signing out returns to the
    // start page, which lists the profiles afresh and so shows the new name.
    connect(dialog, &RenameDialog::renamed, this, [this] { ctx_.signOut(); });
    dialog->open();
}

void SettingsView::confirmDelete() {
    auto* dialog = new ConfirmDialog(
        this, QStringLiteral("Ta bort användare"),
        QStringLiteral("Är du säker på att du vill ta bort användaren %1? All data kommer att "
                       "raderas permanent.")
            .arg(quoted(userName_)),
        QStringLiteral("Ta bort"));
    dialog->setObjectName(QStringLiteral("deleteUserDialog"));
    connect(dialog, &ConfirmDialog::confirmed, this, [this, dialog] {
        const Status status = ctx_.client.deleteUser(ss(userName_));
        if (!status) {
            logFailure("Failed to delete user:", status.error());
            ctx_.dialogs.notify(
                this, QStringLiteral("Kunde inte ta bort användare: ") + qs(status.error()));
            return;
        }
        // Close the dialog while the view is still in place; endSession() comes last because the
        // profile is gone and the view goes with it.
        dialog->closeDialog();
        endSession();
    });
    dialog->open();
}

}  // namespace saldovyn
