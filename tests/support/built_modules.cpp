/*
 * Sets up a folder in which one module is absent, is a text file, lacks its entry or reports
 * another version, then points the loader there. The destructor turns the loader back to the build
 * tree, not to the folders set before, so an inner object that ends also ends the effect of an
 * outer one.
 */
#include "support/built_modules.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "crypto/crypto_module.h"
#include "statements/workbook_readers.h"

namespace saldovyn::test {

namespace fs = std::filesystem;

const char* describe(Unusable how) {
    switch (how) {
        case Unusable::Missing:
            return "missing";
        case Unusable::NotALibrary:
            return "not a library";
        case Unusable::WithoutEntry:
            return "a library without the entry";
        case Unusable::OtherVersion:
            return "a module of another version";
    }
    return "?";
}

UnusableModule::UnusableModule(const std::string& file, Unusable how) {
    std::string pattern = (fs::temp_directory_path() / "saldovyn-module-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the module");
    folder_ = pattern;
    const fs::path built(SALDOVYN_BUILT_MODULE_DIR);
    switch (how) {
        case Unusable::Missing:
            break;
        case Unusable::NotALibrary:
            std::ofstream(folder_ / file) << "not a library";
            break;
        case Unusable::WithoutEntry:
            // The other module of this build: a library, but not this one.
            fs::copy_file(
                built / (file == kCryptoModuleFile ? kWorkbookReadersFile : kCryptoModuleFile),
                folder_ / file);
            break;
        case Unusable::OtherVersion:
            // The old module exports both entries, so one library serves under either file name.
            fs::copy_file(SALDOVYN_OLD_MODULE, folder_ / file);
            break;
    }
    setModuleFolders({folder_.string()});
}

UnusableModule::~UnusableModule() {
    useBuiltModules();
    // With an error code a failed removal cannot throw out of the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

}  // namespace saldovyn::test
