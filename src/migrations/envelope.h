#pragma once

// The version envelope of a stored document, {"version": 1, "data": …}, and
// the members of its ancestry that every write adds beside them:
//
//   "revision":  this version's id;
//   "parents":   the version(s) it replaced (none for a first write, two for
//                a merge);
//   "ancestors": the earlier versions it descends from, parents included, at
//                most kMaxAncestors: newest first along a line of writes,
//                but a merge lists its parents' ancestors in turns, so the
//                order does not tell which of two versions is the later
//                (merge/merge_base.h finds that from each one's own list).
//
// Readers that do not know them pass over them. Two computers that share a
// data folder find the version both last had from these lists alone, so the
// list is long enough to reach back over the writes of many days apart.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_input.h"
#include "base/result.h"

namespace saldovyn {

inline constexpr std::uint32_t kCurrentDocumentVersion = 1;
inline constexpr std::size_t kRevisionDigits = 16;
inline constexpr std::size_t kMaxAncestors = 500;

// A revision id: kRevisionDigits lowercase hexadecimal digits. Ids come from
// files another computer wrote and name files on this one, so nothing else
// is ever taken for one.
bool is_revision_id(std::string_view text);

struct Ancestry {
    std::string revision;
    std::vector<std::string> parents;
    std::vector<std::string> ancestors;

    bool operator==(const Ancestry&) const = default;
};

// The ancestry of a new version written over `replaced` (none: over no file,
// or one whose version is not known).
Ancestry ancestry_after(std::string revision, const std::optional<Ancestry>& replaced);

// The ancestry of a merge of two versions: both as parents, in an order that
// does not depend on which of them is this computer's, and the ancestors of
// both.
Ancestry merged_ancestry(std::string revision, const Ancestry& one, const Ancestry& other);

// One top-level member of the envelope: from its key's opening quote to the
// end of its value.
struct EnvelopeMember {
    std::string key;
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct Envelope {
    bool object = false;
    bool version_present = false;
    std::uint32_t version = 0;  // as the envelope counts it (migrations/migrate.h)
    // When the text names a revision id; parents and ancestors that are not
    // revision ids are left out.
    std::optional<Ancestry> ancestry;
    std::vector<EnvelopeMember> members;

    bool current() const { return version_present && version == kCurrentDocumentVersion; }
};

// Reads the top level of a document text (checking the whole text, as every
// reading does). The error is the JSON reader's.
Result<Envelope> read_envelope(JsonInput text);

// The text of an object `envelope` was read from, with its ancestry members
// replaced by `ancestry`, written right after `version` in the text's own
// layout (one member per line when the text has its members on lines of
// their own, else compact); every other byte stays as it was.
std::string with_ancestry(std::string_view text, const Envelope& envelope,
                          const Ancestry& ancestry);
// The same text without its ancestry members.
std::string without_ancestry(std::string_view text, const Envelope& envelope);

}  // namespace saldovyn
