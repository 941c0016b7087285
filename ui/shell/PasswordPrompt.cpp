/*
 * Has the backend check a typed password and reports a sign-in only when it is right. signIn()
 * makes the call between setBusy(true) and setBusy(false), and the thread waits for it.
 * updateButton() combines busy_ with the field's content, so the button is enabled only when no
 * check runs and something is typed.
 */
#include "shell/PasswordPrompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/Console.h"
#include "widgets/Widgets.h"

namespace saldovyn {

// A missing encryption module gets its own text, as a new installation is the remedy; other codes
// get the caller's wording.
QString passwordFailureText(ErrorCode code, const QString& otherwise) {
    return code == ErrorCode::CryptoModuleMissing ? QString::fromUtf8(kCryptoModuleMissingText)
                                                  : otherwise;
}

PasswordPrompt::PasswordPrompt(QWidget* anchor, const ViewContext& ctx, const QString& userName,
                               const QString& note)
    : OverlayDialog(anchor, QStringLiteral("Ange lösenord"), 400), ctx_(ctx), userName_(userName) {
    setObjectName(QStringLiteral("passwordPrompt"));
    // The name goes into rich text, so it is escaped: a less-than sign in it would otherwise be
    // read as markup.
    auto* who = makeRichLabel(QStringLiteral("Användare: <b>%1</b>").arg(userName.toHtmlEscaped()),
                              Role::Muted, this);
    who->setObjectName(QStringLiteral("promptUser"));
    body()->addWidget(who);
    if (!note.isEmpty()) {
        auto* why = makeLabel(note, Role::Body, this);
        why->setObjectName(QStringLiteral("passwordChangedNote"));
        why->setWordWrap(true);
        body()->addWidget(why);
    }
    body()->addSpacing(4);

    field_ = makeField(QStringLiteral("Lösenord"), true, this);
    field_->setObjectName(QStringLiteral("passwordField"));
    body()->addWidget(field_);
    error_ = makeErrorLine(this);
    error_->setObjectName(QStringLiteral("passwordError"));
    body()->addWidget(error_);

    cancel_ = addCancelButton();
    signInButton_ = addButton(QStringLiteral("Logga in"), Role::Primary);
    signInButton_->setObjectName(QStringLiteral("signInButton"));

    connect(field_, &QLineEdit::textChanged, this, &PasswordPrompt::updateButton);
    // Enter goes straight to signIn() and not through the button, which is why signIn() tests for
    // busy and empty itself.
    connect(field_, &QLineEdit::returnPressed, this, &PasswordPrompt::signIn);
    connect(signInButton_, &QPushButton::clicked, this, &PasswordPrompt::signIn);
    // textChanged has not fired yet, so this call disables the button for the empty field.
    updateButton();
}

void PasswordPrompt::updateButton() {
    signInButton_->setEnabled(!busy_ && !field_->text().isEmpty());
}

void PasswordPrompt::setBusy(bool busy) {
    busy_ = busy;
    signInButton_->setText(busy ? QStringLiteral("Verifierar...") : QStringLiteral("Logga in"));
    cancel_->setEnabled(!busy);
    field_->setReadOnly(busy);
    // The dialog has to outlive the call, as signIn() goes on using its members afterwards.
    setDismissable(!busy);
    updateButton();
}

void PasswordPrompt::signIn() {
    if (busy_) return;
    const QString password = field_->text();
    if (password.isEmpty()) {
        error_->setText(QStringLiteral("Ange lösenord"));
        return;
    }
    error_->clear();
    setBusy(true);
    // The check derives a key and holds the thread; show the busy state first.
    repaint();
    auto answer = ctx_.client.callBool("verify_user_password",
                                       {{"userName", ss(userName_)}, {"password", ss(password)}});
    // Done before the answer is looked at, so that both error returns below leave a usable dialog.
    setBusy(false);
    if (!answer) {
        logFailure("Failed to verify password:", answer.error());
        error_->setText(passwordFailureText(answer.error_code(),
                                            QStringLiteral("Kunde inte verifiera lösenord")));
        return;
    }
    // The call worked but the password was wrong; this is an ordinary answer and is not logged,
    // unlike a failed call.
    if (!*answer) {
        error_->setText(QStringLiteral("Fel lösenord"));
        // Emptying the field also disables the button through textChanged, while the error line
        // stays.
        field_->clear();
        return;
    }
    // Set before signedIn() is sent, so that its receivers find the password in the session.
    ctx_.session.setSessionPassword(ss(password));
    const QString name = userName_;
    closeDialog();
    emit signedIn(name);
}

}  // namespace saldovyn
