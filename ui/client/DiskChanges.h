#pragma once

#include <string>

#include "client/StoreContext.h"

namespace saldovyn {

// Which of the documents the session keeps were replaced on disk by another
// process (the other computer through a synced folder, a script) since the
// session last read or wrote them. Those are read again into the session, so
// that a view that then reads gets them without another read of the file. A
// file this session wrote itself still has the stamp the session kept: it is
// no change. A document that cannot be read now (a copy half synced, another
// password) counts as no change, with the reason in `failure`: the view keeps
// showing what it showed, and every change still reads the file first.
struct DiskChanges {
    bool finance = false;
    bool transactions = false;
    bool any() const { return finance || transactions; }
};
DiskChanges readChangesOnDisk(const StoreContext& ctx, std::string* failure = nullptr);

}  // namespace saldovyn
