/*
 * Supplies the parts of the three-way merge that need no template: conflict ids and the choices
 * looked up by them, the order of a merged list, the merge of unknown JSON members and the wording
 * of values. mergeOrder expects the caller to have decided which things stay, and returns places
 * rather than things. ThingMerge::extra sends each key through the same MergeLog as the known
 * members, so conflicts and counts end up in one report.
 */
#include "merge/three_way.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "text/money.h"

namespace saldovyn {

// Builds ids such as "account/a1/name". A choice is found again by this exact text, so a changed
// format would leave choices made earlier unmatched.
std::string MergeLog::memberId(std::string_view kind, std::string_view thing,
                               std::string_view name) {
    std::string id;
    id.reserve(kind.size() + thing.size() + name.size() + 2);
    id.append(kind).append("/").append(thing).append("/").append(name);
    return id;
}

Side MergeLog::chosen(std::string_view id) const {
    const auto it = choices_.find(id);
    return it == choices_.end() ? Side::Local : it->second;
}

// Puts out one place for each thing that stays. A shared thing may come out as a place of either
// side, so callers go through `there` to reach its partner.
std::vector<Place> mergeOrder(const std::unordered_map<std::string_view, std::size_t>& base,
                              const ListSide& local, const ListSide& copy,
                              const std::function<bool(const Place&, const Place&)>& before) {
    const std::size_t nl = local.left.size(), nc = copy.left.size();
    std::vector<Place> out;
    out.reserve(nl + nc);
    // Most often both sides keep what stays in one order.
    {
        std::size_t i = 0, j = 0;
        bool same = true;
        for (;; ++i, ++j) {
            while (i < nl && !local.left[i]) ++i;
            while (j < nc && !copy.left[j]) ++j;
            if (i == nl || j == nc) {
                same = i == nl && j == nc;
                break;
            }
            // A thing the other side lacks has kNowhere here, which cannot equal j, so an addition
            // ends this quick pass too.
            if (local.there[i] != j) {
                same = false;
                break;
            }
            out.push_back({Side::Local, i});
        }
        if (same) return out;
        out.clear();
    }
    // Whether a side put things it shares with the base in another order;
    // asked only where the sides disagree.
    auto reordered = [&](const ListSide& side) {
        // Base places must rise along the list. With A, B, C in the base, a side holding B, A, C
        // reads 1, 0, 2, and the fall shows the reordering; things the base lacks are passed over.
        std::size_t last = 0;
        bool any = false;
        for (std::size_t k = 0; k < side.left.size(); ++k) {
            if (!side.left[k]) continue;
            const auto it = base.find((*side.keys)[k]);
            if (it == base.end()) continue;
            if (any && it->second < last) return true;
            last = it->second;
            any = true;
        }
        return false;
    };
    std::optional<bool> local_reordered, copy_reordered;

    std::vector<char> done_l(nl, 0), done_c(nc, 0);
    auto emit = [&](Side side, std::size_t at) {
        out.push_back({side, at});
        const ListSide& own = side == Side::Local ? local : copy;
        auto& done_own = side == Side::Local ? done_l : done_c;
        auto& done_other = side == Side::Local ? done_c : done_l;
        done_own[at] = 1;
        // Without this a shared thing would come out a second time from the other list.
        if (own.there[at] != kNowhere) done_other[own.there[at]] = 1;
    };
    // Whether the thing at a place is still to come on the other side.
    auto waits = [](const ListSide& own, std::size_t at, const ListSide& other,
                    const std::vector<char>& done_other) {
        const std::size_t there = own.there[at];
        return there != kNowhere && other.left[there] && !done_other[there];
    };
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < nl && (!local.left[i] || done_l[i])) ++i;
        while (j < nc && (!copy.left[j] || done_c[j])) ++j;
        if (i == nl && j == nc) break;
        if (i == nl) {
            emit(Side::Copy, j);
        } else if (j == nc) {
            emit(Side::Local, i);
        } else if (local.there[i] == j) {
            emit(Side::Local, i);
        } else {
            // A head that the other side still has further on must wait for
            // what that side puts before it.
            const bool local_waits = waits(local, i, copy, done_c);
            const bool copy_waits = waits(copy, j, local, done_l);
            const Place mine{Side::Local, i}, theirs{Side::Copy, j};
            // Just one head waits, so the other goes first: with A, B here and A, N, B in the
            // copy, B waits while N does not, giving A, N, B.
            if (local_waits != copy_waits) {
                emit(local_waits ? Side::Copy : Side::Local, local_waits ? j : i);
                continue;
            }
            if (local_waits) {
                if (!local_reordered) {
                    local_reordered = reordered(local);
                    copy_reordered = reordered(copy);
                }
                // Both heads wait, so the sides order shared things differently. With A, B in the
                // base and here but B, A in the copy, only the copy moved something, and its B
                // goes first.
                if (*local_reordered != *copy_reordered) {
                    if (*local_reordered) {
                        emit(Side::Local, i);
                    } else {
                        emit(Side::Copy, j);
                    }
                    continue;
                }
            }
            // `before` has to compare the things and not their sides, or the two computers would
            // arrive at different orders.
            if (before(mine, theirs)) {
                emit(Side::Local, i);
            } else {
                emit(Side::Copy, j);
            }
        }
    }
    return out;
}

