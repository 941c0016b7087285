#include "merge/merge_base.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace saldovyn {

std::vector<std::string> merge_base_candidates(const Ancestry& local, const Ancestry& copy,
                                               const KeptAncestry& kept) {
    // Every version each side is or descends from. The lists name them all
    // (up to kMaxAncestors), but in no order a merge's base could be read
    // from: a merge lists the ancestors of both its parents in turns.
    std::unordered_set<std::string> local_line(local.ancestors.begin(), local.ancestors.end());
    local_line.insert(local.revision);
    std::vector<std::string> line{copy.revision};
    line.insert(line.end(), copy.ancestors.begin(), copy.ancestors.end());

    // The common ones kept here, each with the versions it descends from.
    struct Common {
        std::string id;
        std::unordered_set<std::string> below;
        std::size_t under = 0;  // how many other common ones it descends from
    };
    std::vector<Common> common;
    std::unordered_set<std::string> seen;
    for (const auto& id : line) {
        if (!local_line.contains(id) || !seen.insert(id).second) continue;
        if (auto ancestry = kept(id))
            common.push_back({id, {ancestry->ancestors.begin(), ancestry->ancestors.end()}, 0});
    }
    // A version descends from all that stand below it in the graph, so the
    // more common ones it descends from, the later it is: sorted by that
    // count, a version never comes after one it descends from, and the first
    // is a latest common ancestor. Of several (two computers merged the same
    // versions apart, in different ways) each is as good a base; the id
    // decides, so that both computers take the same.
    for (auto& c : common)
        for (const auto& other : common)
            if (other.id != c.id && c.below.contains(other.id)) ++c.under;
    std::sort(common.begin(), common.end(), [](const Common& a, const Common& b) {
        return a.under != b.under ? a.under > b.under : a.id < b.id;
    });
    std::vector<std::string> out;
    out.reserve(common.size());
    for (auto& c : common) out.push_back(std::move(c.id));
    return out;
}

}  // namespace saldovyn
