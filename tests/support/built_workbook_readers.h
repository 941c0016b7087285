#pragma once

#include "statements/workbook_readers.h"

namespace saldovyn::test {

// Points the workbook loader at the module of this build tree: the tests, the
// benchmarks and the fuzzers are not beside it as the executable is.
inline void useBuiltWorkbookReaders() { setWorkbookReaderFolders({SALDOVYN_BUILT_WORKBOOK_DIR}); }

}  // namespace saldovyn::test