std::string ThingMerge::subject(std::string_view word) const {
    return what_() + " · " + std::string(word);
}

nlohmann::json ThingMerge::extra(const nlohmann::json* base, const nlohmann::json& local,
                                 const nlohmann::json& copy) {
    if (local == copy) return local;
    std::map<std::string, int> keys;
    for (const nlohmann::json* side : {base, &local, &copy})
        if (side && side->is_object())
            for (const auto& [key, value] : side->items()) keys.emplace(key, 0);
    auto member = [](const nlohmann::json* object, const std::string& key) {
        std::optional<nlohmann::json> value;
        if (object && object->is_object()) {
            if (const auto it = object->find(key); it != object->end()) value = *it;
        }
        return value;
    };
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, unused] : keys) {
        const auto b = member(base, key);
        const auto l = member(&local, key);
        const auto c = member(&copy, key);
        // An empty `b` beside a base means the base lacked this key; a null pointer means no base
        // at all. With x at 1 in the base and here but gone from the copy, the result is none and
        // x is left out.
        const auto chosen = this->member(key, key, base ? &b : nullptr, l, c, [&] {
            return ValueTexts{unknownValueText(l), unknownValueText(c), l ? *l : nlohmann::json(),
                              c ? *c : nlohmann::json()};
        });
        if (chosen) out[key] = *chosen;
    }
    // JSON null and an empty object compare unequal, so having no members left is given in one
    // form, null.
    return out.empty() ? nlohmann::json() : out;
}

std::string bothNames(const std::string& local, const std::string& copy) {
    return local == copy ? local : local + " / " + copy;
}

std::string amountText(double amount) {
    // Works in whole öre: 12.5 becomes 1250, which leaves 50 beyond the kronor, so "12 kr" turns
    // into "12,50 kr".
    const double cents = std::round(std::fabs(amount) * 100.0);
    if (std::fmod(cents, 100.0) == 0.0) return formatMoney(amount);
    // "1 234 kr" with its öre put in before the unit.
    std::string whole = formatMoney(std::trunc(cents / 100.0));
    char ore[8];
    std::snprintf(ore, sizeof ore, ",%02d", static_cast<int>(std::fmod(cents, 100.0)));
    // Relies on formatMoney putting a no-break space before kr; if that were not found, insert
    // would throw.
    whole.insert(whole.rfind("\u00A0kr"), ore);
    // The whole part was formatted without its sign, so the minus is added here; for −0.50 that
    // part is 0 and could not carry one.
    return (amount < 0 ? "\u2212" : "") + whole;
}

std::string unknownValueText(const std::optional<nlohmann::json>& value) {
    if (!value) return std::string(kNoValue);
    if (value->is_string()) return value->get<std::string>();
    // Invalid UTF-8 is replaced, where a plain dump would throw.
    return value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace saldovyn
