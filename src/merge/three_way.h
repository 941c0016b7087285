#pragma once

// The three-way merge of two versions of one document that were changed from
// the version both had last (the base): things are matched by id and each
// value is decided on its own.
//
//   changed on one side only          → that side's value
//   the same change on both sides     → that value, once
//   added on either side              → kept
//   deleted on one side, unchanged on
//   the other                         → deleted
//   deleted on one side, changed on
//   the other                         → kept as changed, and reported
//   two different new values          → a conflict for the user; this
//                                       computer's value unless chosen otherwise
//
// Without a base every thing counts as added and every differing value as a
// conflict. Nothing here depends on which side is this computer except the
// default of a conflict, so both computers merging the same two versions
// compute the same document.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace saldovyn {

// This computer's version, and the conflict copy's.
enum class Side { Local, Copy };

inline Side otherSide(Side side) { return side == Side::Local ? Side::Copy : Side::Local; }

// One value that both sides changed, differently.
struct MergeConflict {
    // Names the value whatever the side: "snapshot/<id>/balance/<account id>".
    std::string id;
    // What the value is, for the user: "2026-12-05 · Lönekonto".
    std::string subject;
    std::string localText;  // "38 397 kr"
    std::string copyText;
    nlohmann::json local;  // the values themselves; null for none
    nlohmann::json copy;
};

// A thing deleted on one side and changed on the other: kept as changed.
struct KeptChange {
    std::string id;       // "snapshot/<id>"
    std::string subject;  // "Månadskollen 2026-12-05"
    Side deletedOn;
};

// The side chosen for a conflict, by its id; a conflict not named keeps this
// computer's value.
using MergeChoices = std::map<std::string, Side, std::less<>>;

struct MergeReport {
    std::vector<MergeConflict> conflicts;
    std::vector<KeptChange> kept;
    // How many values (and things) were taken from each side where it differs
    // from the base; with this computer's side equal to the base, fromCopy is
    // how far the copy is from the base.
    std::size_t fromLocal = 0;
    std::size_t fromCopy = 0;
};

template <class Doc>
struct Merged {
    Doc doc;
    MergeReport report;
};

// Where the decisions of one merge are collected.
class MergeLog {
public:
    explicit MergeLog(const MergeChoices& choices) : choices_(choices) {}

    // One value. `base` is none for a thing that is new on both sides;
    // `describe` makes a conflict's id, subject and texts, only when there is
    // one (a merge of long documents decides hundreds of thousands of values).
    template <class T, class Describe>
    T pick(const T* base, const T& local, const T& copy, Describe&& describe) {
        if (local == copy) return local;
        if (base && *base == local) {
            ++report.fromCopy;
            return copy;
        }
        if (base && *base == copy) {
            ++report.fromLocal;
            return local;
        }
        MergeConflict conflict = describe();
        const Side side = chosen(conflict.id);
        report.conflicts.push_back(std::move(conflict));
        return side == Side::Local ? local : copy;
    }

    // "<kind>/<thing's id>/<member>": names a member's conflict.
    static std::string memberId(std::string_view kind, std::string_view thing,
                                std::string_view name);

    Side chosen(std::string_view id) const;
    void taken(Side side) { ++(side == Side::Local ? report.fromLocal : report.fromCopy); }

    MergeReport report;

private:
    const MergeChoices& choices_;
};

inline constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

// One side of a list as the order of a merge sees it: its keys, whether the
// thing at each place stays, and where the same thing stands on the other
// side (kNowhere where it does not).
struct ListSide {
    const std::vector<std::string_view>* keys = nullptr;
    std::vector<char> left;
    std::vector<std::size_t> there;
};

// A place in a merged list: a thing of this computer's list or the copy's.
struct Place {
    Side side;
    std::size_t index;
};

// A list indexed by its elements' keys: the id, and for an id that
// repeats, the occurrence after it ("id#2"), so that even a list with a
// repeated id merges element by element.
template <class Item>
struct Keyed {
    const std::vector<Item>* items = nullptr;
    std::vector<std::string_view> keys;
    std::unordered_map<std::string_view, std::size_t> at;

