#pragma once

#include <chrono>
#include <compare>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json_input.h"
#include "base/result.h"

namespace saldovyn {

// One account of the profile. The transaction side uses the cash assets of
// this same list, so it is the profile's only list of accounts.
struct Account {
    std::string id;
    std::string name;
    std::string type;                    // "asset" or "liability"
    std::optional<std::string> subtype;  // assets: "cash" or "equity"; anything else counts as cash
    std::optional<bool> hidden;
    std::optional<double> order;
    // Members this code does not know, kept as they were read (null when none).
    nlohmann::json extra;

    bool isAsset() const { return type == "asset"; }
    bool isLiability() const { return type == "liability"; }
    bool isEquity() const { return isAsset() && subtype && *subtype == "equity"; }
    bool isHidden() const { return hidden.value_or(false); }
    double orderValue() const { return order.value_or(0.0); }

    bool operator==(const Account&) const = default;
};

// The account an entry names, compared by its text. Copies share one text,
// so a read document holds each distinct id once however many entries name
// it, and copying a record allocates nothing for its ids.
class AccountId {
public:
    AccountId() = default;
    AccountId(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    AccountId(std::string_view text) : AccountId(std::string(text)) {}
    AccountId(const char* text) : AccountId(std::string(text)) {}

    const std::string& str() const { return text_ ? *text_ : noText(); }
    operator std::string_view() const { return str(); }

    friend bool operator==(const AccountId& a, const AccountId& b) {
        return a.text_ == b.text_ || a.str() == b.str();
    }
    template <class Text>
    requires std::is_convertible_v<const Text&, std::string_view>
    friend bool operator==(const AccountId& a, const Text& b) {
        return a.str() == std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const AccountId& a, const AccountId& b) {
        return a.str() <=> b.str();
    }
    friend std::ostream& operator<<(std::ostream& out, const AccountId& id);

private:
    static const std::string& noText();
    std::shared_ptr<const std::string> text_;
};

struct BalanceEntry {
    AccountId accountId;
    double amount = 0.0;
    nlohmann::json extra;

    bool operator==(const BalanceEntry&) const = default;
};

// One monthly record ("månadskoll").
struct Snapshot {
    std::string id;
    std::string date;  // YYYY-MM-DD
    std::vector<BalanceEntry> balances;
    nlohmann::json extra;

    // The first entry for the account, or none.
    const BalanceEntry* entryFor(std::string_view accountId) const;
    std::optional<double> amountFor(std::string_view accountId) const;

    bool operator==(const Snapshot&) const = default;
};

// A savings goal: a target for net worth or for one asset account, and
// optionally the day it should be reached by.
struct Goal {
    std::string id;
    std::string name;
    // The account whose amounts the goal counts; none: net worth.
    std::optional<std::string> accountId;
    double target = 0.0;
    std::optional<std::string> date;  // YYYY-MM-DD
    // Members this code does not know, kept as they were read (null when none).
    nlohmann::json extra;

    bool countsNetWorth() const { return !accountId; }

    bool operator==(const Goal&) const = default;
};

// The finance document of one profile. `snapshots` is kept newest first.
struct FinanceData {
    std::vector<Account> accounts;
    // A list no view reads; its elements are kept as they are, except that
    // deleting an account removes the elements that name it.
    std::vector<nlohmann::json> balances;
    std::vector<Snapshot> snapshots;
    // Written only when there is one, so that a document without goals keeps
    // its bytes; a reader that does not know the member passes over it.
    std::vector<Goal> goals;

    const Account* accountById(std::string_view id) const;
    const Goal* goalById(std::string_view id) const;

    bool operator==(const FinanceData&) const = default;
};

// Derived sums of one record; never stored.
struct SnapshotTotals {
    double assets = 0.0;
    double cash = 0.0;
    double equity = 0.0;
    double liabilities = 0.0;
    double netWorth = 0.0;
    double hiddenAssets = 0.0;
    double hiddenLiabilities = 0.0;

    bool operator==(const SnapshotTotals&) const = default;
};

// Reads a document text: the version envelope or a bare document. Fails on
// text that is not JSON and on a document whose shape cannot be taken over
// without losing what it holds; a view that only shows data may fall back to
// an empty document, but nothing may write over such a text.
Result<FinanceData> financeDataFromText(JsonInput text);
// The stored form: {"version": 1, "data": {...}}, two-space indentation.
std::string financeDataToText(const FinanceData& data);
// The document alone, without envelope, in the same layout (new profiles and
// the JSON backup).
std::string financeDataBareText(const FinanceData& data);

// Stable sort of the records by date text, newest first.
void sortSnapshots(std::vector<Snapshot>& snapshots);

SnapshotTotals computeTotals(const Snapshot& snapshot, const std::vector<Account>& accounts);

// The date for a new monthly record: the 5th of today's month, or of the
// first month after it that has no record dated exactly that day.
std::string nextSnapshotDate(const std::vector<std::string>& dates,
                             std::chrono::year_month_day today);
std::string nextSnapshotDate(const std::vector<Snapshot>& snapshots,
                             std::chrono::year_month_day today);

// How many records hold at least one entry for the account.
int accountUsageCount(std::string_view accountId, const std::vector<Snapshot>& snapshots);

// The first document of a new profile: no accounts and three empty records
// dated the 5th of today's month and of the two months before, newest first.
FinanceData initialFinanceData(std::chrono::year_month_day today);

}  // namespace saldovyn
