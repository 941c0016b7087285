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

    bool operator==(const CopyConflict&) const = default;
};

// The versions of the data file and of the copy that a merge read (their
// stamps): what a panel of its conflicts shows.
struct MergedVersions {
    std::string file;
    std::string copy;
};

struct CopyMergeAnswer {
    std::vector<CopyConflict> conflicts;
    // What the merge kept although one computer had deleted it, as the
    // window names it ("Månadskollen 2026-12-05").
    std::vector<std::string> kept;
    bool written = false;  // the data file holds the merge
    MergedVersions read;
};

// Per conflict id: true to take the copy's value, false to keep this
// computer's.
using CopyChoices = std::map<std::string, bool>;

// Merges the copy into the session's document. Without `choices` a merge
// with conflicts writes nothing and hands them back; with them (one for each
// conflict) it writes, and only over `over`, the versions whose conflicts were
// chosen: when the file or the copy is another version by then, it fails
// with ErrorCode::DocumentChanged.
// A written merge is read into the session and kept as the batch
// BatchKind::Merge, which "Ångra" takes back while the file is still the
// merge. A copy that cannot be read fails with ErrorCode::CopyOtherPassword,
// CopyDamaged or CopyNotADocument and stays where it is.
Result<CopyMergeAnswer> mergeConflictCopy(const StoreContext& ctx, const CopyListing& copy,
                                          const std::optional<CopyChoices>& choices,
                                          const std::optional<MergedVersions>& over = {});

// "Sammanfogade ändringar från en annan dator (balances.sync-conflict-….json)"
std::string mergedText(const std::string& copyName);

}  // namespace saldovyn
