#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "transactions/transaction_data.h"

namespace saldovyn {

// Words that say nothing about where money went.
extern const std::array<std::string_view, 28> STOP_WORDS;

// Least similarity for a categorised transaction to count as a candidate.
inline constexpr double kSuggestionThreshold = 0.4;
// Fewer candidates than this give no proposal.
inline constexpr size_t kMinSuggestionCandidates = 2;
// Least share of the candidates that must agree on one category.
inline constexpr double kSuggestionRequiredShare = 0.8;

// Lower case, digits deleted, every other character outside a-z, _, å, ä, ö
// a separator; words of at least three characters that are not stop words.
std::vector<std::string> tokenizeDescription(std::string_view text);

// Entries of a's words (repeats included) found among b's words, divided by
// the number of distinct words of both. Not symmetric; can exceed 1.
double descriptionSimilarity(std::string_view a, std::string_view b);

// The category proposed for one uncategorised transaction, learnt from the
// categorised ones in `all` on the same side of zero.
std::optional<std::string> suggestCategory(const Transaction& t,
                                           const std::vector<Transaction>& all);

// Transaction id -> proposed category id, for every transaction of `all` that
// gets a proposal. Same result as suggestCategory for each transaction, but
// each description is read once and only transactions sharing a word are
// compared, so it stays quick for a whole history.
std::unordered_map<std::string, std::string> suggestCategories(const std::vector<Transaction>& all);

// The definition applied pair by pair (descriptions tokenized once). The
// reference that suggestCategories is checked and measured against.
std::unordered_map<std::string, std::string> suggestCategoriesPairwise(
    const std::vector<Transaction>& all);

}  // namespace saldovyn
