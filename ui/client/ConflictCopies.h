#pragma once

// The conflict copies a sync engine leaves in the open profile's folder, as
// the interface merges them (merge/copy_merge.h does the merge itself).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/StoreContext.h"

namespace saldovyn {

struct CopyListing {
    std::string name;  // the copy's file name in the profile folder
    std::string file;  // balances.json, transactions.json or config.json
};
Result<std::vector<CopyListing>> listConflictCopies(const StoreContext& ctx);

// One value both computers changed: what it is and both values, as the user
// reads them ("2026-12-05 · Lönekonto", "38 397 kr", "38 500 kr").
struct CopyConflict {
    std::string id;
    std::string subject;
    std::string localText;
    std::string copyText;
};

struct CopyMergeAnswer {
    std::vector<CopyConflict> conflicts;
    bool written = false;  // the data file holds the merge
};

// Per conflict id: true to take the copy's value, false to keep this
// computer's.
using CopyChoices = std::map<std::string, bool>;

// Merges the copy into the session's document. Without `choices` a merge
// with conflicts writes nothing and hands them back; with them it writes.
// A written merge is read into the session and kept as the batch
// BatchKind::Merge, which "Ångra" takes back while the file is still the
// merge. A copy that cannot be read fails with ErrorCode::CopyOtherPassword,
// CopyDamaged or CopyNotADocument and stays where it is.
Result<CopyMergeAnswer> mergeConflictCopy(const StoreContext& ctx, const CopyListing& copy,
                                          const std::optional<CopyChoices>& choices);

// "Sammanfogade ändringar från en annan dator (balances.sync-conflict-….json)"
std::string mergedText(const std::string& copyName);

}  // namespace saldovyn
