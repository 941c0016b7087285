/*
 * Reads the finance document from JSON text, writes it back, and does the lookups, sums and date
 * work on it. Reading is strict about the members it knows: a wrong type stops it with an error
 * that names the place, such as snapshots[0].balances[2]. Unknown members of accounts, records and
 * entries are kept in their extra field and written out again, so a round trip does not lose them.
 * Both writers share writeDocument(), and financeDataFromText() accepts the output of either.
 * Records are dated on the fifth of a month where this code picks the date.
 */
#include "networth/FinanceData.h"

#include <QUuid>
#include <algorithm>
#include <ctime>
#include <unordered_set>

#include "networth/JsonText.h"

namespace saldovyn {

using nlohmann::json;

// Returns the first match, or null when the record has no entry for the account. The pointer leads
// into balances and is valid only until that vector changes.
const BalanceEntry* Snapshot::entryFor(std::string_view accountId) const {
    for (const auto& entry : balances)
        if (entry.accountId == accountId) return &entry;
    return nullptr;
}

// Keeps a missing entry apart from an entry whose amount is 0.
std::optional<double> Snapshot::amountFor(std::string_view accountId) const {
    if (const auto* entry = entryFor(accountId)) return entry->amount;
    return std::nullopt;
}

// The pointer leads into accounts, so adding or removing accounts can invalidate it.
const Account* FinanceData::accountById(std::string_view id) const {
    for (const auto& account : accounts)
        if (account.id == id) return &account;
    return nullptr;
}

namespace {

// A member that reads as an empty list: absent, null, false, 0 or "".
bool isFalsy(const json& value) {
    switch (value.type()) {
    case json::value_t::null: return true;
    case json::value_t::boolean: return !value.get<bool>();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return value.get<double>() == 0.0;
    case json::value_t::string: return value.get_ref<const std::string&>().empty();
    // Arrays and objects count as present even when empty; an empty array simply gives a list
    // without elements.
    default: return false;
    }
}

Error invalid(const std::string& what) { return fail("Invalid finance data: " + what); }

// The array a list member holds, or none when it reads as empty.
Result<const json*> listMember(const json& object, const char* name, const std::string& where) {
    const auto it = object.find(name);
    // A null pointer is a success here and means an empty list, while a failed result means a
    // wrong type. Callers have to check the two separately.
    if (it == object.end() || isFalsy(*it)) return static_cast<const json*>(nullptr);
    // So "accounts": "" reads as no accounts, but "accounts": "x" is an error.
    if (!it->is_array()) return invalid(where + name + " is not a list");
    return &*it;
}

Status readText(const json& object, const char* name, const std::string& where,
                std::string& out) {
    // Unlike a list, a text has no fallback: absent, null and other types are errors. An empty
    // text is accepted, and out is left untouched on failure.
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return invalid(where + " has no text " + name);
    out = it->get<std::string>();
    return {};
}

Result<Account> readAccount(const json& value, const std::string& where) {
    if (!value.is_object()) return invalid(where + " is not an object");
    Account account;
    for (const auto& [name, member] : value.items()) {
        if (name == "id" || name == "name" || name == "type") {
            if (!member.is_string()) return invalid(where + "." + name + " is not a text");
            (name == "id" ? account.id : name == "name" ? account.name : account.type) =
                member.get<std::string>();
        } else if (name == "subtype") {
            // A null for subtype, hidden or order is treated as absent. The field stays unset, and
            // writeAccount() then leaves the member out.
            if (member.is_null()) continue;
            if (!member.is_string()) return invalid(where + ".subtype is not a text");
            account.subtype = member.get<std::string>();
        } else if (name == "hidden") {
            if (member.is_null()) continue;
            if (!member.is_boolean()) return invalid(where + ".hidden is not true or false");
            account.hidden = member.get<bool>();
        } else if (name == "order") {
            if (member.is_null()) continue;
            if (!member.is_number()) return invalid(where + ".order is not a number");
            account.order = member.get<double>();
        } else {
            // extra becomes an object with the first unknown member; until then it stays null,
            // which marks that there were none.
            if (account.extra.is_null()) account.extra = json::object();
            account.extra[name] = member;
        }
    }
    // The loop sees only members that exist, so missing ones have to be looked for separately.
    // Their types have been checked by then.
    for (const char* required : {"id", "name", "type"})
        if (!value.contains(required)) return invalid(where + " has no " + required);
    return account;
}

// The id and date must be texts, but the form of the date is not checked here. A missing balances
// list gives a record without entries.
Result<Snapshot> readSnapshot(const json& value, const std::string& where) {
    if (!value.is_object()) return invalid(where + " is not an object");
    Snapshot snapshot;
    if (auto s = readText(value, "id", where, snapshot.id); !s) return s.take_error();
    if (auto s = readText(value, "date", where, snapshot.date); !s) return s.take_error();
    auto list = listMember(value, "balances", where + ".");
    if (!list) return list.take_error();
    if (const json* entries = *list) {
        snapshot.balances.reserve(entries->size());
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const json& e = (*entries)[i];
            const std::string at = where + ".balances[" + std::to_string(i) + "]";
            if (!e.is_object()) return invalid(at + " is not an object");
            BalanceEntry entry;
            // The flags are needed because the values cannot tell: an amount of 0 is valid and
            // must not be taken for a missing one.
            bool hasId = false;
            bool hasAmount = false;
            for (const auto& [name, member] : e.items()) {
                if (name == "accountId") {
                    if (!member.is_string()) return invalid(at + ".accountId is not a text");
                    entry.accountId = member.get<std::string>();
                    hasId = true;
                } else if (name == "amount") {
                    if (!member.is_number()) return invalid(at + ".amount is not a number");
                    entry.amount = member.get<double>();
                    hasAmount = true;
                } else {
                    if (entry.extra.is_null()) entry.extra = json::object();
                    entry.extra[name] = member;
                }
            }
            if (!hasId) return invalid(at + " has no accountId");
            if (!hasAmount) return invalid(at + " has no amount");
            snapshot.balances.push_back(std::move(entry));
        }
    }
    for (const auto& [name, member] : value.items()) {
        // These three have been read above; copying them to extra as well would write them twice.
        if (name == "id" || name == "date" || name == "balances") continue;
        if (snapshot.extra.is_null()) snapshot.extra = json::object();
        snapshot.extra[name] = member;
    }
    return snapshot;
}

void writeAccount(JsonTextWriter& w, const Account& a) {
    w.beginObject();
    w.key("id");
    w.value(a.id);
    w.key("name");
    w.value(a.name);
    w.key("type");
    w.value(a.type);
    // Optional members are written only when set, so an account without a subtype does not gain
    // one by being saved.
    if (a.subtype) {
        w.key("subtype");
        w.value(*a.subtype);
    }
    if (a.hidden) {
        w.key("hidden");
        w.value(*a.hidden);
    }
    if (a.order) {
        w.key("order");
        w.value(*a.order);
    }
    w.members(a.extra);
    w.endObject();
}

void writeSnapshot(JsonTextWriter& w, const Snapshot& s) {
    w.beginObject();
    w.key("id");
    w.value(s.id);
    w.key("date");
    w.value(s.date);
    w.key("balances");
    w.beginArray();
    for (const auto& entry : s.balances) {
        w.beginObject();
        w.key("accountId");
        w.value(entry.accountId);
        w.key("amount");
        w.value(entry.amount);
        w.members(entry.extra);
        w.endObject();
    }
    w.endArray();
    w.members(s.extra);
    w.endObject();
}

void writeDocument(JsonTextWriter& w, const FinanceData& data) {
    w.beginObject();
    w.key("accounts");
    w.beginArray();
    for (const auto& account : data.accounts) writeAccount(w, account);
    w.endArray();
    w.key("balances");
    w.beginArray();
    for (const auto& element : data.balances) w.value(element);
    w.endArray();
    w.key("snapshots");
    w.beginArray();
    for (const auto& snapshot : data.snapshots) writeSnapshot(w, snapshot);
    w.endArray();
    w.endObject();
}

// A rough size used to reserve the output once; a wrong guess costs at most some memory or a
// regrowth. Ten accounts and 24 records of ten entries give 256 + 1600 + 3840 + 26400 = 32096
// bytes.
std::size_t estimatedTextSize(const FinanceData& data) {
    std::size_t entries = 0;
    for (const auto& s : data.snapshots) entries += s.balances.size();
    return 256 + data.accounts.size() * 160 + data.snapshots.size() * 160 + entries * 110;
}

}  // namespace

