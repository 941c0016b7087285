// The base of a merge, over random histories of three computers that share a
// data folder: each edits its version, the sync engine hands versions on
// (the newer one where one descends from the other, else a conflict copy of
// the one that lost), and each merges the copies it holds, whenever that
// comes. Every merge must decide each record as a three-way merge from a
// latest common ancestor of the two versions does: a record deleted on one
// side and untouched on the other never comes back, and no change is lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "merge/finance_merge.h"
#include "merge/merge_base.h"
#include "migrations/envelope.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

constexpr int kHistories = 10000;
constexpr int kComputers = 3;

struct Version {
    Ancestry ancestry;
    FinanceData doc;
};

struct Computer {
    std::string head;
    std::set<std::string> kept;  // what it wrote or read: its kept versions
    std::vector<std::string> copies;
};

// A record's one value: its date, which every edit sets to a text not used before.
using Records = std::map<std::string, std::string>;

Records recordsOf(const FinanceData& d) {
    Records out;
    for (const auto& s : d.snapshots) out.emplace(s.id, s.date);
    return out;
}

class History {
public:
    explicit History(unsigned seed) : rng_(seed) {
        Version first{Ancestry{newId(), {}, {}}, {}};
        first.doc.snapshots = {Snapshot{"r0", "d0", {}, {}}, Snapshot{"r1", "d1", {}, {}}};
        sortSnapshots(first.doc.snapshots);
        const std::string id = first.ancestry.revision;
        versions_.emplace(id, std::move(first));
        for (auto& c : computers_) {
            c.head = id;
            c.kept.insert(id);
        }
    }

    // Runs `steps` random steps; the first merge that decides a record
    // wrongly ends it with a description, else none.
    std::optional<std::string> run(int steps) {
        for (int i = 0; i < steps; ++i) {
            const int which = below(kComputers);
            const int kind = below(10);
            if (kind < 4) {
                edit(which);
            } else if (kind < 7) {
                hand(which, (which + 1 + below(kComputers - 1)) % kComputers);
            } else if (!computers_[which].copies.empty()) {
                if (auto wrong = merge(which)) return log_.str() + *wrong;
            }
        }
        return std::nullopt;
    }

    int merges = 0;
    int mergesWithoutExactBase = 0;

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string newId() {
        char buf[kRevisionDigits + 1];
        std::snprintf(buf, sizeof buf, "%016x", ++made_);
        return buf;
    }
    std::string name(const std::string& id) const {
        return "v" + std::to_string(std::stoul(id, nullptr, 16));
    }

    const Version& version(const std::string& id) const { return versions_.at(id); }

    void edit(int which) {
        Computer& c = computers_[which];
        FinanceData doc = version(c.head).doc;
        auto& records = doc.snapshots;
        const int kind = records.empty() ? 0 : below(3);
        std::string what;
        if (kind == 0) {
            const std::string id = "r" + std::to_string(++things_);
            records.push_back(Snapshot{id, "d" + std::to_string(++values_), {}, {}});
            what = "adds " + id;
        } else {
            Snapshot& s = records[below(int(records.size()))];
            if (kind == 1) {
                s.date = "d" + std::to_string(++values_);
                what = "changes " + s.id;
            } else {
                what = "deletes " + s.id;
                const std::string gone = s.id;
                std::erase_if(records, [&](const Snapshot& r) { return r.id == gone; });
            }
        }
        sortSnapshots(records);
        Version next{ancestry_after(newId(), version(c.head).ancestry), std::move(doc)};
        log_ << "computer " << which << " " << what << " in " << name(next.ancestry.revision)
             << " (after " << name(c.head) << ")\n";
        c.head = next.ancestry.revision;
        c.kept.insert(c.head);
        versions_.emplace(c.head, std::move(next));
    }

