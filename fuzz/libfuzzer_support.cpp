#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"

namespace saldovyn::fuzz {

void property_failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

bool register_target(const char*, Body) { return true; }

}  // namespace saldovyn::fuzz
