/*
 * Shows the profile's accounts as a visible and a collapsible hidden table and carries out the
 * changes made from their buttons. data_ holds the finance document on display: reload fills it
 * from the store, and buildContent draws from it. A change goes to the store by account id and
 * comes back through stored, which puts the written document in data_; the caller then renders. If
 * the account turns out to be gone, stored reloads instead. Handlers keep ids rather than
 * pointers, because data_ can be replaced while a panel is open.
 */
#include "networth/AccountsView.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "client/FinanceStore.h"
#include "crypto/uuid.h"
#include "finance/account_list.h"
#include "text/number_text.h"
#include "widgets/Console.h"
#include "widgets/GoneElsewhere.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// An account without an order number shows "-".
QString orderText(const Account& account) {
    return account.order ? qs(jsNumberText(*account.order)) : QStringLiteral("-");
}

QLabel* badge(const QString& text, const char* kind) {
    auto* label = makeLabel(text, Role::Badge);
    label->setWordWrap(false);
    label->setProperty("badge", QString::fromLatin1(kind));
    // The role is set again after the property, since Qt does not restyle a widget by itself when
    // a dynamic property changes.
    theme::setRole(label, Role::Badge);
    return label;
}

// The accessible name carries the account's name as well, because "↑" or "×" alone tells a screen
// reader neither the action nor the account. An empty tooltip is skipped, as for the edit button,
// whose text says enough.
QPushButton* rowButton(const QString& text, const QString& objectName, const QString& tooltip,
                       const QString& accessibleName, Role role = Role::RowButton) {
    auto* button = makeButton(text, role);
    button->setObjectName(objectName);
    if (!tooltip.isEmpty()) button->setToolTip(tooltip);
    button->setAccessibleName(accessibleName);
    return button;
}

// A line one pixel high, drawn between the rows of an account table.
QFrame* rule() {
    auto* line = new QFrame;
    theme::setRole(line, Role::RowRule);
    line->setFixedHeight(1);
    return line;
}

}  // namespace

AccountsView::AccountsView(const ViewContext& ctx, QWidget* parent)
    : LoadingView(parent), ctx_(ctx) {
    theme::applyStyle(this, theme::Sheet::Accounts);
}

void AccountsView::load() { reload(); }

// On a failed read or a failed numbering the error goes to the console and data_ stays as it was,
// so the page shows the last document held, or an empty one if nothing was read before. Even so it
// renders, which takes the view out of waiting for content.
void AccountsView::reload() {
    auto read = loadFinanceDataStrict(ctx_.store());
    if (!read) {
        logFailure("Failed to load accounts:", read.error());
        render();
        return;
    }
    // Accounts written without an order (the demo profile, an import) get one
    // now, so that moving them has numbers to exchange; numbered on the
    // document as stored, in one write.
    if (FinanceData numbered = *read; numberAccounts(numbered)) {
        // The numbering above was done on a copy and only answers whether a write is needed. This
        // call repeats it on the stored document, so that a profile with every order in place is
        // read without being written.
        auto written = numberAccounts(ctx_.store());
        if (!written) {
            logFailure("Failed to load accounts:", written.error());
            render();
            return;
        }
        // The written document replaces the one read, so that the page shows the numbers as stored
        // and not those of the trial copy.
        read = std::move(written->doc);
    }
    data_ = std::move(*read);
    render();
}

