/*
 * Asks the backend which conflict copies the profile has and has it merge one into its data file.
 * The copy's file name picks the document type, and with it the loader and the batch slot that the
 * shared merge routine works with. That routine loads the document, sends the merge over the stamp
 * it got, checks the answer's shape and, once a merge is written, loads again and remembers the
 * earlier document for undo. The first load has to precede the command: its stamp guards the write
 * and its document is what undo puts back.
 */
#include "client/ConflictCopies.h"

#include "client/FinanceStore.h"
#include "client/StoreOps.h"
#include "client/TransactionStore.h"
#include "client/Undo.h"

namespace saldovyn {

using nlohmann::json;

namespace {

Error unexpected(const char* command, const json& answer) {
    return fail(std::string("Unexpected answer from ") + command + ": " + answer.dump());
}

// The merge command over the version the session read, so that the batch
// keeps exactly the document the merge replaced.
template <class Doc>
Result<CopyMergeAnswer> mergeInto(const StoreContext& ctx, const CopyListing& copy,
                                  const std::optional<CopyChoices>& choices,
                                  const std::optional<MergedVersions>& over,
                                  Result<Stamped<Doc>> (*load)(const StoreContext&),
                                  std::optional<Earlier<Doc>> UndoableBatch::*slot) {
    // As every write: never with a password that may no longer be the profile's.
    if (ctx.session.writesHeld())
        return fail(ErrorCode::WrongPassword,
                    "The profile's password may have been changed elsewhere; not merged");
    // Held here until the end, because the load after the merge brings the new version into the
    // session, and the batch needs the document from before it.
    auto before = load(ctx);
    if (!before) return before.take_error();
    // Choices made for stamp A end here when the file now has stamp B, before a command is sent.
    // The copy's stamp is not known at this point, so it goes along as expectedCopyStamp for the
    // backend to compare.
    if (over && over->file != before->stamp)
        return fail(ErrorCode::DocumentChanged,
                    copy.file + " has changed since the merge was read");
    json args{{"userName", ctx.session.getCurrentUser()},
              {"copyName", copy.name},
              {"password", ctx.session.passwordArg()},
              {"expectedStamp", before->stamp}};
    if (over) args["expectedCopyStamp"] = over->copy;
    // Without choices the argument is left out, which asks for a merge that stops at conflicts.
    // Choices of {"a": true, "b": false} are sent as {"a": "copy", "b": "local"}.
    if (choices) {
        json given = json::object();
        for (const auto& [id, copys] : *choices) given[id] = copys ? "copy" : "local";
        args["choices"] = std::move(given);
    }
    auto answer = ctx.client.callWiping("merge_conflict_copy", args);
    if (!answer) return answer.take_error();
    // These kinds are checked first because the JSON library throws when a value is read as the
    // wrong kind, and callers here expect an error in the Result.
    if (!answer->is_object() || !answer->contains("conflicts") ||
        !(*answer)["conflicts"].is_array() || !answer->contains("written") ||
        !(*answer)["written"].is_boolean() || !answer->contains("stamp") ||
        !answer->contains("kept") || !(*answer)["kept"].is_array())
        return unexpected("merge_conflict_copy", *answer);
    CopyMergeAnswer out;
    out.written = (*answer)["written"].get<bool>();
    // The file's stamp is the one loaded above, not the answer's, which belongs to the file after
    // the command. A caller can hand this pair back as `over` along with its choices.
    out.read = {before->stamp, answer->value("copy_stamp", "")};
    for (const json& c : (*answer)["conflicts"]) {
        out.conflicts.push_back({c.value("id", ""), c.value("subject", ""),
                                 c.value("local_text", ""), c.value("copy_text", "")});
    }
    for (const json& k : (*answer)["kept"]) out.kept.push_back(k.value("subject", ""));
    if (out.written) {
        // Read into the session now, so that the bar's check of the stamp
        // sees the merge as the session's own version.
        auto after = load(ctx);
        if (!after) return after.take_error();
        UndoableBatch batch{BatchKind::Merge, mergedText(copy.name), {}, {}};
        // Takes the stamp from the answer rather than from the second load. If another program
        // replaced the file between the two, the batch still names the merge's own version, so
        // undo does not mistake the newer file for it. The slot not pointed to stays empty, which
        // limits the batch to one document.
        batch.*slot = Earlier<Doc>{std::move(before->doc), (*answer)["stamp"].get<std::string>()};
        rememberBatch(ctx, std::move(batch));
    }
    return out;
}

}  // namespace

Result<std::vector<CopyListing>> listConflictCopies(const StoreContext& ctx) {
    json args{{"userName", ctx.session.getCurrentUser()}};
    auto answer = ctx.client.callWiping("list_conflict_copies", args);
    if (!answer) return answer.take_error();
    if (!answer->is_array()) return unexpected("list_conflict_copies", *answer);
    std::vector<CopyListing> out;
    for (const json& c : *answer) {
        // One malformed entry fails the whole listing, so a caller does not get a shortened list
        // that looks complete.
        if (!c.is_object() || !c.contains("name") || !c.contains("file"))
            return unexpected("list_conflict_copies", *answer);
        out.push_back({c["name"].get<std::string>(), c["file"].get<std::string>()});
    }
    return out;
}

Result<CopyMergeAnswer> mergeConflictCopy(const StoreContext& ctx, const CopyListing& copy,
                                          const std::optional<CopyChoices>& choices,
                                          const std::optional<MergedVersions>& over) {
    // The loader and the slot must belong to the same document type; the template's Doc ties them
    // together at compile time. A copy of config.json can be listed but has no merge here and ends
    // in the error below.
    if (copy.file == "balances.json")
        return mergeInto<FinanceData>(ctx, copy, choices, over, &loadFinanceDataStamped,
                                      &UndoableBatch::finance);
    if (copy.file == "transactions.json")
        return mergeInto<TransactionDocument>(ctx, copy, choices, over,
                                              &loadTransactionDocumentStamped,
                                              &UndoableBatch::transactions);
    return fail("Not a conflict copy of a data file: " + copy.name);
}

std::string mergedText(const std::string& copyName) {
    return "Sammanfogade ändringar från en annan dator (" + copyName + ")";
}

}  // namespace saldovyn
