#include "transactions/category_suggestions.h"

#include <algorithm>
#include <unordered_set>

#include "base/utf8.h"
#include "text/unicode_text.h"

namespace saldovyn {

const std::array<std::string_view, 28> STOP_WORDS = {
    "köp", "betalning",  "kortköp", "swish", "överföring", "insättning", "uttag",
    "ab",  "aktiebolag", "kb",      "hb",    "i",          "och",        "på",
    "av",  "för",        "till",    "med",   "den",        "det",        "en",
    "ett", "som",        "är",      "var",   "har",        "hade",       "kommer",
};

namespace {

bool isStopWord(std::string_view word) {
    return std::find(STOP_WORDS.begin(), STOP_WORDS.end(), word) != STOP_WORDS.end();
}

bool isWordChar(char32_t c) {
    return (c >= 'a' && c <= 'z') || c == '_' || c == U'å' || c == U'ä' || c == U'ö';
}

bool belowZero(const Transaction& t) { return t.amount < 0; }

// Similarities and shares are this one division wherever they are computed,
// so the grouped and the pairwise computation agree to the last bit.
double ratio(size_t shared, size_t distinctUnion) {
    return static_cast<double>(shared) / static_cast<double>(distinctUnion);
}

template <class Word>
double similarityOfWords(const std::vector<Word>& a, const std::vector<Word>& b) {
    if (a.empty() || b.empty()) return 0;
    std::unordered_set<Word> inB(b.begin(), b.end());
    std::unordered_set<Word> all(a.begin(), a.end());
    size_t shared = 0;
    for (const auto& w : a) {
        if (inB.contains(w)) ++shared;
    }
    all.insert(b.begin(), b.end());
    return ratio(shared, all.size());
}

// The proposal from the candidates' categories counted in the order they were
// first met; a tie cannot reach the required share, so the order only decides
// between counts that could not win anyway.
template <class Key>
std::optional<Key> decide(const std::vector<std::pair<Key, size_t>>& counts, size_t candidates) {
    if (candidates < kMinSuggestionCandidates) return std::nullopt;
    const std::pair<Key, size_t>* best = nullptr;
    for (const auto& entry : counts) {
        if (!best || entry.second > best->second) best = &entry;
    }
    if (best && ratio(best->second, candidates) >= kSuggestionRequiredShare) return best->first;
    return std::nullopt;
}

template <class Key>
void countCategory(std::vector<std::pair<Key, size_t>>& counts, const Key& key) {
    for (auto& entry : counts) {
        if (entry.first == key) {
            ++entry.second;
            return;
        }
    }
    counts.emplace_back(key, 1);
}

}  // namespace

std::vector<std::string> tokenizeDescription(std::string_view text) {
    const std::string lower = text::toLower(text);
    std::vector<std::string> words;
    std::string word;
    size_t length = 0;
    auto finish = [&] {
        if (length >= 3 && !isStopWord(word)) words.push_back(word);
        word.clear();
        length = 0;
    };
    size_t i = 0;
    while (i < lower.size()) {
        const size_t start = i;
        const char32_t c = decode_utf8(lower, i);
        if (c >= '0' && c <= '9') continue;  // digits vanish; the letters around them join
        if (isWordChar(c)) {
            word.append(lower, start, i - start);
            ++length;
        } else {
            finish();
        }
    }
    finish();
    return words;
}

double descriptionSimilarity(std::string_view a, std::string_view b) {
    return similarityOfWords(tokenizeDescription(a), tokenizeDescription(b));
}

std::optional<std::string> suggestCategory(const Transaction& t,
                                           const std::vector<Transaction>& all) {
    if (t.categoryId) return std::nullopt;
    const std::vector<std::string> words = tokenizeDescription(t.description);
    std::vector<std::pair<std::string, size_t>> counts;
    size_t candidates = 0;
    for (const auto& v : all) {
        if (v.id == t.id || !v.categoryId || belowZero(v) != belowZero(t)) continue;
        if (similarityOfWords(words, tokenizeDescription(v.description)) < kSuggestionThreshold) {
            continue;
        }
        ++candidates;
        countCategory(counts, *v.categoryId);
    }
    return decide(counts, candidates);
}

namespace {

// A description as the similarity sees it: its distinct words (interned,
// sorted) with how often each occurs.
struct WordBag {
    std::vector<std::pair<int, int>> words;  // word id, repeats
};

// Categorised transactions with the same distinct words on the same side of
// zero are alike to every query, so they are compared once, as a group.
struct CandidateGroup {
    size_t distinctWords = 0;
    std::vector<std::pair<int, size_t>> categoryCounts;  // category index, transactions
    size_t size = 0;
};

// Each description's words, interned as numbers; descriptions that give the
// same words share one bag.
struct Bags {
    std::vector<WordBag> unique;
    std::vector<uint32_t> of;  // transaction index -> bag
    const WordBag& operator[](size_t transaction) const { return unique[of[transaction]]; }
};

Bags wordBags(const std::vector<Transaction>& all, std::unordered_map<std::string, int>& wordIds) {
    Bags bags;
    bags.of.resize(all.size());
    // Digits vanish in tokenizing, so texts that differ only in their digits
    // (the same shop on another day or card) are tokenized once.
    std::unordered_map<std::string, uint32_t> seen;
    std::string key;
    for (size_t i = 0; i < all.size(); ++i) {
        key.clear();
        for (char c : all[i].description) {
            if (c < '0' || c > '9') key.push_back(c);
        }
        auto [it, fresh] = seen.try_emplace(key, static_cast<uint32_t>(bags.unique.size()));
        bags.of[i] = it->second;
        if (!fresh) continue;
        std::vector<int> ids;
        for (auto& w : tokenizeDescription(key)) {
            ids.push_back(
                wordIds.try_emplace(std::move(w), static_cast<int>(wordIds.size())).first->second);
        }
        std::sort(ids.begin(), ids.end());
        WordBag bag;
        for (size_t k = 0; k < ids.size();) {
            size_t e = k;
            while (e < ids.size() && ids[e] == ids[k]) ++e;
            bag.words.emplace_back(ids[k], static_cast<int>(e - k));
            k = e;
        }
        bags.unique.push_back(std::move(bag));
    }
    return bags;
}

double bagSimilarity(const WordBag& a, const WordBag& b) {
    if (a.words.empty() || b.words.empty()) return 0;
    size_t shared = 0;
    size_t sharedDistinct = 0;
    auto i = a.words.begin();
    auto j = b.words.begin();
    while (i != a.words.end() && j != b.words.end()) {
        if (i->first < j->first) {
            ++i;
        } else if (j->first < i->first) {
            ++j;
        } else {
            shared += static_cast<size_t>(i->second);
            ++sharedDistinct;
            ++i;
            ++j;
        }
    }
    return ratio(shared, a.words.size() + b.words.size() - sharedDistinct);
}

}  // namespace

std::unordered_map<std::string, std::string> suggestCategoriesPairwise(
    const std::vector<Transaction>& all) {
    std::unordered_map<std::string, int> wordIds;
    const Bags bags = wordBags(all, wordIds);
    std::unordered_map<std::string, std::string> out;
    for (size_t i = 0; i < all.size(); ++i) {
        const Transaction& t = all[i];
        if (t.categoryId) continue;
        std::vector<std::pair<std::string, size_t>> counts;
        size_t candidates = 0;
        for (size_t j = 0; j < all.size(); ++j) {
            const Transaction& v = all[j];
            if (v.id == t.id || !v.categoryId || belowZero(v) != belowZero(t)) continue;
            if (bagSimilarity(bags[i], bags[j]) < kSuggestionThreshold) continue;
            ++candidates;
            countCategory(counts, *v.categoryId);
        }
        if (auto c = decide(counts, candidates)) out[t.id] = *c;
    }
    return out;
}

std::unordered_map<std::string, std::string> suggestCategories(
    const std::vector<Transaction>& all) {
    std::unordered_map<std::string, int> wordIds;
    std::unordered_map<std::string, int> categoryIds;
    std::vector<std::string> categoryNames;
    const Bags bags = wordBags(all, wordIds);

    // A transaction is never its own candidate. Only where an uncategorised
    // and a categorised transaction share an id does that need a correction.
    std::unordered_set<std::string_view> uncategorisedIds;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].categoryId && !bags[i].words.empty()) uncategorisedIds.insert(all[i].id);
    }
    std::unordered_multimap<std::string_view, size_t> twins;

    // Candidates with the same words on the same side of zero score alike
    // against every query, so they are compared once, as a group.
    std::vector<CandidateGroup> groups;
    std::array<std::vector<int>, 2> groupOf;                // per side: bag -> group
    std::array<std::vector<std::vector<int>>, 2> postings;  // per side: word id -> groups
    for (int side = 0; side < 2; ++side) {
        groupOf[side].assign(bags.unique.size(), -1);
        postings[side].resize(wordIds.size());
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const Transaction& v = all[i];
        if (!v.categoryId || bags[i].words.empty()) continue;
        if (uncategorisedIds.contains(v.id)) twins.emplace(v.id, i);
        const int side = belowZero(v) ? 1 : 0;
        int& group = groupOf[side][bags.of[i]];
        if (group < 0) {
            group = static_cast<int>(groups.size());
            groups.push_back(CandidateGroup{bags[i].words.size(), {}, 0});
            for (auto [w, n] : bags[i].words) postings[side][w].push_back(group);
        }
        auto [cat, newCat] =
            categoryIds.try_emplace(*v.categoryId, static_cast<int>(categoryNames.size()));
        if (newCat) categoryNames.push_back(*v.categoryId);
        CandidateGroup& g = groups[group];
        countCategory(g.categoryCounts, cat->second);
        ++g.size;
    }

    std::vector<int> sharedCount(groups.size(), 0);
    std::vector<int> sharedWords(groups.size(), 0);
    std::vector<int> touched;
    // Per side and bag: the answer once known (kUnknown before, kNone for none).
    constexpr int kUnknown = -2;
    constexpr int kNone = -1;
    std::array<std::vector<int>, 2> answered;
    for (auto& a : answered) a.assign(bags.unique.size(), kUnknown);
    std::unordered_map<std::string, std::string> out;

    for (size_t i = 0; i < all.size(); ++i) {
        const Transaction& t = all[i];
        if (t.categoryId || bags[i].words.empty()) continue;
        const int side = belowZero(t) ? 1 : 0;
        const WordBag& bag = bags[i];
        const bool hasTwin = !twins.empty() && twins.contains(t.id);
        if (!hasTwin) {
            const int known = answered[side][bags.of[i]];
            if (known != kUnknown) {
                if (known != kNone) out[t.id] = categoryNames[known];
                continue;
            }
        }

        touched.clear();
        for (auto [w, n] : bag.words) {
            for (int g : postings[side][w]) {
                if (sharedWords[g] == 0) touched.push_back(g);
                sharedCount[g] += n;
                sharedWords[g] += 1;
            }
        }
        std::vector<std::pair<int, size_t>> counts;
        size_t candidates = 0;
        for (int g : touched) {
            const size_t distinctUnion =
                bag.words.size() + groups[g].distinctWords - static_cast<size_t>(sharedWords[g]);
            if (ratio(static_cast<size_t>(sharedCount[g]), distinctUnion) >= kSuggestionThreshold) {
                candidates += groups[g].size;
                for (const auto& [category, n] : groups[g].categoryCounts) {
                    // A named copy: clang cannot capture a structured binding.
                    const auto cat = category;
                    auto c = std::find_if(counts.begin(), counts.end(),
                                          [&](const auto& e) { return e.first == cat; });
                    if (c == counts.end()) {
                        counts.emplace_back(cat, n);
                    } else {
                        c->second += n;
                    }
                }
            }
            sharedCount[g] = 0;
            sharedWords[g] = 0;
        }

        if (hasTwin) {
            // A categorised transaction with the same id is not a candidate
            // for itself: take it back out where it was counted.
            auto [from, to] = twins.equal_range(t.id);
            for (auto it = from; it != to; ++it) {
                const size_t j = it->second;
                if (belowZero(all[j]) != belowZero(t)) continue;
                if (bagSimilarity(bag, bags[j]) < kSuggestionThreshold) continue;
                const int cat = categoryIds.at(*all[j].categoryId);
                for (auto& c : counts) {
                    if (c.first == cat) --c.second;
                }
                --candidates;
            }
        }

        const std::optional<int> proposal = decide(counts, candidates);
        if (!hasTwin) answered[side][bags.of[i]] = proposal ? *proposal : kNone;
        if (proposal) out[t.id] = categoryNames[*proposal];
    }
    return out;
}

}  // namespace saldovyn
