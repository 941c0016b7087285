#pragma once

#include <filesystem>
#include <string>

#include "base/run_time_module.h"

namespace saldovyn::test {

// Points the module loader at the modules of this build tree (the workbook
// readers, the encryption): the tests, the benchmarks and the fuzzers are not
// beside them as the executable is. Every test program does it before its
// first test (support/test_main.cpp).
inline void useBuiltModules() { setModuleFolders({SALDOVYN_BUILT_MODULE_DIR}); }

// The ways a module can be unusable; the loader refuses each alike.
enum class Unusable { Missing, NotALibrary, WithoutEntry, OtherVersion };
inline constexpr Unusable kEveryUnusable[] = {Unusable::Missing, Unusable::NotALibrary,
                                              Unusable::WithoutEntry, Unusable::OtherVersion};
const char* describe(Unusable how);

// While alive, the loader looks in a folder of its own that holds the module
// `file` (kCryptoModuleFile, kWorkbookReadersFile) made unusable in one way;
// afterwards at the modules of this build tree again.
class UnusableModule {
public:
    UnusableModule(const std::string& file, Unusable how);
    ~UnusableModule();
    UnusableModule(const UnusableModule&) = delete;
    UnusableModule& operator=(const UnusableModule&) = delete;

private:
    std::filesystem::path folder_;
};

}  // namespace saldovyn::test
