#pragma once

#include "widgets/OverlayDialog.h"
#include "widgets/ViewContext.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace saldovyn {

// "Skapa ny användare": checks the typed name and creates the profile by
// writing its first finance document.
class NewUserDialog : public OverlayDialog {
    Q_OBJECT
public:
    NewUserDialog(QWidget* anchor, const ViewContext& ctx);

signals:
    // The profile exists now; the dialog has closed.
    void created(const QString& userName);

private:
    void create();
    void showError(const QString& text);

    ViewContext ctx_;
    QLineEdit* field_;
    QLabel* error_;
    QPushButton* createButton_;
};

// Creates a new profile under `name` unless a profile of that name exists;
// the error is the text to show (Swedish for a taken name, else the backend's).
Status createProfile(BackendClient& client, const QString& name);

}  // namespace saldovyn
