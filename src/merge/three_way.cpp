#include "merge/three_way.h"

#include <cmath>
#include <cstdio>

#include "text/money.h"

namespace saldovyn {

Side MergeLog::chosen(std::string_view id) const {
    const auto it = choices_.find(id);
    return it == choices_.end() ? Side::Local : it->second;
}

std::vector<std::string> mergeOrder(const std::vector<std::string>& base,
                                    const std::vector<std::string>& local,
                                    const std::vector<std::string>& copy,
                                    const std::unordered_set<std::string_view>& left,
                                    const std::function<bool(std::string_view, std::string_view)>& before) {
    using Keys = std::vector<std::string_view>;
    using Places = std::unordered_map<std::string_view, std::size_t>;
    auto restricted = [&](const std::vector<std::string>& keys, Places& places) {
        Keys out;
        out.reserve(keys.size());
        places.reserve(keys.size());
        for (const auto& key : keys) {
            if (!left.contains(key)) continue;
            places.emplace(key, out.size());
            out.push_back(key);
        }
        return out;
    };
    Places in_base, in_local, in_copy;
    (void)restricted(base, in_base);
    const Keys l = restricted(local, in_local);
    const Keys c = restricted(copy, in_copy);
    // Whether a side put things it shares with the base in another order.
    auto reordered = [&](const Keys& side) {
        std::size_t last = 0;
        bool any = false;
        for (const auto key : side) {
            const auto it = in_base.find(key);
            if (it == in_base.end()) continue;
            if (any && it->second < last) return true;
            last = it->second;
            any = true;
        }
        return false;
    };
    const bool local_reordered = reordered(l);
    const bool copy_reordered = reordered(c);

    std::vector<std::string> out;
    out.reserve(left.size());
    std::unordered_set<std::string_view> emitted;
    emitted.reserve(left.size());
    auto emit = [&](std::string_view key) {
        if (emitted.insert(key).second) out.emplace_back(key);
    };
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < l.size() && emitted.contains(l[i])) ++i;
        while (j < c.size() && emitted.contains(c[j])) ++j;
        if (i == l.size() && j == c.size()) break;
        if (i == l.size()) {
            emit(c[j]);
        } else if (j == c.size()) {
            emit(l[i]);
        } else if (l[i] == c[j]) {
            emit(l[i]);
        } else {
            // A head that the other side still has further on must wait for
            // what that side puts before it.
            const bool local_waits = in_copy.contains(l[i]);
            const bool copy_waits = in_local.contains(c[j]);
            if (local_waits != copy_waits) {
                emit(local_waits ? c[j] : l[i]);
            } else if (local_waits && local_reordered != copy_reordered) {
                emit(local_reordered ? l[i] : c[j]);
            } else {
                emit(before(l[i], c[j]) ? l[i] : c[j]);
            }
        }
    }
    return out;
}

std::string amountText(double amount) {
    const double cents = std::round(std::fabs(amount) * 100.0);
    if (std::fmod(cents, 100.0) == 0.0) return formatMoney(amount);
    // "1 234 kr" with its öre put in before the unit.
    std::string whole = formatMoney(std::trunc(cents / 100.0));
    char ore[8];
    std::snprintf(ore, sizeof ore, ",%02d", static_cast<int>(std::fmod(cents, 100.0)));
    whole.insert(whole.rfind("\u00A0kr"), ore);
    return (amount < 0 ? "\u2212" : "") + whole;
}

std::string unknownValueText(const std::optional<nlohmann::json>& value) {
    if (!value) return std::string(kNoValue);
    if (value->is_string()) return value->get<std::string>();
    return value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace saldovyn
