/*
 * Two dialogs for an existing user: one sets or changes the password, the other changes the name.
 * Both check the input first, show a problem in their error line and, on success, close before
 * they send their signal. PasswordDialog picks the backend command by changing_ and disables its
 * buttons during the long call. RenameDialog also moves the session to the new name, while
 * PasswordDialog leaves the session as it is.
 */
#include "shell/SettingsDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/PasswordPrompt.h"
#include "shell/UserName.h"
#include "widgets/Console.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// Adds a caption, the field and a small gap to the end of body, so the order of the calls is the
// order on screen.
QLineEdit* addPasswordField(QVBoxLayout* body, QWidget* parent, const QString& label,
                            const char* name) {
    auto* caption = makeLabel(label, Role::Muted, parent);
    body->addWidget(caption);
    auto* field = makeField(label, true, parent);
    field->setObjectName(QString::fromLatin1(name));
    body->addWidget(field);
    body->addSpacing(4);
    return field;
}

}  // namespace

// With changing true the dialog asks for the current password as well; otherwise it warns that a
// forgotten password cannot be restored.
PasswordDialog::PasswordDialog(QWidget* anchor, const ViewContext& ctx, const QString& userName,
                               bool changing)
    : OverlayDialog(
          anchor, changing ? QStringLiteral("Ändra lösenord") : QStringLiteral("Ställ in lösenord"),
          440),
      ctx_(ctx),
      userName_(userName),
      changing_(changing) {
    setObjectName(QStringLiteral("passwordDialog"));
    if (!changing) {
        body()->addWidget(makeLabel(
            QStringLiteral("Varning: Om du glömmer lösenordet går det inte att återställa. All "
                           "data kommer att vara oåtkomlig."),
            Role::Warning, this));
        body()->addSpacing(4);
    } else {
        // Assigned in this branch only, so save() has to test changing_ before it reads current_.
        current_ = addPasswordField(body(), this, QStringLiteral("Nuvarande lösenord"),
                                    "currentPasswordField");
    }
    next_ = addPasswordField(body(), this, QStringLiteral("Nytt lösenord"), "newPasswordField");
    confirm_ =
        addPasswordField(body(), this, QStringLiteral("Bekräfta lösenord"), "confirmPasswordField");
    error_ = makeErrorLine(this);
    error_->setObjectName(QStringLiteral("passwordDialogError"));
    body()->addWidget(error_);

    cancel_ = addCancelButton();
    saveButton_ = addButton(QStringLiteral("Spara"), Role::Primary);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    connect(saveButton_, &QPushButton::clicked, this, &PasswordDialog::save);
    // Enter saves from the last field only; the fields above it do not react to it.
    connect(confirm_, &QLineEdit::returnPressed, this, &PasswordDialog::save);
}

// The save button doubles as the busy flag: save() returns at once while it is disabled, so it
// must be enabled again after each call.
void PasswordDialog::setBusy(bool busy) {
    saveButton_->setEnabled(!busy);
    cancel_->setEnabled(!busy);
    saveButton_->setText(busy ? QStringLiteral("Sparar...") : QStringLiteral("Spara"));
    setDismissable(!busy);
}