Result<FinanceData> financeDataFromText(std::string_view text) {
    json parsed;
    try {
        parsed = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        return fail(std::string("Failed to parse finance data: ") + e.what());
    }
    // The document may stand alone or under "data" beside a version. An empty "data" in the sense
    // of isFalsy() is passed over and the outer object is read instead. doc points into parsed,
    // which must live as long as it is used.
    const json* doc = &parsed;
    if (parsed.is_object()) {
        const auto it = parsed.find("data");
        if (it != parsed.end() && !isFalsy(*it)) doc = &*it;
    }
    if (!doc->is_object()) return invalid("the document is not an object");

    FinanceData data;
    auto accounts = listMember(*doc, "accounts", "");
    if (!accounts) return accounts.take_error();
    if (const json* list = *accounts) {
        data.accounts.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto account = readAccount((*list)[i], "accounts[" + std::to_string(i) + "]");
            if (!account) return account.take_error();
            data.accounts.push_back(std::move(*account));
        }
    }
    auto balances = listMember(*doc, "balances", "");
    if (!balances) return balances.take_error();
    // These elements are kept as raw JSON without looking inside, and writeDocument() puts them
    // back as they came.
    if (const json* list = *balances) data.balances.assign(list->begin(), list->end());
    auto snapshots = listMember(*doc, "snapshots", "");
    if (!snapshots) return snapshots.take_error();
    if (const json* list = *snapshots) {
        data.snapshots.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto snapshot = readSnapshot((*list)[i], "snapshots[" + std::to_string(i) + "]");
            if (!snapshot) return snapshot.take_error();
            data.snapshots.push_back(std::move(*snapshot));
        }
    }
    return data;
}

