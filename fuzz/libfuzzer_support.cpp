#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"
#include "support/built_modules.h"

namespace saldovyn::fuzz {

void property_failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

bool register_target(const char*, Body) { return true; }

namespace {

// Workbooks, HTML tables and encrypted files are read by the modules of this
// build tree (the corpus replay is a test program, which finds them itself).
[[maybe_unused]] const bool builtModulesFound = (test::useBuiltModules(), true);

}  // namespace

}  // namespace saldovyn::fuzz
