#pragma once

#include <QWidget>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "finance/finance_data.h"

class QHBoxLayout;
class QPushButton;

namespace saldovyn {

// "Konton:": one pill per account that adds it to the selection or takes it
// out, then "Alla" and "Inga". Shown only with more than one account. An
// empty selection filters nothing.
class AccountFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit AccountFilterBar(QWidget* parent = nullptr);

    // The accounts after a read. An empty selection takes every account; an
    // account that is new does not join a selection that is not empty.
    void setAccounts(const std::vector<Account>& accounts);
    const std::set<std::string>& selection() const { return selected_; }

signals:
    // A pill, "Alla" or "Inga" changed the selection.
    void selectionChanged();

private:
    void rebuildPills();
    void showSelection();
    void select(std::set<std::string> ids);

    std::vector<Account> accounts_;
    std::set<std::string> selected_;
    QHBoxLayout* pills_ = nullptr;
    std::map<std::string, QPushButton*> accountPills_;
    QPushButton* all_ = nullptr;
    QPushButton* none_ = nullptr;
};

}  // namespace saldovyn
