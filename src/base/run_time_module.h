#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "base/result.h"

namespace saldovyn {

// Parts of the program in modules of their own, loaded with dlopen at their
// first use, so that a start that needs none of them loads none of their
// libraries: the workbook readers (libzip, libxml2) and the ciphers (OpenSSL,
// libargon2). Each module is built beside the executable and installed into
// <prefix>/lib/saldovyn. It exports one function, its entry, which returns a
// table of functions whose first member is the version of the table's layout.

// Where modules are looked for from now on, the first folder that holds one
// being taken; every module is looked for again at its next use. By default:
// the executable's own folder (the build tree) and the installed module
// folder relative to it (<prefix>/bin → <prefix>/lib/saldovyn). For the
// programs of the build tree that are not beside the modules (tests,
// benchmarks, fuzzers).
void setModuleFolders(std::vector<std::string> folders);

// Loads one module at its first use and keeps it for the rest of the process.
class ModuleLoader {
public:
    ModuleLoader(const char* file, const char* entry, int version)
        : file_(file), entry_(entry), version_(version) {}

    // The module's table; the reason in English when the module is missing,
    // cannot be loaded, or is not of this version. The answer is kept until
    // the folders change.
    Result<const void*> table();

private:
    const char* file_;
    const char* entry_;
    int version_;
    std::mutex mutex_;
    unsigned lookedAt_ = 0;  // the folders' generation of `found_`; 0: never looked
    Result<const void*> found_{static_cast<const void*>(nullptr)};
};

// The typed face of a loader: `Table` starts with `int version`.
template <class Table>
class RunTimeModule {
public:
    static_assert(std::is_standard_layout_v<Table> && offsetof(Table, version) == 0 &&
                      std::is_same_v<decltype(Table::version), int>,
                  "a module's table starts with its int version");

    RunTimeModule(const char* file, const char* entry, int version)
        : loader_(file, entry, version) {}

    Result<const Table*> table() {
        auto found = loader_.table();
        if (!found.ok()) return found.take_error();
        return static_cast<const Table*>(*found);
    }

private:
    ModuleLoader loader_;
};

}  // namespace saldovyn
