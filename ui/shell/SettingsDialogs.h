#pragma once

#include "widgets/OverlayDialog.h"
#include "widgets/ViewContext.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace saldovyn {

// A question drawn by the interface itself: the message, an error line, a grey
// "Avbryt" and a red action button. The caller decides what confirming does and
// whether the dialog closes.
class ConfirmDialog : public OverlayDialog {
    Q_OBJECT
public:
    ConfirmDialog(QWidget* anchor, const QString& title, const QString& message,
                  const QString& action);
    void setError(const QString& text);

signals:
    void confirmed();

private:
    QLabel* error_;
};

// "Ställ in lösenord" / "Ändra lösenord" for the open profile.
class PasswordDialog : public OverlayDialog {
    Q_OBJECT
public:
    PasswordDialog(QWidget* anchor, const ViewContext& ctx, const QString& userName, bool changing);

signals:
    // The backend has the new password; the dialog has closed.
    void saved();

private:
    void save();
    void setBusy(bool busy);

    ViewContext ctx_;
    QString userName_;
    bool changing_;
    QLineEdit* current_ = nullptr;
    QLineEdit* next_;
    QLineEdit* confirm_;
    QLabel* error_;
    QPushButton* cancel_;
    QPushButton* saveButton_;
};

// "Byt namn på användare" for the open profile.
class RenameDialog : public OverlayDialog {
    Q_OBJECT
public:
    RenameDialog(QWidget* anchor, const ViewContext& ctx, const QString& userName);

signals:
    // The profile has the new name; the dialog has closed.
    void renamed(const QString& newName);

private:
    void rename();

    ViewContext ctx_;
    QString userName_;
    QLineEdit* field_;
    QLabel* error_;
};

}  // namespace saldovyn
