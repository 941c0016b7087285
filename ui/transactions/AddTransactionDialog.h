#pragma once

#include <QDate>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "finance/finance_data.h"
#include "transactions/transaction_data.h"
#include "widgets/OverlayDialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace saldovyn {

class Dialogs;

// What the dialog "Lägg till transaktion" holds between openings: the view
// keeps it, so a cancelled dialog opens again as it was left, and only a
// saved transaction resets it (the chosen account stays).
struct NewTransactionFields {
    QDate date;
    QString description;
    QString amount;
    std::string accountId;
    std::optional<std::string> categoryId;
    bool income = false;

    // The fields after a save: today (the user's calendar), empty texts, "Utgift".
    void reset();
};

class AddTransactionDialog : public OverlayDialog {
    Q_OBJECT
public:
    // `save` stores the transaction and answers with the failure, if any.
    AddTransactionDialog(QWidget* anchor, NewTransactionFields& fields,
                         const std::vector<Account>& accounts,
                         const std::vector<Category>& categories, Dialogs& dialogs,
                         std::function<Status(const Transaction&)> save);

signals:
    void saved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillCategories();
    void updateEnabled();
    void keepFields();
    void submit();

    NewTransactionFields& fields_;
    std::vector<Category> categories_;
    Dialogs& dialogs_;
    std::function<Status(const Transaction&)> save_;
    QDateEdit* date_;
    QLineEdit* description_;
    QPushButton* expense_;
    QPushButton* income_;
    QLineEdit* amount_;
    QComboBox* account_;
    QComboBox* category_;
    QPushButton* add_;
};

}  // namespace saldovyn
