#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "client/StoreContext.h"
#include "finance/finance_data.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace saldovyn {

class Dialogs;

// The statement import's account: a choice among the cash accounts, or the
// name of a new one, created on the spot.
class StatementAccountPicker : public QWidget {
    Q_OBJECT
public:
    // `accountsChanged` reloads the view, which answers with setAccounts.
    StatementAccountPicker(const StoreContext& store, Dialogs& dialogs,
                           std::function<void()> accountsChanged, QWidget* parent = nullptr);

    // The view's reloaded account list; `choose` becomes the chosen account.
    void setAccounts(const std::vector<Account>& accounts, const std::string& choose = {});
    // Shows the new account's name field in place of the choice.
    void setNewAccountMode(bool on);
    // The chosen account's id; empty while none is chosen.
    const std::string& accountId() const { return accountId_; }
    // Where the keyboard starts: the account list, or the new account's name.
    QWidget* initialFocus() const;

signals:
    // Another account was chosen.
    void accountChanged();

private:
    void createAccount();

    StoreContext store_;
    Dialogs& dialogs_;
    std::function<void()> accountsChanged_;
    std::vector<Account> accounts_;
    std::string accountId_;

    QStackedWidget* stack_;
    QComboBox* choice_;
    QLineEdit* newName_;
    QPushButton* create_;
    QPushButton* cancelNew_;
};

}  // namespace saldovyn