// The wrapped form, with a version beside the document under "data".
std::string financeDataToText(const FinanceData& data) {
    std::string out;
    out.reserve(estimatedTextSize(data));
    JsonTextWriter w(out);
    w.beginObject();
    w.key("version");
    w.value(1.0);
    w.key("data");
    writeDocument(w, data);
    w.endObject();
    return out;
}

// The document alone, without version or wrapper.
std::string financeDataBareText(const FinanceData& data) {
    std::string out;
    out.reserve(estimatedTextSize(data));
    JsonTextWriter w(out);
    writeDocument(w, data);
    return out;
}

void sortSnapshots(std::vector<Snapshot>& snapshots) {
    // Newest first. Dates written as yyyy-mm-dd sort by time when compared as text, so
    // "2025-11-05" comes before "2025-10-05" here. The sort is stable, so records with the same
    // date keep their order.
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [](const Snapshot& a, const Snapshot& b) { return a.date > b.date; });
}

// Adds up one record by the type of each entry's account. Every asset amount also goes to either
// equity or cash, so those two make up assets. Hidden amounts are part of the totals and are
// summed once more on their own, so a caller can subtract them.
SnapshotTotals computeTotals(const Snapshot& snapshot, const std::vector<Account>& accounts) {
    SnapshotTotals t;
    for (std::size_t i = 0; i < snapshot.balances.size(); ++i) {
        const BalanceEntry& entry = snapshot.balances[i];
        // Records usually list their entries in account order; try that first.
        const Account* account = nullptr;
        // When the orders agree this finds the account at once; otherwise the search below goes
        // through the list.
        if (i < accounts.size() && accounts[i].id == entry.accountId) {
            account = &accounts[i];
        } else {
            for (const auto& candidate : accounts)
                if (candidate.id == entry.accountId) {
                    account = &candidate;
                    break;
                }
        }
        // An entry whose account is not in the list adds to no total.
        if (!account) continue;
        if (account->isAsset()) {
            t.assets += entry.amount;
            if (account->isHidden()) t.hiddenAssets += entry.amount;
            (account->isEquity() ? t.equity : t.cash) += entry.amount;
        } else if (account->isLiability()) {
            t.liabilities += entry.amount;
            if (account->isHidden()) t.hiddenLiabilities += entry.amount;
        }
    }
    // Liabilities are subtracted, so debts count as positive amounts here: 62500 in assets and
    // 20000 in liabilities give 42500.
    t.netWorth = t.assets - t.liabilities;
    return t;
}

