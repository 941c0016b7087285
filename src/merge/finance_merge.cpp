/*
 * Merges two versions of a finance document, with or without a base, into one document and a
 * report. Accounts go first, because that pass notes which accounts survived a deletion and what
 * the merged ones are called; records and goals read this afterwards. mergeItems settles which
 * things stay and in what order, and calls mergeAccount, mergeSnapshot or mergeGoal for a thing
 * that both sides have with different contents. Their decisions share one MergeLog, while the
 * loose balances list at the end bypasses it and cannot raise a conflict.
 */
#include "merge/finance_merge.h"

#include <algorithm>
#include <array>
#include <map>

#include "text/number_text.h"

namespace saldovyn {

namespace {

using nlohmann::json;

// The id functions return references because Keyed stores string_views of what they return; an id
// returned by value would leave its keys dangling.
const std::string& idOfAccount(const Account& a) { return a.id; }
const std::string& idOfSnapshot(const Snapshot& s) { return s.id; }
const std::string& idOfGoal(const Goal& g) { return g.id; }
const std::string& accountOfEntry(const BalanceEntry& e) { return e.accountId.str(); }

// Wording for a conflict only: a type not listed is shown as stored, and the JSON value beside the
// text stays untranslated.
std::string typeText(const std::string& type) {
    if (type == "asset") return "tillgång";
    if (type == "liability") return "skuld";
    return type;
}

std::string subtypeText(const std::optional<std::string>& subtype) {
    if (!subtype) return std::string(kNoValue);
    if (*subtype == "cash") return "Kontanter";
    if (*subtype == "equity") return "Värdepapper";
    return *subtype;
}

// An absent flag reads like false, so just an explicit true gives "dold".
std::string hiddenText(const std::optional<bool>& hidden) {
    return hidden.value_or(false) ? "dold" : "synlig";
}

std::string orderText(const std::optional<double>& order) {
    return order ? jsNumberText(*order) : std::string(kNoValue);
}

// An absent value becomes JSON null, the form MergeConflict uses for none.
template <class T>
json jsonOf(const std::optional<T>& value) {
    return value ? json(*value) : json();
}

// The accounts a side changed through their amounts: an amount of a record
// that is not as the base has it (or a record the base does not have).
std::unordered_set<std::string> accountsWithChangedAmounts(const FinanceData* base,
                                                           const FinanceData& side) {
    // Without a base, `before` stays empty and each amount of the side counts as changed. A record
    // the side deleted as a whole is not visited, so its amounts do not count as changes to their
    // accounts.
    std::unordered_set<std::string> changed;
    std::unordered_map<std::string_view, const Snapshot*> before;
    if (base)
        for (const auto& s : base->snapshots) before.emplace(s.id, &s);
    for (const auto& s : side.snapshots) {
        const auto it = before.find(s.id);
        const Snapshot* was = it == before.end() ? nullptr : it->second;
        for (const auto& entry : s.balances) {
            const BalanceEntry* old = was ? was->entryFor(entry.accountId) : nullptr;
            if (!old || !(*old == entry)) changed.insert(entry.accountId.str());
        }
        // The reverse look finds emptied cells: with 500 in the base record and no entry here, the
        // loop above sees nothing, yet the side did change that account.
        if (was)
            for (const auto& entry : was->balances)
                if (!s.entryFor(entry.accountId)) changed.insert(entry.accountId.str());
    }
    return changed;
}

// Holds the documents and choices by pointer and reference, so they must outlive it. run() moves
// the report out of log_ and is therefore good for one call.
class FinanceMerge {
public:
    FinanceMerge(const FinanceData* base, const FinanceData& local, const FinanceData& copy,
                 const MergeChoices& choices)
        : base_(base), local_(local), copy_(copy), log_(choices) {}

