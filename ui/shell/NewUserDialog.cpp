/*
 * Asks for a user name and creates the profile for it. The button and Enter both lead to create(),
 * which trims and checks the name and then calls createProfile(); that compares it with the
 * backend's list before the first finance document is written. A failure at either step stays in
 * the dialog as an error line, and success closes the dialog before created() is sent.
 */
#include "shell/NewUserDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "client/FinanceStore.h"
#include "finance/finance_data.h"
#include "shell/UserName.h"
#include "text/calendar.h"
#include "widgets/Console.h"
#include "widgets/Widgets.h"

namespace saldovyn {

Status createProfile(BackendClient& client, const QString& name) {
    // The first finance document is written without looking at what is there,
    // so a taken name has to be refused here or its data would be replaced.
    auto users = client.listUsers();
    // Without the list a taken name cannot be ruled out, so nothing is written.
    if (!users) return users.take_error();
    const std::string wanted = ss(name);
    // The comparison is exact: "Anna" and "anna" count as two names here.
    if (std::find(users->begin(), users->end(), wanted) != users->end()) {
        return fail(ss(QStringLiteral("Användaren '%1' finns redan").arg(name)));
    }
    return createInitialFinanceData(client, wanted, localToday());
}

NewUserDialog::NewUserDialog(QWidget* anchor, const ViewContext& ctx)
    : OverlayDialog(anchor, QStringLiteral("Skapa ny användare"), 420), ctx_(ctx) {
    setObjectName(QStringLiteral("newUserDialog"));
    field_ = makeField(QStringLiteral("Ange användarnamn"), false, this);
    field_->setObjectName(QStringLiteral("userNameField"));
    body()->addWidget(field_);
    error_ = makeErrorLine(this);
    error_->setObjectName(QStringLiteral("newUserError"));
    body()->addWidget(error_);

    addCancelButton();
    createButton_ = addButton(QStringLiteral("Skapa"), Role::Primary);
    createButton_->setObjectName(QStringLiteral("createButton"));
    createButton_->setEnabled(false);

    // Trimmed as in create(), so a name made of spaces alone leaves the button disabled.
    connect(field_, &QLineEdit::textChanged, this,
            [this](const QString& text) { createButton_->setEnabled(!text.trimmed().isEmpty()); });
    // Enter acts like the button, so it does nothing while the button is disabled.
    connect(field_, &QLineEdit::returnPressed, createButton_, &QPushButton::click);
    connect(createButton_, &QPushButton::clicked, this, &NewUserDialog::create);
}

void NewUserDialog::showError(const QString& text) { error_->setText(text); }

void NewUserDialog::create() {
    const QString name = field_->text().trimmed();
    const NameCheck check = checkUserName(name);
    if (!check.valid) {
        showError(check.error.isEmpty() ? QStringLiteral("Ogiltigt användarnamn") : check.error);
        return;
    }
    const Status status = createProfile(ctx_.client, name);
    if (!status) {
        logFailure("Failed to create user:", status.error());
        // The status carries either the Swedish text for a taken name or the backend's own; the
        // general wording is used only when it is empty.
        showError(status.error().empty() ? QStringLiteral("Kunde inte skapa användare")
                                         : qs(status.error()));
        return;
    }
    // The signal is sent from this object after closing, so closeDialog() must not delete the
    // dialog at once.
    closeDialog();
    emit created(name);
}

}  // namespace saldovyn