namespace {

// Pads the month to two digits, as in "2025-03-05", which the comparison of dates as text relies
// on.
std::string fifthOf(int year, unsigned month) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-05", year, month);
    return buf;
}

}  // namespace

// Returns the first fifth of a month, from the current month on, that is not in dates. The day of
// today plays no part, so the result can lie before or after it. With today in December 2025 and
// "2025-12-05" taken, the month passes 12 and the answer is "2026-01-05".
std::string nextSnapshotDate(const std::vector<std::string>& dates,
                             std::chrono::year_month_day today) {
    // The set holds views into dates, which outlives it. Only an equal text blocks a month: a
    // record dated the seventh does not.
    const std::unordered_set<std::string_view> taken(dates.begin(), dates.end());
    int year = static_cast<int>(today.year());
    unsigned month = static_cast<unsigned>(today.month());
    for (;;) {
        std::string candidate = fifthOf(year, month);
        if (!taken.contains(candidate)) return candidate;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

std::string nextSnapshotDate(const std::vector<Snapshot>& snapshots,
                             std::chrono::year_month_day today) {
    std::vector<std::string> dates;
    dates.reserve(snapshots.size());
    for (const auto& s : snapshots) dates.push_back(s.date);
    return nextSnapshotDate(dates, today);
}

// Counts records, not entries: a record that lists the account twice counts once, and one with an
// amount of 0 still counts.
int accountUsageCount(std::string_view accountId, const std::vector<Snapshot>& snapshots) {
    return static_cast<int>(std::count_if(snapshots.begin(), snapshots.end(),
                                          [&](const Snapshot& s) {
                                              return s.entryFor(accountId) != nullptr;
                                          }));
}

// Starts a document with no accounts and three records without balances, for this month and the
// two before it, newest first as sortSnapshots() would leave them.
FinanceData initialFinanceData(std::chrono::year_month_day today) {
    using namespace std::chrono;
    FinanceData data;
    const year_month current{today.year(), today.month()};
    for (int back = 0; back < 3; ++back) {
        // Subtracting months from a year_month carries over the year: from January 2025 the
        // records fall on 2025-01-05, 2024-12-05 and 2024-11-05.
        const year_month ym = current - months{back};
        Snapshot s;
        s.id = newUuid();
        s.date = fifthOf(static_cast<int>(ym.year()), static_cast<unsigned>(ym.month()));
        data.snapshots.push_back(std::move(s));
    }
    return data;
}

// Checks the form only, ten characters with hyphens at index 4 and 7 and digits elsewhere. Whether
// the month and day exist is not tested, so "2025-02-31" passes.
bool isDateText(std::string_view text) {
    if (text.size() != 10) return false;
    for (std::size_t i = 0; i < 10; ++i) {
        const bool hyphen = i == 4 || i == 7;
        if (hyphen ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

std::chrono::year_month_day localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Uses the local time zone, so around midnight the day can differ from the one in UTC. The
    // result goes into a tm of our own instead of a buffer shared between threads.
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, hence the two additions.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::string newUuid() {
    // Without the braces that QUuid adds by default, the text is 36 characters long.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

}  // namespace saldovyn
