// Compiled into every benchmark: the workbook readers and the ciphers are
// the modules of this build tree (support/built_modules.h).
#include "support/built_modules.h"

namespace {

[[maybe_unused]] const bool builtModulesFound = (saldovyn::test::useBuiltModules(), true);

}  // namespace
