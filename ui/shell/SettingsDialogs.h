#pragma once

#include "widgets/ConfirmDialog.h"
#include "widgets/OverlayDialog.h"
#include "widgets/ViewContext.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace saldovyn {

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
