/*
 * Lets the user pick the account a statement belongs to, or create one on the spot, by switching a
 * stacked widget between a combo box page and a name form. The chosen id is held in accountId_,
 * where an empty string means no choice, and accountChanged tells listeners to look again after a
 * choice, a new list or a page switch. Creating an account stores it, lets the owner reload
 * through accountsChanged_, then selects the new entry and returns to the combo box.
 */
#include "widgets/StatementAccountPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "client/TransactionStore.h"
#include "crypto/uuid.h"
#include "widgets/Console.h"
#include "widgets/Dialogs.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

StatementAccountPicker::StatementAccountPicker(const StoreContext& store, Dialogs& dialogs,
                                               std::function<void()> accountsChanged,
                                               QWidget* parent)
    : QWidget(parent),
      store_(store),
      dialogs_(dialogs),
      accountsChanged_(std::move(accountsChanged)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    stack_ = new QStackedWidget;

    auto* choice = new QWidget;
    auto* choiceLayout = new QVBoxLayout(choice);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->setSpacing(8);
    choice_ = new QComboBox;
    choice_->setObjectName(QStringLiteral("importAccount"));
    choice_->setAccessibleName(QStringLiteral("Konto"));
    theme::setRole(choice_, Role::Field);
    auto* newButton = makeButton(QStringLiteral("+ Nytt konto"), Role::Small);
    newButton->setObjectName(QStringLiteral("newAccountButton"));
    auto* newRow = new QHBoxLayout;
    newRow->setSpacing(8);
    newRow->addWidget(choice_, 1);
    newRow->addWidget(newButton);
    choiceLayout->addLayout(newRow);
    // The order of the pages matters: setNewAccountMode and initialFocus rely on the combo box
    // being page 0 and the name form page 1.
    stack_->addWidget(choice);

    auto* create = new QWidget;
    auto* createLayout = new QHBoxLayout(create);
    createLayout->setContentsMargins(0, 0, 0, 0);
    createLayout->setSpacing(8);
    newName_ = makeField(QStringLiteral("Kontonamn (t.ex. SEB Lön)"), false);
    newName_->setObjectName(QStringLiteral("newAccountName"));
    newName_->setAccessibleName(QStringLiteral("Kontonamn"));
    createLayout->addWidget(newName_, 1);
    create_ = makeButton(QStringLiteral("Skapa konto"), Role::Primary);
    create_->setObjectName(QStringLiteral("createAccountButton"));
    // The field starts empty and textChanged fires only on an edit, so the button has to start
    // disabled.
    create_->setEnabled(false);
    createLayout->addWidget(create_);
    cancelNew_ = makeButton(QStringLiteral("Avbryt"), Role::Secondary);
    cancelNew_->setObjectName(QStringLiteral("cancelNewAccountButton"));
    createLayout->addWidget(cancelNew_);
    stack_->addWidget(create);
    outer->addWidget(stack_);

    connect(choice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 0 is the placeholder and -1 an empty combo box; both count as no choice.
        accountId_ = index > 0 ? ss(choice_->itemData(index).toString()) : std::string();
        emit accountChanged();
    });
    connect(newButton, &QPushButton::clicked, this, [this] { setNewAccountMode(true); });
    connect(cancelNew_, &QPushButton::clicked, this, [this] { setNewAccountMode(false); });
    connect(create_, &QPushButton::clicked, this, &StatementAccountPicker::createAccount);
    connect(newName_, &QLineEdit::returnPressed, this, &StatementAccountPicker::createAccount);
    connect(newName_, &QLineEdit::textChanged, this,
            [this](const QString& text) { create_->setEnabled(!text.trimmed().isEmpty()); });
}

// Rebuilds the combo box and selects `choose`, or the previous account when `choose` is empty. An
// id missing from the list falls back to the placeholder and clears accountId_.
void StatementAccountPicker::setAccounts(const std::vector<Account>& accounts,
                                         const std::string& choose) {
    accounts_ = accounts;
    const std::string keep = choose.empty() ? accountId_ : choose;
    // Clearing and refilling move the current index, which would overwrite accountId_ and emit
    // accountChanged midway; the single emit at the end replaces those signals.
    QSignalBlocker block(choice_);
    choice_->clear();
    choice_->addItem(QStringLiteral("-- Välj konto --"), QString());
    int current = 0;
    for (const Account& a : accounts_) {
        choice_->addItem(qs(a.name), qs(a.id));
        // The placeholder shifts accounts by one: with A, B, C and B to keep, the count is 3 after
        // adding B, so current becomes 2.
        if (a.id == keep) current = choice_->count() - 1;
    }
    choice_->setCurrentIndex(current);
    accountId_ = current > 0 ? keep : std::string();
    // Without accounts there is nothing to go back to, so the form offers no cancel.
    cancelNew_->setVisible(!accounts_.empty());
    emit accountChanged();
}

QWidget* StatementAccountPicker::initialFocus() const {
    return stack_->currentIndex() == 1 ? static_cast<QWidget*>(newName_) : choice_;
}

void StatementAccountPicker::setNewAccountMode(bool on) {
    stack_->setCurrentIndex(on ? 1 : 0);
    // The stacked widget keeps the hidden page's height; only the shown one counts.
    for (int i = 0; i < stack_->count(); ++i) {
        stack_->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == stack_->currentIndex()
                                                                     ? QSizePolicy::Preferred
                                                                     : QSizePolicy::Ignored);
    }
    // A hidden picker leaves the focus alone; initialFocus names the widget that suits the current
    // page.
    if (isVisible()) (on ? static_cast<QWidget*>(newName_) : choice_)->setFocus();
    emit accountChanged();
}

void StatementAccountPicker::createAccount() {
    const QString name = newName_->text().trimmed();
    // Return in the field gets here even while the button is disabled, so the name is checked
    // again.
    if (name.isEmpty()) return;
    Account account;
    account.id = new_uuid();
    account.name = ss(name);
    // On failure the typed name and the form stay as they are, so the user can try again.
    if (Status s = createCashAccount(store_, account); !s) {
        logFailure("Failed to create account:", s.error());
        dialogs_.notify(this, QStringLiteral("Kunde inte skapa konto"));
        return;
    }
    // Set before the callback so that a setAccounts call during it, with no `choose`, keeps the
    // new account if it is listed.
    accountId_ = account.id;
    newName_->clear();
    accountsChanged_();
    // The view's reload has handed over the new list; choose the account even
    // if the reload could not see it yet.
    if (choice_->findData(qs(account.id)) < 0) accounts_.push_back(account);
    // The id is passed explicitly because a reload that lacked the account has cleared accountId_.
    setAccounts(accounts_, account.id);
    setNewAccountMode(false);
}

}  // namespace saldovyn