void PasswordDialog::save() {
    // Enter in the last field gets here without the button, so its disabled state has to be tested
    // by hand.
    if (!saveButton_->isEnabled()) return;
    error_->clear();
    const QString next = next_->text();
    // The checks run in order and the first problem found is the one shown. The password is not
    // trimmed, so spaces in it count.
    QString problem;
    if (next.isEmpty()) {
        problem = QStringLiteral("Ange ett nytt lösenord");
    } else if (next.toUcs4().size() < 4) {
        // Counted in code points, not UTF-16 units: three emoji of two units each have a QString
        // size of 6 but count as 3, so they are refused, while four of them pass.
        problem = QStringLiteral("Lösenordet måste vara minst 4 tecken");
    } else if (confirm_->text() != next) {
        problem = QStringLiteral("Lösenorden matchar inte");
    } else if (changing_ && current_->text().isEmpty()) {
        problem = QStringLiteral("Ange ditt nuvarande lösenord");
    }
    if (!problem.isEmpty()) {
        error_->setText(problem);
        return;
    }

    // Comes after the checks, so refused input never leaves the dialog busy.
    setBusy(true);
    // Re-encrypting the files derives keys and holds the thread; paint first.
    repaint();
    // The two commands name the new password differently: "newPassword" when changing, "password"
    // when setting one.
    const Status status =
        changing_ ? ctx_.client.callVoid("change_user_password",
                                         {{"userName", ss(userName_)},
                                          {"currentPassword", ss(current_->text())},
                                          {"newPassword", ss(next)}})
                  : ctx_.client.callVoid("set_user_password",
                                         {{"userName", ss(userName_)}, {"password", ss(next)}});
    // Comes before the result is read, so a failed save leaves the dialog ready for another try,
    // with the fields still filled.
    setBusy(false);
    if (!status) {
        // A wrong current password is a user's mistake and is shown without logging. Other codes
        // are logged, and passwordFailureText() tells a missing encryption module from the rest.
        if (status.error_code() == ErrorCode::WrongPassword) {
            error_->setText(QStringLiteral("Fel nuvarande lösenord"));
        } else {
            logFailure("Failed to change password:", status.error());
            error_->setText(passwordFailureText(status.error_code(),
                                                QStringLiteral("Kunde inte ändra lösenord")));
        }
        return;
    }
    // saved() is still sent from this object, so closeDialog() must not delete it at once.
    closeDialog();
    emit saved();
}

RenameDialog::RenameDialog(QWidget* anchor, const ViewContext& ctx, const QString& userName)
    : OverlayDialog(anchor, QStringLiteral("Byt namn på användare"), 440),
      ctx_(ctx),
      userName_(userName) {
    setObjectName(QStringLiteral("renameDialog"));
    body()->addWidget(
        makeLabel(QStringLiteral("Ange ett nytt namn för användaren \"%1\".").arg(userName),
                  Role::Body, this));
    field_ = makeField(QStringLiteral("Nytt användarnamn"), false, this);
    field_->setObjectName(QStringLiteral("newNameField"));
    // Starts from the current name, so a small correction needs no retyping. An unchanged name
    // gets no special treatment and goes to renameUser() like another.
    field_->setText(userName);
    body()->addWidget(field_);
    error_ = makeErrorLine(this);
    error_->setObjectName(QStringLiteral("renameError"));
    body()->addWidget(error_);
    addCancelButton();
    // Not kept as a member, since rename() has no busy state and never changes the button.
    auto* confirm = addButton(QStringLiteral("Byt namn"), Role::Primary);
    confirm->setObjectName(QStringLiteral("renameConfirmButton"));
    connect(confirm, &QPushButton::clicked, this, &RenameDialog::rename);
    connect(field_, &QLineEdit::returnPressed, this, &RenameDialog::rename);
}

void RenameDialog::rename() {
    error_->clear();
    // Outer spaces go first: " Anna " is checked and sent as "Anna".
    const QString name = field_->text().trimmed();
    const NameCheck check = checkUserName(name);
    if (!check.valid) {
        error_->setText(check.error.isEmpty() ? QStringLiteral("Ogiltigt användarnamn")
                                              : check.error);
        return;
    }
    const Status status = ctx_.client.renameUser(ss(userName_), ss(name));
    if (!status) {
        logFailure("Failed to rename user:", status.error());
        // The name has passed checkUserName() by now, so this refusal comes from the backend and
        // its text is shown unchanged.
        error_->setText(qs(status.error()));
        return;
    }
    // Reached only when the backend has renamed the user; after a failure the session keeps the
    // old name and its password.
    ctx_.session.setCurrentUser(ss(name));
    // Receivers of renamed() find the new name in the session but no password, so they must not
    // count on one.
    ctx_.session.clearSessionPassword();
    closeDialog();
    emit renamed(name);
}

}  // namespace saldovyn
