/*
 * Orders the accounts screen's lists and works out new order numbers, without storing anything
 * itself. Sorting and numbering run separately for assets and liabilities, so equal numbers in the
 * two groups do not clash. fillMissingOrders changes the accounts it is given; the others leave
 * their input alone and return copies or a number.
 */
#include "finance/account_list.h"

#include <algorithm>

#include "finance/monthly_table.h"

namespace saldovyn {

namespace {

std::vector<Account> byTypeAndOrder(const std::vector<Account>& accounts, bool hidden) {
    std::vector<Account> list;
    for (const char* type : {"asset", "liability"}) {
        // Marks where this type's accounts begin, so the sort below leaves the assets already
        // placed alone. An account of any other type is left out of the list.
        const auto start = list.size();
        for (const Account& a : accounts)
            if (a.type == type && a.isHidden() == hidden) list.push_back(a);
        std::stable_sort(
            list.begin() + static_cast<std::ptrdiff_t>(start), list.end(),
            [](const Account& a, const Account& b) { return a.orderValue() < b.orderValue(); });
    }
    return list;
}

}  // namespace

std::vector<Account> visibleAccountList(const std::vector<Account>& accounts) {
    return byTypeAndOrder(accounts, false);
}

std::vector<Account> hiddenAccountList(const std::vector<Account>& accounts) {
    return byTypeAndOrder(accounts, true);
}

std::vector<Account> fillMissingOrders(std::vector<Account>& accounts) {
    std::vector<Account> numbered;
    for (const char* type : {"asset", "liability"}) {
        // Starting at -1 makes the first number 0 when no account of the type has one. With orders
        // 3, none, none the two get 4 and 5.
        double next = -1;
        for (const Account& a : accounts)
            if (a.type == type && a.order) next = std::max(next, *a.order);
        for (Account& a : accounts) {
            if (a.type != type || a.order) continue;
            a.order = ++next;
            numbered.push_back(a);
        }
    }
    return numbered;
}

double nextAccountOrder(const std::vector<Account>& accounts, std::string_view type) {
    bool any = false;
    double largest = 0;
    for (const Account& a : accounts) {
        if (a.type != type) continue;
        // The first account replaces the initial 0, so negative orders count: a single account at
        // -5 gives -4, not 1.
        largest = any ? std::max(largest, a.orderValue()) : a.orderValue();
        any = true;
    }
    return largest + 1;
}

std::optional<std::pair<Account, Account>> moveAccount(const std::vector<Account>& accounts,
                                                       std::string_view accountId, bool up) {
    const Account* moved = nullptr;
    for (const Account& a : accounts)
        if (!moved && a.id == accountId) moved = &a;
    if (!moved) return std::nullopt;
    // Neighbours are sought among the visible accounts of the same type, so a move never exchanges
    // orders across types.
    const std::vector<Account> peers = visibleAccounts(accounts, moved->type);
    const auto at = std::find_if(peers.begin(), peers.end(),
                                 [&](const Account& a) { return a.id == accountId; });
    if (at == peers.end()) return std::nullopt;  // hidden accounts keep their place
    // Checked before the neighbour is read, which would otherwise lie outside the list.
    if (up ? at == peers.begin() : at + 1 == peers.end()) return std::nullopt;
    Account first = *at;
    Account second = up ? *(at - 1) : *(at + 1);
    std::swap(first.order, second.order);
    // Both get a number, so an absent one (counting as 0) is written out.
    if (!first.order) first.order = 0.0;
    if (!second.order) second.order = 0.0;
    return std::pair{std::move(first), std::move(second)};
}

std::string usageText(int count) {
    return "Detta konto används i " + std::to_string(count) + " månadskoll" +
           (count > 1 ? "ar" : "");
}

}  // namespace saldovyn