// Draws from data_ and hiddenExpanded_, so a handler changes one of these and renders instead of
// altering widgets in place.
QWidget* AccountsView::buildContent() {
    QVBoxLayout* column = nullptr;
    QWidget* content = makeCentredColumn(column, 1000);
    column->setSpacing(16);
    column->addWidget(makeHeading(QStringLiteral("Konton")));

    // The document is split into two lists of copies that live only during this call. Widgets may
    // take values from them, but must not keep references.
    const std::vector<Account> visible = visibleAccountList(data_.accounts);
    const std::vector<Account> hidden = hiddenAccountList(data_.accounts);
    if (!visible.empty()) column->addWidget(accountTable(visible, false));
    // Tests the whole list, not the visible part. With two accounts, both hidden, neither the
    // table nor this text appears, only the toggle with "(2)".
    if (data_.accounts.empty()) {
        auto* empty = makeLabel(QStringLiteral("Inga konton ännu. Lägg till ditt första konto "
                                               "nedan för att komma igång!"),
                                Role::Muted);
        empty->setObjectName(QStringLiteral("noAccountsText"));
        column->addWidget(empty);
    }
    if (!hidden.empty()) {
        auto* toggle =
            makeButton((hiddenExpanded_ ? QStringLiteral("Dölj") : QStringLiteral("Visa")) +
                           QStringLiteral(" dolda konton (%1)").arg(hidden.size()),
                       Role::Toggle);
        toggle->setObjectName(QStringLiteral("hiddenAccountsToggle"));
        toggle->setCheckable(false);
        // The open or closed state lies in a member, because the button itself is replaced when
        // the content is built again.
        connect(toggle, &QPushButton::clicked, this, [this] {
            hiddenExpanded_ = !hiddenExpanded_;
            render();
        });
        auto* toggleRow = new QHBoxLayout;
        toggleRow->addWidget(toggle);
        toggleRow->addStretch();
        column->addLayout(toggleRow);
        if (hiddenExpanded_) {
            QWidget* table = accountTable(hidden, true);
            // The effect fades the frame together with all its children, so the rows need no
            // dimmed style of their own. The table owns the effect once it is set.
            auto* dim = new QGraphicsOpacityEffect(table);
            dim->setOpacity(0.6);
            table->setGraphicsEffect(dim);
            column->addWidget(table);
        }
    }

    auto* add = makeButton(QStringLiteral("+ Lägg till konto"), Role::Primary);
    add->setObjectName(QStringLiteral("addAccountButton"));
    connect(add, &QPushButton::clicked, this, &AccountsView::openAddDialog);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch();
    column->addLayout(addRow);
    column->addStretch();

    return content;
}

