#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace saldovyn {

// Whether a statement row is a booked transaction, and when it is not, why:
// the words of state columns and reservation lines.

// The order is the order of their counts among the warnings.
enum class RowState { Booked, Reserved, Pending, Reverted, Declined, Failed };

// What a state or status column says of a row ("PENDING", "Nekad"); anything
// it does not name is booked.
RowState stateNamed(std::string_view status);

// Older netbank exports list the card purchases not yet booked first, as
// "Reservation Kortköp …".
bool isReservationText(std::string_view description);

// Rows left out, counted by their state (Booked is not counted).
using LeftOutCounts = std::array<int, 5>;
void countLeftOut(LeftOutCounts& counts, RowState state);

// "2 väntande rader togs inte med", one line for each state that left rows out.
std::vector<std::string> leftOutWarnings(const LeftOutCounts& counts);

}  // namespace saldovyn
