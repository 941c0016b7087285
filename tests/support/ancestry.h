#pragma once

#include <string>

#include "migrations/envelope.h"

namespace saldovyn::test {

// A stored document text without the ancestry members every write adds.
inline std::string without_revisions(const std::string& text) {
    auto envelope = read_envelope(text);
    return envelope ? without_ancestry(text, *envelope) : text;
}

// The ancestry a stored document text names, or none.
inline std::optional<Ancestry> ancestry_of(const std::string& text) {
    auto envelope = read_envelope(text);
    return envelope ? envelope->ancestry : std::nullopt;
}

}  // namespace saldovyn::test