    template <class IdOf>
    Keyed(const std::vector<Item>& list, IdOf idOf) : items(&list) {
        keys.reserve(list.size());
        at.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string_view key = idOf(list[i]);
            for (int n = 2; !at.emplace(key, i).second; ++n)
                key = repeated_.emplace_back(std::string(idOf(list[i])) + "#" + std::to_string(n));
            keys.push_back(key);
        }
    }
    Keyed(const Keyed&) = delete;
    Keyed& operator=(const Keyed&) = delete;

    const Item* find(std::string_view key) const {
        const auto it = at.find(key);
        return it == at.end() ? nullptr : &(*items)[it->second];
    }

private:
    std::deque<std::string> repeated_;  // keys that are not an element's id as it stands
};

// The two sides of a list for mergeOrder, each thing matched with the
// other side's; nothing is marked as left yet.
template <class Item>
std::pair<ListSide, ListSide> pairUp(const Keyed<Item>& local, const Keyed<Item>& copy) {
    ListSide l{&local.keys, std::vector<char>(local.keys.size(), 0),
               std::vector<std::size_t>(local.keys.size(), kNowhere)};
    ListSide c{&copy.keys, std::vector<char>(copy.keys.size(), 0),
               std::vector<std::size_t>(copy.keys.size(), kNowhere)};
    for (std::size_t i = 0; i < local.keys.size(); ++i) {
        if (const auto it = copy.at.find(local.keys[i]); it != copy.at.end()) {
            l.there[i] = it->second;
            c.there[it->second] = i;
        }
    }
    return {std::move(l), std::move(c)};
}

// The order of a merged list: each side's order of what is left, the new
// things of both sides fitted in where their side has them. Where the two
// sides put the same things in another order, the side that changed the
// base's order (`base`: where each key stands there) wins; where that does
// not decide (new things of both sides at one place, both sides reordered),
// `before` does.
std::vector<Place> mergeOrder(const std::unordered_map<std::string_view, std::size_t>& base,
                              const ListSide& local, const ListSide& copy,
                              const std::function<bool(const Place&, const Place&)>& before);

// What the user reads of a conflict's two values, and the values themselves.
struct ValueTexts {
    std::string local;
    std::string copy;
    nlohmann::json localValue;
    nlohmann::json copyValue;
};

// The members of one thing that both sides have, merged one by one. A
// conflict is named "<kind>/<thing's id>/<member>" and shown as "<what> ·
// <member's word>", both made only when there is one.
class ThingMerge {
public:
    // `what` names the thing for the user ("Kontot Lönekonto").
    ThingMerge(MergeLog& log, std::string_view kind, std::string_view id,
               std::function<std::string()> what)
        : log_(log), kind_(kind), id_(id), what_(std::move(what)) {}

    // `texts()` gives the conflict's ValueTexts.
    template <class T, class Texts>
    T member(std::string_view name, std::string_view word, const T* base, const T& local,
             const T& copy, Texts&& texts) {
        return log_.pick(base, local, copy, [&] {
            ValueTexts t = texts();
            return MergeConflict{MergeLog::memberId(kind_, id_, name),
                                 subject(word),
                                 std::move(t.local),
                                 std::move(t.copy),
                                 std::move(t.localValue),
                                 std::move(t.copyValue)};
        });
    }
    // A text member that the user reads as it is.
    std::string text(std::string_view name, std::string_view word, const std::string* base,
                     const std::string& local, const std::string& copy) {
        return member(name, word, base, local, copy, [&] {
            return ValueTexts{local, copy, local, copy};
        });
    }
    // The members the application does not know (`extra`), each merged as a
    // value of its own under its key.
    nlohmann::json extra(const nlohmann::json* base, const nlohmann::json& local,
                         const nlohmann::json& copy);

private:
    std::string subject(std::string_view word) const;

    MergeLog& log_;
    std::string_view kind_;
    std::string_view id_;
    std::function<std::string()> what_;
};

// "Lönekonto", or "Lönekonto / Lön" where the sides name it differently.
std::string bothNames(const std::string& local, const std::string& copy);

