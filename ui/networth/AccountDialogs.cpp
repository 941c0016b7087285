/*
 * Builds the overlay panels for adding, editing and deleting an account. They store nothing
 * themselves: each collects input and emits a signal, and the receiver does the work and closes
 * the panel. In the account panel the draft given to the constructor fills the controls, syncState
 * keeps the button and the subtype row in step with them, and draft() reads them back. The type
 * and subtype travel as strings outside and as button ids inside.
 */
#include "networth/AccountDialogs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "finance/account_list.h"
#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// Button ids within their own group, so asset and cash can both be 0. They must match the order of
// the items handed to choiceRow, which numbers them from 0.
constexpr int kAsset = 0, kLiability = 1, kCash = 0, kEquity = 1;

// A caption and a row of mutually exclusive choices; the caption names the
// group for screen readers.
QWidget* choiceRow(QVBoxLayout* body, QWidget* parent, const QString& caption, QButtonGroup* group,
                   std::initializer_list<std::pair<QString, const char*>> items) {
    auto* row = new QWidget(parent);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(6);
    rowLayout->addWidget(makeLabel(caption, Role::Muted, row));
    auto* choices = new QHBoxLayout;
    choices->setSpacing(18);
    int id = 0;
    for (const auto& [text, name] : items) {
        auto* radio = new QRadioButton(text, row);
        radio->setObjectName(QString::fromLatin1(name));
        radio->setAccessibleName(text);
        radio->setAccessibleDescription(caption);
        // The id is given explicitly because QButtonGroup would otherwise assign negative ones,
        // and the lookups by kAsset or kEquity would find no button.
        group->addButton(radio, id++);
        choices->addWidget(radio);
    }
    choices->addStretch();
    rowLayout->addLayout(choices);
    // The whole row is one widget and is returned, so that a caller can hide caption and choices
    // together.
    body->addWidget(row);
    return row;
}

}  // namespace

QLabel* makeUsageWarning(const QString& text, QWidget* parent) {
    auto* box = makeLabel(text, Role::Body, parent);
    box->setObjectName(QStringLiteral("usageWarning"));
    theme::applyStyle(box, theme::Sheet::UsageWarning);
    return box;
}

// The controls are filled before the signals are connected. syncState uses action_ and
// subtypeRow_, which have no value until they are created here, so the connections to it must stay
// below both.
AccountDialog::AccountDialog(QWidget* anchor, const QString& title, const QString& action,
                             const AccountDraft& draft, const QString& warning)
    : OverlayDialog(anchor, title, 440) {
    auto* nameCaption = makeLabel(QStringLiteral("Kontonamn:"), Role::Muted, this);
    body()->addWidget(nameCaption);
    name_ = makeField(QStringLiteral("t.ex. SEB lönekonto"), false, this);
    name_->setObjectName(QStringLiteral("accountNameField"));
    name_->setAccessibleName(QStringLiteral("Kontonamn"));
    name_->setText(draft.name);
    nameCaption->setBuddy(name_);
    body()->addWidget(name_);
    body()->addSpacing(4);

    type_ = new QButtonGroup(this);
    choiceRow(
        body(), this, QStringLiteral("Kontotyp:"), type_,
        {{QStringLiteral("Tillgång"), "typeAsset"}, {QStringLiteral("Skuld"), "typeLiability"}});
    // A type other than "liability", even an empty one, selects the asset button, so one choice is
    // checked from the start.
    type_->button(draft.type == "liability" ? kLiability : kAsset)->setChecked(true);
    body()->addSpacing(4);

    subtype_ = new QButtonGroup(this);
    subtypeRow_ = choiceRow(body(), this, QStringLiteral("Tillgångstyp:"), subtype_,
                            {{QStringLiteral("Kontanter"), "subtypeCash"},
                             {QStringLiteral("Värdepapper"), "subtypeEquity"}});
    // Checked for a liability as well, although its row is then hidden: a switch to asset shows a
    // row with a choice already made.
    subtype_->button(draft.subtype == "equity" ? kEquity : kCash)->setChecked(true);

    if (!warning.isEmpty()) {
        body()->addSpacing(4);
        body()->addWidget(makeUsageWarning(warning, this));
    }

    addCancelButton();
    action_ = addButton(action, Role::Primary);
    action_->setObjectName(QStringLiteral("accountDialogAccept"));
    connect(action_, &QPushButton::clicked, this, &AccountDialog::accepted);
    // QLineEdit sends returnPressed whatever the state of the button, so the handler has to ask;
    // otherwise Enter would accept an empty name.
    connect(name_, &QLineEdit::returnPressed, this, [this] {
        if (action_->isEnabled()) emit accepted();
    });
    connect(name_, &QLineEdit::textChanged, this, &AccountDialog::syncState);
    connect(type_, &QButtonGroup::idToggled, this, &AccountDialog::syncState);
    // Nothing was connected while the fields were filled, so the first state has to be set by
    // hand.
    syncState();
}

// Hiding the row leaves its selection alone: picking equity, then liability, then asset again
// brings equity back.
void AccountDialog::syncState() {
    action_->setEnabled(!name_->text().isEmpty());
    subtypeRow_->setVisible(type_->checkedId() == kAsset);
}

// The subtype is filled in for a liability too, from the hidden row. A receiver has to look at the
// type before using it.
AccountDraft AccountDialog::draft() const {
    AccountDraft d;
    d.name = name_->text();
    d.type = type_->checkedId() == kLiability ? "liability" : "asset";
    d.subtype = subtype_->checkedId() == kEquity ? "equity" : "cash";
    return d;
}

DeleteAccountDialog::DeleteAccountDialog(QWidget* anchor, const QString& accountName,
                                         int usageCount)
    : OverlayDialog(anchor, QStringLiteral("Radera konto"), 460) {
    // The label reads its text as rich text, so the name is escaped; a name like A<B could
    // otherwise be taken for the start of a tag.
    auto* question =
        makeRichLabel(QStringLiteral("Är du säker på att du vill radera kontot <b>%1</b>?")
                          .arg(accountName.toHtmlEscaped()),
                      Role::Body, this);
    question->setObjectName(QStringLiteral("deleteQuestion"));
    body()->addWidget(question);
    // With a count of 0 no records are affected and the question stands alone.
    if (usageCount > 0) {
        body()->addSpacing(4);
        body()->addWidget(makeUsageWarning(
            qs(usageText(usageCount)) +
                QStringLiteral(". All historisk data för detta konto kommer att tas bort."),
            this));
    }
    addCancelButton();
    confirm_ = addButton(QStringLiteral("Radera"), Role::Danger);
    confirm_->setObjectName(QStringLiteral("confirmDeleteButton"));
    connect(confirm_, &QPushButton::clicked, this, &DeleteAccountDialog::confirmed);
}

void DeleteAccountDialog::open() { OverlayDialog::open(confirm_); }

// Key_Return is the main key and Key_Enter the one on the keypad. With the focus on the cancel
// button, Enter cancels; the key is not tied to deletion.
void DeleteAccountDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the button that has the focus, as Space does.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) button->click();
        // Accepted even when no button had the focus, so that Enter does not travel on to a parent
        // widget.
        event->accept();
        return;
    }
    OverlayDialog::keyPressEvent(event);
}

}  // namespace saldovyn
