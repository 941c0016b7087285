#pragma once

// Which version a three-way merge of this computer's version of a data file
// and another computer's starts from: the newest version both descend from
// (migrations/envelope.h names each version's ancestors), among those this
// computer keeps (storage/kept_versions.h).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "migrations/envelope.h"

namespace saldovyn {

// The ancestry of a version this computer keeps; none when it keeps none.
using KeptAncestry = std::function<std::optional<Ancestry>(const std::string&)>;

// The kept versions that both `local` and `copy` are or descend from, best
// base first.
std::vector<std::string> merge_base_candidates(const Ancestry& local, const Ancestry& copy,
                                               const KeptAncestry& kept);

}  // namespace saldovyn
