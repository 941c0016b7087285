/*
 * Decides from a bank's wording whether a row is booked, and reports the rows that are not.
 * stateNamed reads a state column and isReservationText a description; the resulting states are
 * tallied by countLeftOut, and leftOutWarnings words the tally. The tally and the word table share
 * the order of RowState without Booked, so all three must change together.
 */
#include "statements/row_states.h"

#include <map>

#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// The singular and the plural of each state but Booked, in enum order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kLeftOutWords = {{
    {"reserverad", "reserverade"},
    {"väntande", "väntande"},
    {"återförd", "återförda"},
    {"nekad", "nekade"},
    {"misslyckad", "misslyckade"},
}};

}  // namespace

// Case and outer spaces are ignored, so " Nekad " is Declined. An empty or unlisted word gives
// Booked.
RowState stateNamed(std::string_view status) {
    const std::string s = text::toLower(text::trim(status));
    static const std::map<std::string_view, RowState> kStates = {
        {"pending", RowState::Pending},     {"väntande", RowState::Pending},
        {"reserverad", RowState::Reserved}, {"reserved", RowState::Reserved},
        {"reverted", RowState::Reverted},   {"återförd", RowState::Reverted},
        {"declined", RowState::Declined},   {"nekad", RowState::Declined},
        {"failed", RowState::Failed},       {"misslyckad", RowState::Failed},
    };
    const auto it = kStates.find(s);
    return it == kStates.end() ? RowState::Booked : it->second;
}

// The word must end the text or be followed by a space: "Reservation Kortköp" matches,
// "Reservationsavgift" does not.
bool isReservationText(std::string_view description) {
    const std::string_view word = "reservation";
    // Most descriptions fail at their first byte: no character but 'R' lowers to 'r'.
    if (description.size() < word.size() || (description.front() | 0x20) != 'r') return false;
    const std::string head = text::toLower(description.substr(0, word.size()));
    return head == word && (description.size() == word.size() || description[word.size()] == ' ');
}

void countLeftOut(LeftOutCounts& counts, RowState state) {
    // Booked is 0 and has no slot, so Reserved lands at index 0 and Failed at 4.
    if (state != RowState::Booked) ++counts[static_cast<std::size_t>(state) - 1];
}

std::vector<std::string> leftOutWarnings(const LeftOutCounts& counts) {
    std::vector<std::string> warnings;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        const bool one = counts[k] == 1;
        // A count of 1 gives "1 nekad rad togs inte med", 3 gives "3 nekade rader togs inte med".
        warnings.push_back(std::to_string(counts[k]) + " " +
                           std::string(one ? kLeftOutWords[k].first : kLeftOutWords[k].second) +
                           (one ? " rad" : " rader") + " togs inte med");
    }
    return warnings;
}

}  // namespace saldovyn
