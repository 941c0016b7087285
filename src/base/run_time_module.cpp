/*
 * Finds a module in a list of folders, opens it with dlopen and keeps the table that its entry
 * function returns. The folder list and its generation are shared by the whole process. A loader
 * stores the generation of its last search beside the result, table or failure, so a change of
 * folders makes its next call search again.
 */
#include "base/run_time_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>

namespace saldovyn {

namespace {

namespace fs = std::filesystem;

struct Folders {
    std::mutex mutex;
    std::optional<std::vector<std::string>> set;  // the installed folders unless set
    // Starts at 1, so that a new loader's 0 differs and its first call searches.
    unsigned generation = 1;
};

Folders& folders() {
    static Folders state;
    return state;
}

std::vector<std::string> installedFolders() {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path folder = executable.parent_path();
    return {folder.string(), (folder / SALDOVYN_MODULE_RELATIVE_DIR).lexically_normal().string()};
}

using Entry = const void* (*)();

}  // namespace

void setModuleFolders(std::vector<std::string> list) {
    Folders& state = folders();
    const std::lock_guard lock(state.mutex);
    state.set = std::move(list);
    ++state.generation;
}

Result<const void*> ModuleLoader::table() {
    std::optional<std::vector<std::string>> set;
    unsigned generation = 0;
    {
        // Copied under its own lock, which is released before mutex_ is taken: setModuleFolders
        // need not wait for a dlopen.
        Folders& state = folders();
        const std::lock_guard lock(state.mutex);
        generation = state.generation;
        set = state.set;
    }
    const std::lock_guard lock(mutex_);
    if (lookedAt_ == generation) return found_;
    lookedAt_ = generation;
    const std::vector<std::string> where = set ? std::move(*set) : installedFolders();
    std::string looked;
    for (const std::string& folder : where) {
        const fs::path path = fs::path(folder) / file_;
        std::error_code ec;
        // Only a missing file lets the search go on; one that is there but fails to load ends it.
        if (!fs::is_regular_file(path, ec)) {
            looked += (looked.empty() ? "" : ", ") + path.string();
            continue;
        }
        // Every symbol now, so that one missing fails here and not at a call;
        // local, so that its libraries' symbols stay out of the process's view.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            return found_ = fail(why ? why : path.string() + " cannot be loaded");
        }
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, entry_));
        const void* table = entry ? entry() : nullptr;
        if (!table || *static_cast<const int*>(table) != version_) {
            dlclose(handle);
            return found_ = fail(path.string() + " is not a module of this version");
        }
        // The module stays loaded for the rest of the process.
        return found_ = table;
    }
    return found_ = fail("not found: " + looked);
}

}  // namespace saldovyn
