#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace saldovyn {

// Random version-4 UUIDs in their 36-character lowercase text form, from the
// system's secure random source: the one generator of every id the program
// makes (accounts, records, transactions, categories).
std::string new_uuid();
// `count` of them with one draw of random bytes: a long statement gets an id
// per row, and one draw per row costs more than reading the rest of it.
std::vector<std::string> new_uuids(std::size_t count);

}  // namespace saldovyn