    // Every version `id` is or descends from, by the parent links.
    std::set<std::string> line(const std::string& id) const {
        std::set<std::string> out{id};
        std::vector<std::string> todo{id};
        while (!todo.empty()) {
            const std::string at = todo.back();
            todo.pop_back();
            for (const auto& p : version(at).ancestry.parents)
                if (out.insert(p).second) todo.push_back(p);
        }
        return out;
    }

    // The engine meets two computers.
    void hand(int from, int to) {
        Computer &a = computers_[from], &b = computers_[to];
        if (a.head == b.head) return;
        const auto line_a = line(a.head), line_b = line(b.head);
        if (line_a.contains(b.head) || line_b.contains(a.head)) {
            const std::string newer = line_a.contains(b.head) ? a.head : b.head;
            for (Computer* c : {&a, &b}) {
                c->head = newer;
                c->kept.insert(newer);
            }
            log_ << "computers " << from << " and " << to << " meet: both have " << name(newer)
                 << "\n";
            return;
        }
        // Both changed: the one that lost becomes a conflict copy, on the
        // computer it came from and perhaps on the other too.
        const bool a_wins = below(2) == 0;
        Computer& loser = a_wins ? b : a;
        Computer& winner = a_wins ? a : b;
        const std::string lost = loser.head;
        loser.copies.push_back(lost);
        if (below(2) == 0) winner.copies.push_back(lost);
        loser.head = winner.head;
        loser.kept.insert(winner.head);
        log_ << "computers " << from << " and " << to << " meet: both have " << name(winner.head)
             << ", " << name(lost) << " is a conflict copy\n";
    }

    std::optional<std::string> merge(int which) {
        Computer& c = computers_[which];
        const int at = below(int(c.copies.size()));
        const std::string copy_id = c.copies[at];
        c.copies.erase(c.copies.begin() + at);
        const Version& local = version(c.head);
        const Version& copy = version(copy_id);
        const auto& named = local.ancestry.ancestors;
        if (copy_id == c.head || std::find(named.begin(), named.end(), copy_id) != named.end()) {
            c.kept.insert(copy_id);
            return std::nullopt;
        }
        const KeptAncestry kept = [&](const std::string& id) -> std::optional<Ancestry> {
            if (!c.kept.contains(id)) return std::nullopt;
            return version(id).ancestry;
        };
        const auto candidates = merge_base_candidates(local.ancestry, copy.ancestry, kept);
        const FinanceData* base = candidates.empty() ? nullptr : &version(candidates[0]).doc;
        // Each conflict decided at random, as a user might.
        MergeChoices choices;
        for (const auto& conflict : mergeFinanceData(base, local.doc, copy.doc).report.conflicts)
            choices.emplace(conflict.id, below(2) == 0 ? Side::Local : Side::Copy);
        auto merged = mergeFinanceData(base, local.doc, copy.doc, choices);

        Version next{merged_ancestry(newId(), local.ancestry, copy.ancestry), merged.doc};
        log_ << "computer " << which << " merges the copy " << name(copy_id) << " into "
             << name(c.head) << " from "
             << (candidates.empty() ? std::string("no base") : name(candidates[0])) << ": "
             << name(next.ancestry.revision) << "\n";
        const std::string wrong = check(c, local, copy, merged);
        c.kept.insert(copy_id);
        c.head = next.ancestry.revision;
        c.kept.insert(c.head);
        versions_.emplace(c.head, std::move(next));
        if (wrong.empty()) return std::nullopt;
        return wrong;
    }

    // The latest common ancestors by the parent links: common ones that no
    // other common one descends from.
    std::vector<std::string> latest_common(const std::string& x, const std::string& y) const {
        const auto lx = line(x), ly = line(y);
        std::set<std::string> common;
        for (const auto& id : lx)
            if (ly.contains(id)) common.insert(id);
        std::vector<std::string> out;
        for (const auto& id : common) {
            bool newest = true;
            for (const auto& other : common)
                if (other != id && line(other).contains(id)) newest = false;
            if (newest) out.push_back(id);
        }
        return out;
    }