// The things of one list: which stay, in which order, and each thing both
// sides have merged by `both(const Item* base, const Item& local, const
// Item& copy)`. `changed(item, base, side)` tells whether a side changed a
// thing it still has (more than its own members, where a thing's values live
// elsewhere too); `subject(item)` names it in a report; `before(a, b)` orders
// what the sides do not.
template <class Item>
struct ItemsMerged {
    std::vector<Item> items;
    // Things of the base that are gone.
    std::unordered_set<std::string> deleted;
    // Things deleted on one side and kept because the other changed them, by
    // the side that deleted them.
    std::map<std::string, Side> keptAgainst;
};

template <class Item, class IdOf, class Both, class Changed, class Subject, class Before>
ItemsMerged<Item> mergeItems(MergeLog& log, const std::vector<Item>* base,
                             const std::vector<Item>& local, const std::vector<Item>& copy,
                             std::string_view kind, IdOf idOf, Both&& both, Changed&& changed,
                             Subject&& subject, Before&& before) {
    static const std::vector<Item> kNone;
    const Keyed<Item> b(base ? *base : kNone, idOf), l(local, idOf), c(copy, idOf);
    ItemsMerged<Item> out;
    auto [ls, cs] = pairUp(l, c);
    // Which things stay. A thing on one side only was added there, or deleted
    // on the other side.
    auto one_side = [&](std::string_view key, const Item& item, Side has) -> char {
        const Item* was = base ? b.find(key) : nullptr;
        if (was && !changed(item, *was, has)) return 0;
        if (was) {
            out.keptAgainst.emplace(std::string(key), otherSide(has));
            log.report.kept.push_back(
                {std::string(kind) + "/" + std::string(key), subject(item), otherSide(has)});
        }
        return 1;
    };
    for (std::size_t i = 0; i < l.keys.size(); ++i) {
        if (ls.there[i] != kNowhere) {
            ls.left[i] = cs.left[ls.there[i]] = 1;
        } else {
            ls.left[i] = one_side(l.keys[i], local[i], Side::Local);
        }
    }
    for (std::size_t j = 0; j < c.keys.size(); ++j)
        if (cs.there[j] == kNowhere) cs.left[j] = one_side(c.keys[j], copy[j], Side::Copy);
    for (const auto key : b.keys) {
        // A deletion counts for the side that made it (or for both).
        const auto mine = l.at.find(key);
        if (mine != l.at.end()) {
            if (!ls.left[mine->second]) {
                out.deleted.emplace(key);
                log.taken(Side::Copy);
            }
            continue;
        }
        const auto theirs = c.at.find(key);
        if (theirs == c.at.end() || !cs.left[theirs->second]) {
            out.deleted.emplace(key);
            if (theirs != c.at.end()) log.taken(Side::Local);
        }
    }

    auto item_at = [&](const Place& p) -> const Item& {
        return p.side == Side::Local ? local[p.index] : copy[p.index];
    };
    const auto order = mergeOrder(b.at, ls, cs, [&](const Place& x, const Place& y) {
        return before(item_at(x), item_at(y));
    });
    out.items.reserve(order.size());
    for (const Place& p : order) {
        const std::size_t i = p.side == Side::Local ? p.index : cs.there[p.index];
        const std::size_t j = p.side == Side::Copy ? p.index : ls.there[p.index];
        if (i == kNowhere || j == kNowhere) {
            log.taken(p.side);
            out.items.push_back(item_at(p));
        } else if (local[i] == copy[j]) {
            out.items.push_back(local[i]);
        } else {
            out.items.push_back(both(base ? b.find(l.keys[i]) : nullptr, local[i], copy[j]));
        }
    }
    return out;
}

// What the user reads for a value that is absent on one side.
inline constexpr std::string_view kNoValue = "(inget)";

// An amount of money with its öre when it has any: "38 397 kr", "12,50 kr".
std::string amountText(double amount);
// A JSON value the application does not know, as text.
std::string unknownValueText(const std::optional<nlohmann::json>& value);

}  // namespace saldovyn
