/*
 * Collects a goal from form fields and hands it to a callback; the dialog itself knows nothing of
 * the store. The constructor builds the fields and, for an edit, fills them from the given goal.
 * submit then turns the texts into a Goal through goalFromInput, adds the remembered id and calls
 * save_. The dialog closes and emits saved after save_ has succeeded, so a listener can count on
 * the callback having done its work.
 */
#include "networth/GoalDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "finance/account_list.h"
#include "finance/goals.h"
#include "text/number_text.h"
#include "widgets/Console.h"
#include "widgets/GoneElsewhere.h"
#include "widgets/NumberValidator.h"
#include "widgets/Widgets.h"

namespace saldovyn {

// The goal pointer is read during construction alone, and its id is copied, so it need not stay
// valid afterwards.
GoalDialog::GoalDialog(QWidget* anchor, const std::vector<Account>& accounts, const Goal* goal,
                       std::function<Status(const Goal&)> save)
    : OverlayDialog(anchor, goal ? QStringLiteral("Redigera mål") : QStringLiteral("Nytt mål"),
                    440),
      id_(goal ? goal->id : std::string()),
      save_(std::move(save)) {
    setObjectName(QStringLiteral("goalDialog"));
    // A caption above each field; it is the field's accessible name too.
    auto addField = [this](const QString& caption, QWidget* field) {
        auto* label = makeLabel(caption, Role::Muted, this);
        label->setBuddy(field);
        field->setAccessibleName(caption);
        body()->addWidget(label);
        body()->addWidget(field);
    };

    name_ = makeField(QStringLiteral("t.ex. Buffert"), false, this);
    name_->setObjectName(QStringLiteral("goalName"));
    addField(QStringLiteral("Namn"), name_);

    counts_ = new QComboBox(this);
    counts_->setObjectName(QStringLiteral("goalCounts"));
    theme::setRole(counts_, Role::Field);
    // Empty item data means net worth; submit reads it as no account id. The other items carry
    // their account's id.
    counts_->addItem(QStringLiteral("Nettoförmögenhet"), QString());
    // Hidden accounts are offered too, after the visible ones. Without them a goal on a hidden
    // account would find no match below and be labelled as removed.
    std::vector<Account> assets = visibleAccountList(accounts);
    for (const Account& a : hiddenAccountList(accounts)) assets.push_back(a);
    for (const Account& a : assets)
        if (a.isAsset()) counts_->addItem(qs(a.name), qs(a.id));
    addField(QStringLiteral("Gäller"), counts_);

    target_ = makeField(QStringLiteral("t.ex. 100 000"), false, this);
    target_->setObjectName(QStringLiteral("goalTarget"));
    target_->setValidator(new NumberValidator(target_));
    addField(QStringLiteral("Målbelopp (kr)"), target_);

    date_ = makeField(QStringLiteral("ÅÅÅÅ-MM-DD"), false, this);
    date_->setObjectName(QStringLiteral("goalDate"));
    addField(QStringLiteral("Datum (valfritt)"), date_);

    error_ = makeErrorLine(this);
    error_->setObjectName(QStringLiteral("goalError"));
    error_->setWordWrap(true);
    body()->addWidget(error_);

    if (goal) {
        name_->setText(qs(goal->name));
        if (goal->accountId) {
            // findData gives -1 when no item carries the id.
            int index = counts_->findData(qs(*goal->accountId));
            if (index < 0) {
                // Kept as it is unless the user chooses another: the account
                // may come back with a sync, and nothing changes unasked.
                counts_->addItem(QStringLiteral("Borttaget konto"), qs(*goal->accountId));
                index = counts_->count() - 1;
            }
            // Without this the first item would stay chosen, and saving would silently turn an
            // account goal into a net-worth goal.
            counts_->setCurrentIndex(index);
        }
        target_->setText(qs(jsNumberText(goal->target)));
        if (goal->date) date_->setText(qs(*goal->date));
    }

    addCancelButton();
    action_ =
        addButton(goal ? QStringLiteral("Spara") : QStringLiteral("Lägg till"), Role::Primary);
    action_->setObjectName(QStringLiteral("goalSubmit"));
    action_->setDefault(true);
    connect(action_, &QPushButton::clicked, this, &GoalDialog::submit);
    for (QLineEdit* field : {name_, target_, date_})
        connect(field, &QLineEdit::returnPressed, this, &GoalDialog::submit);
}

// Runs on the button and on Enter in a text field. Both failure paths return before closeDialog,
// so what was typed stays for another try.
void GoalDialog::submit() {
    GoalInput input;
    input.name = ss(name_->text());
    const QString account = counts_->currentData().toString();
    if (!account.isEmpty()) input.accountId = ss(account);
    input.target = ss(target_->text());
    input.date = ss(date_->text());
    auto goal = goalFromInput(input);
    if (!goal) {
        error_->setText(qs(goal.error()));
        return;
    }
    // Empty for a new goal; the save callback is expected to give it an id.
    goal->id = id_;
    if (Status s = save_(*goal); !s) {
        logFailure("Failed to save goal:", s.error());
        // NotFound means the goal is no longer in the store, so it gets its own wording instead of
        // the general failure text.
        error_->setText(s.error_code() == ErrorCode::NotFound
                            ? goneElsewhereText(Gone::Goal)
                            : QStringLiteral("Kunde inte spara målet: ") + qs(s.error()));
        return;
    }
    closeDialog();
    emit saved();
}

}  // namespace saldovyn
