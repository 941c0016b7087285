/*
 * Lets the user choose which accounts to filter by. The state is a set of account ids and the
 * pills only mirror it: setAccounts and each click change the set, then showSelection brings the
 * widgets in line. Clicks go through select, which emits selectionChanged; setAccounts emits
 * nothing, so its caller has to read selection() itself.
 */
#include "transactions/AccountFilterBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "widgets/Console.h"
#include "widgets/Widgets.h"

namespace saldovyn {

AccountFilterBar::AccountFilterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("accountFilter"));
    pills_ = makeRow(this);
}

void AccountFilterBar::setAccounts(const std::vector<Account>& accounts) {
    accounts_ = accounts;
    if (selected_.empty()) {
        for (const Account& a : accounts_) selected_.insert(a.id);
    }
    showSelection();
}

void AccountFilterBar::showSelection() {
    const bool show = accounts_.size() > 1;
    setVisible(show);
    if (!show) return;
    // Equal counts plus every id found means the same accounts, so the buttons are kept. The map
    // starts empty and there are at least two accounts here, so all_ and none_ are built before
    // they are used below.
    bool same = accountPills_.size() == accounts_.size();
    for (const Account& a : accounts_) same = same && accountPills_.contains(a.id);
    if (!same) rebuildPills();
    for (auto& [id, button] : accountPills_) setPillActive(button, selected_.contains(id));
    all_->setEnabled(selected_.size() != accounts_.size());
    none_->setEnabled(!selected_.empty());
}

void AccountFilterBar::rebuildPills() {
    while (QLayoutItem* item = pills_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    accountPills_.clear();
    auto* label = makeLabel(QStringLiteral("Konton:"), Role::Muted);
    label->setWordWrap(false);
    pills_->addWidget(label);
    for (const Account& a : accounts_) {
        QPushButton* button = makePill(qs(a.name), QStringLiteral("accountPill:") + qs(a.id));
        // The id is copied into the handler because a refers to an element of accounts_, which the
        // next setAccounts replaces.
        connect(button, &QPushButton::clicked, this, [this, id = a.id] {
            std::set<std::string> ids = selected_;
            // erase returns 0 when the id was not selected, and then it is added: with A and B
            // selected, a click on B leaves A, and another brings B back.
            if (!ids.erase(id)) ids.insert(id);
            select(std::move(ids));
        });
        pills_->addWidget(button);
        accountPills_.emplace(a.id, button);
    }
    all_ = makeButton(QStringLiteral("Alla"), Role::Small);
    all_->setObjectName(QStringLiteral("allAccounts"));
    none_ = makeButton(QStringLiteral("Inga"), Role::Small);
    none_->setObjectName(QStringLiteral("noAccounts"));
    connect(all_, &QPushButton::clicked, this, [this] {
        std::set<std::string> ids = selected_;
        for (const Account& a : accounts_) ids.insert(a.id);
        select(std::move(ids));
    });
    connect(none_, &QPushButton::clicked, this, [this] { select({}); });
    pills_->addSpacing(8);
    pills_->addWidget(all_);
    pills_->addWidget(none_);
    pills_->addStretch();
}

void AccountFilterBar::select(std::set<std::string> ids) {
    selected_ = std::move(ids);
    showSelection();
    emit selectionChanged();
}

}  // namespace saldovyn