    Merged<FinanceData> run() {
        FinanceData out;
        // Only asked for an account that one side deleted.
        std::optional<std::unordered_set<std::string>> amountsLocal, amountsCopy;
        // Scans a side's records on the first call and reuses the set afterwards, however many
        // accounts ask.
        auto changedAmounts = [&](Side side) -> const std::unordered_set<std::string>& {
            auto& changed = side == Side::Local ? amountsLocal : amountsCopy;
            if (!changed)
                changed = accountsWithChangedAmounts(base_, side == Side::Local ? local_ : copy_);
            return *changed;
        };
        auto accounts = mergeItems(
            log_, base_ ? &base_->accounts : nullptr, local_.accounts, copy_.accounts, "account",
            &idOfAccount,
            [&](const Account* was, const Account& mine, const Account& theirs) {
                return mergeAccount(was, mine, theirs);
            },
            [&](const Account& item, const Account& was, Side side) {
                // An account whose own members are untouched still counts as changed when one of
                // its amounts differs, so the other side's deletion does not win over a newly
                // entered amount.
                return !(item == was) || changedAmounts(side).contains(item.id);
            },
            [](const Account& a) { return "Kontot " + a.name; },
            [](const Account& a, const Account& b) { return a.id < b.id; });
        out.accounts = std::move(accounts.items);
        // Both maps have to be filled before the records are merged: mergeEntries looks up
        // revived_, and conflict subjects take account names from names_.
        for (const auto& [id, side] : accounts.keptAgainst) revived_.emplace(id, side);
        for (const auto& a : out.accounts) names_.emplace(a.id, a.name);

        auto snapshots = mergeItems(
            log_, base_ ? &base_->snapshots : nullptr, local_.snapshots, copy_.snapshots,
            "snapshot", &idOfSnapshot,
            [&](const Snapshot* was, const Snapshot& mine, const Snapshot& theirs) {
                return mergeSnapshot(was, mine, theirs);
            },
            [](const Snapshot& item, const Snapshot& was, Side) { return !(item == was); },
            [](const Snapshot& s) { return "Månadskollen " + s.date; },
            [](const Snapshot& a, const Snapshot& b) {
                return a.date != b.date ? a.date > b.date : a.id < b.id;
            });
        out.snapshots = std::move(snapshots.items);
        // An account the merge deleted takes its amounts with it, as deleting
        // it does; amounts of accounts that were gone before stay as they were.
        if (!accounts.deleted.empty()) {
            for (auto& s : out.snapshots)
                std::erase_if(s.balances, [&](const BalanceEntry& e) {
                    return accounts.deleted.contains(e.accountId.str());
                });
        }
        sortSnapshots(out.snapshots);
        out.goals =
            mergeItems(
                log_, base_ ? &base_->goals : nullptr, local_.goals, copy_.goals, "goal", &idOfGoal,
                [&](const Goal* was, const Goal& mine, const Goal& theirs) {
                    return mergeGoal(was, mine, theirs);
                },
                [](const Goal& item, const Goal& was, Side) { return !(item == was); },
                [](const Goal& g) { return "Målet " + g.name; },
                [](const Goal& a, const Goal& b) { return a.id < b.id; })
                .items;
        out.balances =
            mergeLooseList(base_ ? &base_->balances : nullptr, local_.balances, copy_.balances);
        return {std::move(out), std::move(log_.report)};
    }

private:
    // Called only when both sides have the account and differ; `was` is null when there is no base
    // or the base lacks the account. Members are picked separately, so a rename on one side and a
    // new type on the other both survive. The result starts from a default Account: a member added
    // to the type but not merged here would be lost.
    Account mergeAccount(const Account* was, const Account& mine, const Account& theirs) {
        ThingMerge m(log_, "account", mine.id,
                     [&] { return "Kontot " + bothNames(mine.name, theirs.name); });
        auto texts = [](std::string l, std::string c, json lj, json cj) {
            return ValueTexts{std::move(l), std::move(c), std::move(lj), std::move(cj)};
        };
        Account a;
        a.id = mine.id;
        a.name = m.text("name", "namn", was ? &was->name : nullptr, mine.name, theirs.name);
        a.type = m.member("type", "typ", was ? &was->type : nullptr, mine.type, theirs.type, [&] {
            return texts(typeText(mine.type), typeText(theirs.type), mine.type, theirs.type);
        });
        a.subtype = m.member(
            "subtype", "slag", was ? &was->subtype : nullptr, mine.subtype, theirs.subtype, [&] {
                return texts(subtypeText(mine.subtype), subtypeText(theirs.subtype),
                             jsonOf(mine.subtype), jsonOf(theirs.subtype));
            });
        a.hidden = m.member("hidden", "visas", was ? &was->hidden : nullptr, mine.hidden,
                            theirs.hidden, [&] {
                                return texts(hiddenText(mine.hidden), hiddenText(theirs.hidden),
                                             jsonOf(mine.hidden), jsonOf(theirs.hidden));
                            });
        a.order = m.member("order", "ordning", was ? &was->order : nullptr, mine.order,
                           theirs.order, [&] {
                               return texts(orderText(mine.order), orderText(theirs.order),
                                            jsonOf(mine.order), jsonOf(theirs.order));
                           });
        a.extra = m.extra(was ? &was->extra : nullptr, mine.extra, theirs.extra);
        return a;
    }

