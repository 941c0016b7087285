#pragma once

#include "base/result.h"
#include "widgets/OverlayDialog.h"
#include "widgets/ViewContext.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace saldovyn {

// What a password dialog says when the backend failed: that the encryption
// module is missing (ErrorCode::CryptoModuleMissing), else `otherwise`.
QString passwordFailureText(ErrorCode code, const QString& otherwise);

inline constexpr char kCryptoModuleMissingText[] =
    "Lösenordsskyddade profiler kan inte öppnas eller skyddas: Saldovyns del för kryptering "
    "(libsaldovyn_crypto.so) saknas eller är skadad. Installera om Saldovyn.";

// "Ange lösenord": asks for the password of a protected profile and checks it
// with the backend before the profile opens.
class PasswordPrompt : public OverlayDialog {
    Q_OBJECT
public:
    // `note`, when given, says why the password is asked for again.
    PasswordPrompt(QWidget* anchor, const ViewContext& ctx, const QString& userName,
                   const QString& note = {});

signals:
    // The password was right and is now the session password.
    void signedIn(const QString& userName);

private:
    void signIn();
    void setBusy(bool busy);
    void updateButton();

    ViewContext ctx_;
    QString userName_;
    QLineEdit* field_;
    QLabel* error_;
    QPushButton* cancel_;
    QPushButton* signInButton_;
    bool busy_ = false;
};

}  // namespace saldovyn
