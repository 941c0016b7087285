#pragma once

// The shapes every document store repeats, written once: the lenient load for
// views, the cached read, the stamped write and the read-change-write of
// every change.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json_input.h"
#include "base/result.h"
#include "client/DocumentCache.h"
#include "client/StoreContext.h"

namespace saldovyn {

// The lenient form of a load, for showing only: the value, or `fallback` with
// the reason left in `failure` (when given) so the caller can report it.
template <class T>
T lenient(Result<T>&& loaded, T fallback, std::string* failure) {
    if (loaded) return std::move(*loaded);
    if (failure) *failure = loaded.error();
    return fallback;
}

// The session's cache for the current profile; emptied first when it holds
// another profile's documents.
DocumentCache& documentsOf(const StoreContext& ctx);

// A stamped read command's answer: the text when the file is not the version
// with `known` stamp, none when it is.
struct StoredText {
    std::optional<std::string> text;
    std::string stamp;
};
Result<StoredText> readStoredText(const StoreContext& ctx, const char* command,
                                  const std::optional<std::string>& known);
// A stamped write command: the new stamp, or the refusal
// (ErrorCode::DocumentChanged) when `expected` is given and the file is no
// longer that version.
Result<std::string> writeStoredText(const StoreContext& ctx, const char* command, std::string text,
                                    const std::optional<std::string>& expected);

// How the stores carry one kind of document: its two commands, its text
// forms and its place in the session's cache.
template <class Doc>
struct DocumentKind {
    const char* readCommand;
    const char* writeCommand;
    Result<Doc> (*parse)(JsonInput text);
    Result<std::string> (*text)(const Doc& doc);
    std::optional<Stamped<Doc>> DocumentCache::*slot;
};

// The stored document: the session's copy while the file has not changed
// since the session last read or wrote it (one stamp check under the profile
// lock, no key derived), else read and parsed afresh and kept.
template <class Doc>
Result<Stamped<Doc>> loadStamped(const StoreContext& ctx, const DocumentKind<Doc>& kind) {
    auto& kept = documentsOf(ctx).*kind.slot;
    auto read = readStoredText(ctx, kind.readCommand,
                               kept ? std::optional<std::string>(kept->stamp) : std::nullopt);
    if (!read) return read.take_error();
    if (!read->text) {
        if (kept) return *kept;
        return fail(std::string("Unexpected answer from ") + kind.readCommand + ": no document");
    }
    auto doc = kind.parse(*read->text);
    if (!doc) {
        kept.reset();
        return doc.take_error();
    }
    kept = Stamped<Doc>{std::move(*doc), std::move(read->stamp)};
    return *kept;
}

// Writes the document whole; with `expected`, only over that version of the
// file. What was written is kept as the session's copy and handed back.
template <class Doc>
Result<Stamped<Doc>> saveStamped(const StoreContext& ctx, const DocumentKind<Doc>& kind, Doc doc,
                                 const std::optional<std::string>& expected) {
    auto text = kind.text(doc);
    if (!text) return text.take_error();
    auto stamp = writeStoredText(ctx, kind.writeCommand, std::move(*text), expected);
    if (!stamp) return stamp.take_error();
    auto& kept = documentsOf(ctx).*kind.slot;
    kept = Stamped<Doc>{std::move(doc), std::move(*stamp)};
    return *kept;
}

// The stamp a stamped write expects for a file that must not exist yet.
inline constexpr char kNoFileStamp[] = "absent";

// Writes a whole document that the caller holds, only over the version of the
// file that the session read (or wrote) last, which is where the caller's
// document came from; a session that holds none reads the file first. When
// another program wrote the file since, nothing is written
// (ErrorCode::DocumentChanged): a whole document cannot be applied again to
// the newer version as a change can, so the caller reads again.
template <class Doc>
Result<Stamped<Doc>> saveOverRead(const StoreContext& ctx, const DocumentKind<Doc>& kind, Doc doc,
                                  Result<Stamped<Doc>> (*load)(const StoreContext&)) {
    std::string read;
    if (const auto& kept = documentsOf(ctx).*kind.slot) {
        read = kept->stamp;
    } else {
        auto stored = load(ctx);
        if (!stored) return stored.take_error();
        read = std::move(stored->stamp);
    }
    return saveStamped(ctx, kind, std::move(doc), read);
}

// Every change of a document: read it strictly, apply the change in memory,
// write it back whole over the version that was read, and hand back what was
// written. A document that cannot be read is never replaced by one built from
// nothing, and a change that fails writes nothing. `change` returns a Status
// or nothing.
//
// When another process wrote the file between the read and the write, the
// write is refused and the change is applied again to what that process
// wrote, as if the user had made it a moment later: every change names what
// it changes (an id, a date), so it means the same on the newer document, and
// nothing the other process wrote is lost. After a few refusals in a row the
// refusal is reported.
template <class Doc, class Change>
Result<Stamped<Doc>> readChangeWrite(const StoreContext& ctx,
                                     Result<Stamped<Doc>> (*load)(const StoreContext&),
                                     const DocumentKind<Doc>& kind, Change&& change) {
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        auto stored = load(ctx);
        if (!stored) return stored.take_error();
        if constexpr (std::is_void_v<std::invoke_result_t<Change, Doc&>>) {
            change(stored->doc);
        } else {
            if (Status s = change(stored->doc); !s) return s.take_error();
        }
        auto written = saveStamped(ctx, kind, std::move(stored->doc), stored->stamp);
        if (written || written.error_code() != ErrorCode::DocumentChanged || attempt == kAttempts)
            return written;
    }
}

// The same, handing back the document as it was read beside what was
// written, for a change the user may take back (client/Undo.h).
template <class Doc, class Change>
Result<Replaced<Doc>> readChangeWriteKeeping(const StoreContext& ctx,
                                             Result<Stamped<Doc>> (*load)(const StoreContext&),
                                             const DocumentKind<Doc>& kind, Change&& change) {
    Doc before;
    auto written = readChangeWrite(ctx, load, kind, [&](Doc& doc) -> Status {
        before = doc;
        if constexpr (std::is_void_v<std::invoke_result_t<Change, Doc&>>) {
            change(doc);
            return {};
        } else {
            return change(doc);
        }
    });
    if (!written) return written.take_error();
    return Replaced<Doc>{std::move(before), std::move(*written)};
}

}  // namespace saldovyn