    Snapshot mergeSnapshot(const Snapshot* was, const Snapshot& mine, const Snapshot& theirs) {
        ThingMerge m(log_, "snapshot", mine.id,
                     [&] { return "Månadskollen " + bothNames(mine.date, theirs.date); });
        Snapshot s;
        s.id = mine.id;
        // The date is settled first because its merged value heads the amount conflicts below.
        // Their ids use the record's id instead, so a changed date does not rename them.
        s.date = m.text("date", "datum", was ? &was->date : nullptr, mine.date, theirs.date);
        s.balances = mergeEntries(was, mine, theirs, s.date);
        s.extra = m.extra(was ? &was->extra : nullptr, mine.extra, theirs.extra);
        return s;
    }

    Goal mergeGoal(const Goal* was, const Goal& mine, const Goal& theirs) {
        ThingMerge m(log_, "goal", mine.id,
                     [&] { return "Målet " + bothNames(mine.name, theirs.name); });
        // A goal without an account reads as net worth, not as kNoValue. Names come from the
        // merged accounts, so this needs the account pass to be over.
        auto accountText = [&](const std::optional<std::string>& id) {
            return id ? accountName(*id) : std::string("nettoförmögenhet");
        };
        auto dateText = [](const std::optional<std::string>& date) {
            return date.value_or(std::string(kNoValue));
        };
        Goal g;
        g.id = mine.id;
        g.name = m.text("name", "namn", was ? &was->name : nullptr, mine.name, theirs.name);
        g.accountId = m.member("accountId", "konto", was ? &was->accountId : nullptr,
                               mine.accountId, theirs.accountId, [&] {
                                   return ValueTexts{
                                       accountText(mine.accountId), accountText(theirs.accountId),
                                       jsonOf(mine.accountId), jsonOf(theirs.accountId)};
                               });
        g.target = m.member(
            "target", "mål", was ? &was->target : nullptr, mine.target, theirs.target, [&] {
                return ValueTexts{amountText(mine.target), amountText(theirs.target), mine.target,
                                  theirs.target};
            });
        g.date = m.member("date", "datum", was ? &was->date : nullptr, mine.date, theirs.date, [&] {
            return ValueTexts{dateText(mine.date), dateText(theirs.date), jsonOf(mine.date),
                              jsonOf(theirs.date)};
        });
        g.extra = m.extra(was ? &was->extra : nullptr, mine.extra, theirs.extra);
        return g;
    }

