#pragma once

// The shapes every document store repeats, written once: the lenient load for
// views and the read-change-write of every change.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/lists.h"
#include "base/result.h"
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

// Every change of a document: read it strictly, apply the change in memory,
// write it back whole. A document that cannot be read is never replaced by one
// built from nothing, and a change that fails writes nothing. `change` returns
// a Status or nothing.
template <class Doc, class Change>
Status readChangeWrite(const StoreContext& ctx, Result<Doc> (*load)(const StoreContext&),
                       Status (*save)(const StoreContext&, const Doc&), Change&& change) {
    auto doc = load(ctx);
    if (!doc) return doc.take_error();
    if constexpr (std::is_void_v<std::invoke_result_t<Change, Doc&>>) {
        change(*doc);
    } else {
        if (Status s = change(*doc); !s) return s;
    }
    return save(ctx, *doc);
}

}  // namespace saldovyn