// Lays out a grid of five columns: four with headings and one for the buttons. Both lists use it;
// `hiddenList` changes the names and the wording of the toggle button.
QWidget* AccountsView::accountTable(const std::vector<Account>& accounts, bool hiddenList) {
    auto* frame = new QFrame;
    frame->setObjectName(hiddenList ? QStringLiteral("hiddenAccountTable")
                                    : QStringLiteral("accountTable"));
    frame->setAccessibleName(hiddenList ? QStringLiteral("Dolda konton")
                                        : QStringLiteral("Konton"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(20, 14, 20, 14);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    int column = 0;
    for (const QString& heading : {QStringLiteral("Namn"), QStringLiteral("Typ"),
                                   QStringLiteral("Undertyp"), QStringLiteral("Ordning")}) {
        // The capitals are for the eye only; the accessible name keeps the normal spelling.
        auto* label = makeLabel(heading.toUpper(), Role::ColumnHeading);
        label->setAccessibleName(heading);
        setLetterSpacing(label, 0.6);
        grid->addWidget(label, 0, column++);
    }
    // The name column takes the spare width, which lines the others up at the right.
    grid->setColumnStretch(0, 1);
    // Row 0 holds the headings, then each account takes two rows, a rule and its cells. The third
    // account gets its rule in row 5 and its cells in row 6.
    int row = 1;
    for (const Account& account : accounts) {
        grid->addWidget(rule(), row++, 0, 1, 5);
        addRow(grid, row++, account, hiddenList);
    }
    return frame;
}

// Fills one grid row. The object names end in the account id, so they stay the same for an account
// when its name or position changes.
void AccountsView::addRow(QGridLayout* grid, int row, const Account& account, bool hiddenList) {
    const QString id = qs(account.id);
    const QString name = qs(account.name);
    auto* nameLabel = makeLabel(name, Role::AccountName);
    nameLabel->setObjectName(QStringLiteral("accountName:") + id);
    grid->addWidget(nameLabel, row, 0);

    grid->addWidget(account.isAsset() ? badge(QStringLiteral("Tillgång"), "asset")
                                      : badge(QStringLiteral("Skuld"), "liability"),
                    row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // A liability has no subtype, so its cell in column 2 stays empty.
    if (account.isAsset()) {
        grid->addWidget(account.isEquity() ? badge(QStringLiteral("VÄRDEPAPPER"), "equity")
                                           : badge(QStringLiteral("KONTANTER"), "asset"),
                        row, 2, Qt::AlignLeft | Qt::AlignVCenter);
    }
    auto* order = makeLabel(orderText(account), Role::AccountOrder);
    order->setAccessibleName(QStringLiteral("Ordning ") + orderText(account));
    grid->addWidget(order, row, 3);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    // `account` refers to a list that is gone by the time a button is clicked, so the handlers
    // capture a copy of the id.
    const std::string accountId = account.id;
    auto* up = rowButton(QStringLiteral("↑"), QStringLiteral("moveUp:") + id,
                         QStringLiteral("Flytta upp"), QStringLiteral("Flytta upp ") + name);
    auto* down = rowButton(QStringLiteral("↓"), QStringLiteral("moveDown:") + id,
                           QStringLiteral("Flytta ner"), QStringLiteral("Flytta ner ") + name);
    // The button names the action, not the state: a row in the hidden list offers "Visa", one in
    // the visible list "Dölj".
    const QString toggleText = hiddenList ? QStringLiteral("Visa") : QStringLiteral("Dölj");
    auto* toggle =
        rowButton(toggleText, QStringLiteral("toggleHidden:") + id,
                  hiddenList ? QStringLiteral("Visa konto") : QStringLiteral("Dölj konto"),
                  toggleText + QLatin1Char(' ') + name);
    auto* edit = rowButton(QStringLiteral("Redigera"), QStringLiteral("edit:") + id, QString(),
                           QStringLiteral("Redigera ") + name);
    auto* remove = rowButton(QStringLiteral("×"), QStringLiteral("delete:") + id,
                             QStringLiteral("Radera konto"), QStringLiteral("Radera ") + name,
                             Role::RowDanger);
    connect(up, &QPushButton::clicked, this, [this, accountId] { move(accountId, true); });
    connect(down, &QPushButton::clicked, this, [this, accountId] { move(accountId, false); });
    connect(toggle, &QPushButton::clicked, this, [this, accountId] { toggleHidden(accountId); });
    connect(edit, &QPushButton::clicked, this, [this, accountId] { openEditDialog(accountId); });
    connect(remove, &QPushButton::clicked, this, [this, accountId] { confirmDelete(accountId); });
    // The order of this list is the order on screen.
    for (QPushButton* button : {up, down, toggle, edit, remove}) actions->addWidget(button);
    grid->addLayout(actions, row, 4, Qt::AlignRight);
}

// The console line carries the error in every case. `withError` only decides about the message
// box: the messages that end in ": " expect the error text after them, and the one for adding an
// account is complete without it.
bool AccountsView::succeeded(const Status& status, std::string_view what, const QString& message,
                             bool withError) {
    if (status) return true;
    logFailure(what, status.error());
    ctx_.dialogs.notify(this, withError ? message + qs(status.error()) : message);
    return false;
}

// Takes over the result of a store call and has three ends. A missing account is reported and the
// page reloaded, another failure is reported with data_ untouched, and a success puts the written
// document in data_. Only on true does the caller still have to render.
bool AccountsView::stored(Result<Stamped<FinanceData>>&& written, std::string_view what,
                          const QString& message, bool withError) {
    // Tested before the general failure, so that a missing account gives its own report and not a
    // second message box from succeeded.
    if (reportGone(this, ctx_.dialogs, written, Gone::Account, what)) {
        reload();
        return false;
    }
    if (!succeeded(written, what, message, withError)) return false;
    // Pointers from accountById lead into the old data_ and must not be used after this.
    data_ = std::move(written->doc);
    return true;
}

// The panel starts from addDraft_, which is the default draft at first and after a stored account,
// and otherwise what the last cancelled panel held.
void AccountsView::openAddDialog() {
    auto* dialog = new AccountDialog(this, QStringLiteral("Lägg till konto"),
                                     QStringLiteral("Lägg till"), addDraft_);
    dialog->setObjectName(QStringLiteral("addAccountDialog"));
    // "Avbryt" keeps what was typed for the next opening.
    connect(dialog, &OverlayDialog::dismissed, this,
            [this, dialog] { addDraft_ = dialog->draft(); });
    connect(dialog, &AccountDialog::accepted, this, [this, dialog] { addAccount(dialog); });
    dialog->open();
}

// Adds the account and closes the panel only when the store took it; after a failure the panel
// stays open with its fields. The store function has the same name as this method, which would
// hide it, so the call is qualified with the namespace.
void AccountsView::addAccount(AccountDialog* dialog) {
    const AccountDraft draft = dialog->draft();
    if (draft.name.isEmpty()) return;
    Account account;
    account.id = new_uuid();
    account.name = ss(draft.name);
    account.type = draft.type;
    // isAsset depends on the type, so the type has to be set first. The panel supplies a subtype
    // for a liability too, and this test keeps it out of the account.
    if (account.isAsset()) account.subtype = draft.subtype;
    // Its order comes from the accounts as stored (one added elsewhere counts).
    if (!stored(saldovyn::addAccount(ctx_.store(), account),
                "Failed to add account:", QStringLiteral("Kunde inte lägga till konto"), false))
        return;
    // Reached only after a successful write, so the next panel starts empty while a failed attempt
    // loses nothing.
    addDraft_ = AccountDraft{};
    dialog->closeDialog();
    render();
}

namespace {

// Reduces the account to the strings AccountDialog::draft returns: a subtype other than equity
// becomes "cash", for liabilities too. An untouched panel therefore gives back the same type and
// subtype, and changeOf sees no difference in them.
AccountDraft draftOf(const Account& account) {
    AccountDraft draft;
    draft.name = qs(account.name);
    draft.type = account.isLiability() ? "liability" : "asset";
    draft.subtype = account.isEquity() ? "equity" : "cash";
    return draft;
}

// The fields the user changed in the panel, and only those: a field changed
// elsewhere since the panel opened keeps that value.
AccountChange changeOf(const std::string& accountId, const AccountDraft& opened,
                       const AccountDraft& edited) {
    // The empty members stand for name, type, subtype and hidden state, in that order. Those left
    // empty are not part of the change; hiding has its own button and is not set here.
    AccountChange change{accountId, {}, {}, {}, {}};
    if (edited.name != opened.name) change.name = ss(edited.name);
    if (edited.type != opened.type) change.type = edited.type;
    const bool asset = edited.type == "asset";
    // The type test matters when a liability becomes an asset. Its draft opened with "cash", so
    // choosing cash shows no difference in the subtype, yet the new asset needs one and "cash" is
    // sent. From cash to equity on an asset sends the subtype alone, and a change to liability
    // sends none.
    if (asset && (edited.type != opened.type || edited.subtype != opened.subtype))
        change.subtype = edited.subtype;
    return change;
}

}  // namespace

// An id that data_ does not hold ends the call without a panel.
void AccountsView::openEditDialog(const std::string& accountId) {
    const Account* account = data_.accountById(accountId);
    if (!account) return;
    // This draft has two uses: it fills the panel, and it is kept as the baseline saveEdit
    // compares with to find what the user changed.
    const AccountDraft draft = draftOf(*account);
    const int usage = accountUsageCount(accountId, data_.snapshots);
    const QString warning =
        usage > 0 ? qs(usageText(usage)) +
                        QStringLiteral(". Att ändra typen kommer påverka all historisk data.")
                  : QString();
    auto* dialog = new AccountDialog(this, QStringLiteral("Redigera konto"),
                                     QStringLiteral("Spara"), draft, warning);
    dialog->setObjectName(QStringLiteral("editAccountDialog"));
    // The id and the opening draft are captured by value, since both must outlast this call and
    // any reload while the panel is open.
    connect(dialog, &AccountDialog::accepted, this,
            [this, dialog, accountId, draft] { saveEdit(dialog, accountId, draft); });
    dialog->open();
}

// Checks the input, asks for confirmation when the account has records, stores the changed fields,
// then closes the panel. Answering no returns before anything is written and leaves the panel open
// for further editing.
void AccountsView::saveEdit(AccountDialog* dialog, const std::string& accountId,
                            const AccountDraft& opened) {
    const AccountDraft draft = dialog->draft();
    if (draft.name.isEmpty()) return;
    // The account may have vanished from data_ through a reload since the panel opened.
    if (!data_.accountById(accountId)) return;
    // Counted afresh from data_ instead of reusing the number in the panel's warning, which dates
    // from its opening.
    const int usage = accountUsageCount(accountId, data_.snapshots);
    if (usage > 0 &&
        !ctx_.dialogs.askOkCancel(
            this, qs(usageText(usage)) + QStringLiteral(". Att ändra typen kommer påverka all "
                                                        "historisk data. Vill du fortsätta?"))) {
        return;
    }
    // When the account is gone, stored has already reloaded data_, and the lookup below relies on
    // that to decide about closing. After another failure the account is still found and the panel
    // stays open for a new attempt.
    if (!stored(changeAccount(ctx_.store(), changeOf(accountId, opened, draft)),
                "Failed to update account:", QStringLiteral("Kunde inte uppdatera konto: "))) {
        // Removed elsewhere: the panel has nothing left to save.
        if (!data_.accountById(accountId)) dialog->closeDialog();
        return;
    }
    // stored has already put the new document in data_, so the list behind the panel is drawn with
    // the edit before the message appears.
    dialog->closeDialog();
    render();
    ctx_.dialogs.notify(this, QStringLiteral("Konto uppdaterat"));
}

// Only opens the question; the deletion runs when the panel emits confirmed. The usage count
// decides whether the panel shows its warning.
void AccountsView::confirmDelete(const std::string& accountId) {
    const Account* account = data_.accountById(accountId);
    if (!account) return;
    auto* dialog = new DeleteAccountDialog(this, qs(account->name),
                                           accountUsageCount(accountId, data_.snapshots));
    dialog->setObjectName(QStringLiteral("deleteAccountDialog"));
    // The id is captured and not `account`, which leads into data_ and may be stale when the user
    // answers. After a failed deletion the panel stays open.
    connect(dialog, &DeleteAccountDialog::confirmed, this, [this, dialog, accountId] {
        if (!stored(deleteAccount(ctx_.store(), accountId),
                    "Failed to delete account:", QStringLiteral("Kunde inte ta bort konto: ")))
            return;
        dialog->closeDialog();
        render();
    });
    dialog->open();
}

// The new state is the opposite of the one in data_, that is, of what the user saw when clicking.
// The other fields are left empty, so that only the hidden state is part of the change.
void AccountsView::toggleHidden(const std::string& accountId) {
    const Account* old = data_.accountById(accountId);
    if (!old) return;
    if (stored(changeAccount(ctx_.store(), AccountChange{accountId, {}, {}, {}, !old->isHidden()}),
               "Failed to toggle hidden state:", QStringLiteral("Kunde inte uppdatera konto: ")))
        render();
}

// The first moveAccount works on the accounts held here and only tells whether a step is possible,
// which spares the store a needless write. The second one makes the change that counts, and its
// written document replaces data_ before the list is drawn.
void AccountsView::move(const std::string& accountId, bool up) {
    // At an end, or hidden: nothing to write.
    if (!moveAccount(data_.accounts, accountId, up)) return;
    // The step is taken among the accounts as stored, in one write.
    if (stored(moveAccount(ctx_.store(), accountId, up),
               "Failed to reorder accounts:", QStringLiteral("Kunde inte ändra ordning: ")))
        render();
}

}  // namespace saldovyn