    // The amounts of one record, by account. An amount is a value like any
    // other: one side emptying a cell and the other changing it is a conflict.
    std::vector<BalanceEntry> mergeEntries(const Snapshot* was, const Snapshot& mine,
                                           const Snapshot& theirs, const std::string& date) {
        // Keyed keeps a pointer to its list, so the empty list used without a base record has to
        // be a lasting object, not a temporary.
        static const std::vector<BalanceEntry> kNone;
        const Keyed<BalanceEntry> b(was ? was->balances : kNone, &accountOfEntry);
        const Keyed<BalanceEntry> l(mine.balances, &accountOfEntry),
            c(theirs.balances, &accountOfEntry);
        auto [ls, cs] = pairUp(l, c);
        auto value = [](const Keyed<BalanceEntry>& list, std::string_view key) {
            const BalanceEntry* e = list.find(key);
            return e ? std::optional<BalanceEntry>(*e) : std::nullopt;
        };
        // These run parallel to the two key lists. A cell both sides have is stored under its
        // local index alone, so chosen_c is filled just where the copy's cell has no partner.
        std::vector<BalanceEntry> chosen_l(l.keys.size()), chosen_c(c.keys.size());
        // Settles one cell: returns 1 with the entry in `into`, or 0 when the cell goes. The key
        // must come from one of the two sides' lists, since the account is read from whichever
        // entry is present.
        auto decide = [&](std::string_view key, BalanceEntry& into) -> char {
            const auto before = value(b, key);
            auto ours = value(l, key);
            auto other = value(c, key);
            // An account one side deleted and the other kept keeps the amounts
            // of the side that kept it.
            const std::string& account = (ours ? ours : other)->accountId.str();
            if (const auto it = revived_.find(account); it != revived_.end()) {
                // An amount the deleting side lacks went with its account and is no edit, so the
                // base's amount takes its place. With 100 in the base and 120 on the keeping side,
                // pick compares 100, 100 and 120 and takes 120; left missing, it would be a
                // conflict, and an unchanged 100 would be dropped. Without a base record both
                // sides are made equal, which settles the cell at once.
                auto& deleting = it->second == Side::Local ? ours : other;
                const auto& keeping = it->second == Side::Local ? other : ours;
                deleting = was ? before : keeping;
            }
            // The same amount on both sides: the members beside it (where it
            // was filled from) merge one by one, as any thing's unknown members.
            if (ours && other && ours->amount == other->amount && !(*ours == *other)) {
                // Gives a member's conflict an id such as "snapshot/s1/balance/a1/note", distinct
                // from that of the amount itself.
                const std::string thing = mine.id + "/balance/" + std::string(key);
                ThingMerge m(log_, "snapshot", thing,
                             [&] { return date + " · " + accountName(account); });
                static const nlohmann::json kNoMembers;
                // Two kinds of nothing: a null pointer means no base record, so a member found on
                // one side only is a conflict; kNoMembers means the record existed without this
                // cell, so such a member is an addition and is taken.
                const nlohmann::json* baseExtra = !was     ? nullptr
                                                  : before ? &before->extra
                                                           : &kNoMembers;
                into = *ours;
                into.extra = m.extra(baseExtra, ours->extra, other->extra);
                return 1;
            }
            // None counts as a value here. With 500 in the base, none on this side and 700 on the
            // other, all three differ and the conflict sets "(inget)" against the 700. `was`, not
            // `before`, decides whether there is a base, since a cell absent from an existing
            // record is a known state.
            const auto chosen = log_.pick(was ? &before : nullptr, ours, other, [&] {
                return MergeConflict{"snapshot/" + mine.id + "/balance/" + std::string(key),
                                     date + " · " + accountName(account),
                                     ours ? amountText(ours->amount) : std::string(kNoValue),
                                     other ? amountText(other->amount) : std::string(kNoValue),
                                     ours ? json(ours->amount) : json(),
                                     other ? json(other->amount) : json()};
            });
            if (!chosen) return 0;
            into = *chosen;
            return 1;
        };
        // Each shared cell is decided here once and the result copied to its partner's place;
        // deciding it again from the copy's list would report the same conflict twice.
        for (std::size_t i = 0; i < l.keys.size(); ++i) {
            ls.left[i] = decide(l.keys[i], chosen_l[i]);
            if (ls.there[i] != kNowhere) cs.left[ls.there[i]] = ls.left[i];
        }
        for (std::size_t j = 0; j < c.keys.size(); ++j)
            if (cs.there[j] == kNowhere) cs.left[j] = decide(c.keys[j], chosen_c[j]);
        // Where the lists leave the order open, the key decides, which is the same text on both
        // computers.
        const auto order = mergeOrder(b.at, ls, cs, [&](const Place& x, const Place& y) {
            return (x.side == Side::Local ? l.keys : c.keys)[x.index] <
                   (y.side == Side::Local ? l.keys : c.keys)[y.index];
        });
        std::vector<BalanceEntry> out;
        out.reserve(order.size());
        for (const Place& p : order) {
            // A cell both sides have was decided at this computer's place.
            const std::size_t i = p.side == Side::Local ? p.index : cs.there[p.index];
            out.push_back(std::move(i != kNowhere ? chosen_l[i] : chosen_c[p.index]));
        }
        return out;
    }

