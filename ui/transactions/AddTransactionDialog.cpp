/*
 * Asks for one manual transaction and hands it to a save callback. The constructor fills the
 * widgets from a NewTransactionFields that the caller owns, and keepFields copies them back, both
 * when the dialog is dismissed and at the start of submit. submit then builds the transaction from
 * those fields, saves it, and resets the fields only on success. The type toggle decides which
 * categories fillCategories offers, and updateEnabled decides when "Lägg till" can be pressed.
 */
#include "transactions/AddTransactionDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "text/calendar.h"
#include "transactions/manual_transaction.h"
#include "widgets/Console.h"
#include "widgets/Dialogs.h"
#include "widgets/NumberValidator.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

// accountId is left alone on purpose of the caller's next entry; chrono's month and day convert to
// unsigned only explicitly, hence the double casts.
void NewTransactionFields::reset() {
    const std::chrono::year_month_day today = localToday();
    date = QDate(int(today.year()), int(unsigned(today.month())), int(unsigned(today.day())));
    description.clear();
    amount.clear();
    categoryId.reset();
    income = false;
}

namespace {

QLabel* fieldLabel(const QString& text, QWidget* buddy) {
    auto* label = makeLabel(text, Role::Muted);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// fields and dialogs are held by reference and must outlive the dialog. accounts is read only
// here, while categories is copied because fillCategories goes through it again at each change of
// type.
AddTransactionDialog::AddTransactionDialog(QWidget* anchor, NewTransactionFields& fields,
                                           const std::vector<Account>& accounts,
                                           const std::vector<Category>& categories,
                                           Dialogs& dialogs,
                                           std::function<Status(const Transaction&)> save)
    : OverlayDialog(anchor, QStringLiteral("Lägg till transaktion"), 460),
      fields_(fields),
      categories_(categories),
      dialogs_(dialogs),
      save_(std::move(save)) {
    setObjectName(QStringLiteral("addTransactionDialog"));
    theme::applyStyle(this, theme::Sheet::Transactions);
    // A default QDate is invalid, so this catches the first opening and starts it at today. Later
    // openings have a valid date and keep what was typed.
    if (!fields_.date.isValid()) fields_.reset();

    date_ = new QDateEdit(fields_.date);
    date_->setObjectName(QStringLiteral("addDate"));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);
    date_->setAccessibleName(QStringLiteral("Datum"));
    theme::setRole(date_, Role::Field);
    body()->addWidget(fieldLabel(QStringLiteral("Datum"), date_));
    body()->addWidget(date_);

    description_ = makeField(QStringLiteral("T.ex. ICA MAXI"), false);
    description_->setObjectName(QStringLiteral("addDescription"));
    description_->setAccessibleName(QStringLiteral("Beskrivning"));
    description_->setText(fields_.description);
    body()->addWidget(fieldLabel(QStringLiteral("Beskrivning"), description_));
    body()->addWidget(description_);

    expense_ = makeButton(QStringLiteral("Utgift"), Role::Toggle);
    expense_->setObjectName(QStringLiteral("addExpense"));
    income_ = makeButton(QStringLiteral("Inkomst"), Role::Toggle);
    income_->setObjectName(QStringLiteral("addIncome"));
    // A button group is exclusive by default, so checking one type unchecks the other and income_
    // alone tells which is chosen.
    auto* group = new QButtonGroup(this);
    for (QPushButton* b : {expense_, income_}) {
        b->setCheckable(true);
        group->addButton(b);
    }
    (fields_.income ? income_ : expense_)->setChecked(true);
    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(8);
    typeRow->addWidget(expense_, 1);
    typeRow->addWidget(income_, 1);
    body()->addWidget(makeLabel(QStringLiteral("Typ"), Role::Muted));
    body()->addLayout(typeRow);

    amount_ = makeField(QStringLiteral("0"), false);
    amount_->setObjectName(QStringLiteral("addAmount"));
    amount_->setAccessibleName(QStringLiteral("Belopp"));
    // Kronor as Swedes write them ("12 500", "1 234,50"); the sign comes from the type.
    amount_->setValidator(new NumberValidator(amount_));
    amount_->setText(fields_.amount);
    body()->addWidget(fieldLabel(QStringLiteral("Belopp"), amount_));
    body()->addWidget(amount_);

    account_ = new QComboBox;
    account_->setObjectName(QStringLiteral("addAccount"));
    account_->setAccessibleName(QStringLiteral("Konto"));
    theme::setRole(account_, Role::Field);
    for (const Account& a : accounts) {
        account_->addItem(qs(a.name), qs(a.id));
        if (a.id == fields_.accountId) account_->setCurrentIndex(account_->count() - 1);
    }
    // A combo box selects its first item by itself when it is filled. With no remembered account
    // that choice is taken back, so the user has to pick one before adding is possible.
    if (fields_.accountId.empty()) account_->setCurrentIndex(-1);
    body()->addWidget(fieldLabel(QStringLiteral("Konto"), account_));
    body()->addWidget(account_);

    category_ = new QComboBox;
    category_->setObjectName(QStringLiteral("addCategory"));
    category_->setAccessibleName(QStringLiteral("Kategori (valfritt)"));
    theme::setRole(category_, Role::Field);
    body()->addWidget(fieldLabel(QStringLiteral("Kategori (valfritt)"), category_));
    body()->addWidget(category_);
    fillCategories();

    QPushButton* cancel = addCancelButton();
    add_ = addButton(QStringLiteral("Lägg till"), Role::Primary);
    add_->setObjectName(QStringLiteral("addSubmit"));
    add_->setDefault(true);

    // Connected after the widgets are filled: updateEnabled uses add_, which did not exist until
    // just above. The call at the end of the constructor sets the first state.
    connect(description_, &QLineEdit::textChanged, this, &AddTransactionDialog::updateEnabled);
    connect(amount_, &QLineEdit::textChanged, this, &AddTransactionDialog::updateEnabled);
    connect(account_, &QComboBox::currentIndexChanged, this, &AddTransactionDialog::updateEnabled);
    connect(group, &QButtonGroup::buttonClicked, this, [this] {
        fields_.income = income_->isChecked();
        // A category belongs to one type, so the remembered one is dropped before the list is
        // filled for the other type.
        fields_.categoryId.reset();
        fillCategories();
    });
    connect(add_, &QPushButton::clicked, this, &AddTransactionDialog::submit);
    // Enter in a text field adds, also while the amount is not yet a number
    // (a line edit reports Enter only for text its validator accepts).
    for (QLineEdit* field : {description_, amount_}) field->installEventFilter(this);
    connect(this, &OverlayDialog::dismissed, this, &AddTransactionDialog::keepFields);
    Q_UNUSED(cancel);
    updateEnabled();
}

bool AddTransactionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // While the button is disabled Enter does nothing, but the key is still consumed, so
            // neither the line edit nor the default button acts on it as well.
            if (add_->isEnabled()) submit();
            return true;
        }
    }
    return OverlayDialog::eventFilter(watched, event);
}