    // What is wrong with the merge from the point of view of each latest
    // common ancestor; empty when one of them explains it all.
    std::string check(const Computer& c, const Version& local, const Version& copy,
                      const Merged<FinanceData>& merged) {
        ++merges;
        const auto bases = latest_common(local.ancestry.revision, copy.ancestry.revision);
        // A computer that never had any of them can only start from an older
        // version; what that merge decides is not the question here.
        if (std::none_of(bases.begin(), bases.end(),
                         [&](const std::string& id) { return c.kept.contains(id); })) {
            ++mergesWithoutExactBase;
            return {};
        }
        std::set<std::string> conflicts;
        for (const auto& k : merged.report.conflicts) conflicts.insert(k.id);
        const Records l = recordsOf(local.doc), r = recordsOf(copy.doc), m = recordsOf(merged.doc);
        std::string first_wrong;
        for (const auto& base_id : bases) {
            const Records b = recordsOf(version(base_id).doc);
            std::set<std::string> ids;
            for (const Records* side : {&b, &l, &r, &m})
                for (const auto& [id, value] : *side) ids.insert(id);
            std::string wrong;
            for (const auto& id : ids) {
                auto get = [&](const Records& side) {
                    const auto it = side.find(id);
                    return it == side.end() ? std::optional<std::string>() : it->second;
                };
                const auto was = get(b), mine = get(l), theirs = get(r), out = get(m);
                std::optional<std::string> expected;
                bool asked = false;  // both changed it: either value, as the user chose
                if (mine && theirs) {
                    if (*mine == *theirs || (was && *was == *theirs)) {
                        expected = mine;
                    } else if (was && *was == *mine) {
                        expected = theirs;
                    } else {
                        asked = true;
                    }
                } else if (mine || theirs) {
                    const auto& kept = mine ? mine : theirs;
                    if (!(was && *was == *kept)) expected = kept;
                }
                const bool right = asked ? conflicts.contains("snapshot/" + id + "/date") && out &&
                                               (*out == *mine || *out == *theirs)
                                         : out == expected;
                if (right) continue;
                if (out && !expected) {
                    wrong += id + " was deleted and came back";
                } else if (!out) {
                    wrong += id + " was lost";
                } else if (asked) {
                    wrong += id + " changed on both sides and was not asked";
                } else {
                    wrong += id + " is " + *out + ", not " + *expected;
                }
                wrong += "; ";
            }
            if (wrong.empty()) return {};
            if (first_wrong.empty())
                first_wrong =
                    "wrong against the latest common ancestor " + name(base_id) + ": " + wrong;
        }
        return first_wrong;
    }

    std::mt19937 rng_;
    unsigned made_ = 0;
    int things_ = 1;
    int values_ = 1;
    std::map<std::string, Version> versions_;
    Computer computers_[kComputers];
    std::ostringstream log_;
};

TEST(MergeBaseProperty, EveryMergeOfThreeComputersHistoriesStartsFromALatestCommonAncestor) {
    std::mt19937 seeds(20261218);
    int merges = 0, without_exact_base = 0, wrong = 0;
    std::optional<std::string> shortest;
    for (int i = 0; i < kHistories; ++i) {
        History history(seeds());
        const int steps = 4 + static_cast<int>(seeds() % 28);
        if (auto failure = history.run(steps)) {
            ++wrong;
            if (!shortest || failure->size() < shortest->size()) shortest = failure;
        }
        merges += history.merges;
        without_exact_base += history.mergesWithoutExactBase;
    }
    EXPECT_EQ(wrong, 0) << "shortest history that merges wrongly:\n" << shortest.value_or("");
    // The histories do reach merges, most of them with the exact base kept.
    EXPECT_GT(merges, kHistories / 2);
    EXPECT_LT(without_exact_base, merges / 2);
    std::printf("%d merges, %d without the exact base kept\n", merges, without_exact_base);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
