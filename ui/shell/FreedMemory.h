#pragma once

namespace saldovyn {

// Hands the memory that the program has freed back to the system, where the
// allocator keeps it (glibc keeps freed blocks inside its heap until they
// happen to reach its top). Called when a large part of the interface has just
// gone: after the start page's first paint and after a view is replaced.
void releaseFreedMemory();

// Calls releaseFreedMemory() once control is back in the event loop.
void releaseFreedMemorySoon();

}  // namespace saldovyn
