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
    // `describe` fills in a conflict's subject and texts (its id is set here).
    template <class T, class Describe>
    T pick(const T* base, const T& local, const T& copy, std::string id, Describe&& describe) {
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
        conflict.id = std::move(id);
        const Side side = chosen(conflict.id);
        report.conflicts.push_back(std::move(conflict));
        return side == Side::Local ? local : copy;
    }

    Side chosen(std::string_view id) const;
    void taken(Side side) { ++(side == Side::Local ? report.fromLocal : report.fromCopy); }

    MergeReport report;

private:
    const MergeChoices& choices_;
};

// The keys of a list's elements: the id, and for an id that repeats, the
// occurrence after it ("id#2"), so that even a list with a repeated id merges
// element by element.
template <class Item, class IdOf>
std::vector<std::string> elementKeys(const std::vector<Item>& items, IdOf idOf) {
    std::vector<std::string> keys;
    keys.reserve(items.size());
    std::unordered_map<std::string_view, int> seen;
    seen.reserve(items.size());
    for (const Item& item : items) {
        const std::string_view id = idOf(item);
        const int n = ++seen[id];
        keys.push_back(n == 1 ? std::string(id) : std::string(id) + "#" + std::to_string(n));
    }
    return keys;
}

// A list indexed by its elements' keys.
template <class Item>
struct Keyed {
    const std::vector<Item>* items = nullptr;
    std::vector<std::string> keys;
    std::unordered_map<std::string_view, std::size_t> at;

    template <class IdOf>
    Keyed(const std::vector<Item>& list, IdOf idOf) : items(&list), keys(elementKeys(list, idOf)) {
        at.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) at.emplace(keys[i], i);
    }
    const Item* find(std::string_view key) const {
        const auto it = at.find(key);
        return it == at.end() ? nullptr : &(*items)[it->second];
    }
};

// The order of a merged list: each side's order of what is left, the new
// things of both sides fitted in where their side has them. Where the two
// sides put the same things in another order, the side that changed the
// base's order wins; where that does not decide (new things of both sides at
// one place, both sides reordered), `before` does.
std::vector<std::string> mergeOrder(const std::vector<std::string>& base,
                                    const std::vector<std::string>& local,
                                    const std::vector<std::string>& copy,
                                    const std::unordered_set<std::string_view>& left,
                                    const std::function<bool(std::string_view, std::string_view)>& before);

// The members of two `extra` objects (members the application does not
// know), each merged as a value of its own under `id`/<key>.
template <class Describe>
nlohmann::json mergeExtra(MergeLog& log, const nlohmann::json* base, const nlohmann::json& local,
                          const nlohmann::json& copy, const std::string& id, Describe&& describe) {
    if (local == copy) return local;
    std::map<std::string, int> keys;
    for (const nlohmann::json* side : {base, &local, &copy})
        if (side && side->is_object())
            for (const auto& [key, value] : side->items()) keys.emplace(key, 0);
    nlohmann::json out = nlohmann::json::object();
    auto member = [](const nlohmann::json* object, const std::string& key) {
        std::optional<nlohmann::json> value;
        if (object && object->is_object()) {
            if (const auto it = object->find(key); it != object->end()) value = *it;
        }
        return value;
    };
    for (const auto& [key, unused] : keys) {
        const auto b = member(base, key);
        const auto l = member(&local, key);
        const auto c = member(&copy, key);
        const auto chosen = log.pick(base ? &b : nullptr, l, c, id + "/" + key,
                                     [&] { return describe(key, l, c); });
        if (chosen) out[key] = *chosen;
    }
    return out.empty() ? nlohmann::json() : out;
}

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
    std::unordered_set<std::string_view> left;
    left.reserve(l.keys.size() + c.keys.size());
    // Which things stay. A thing on one side only was added there, or deleted
    // on the other side.
    auto one_side = [&](std::string_view key, const Item& item, Side has) {
        const Item* was = base ? b.find(key) : nullptr;
        if (!was || changed(item, *was, has)) {
            left.insert(key);
            if (was) {
                out.keptAgainst.emplace(std::string(key), otherSide(has));
                log.report.kept.push_back(
                    {std::string(kind) + "/" + std::string(key), subject(item), otherSide(has)});
            }
        }
    };
    for (const auto& key : l.keys) {
        if (c.find(key)) {
            left.insert(key);
        } else {
            one_side(key, *l.find(key), Side::Local);
        }
    }
    for (const auto& key : c.keys)
        if (!l.find(key)) one_side(key, *c.find(key), Side::Copy);
    for (const auto& key : b.keys)
        if (!left.contains(key)) out.deleted.insert(key);

    auto item_of = [&](std::string_view key) -> const Item& {
        const Item* item = l.find(key);
        return item ? *item : *c.find(key);
    };
    const auto order = mergeOrder(b.keys, l.keys, c.keys, left, [&](std::string_view x, std::string_view y) {
        return before(item_of(x), item_of(y));
    });
    out.items.reserve(order.size());
    for (const auto& key : order) {
        const Item* was = base ? b.find(key) : nullptr;
        const Item* mine = l.find(key);
        const Item* theirs = c.find(key);
        if (mine && theirs) {
            out.items.push_back(both(was, *mine, *theirs));
        } else {
            const Side side = mine ? Side::Local : Side::Copy;
            log.taken(side);
            out.items.push_back(mine ? *mine : *theirs);
        }
    }
    for (const auto& key : out.deleted) {
        // A deletion counts for the side that made it (or both).
        const bool mine = l.find(key) != nullptr, theirs = c.find(key) != nullptr;
        if (mine != theirs) log.taken(mine ? Side::Copy : Side::Local);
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