// Offers only the categories of the checked type, so the type buttons must be set first. The first
// item carries an empty id, which keepFields reads as no category.
void AddTransactionDialog::fillCategories() {
    category_->clear();
    category_->addItem(QStringLiteral("Välj kategori..."), QString());
    const std::string_view type = income_->isChecked() ? kIncome : kExpense;
    for (const Category& c : categories_) {
        if (c.type != type) continue;
        category_->addItem(qs(c.name), qs(c.id));
        if (fields_.categoryId && *fields_.categoryId == c.id) {
            category_->setCurrentIndex(category_->count() - 1);
        }
    }
}

void AddTransactionDialog::updateEnabled() {
    // The amount only has to be non-empty here; whether it makes a valid transaction is settled in
    // submit, which shows the reason if it does not.
    add_->setEnabled(!description_->text().trimmed().isEmpty() && !amount_->text().isEmpty() &&
                     account_->currentIndex() >= 0);
}

void AddTransactionDialog::keepFields() {
    fields_.date = date_->date();
    fields_.description = description_->text();
    fields_.amount = amount_->text();
    // Index -1 means no account is chosen and is kept as an empty id, which the constructor turns
    // back into no choice.
    fields_.accountId = account_->currentIndex() >= 0 ? ss(account_->currentData().toString()) : "";
    const QString category = category_->currentData().toString();
    fields_.categoryId = category.isEmpty() ? std::nullopt : std::optional(ss(category));
    fields_.income = income_->isChecked();
}

void AddTransactionDialog::submit() {
    keepFields();
    ManualTransactionInput input;
    input.date = ss(fields_.date.toString(Qt::ISODate));
    input.description = ss(fields_.description);
    input.amount = ss(fields_.amount);
    input.accountId = fields_.accountId;
    input.categoryId = fields_.categoryId;
    input.income = fields_.income;
    auto transaction = makeManualTransaction(input);
    if (!transaction) {
        // This error text is shown to the user as it is, whereas a failed save is logged and
        // answered with a general message. In both cases the dialog stays open with its contents.
        dialogs_.notify(this, qs(transaction.error()));
        return;
    }
    if (Status s = save_(*transaction); !s) {
        logFailure("Failed to add transaction:", s.error());
        dialogs_.notify(this, QStringLiteral("Kunde inte lägga till transaktion"));
        return;
    }
    // Reset before saved is emitted, so a listener that opens the dialog again gets empty texts
    // and today's date.
    fields_.reset();
    closeDialog();
    emit saved();
}

}  // namespace saldovyn
