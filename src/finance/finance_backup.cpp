#include "finance/finance_backup.h"

#include <algorithm>

#include "base/json_read.h"
#include "text/count_text.h"

namespace saldovyn {

namespace {

// The members that make an object a finance document (wherever it lies:
// the object itself or its `data` member).
struct Members {
    bool accounts = false;
    bool snapshots = false;
    bool complete() const { return accounts && snapshots; }
};

void note(std::string_view key, Members& m) {
    if (key == "accounts") m.accounts = true;
    if (key == "snapshots") m.snapshots = true;
}

// Whether the text looks like a document at all. The document reader takes
// any object (a missing list reads as empty), which is right for a stored
// file but would let any JSON object replace a profile's history.
Status checkShape(JsonInput text) {
    struct Found {
        bool object = false;
        Members bare, inner;
        bool enveloped = false;
    };
    auto found = read_json(text, [](JsonValue& root) {
        Found f;
        if (root.kind() != JsonKind::Object) return f;
        f.object = true;
        root.members([&](std::string_view key, JsonValue& v) {
            note(key, f.bare);
            if (key != "data" || v.kind() != JsonKind::Object) return;
            f.enveloped = true;
            f.inner = {};
            v.members([&](std::string_view innerKey, JsonValue&) { note(innerKey, f.inner); });
        });
        return f;
    });
    if (!found) return fail("texten är inte giltig JSON (" + found.error() + ")");
    if (!found->object) return fail("den innehåller inget JSON-objekt");
    const Members& m = found->enveloped ? found->inner : found->bare;
    if (!m.accounts) return fail("kontolistan (accounts) saknas");
    if (!m.snapshots) return fail("månadskollarna (snapshots) saknas");
    return {};
}

}  // namespace

Result<FinanceData> readFinanceBackup(JsonInput text) {
    if (Status shape = checkShape(text); !shape) return shape.take_error();
    auto data = financeDataFromText(text);
    if (!data) return fail("innehållet har fel form (" + data.error() + ")");
    return data;
}

std::string backupContentsText(const FinanceData& backup) {
    std::string text = countText(backup.accounts.size(), "konto", "konton") + ", " +
                       countText(backup.snapshots.size(), "månadskoll", "månadskollar");
    if (backup.snapshots.empty()) return text;
    const auto [oldest, latest] =
        std::minmax_element(backup.snapshots.begin(), backup.snapshots.end(),
                            [](const Snapshot& a, const Snapshot& b) { return a.date < b.date; });
    return text + " (" + oldest->date + " – " + latest->date + ")";
}

}  // namespace saldovyn