    // An account not in the merged list, such as a deleted one, is shown by its id.
    std::string accountName(const std::string& id) const {
        const auto it = names_.find(id);
        return it == names_.end() ? id : it->second;
    }

    // The list no view reads: its elements have no ids, so each distinct
    // element is counted on its own; where both sides changed it, the result
    // holds what each kept or added, in a fixed order.
    static std::vector<json> mergeLooseList(const std::vector<json>* base,
                                            const std::vector<json>& local,
                                            const std::vector<json>& copy) {
        // If one side still equals the base, the other side's list is taken whole, in its own
        // order; only changes on both sides go on to the counting.
        if (local == copy) return local;
        if (base && *base == local) return copy;
        if (base && *base == copy) return local;
        // The slots are base, local and copy. The dumped text is the key, and the map's sorting by
        // it gives the fixed output order.
        std::map<std::string, std::array<int, 3>> counts;
        std::map<std::string, json> values;
        auto count = [&](const std::vector<json>* list, int at) {
            if (!list) return;
            for (const auto& element : *list) {
                const std::string text = element.dump();
                ++counts[text][at];
                values.emplace(text, element);
            }
        };
        count(base, 0);
        count(&local, 1);
        count(&copy, 2);
        std::vector<json> out;
        for (const auto& [text, n] : counts) {
            // A three-way merge of the number of occurrences. With 1 in the base, 1 local and 0 in
            // the copy, the copy's removal wins and none is kept; with 1, 2 and 3 both sides added
            // some and the larger number, 3, is kept. Without a base the first slot is 0, so an
            // element on one side only stays.
            const int kept = n[1] == n[2]   ? n[1]
                             : n[1] == n[0] ? n[2]
                             : n[2] == n[0] ? n[1]
                                            : std::max(n[1], n[2]);
            for (int k = 0; k < kept; ++k) out.push_back(values.at(text));
        }
        return out;
    }

    const FinanceData* base_;
    const FinanceData& local_;
    const FinanceData& copy_;
    MergeLog log_;
    // Account id to the side that deleted it, for accounts kept because the other side changed
    // them.
    std::unordered_map<std::string, Side> revived_;
    std::unordered_map<std::string, std::string> names_;
};

}  // namespace

// The merge object lives only for this call, so holding references to the arguments is enough.
Merged<FinanceData> mergeFinanceData(const FinanceData* base, const FinanceData& local,
                                     const FinanceData& copy, const MergeChoices& choices) {
    return FinanceMerge(base, local, copy, choices).run();
}

}  // namespace saldovyn
