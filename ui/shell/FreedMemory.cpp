/*
 * Asks glibc to give free heap memory back to the system; elsewhere it does nothing.
 */
#include "shell/FreedMemory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace saldovyn {

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void releaseFreedMemorySoon() { QTimer::singleShot(0, &releaseFreedMemory); }

}  // namespace saldovyn
