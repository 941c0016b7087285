#include "statements/workbook_readers.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include "logging/logging.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

namespace fs = std::filesystem;

struct ReaderState {
    std::mutex mutex;
    std::optional<std::vector<std::string>> folders;  // the installed folders unless set
    bool looked = false;
    const WorkbookReaders* readers = nullptr;
};

ReaderState& readerState() {
    static ReaderState state;
    return state;
}

std::vector<std::string> installedFolders() {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path folder = executable.parent_path();
    return {folder.string(),
            (folder / SALDOVYN_WORKBOOK_MODULE_RELATIVE_DIR).lexically_normal().string()};
}

// The module of the first folder that holds one; null, with the reason
// logged, when none does or it is not of this build.
const WorkbookReaders* loadReaders(const std::vector<std::string>& folders) {
    std::string looked;
    for (const std::string& folder : folders) {
        const fs::path path = fs::path(folder) / kWorkbookReadersFile;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            looked += (looked.empty() ? "" : ", ") + path.string();
            continue;
        }
        // Every symbol now, so that one missing fails here and not at a call;
        // local, so that its libraries' symbols stay out of the process's view.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            log::error("Failed to load the workbook readers: " + std::string(why ? why : ""));
            return nullptr;
        }
        // The module stays loaded for the rest of the process.
        const auto entry =
            reinterpret_cast<WorkbookReadersEntry>(dlsym(handle, kWorkbookReadersEntry));
        const WorkbookReaders* readers = entry ? entry() : nullptr;
        if (!readers || readers->version != kWorkbookReadersVersion) {
            log::error("Failed to load the workbook readers: " + path.string() +
                       " is not a workbook module of this version");
            dlclose(handle);
            return nullptr;
        }
        return readers;
    }
    log::error("Failed to load the workbook readers: not found: " + looked);
    return nullptr;
}

const WorkbookReaders* workbookReaders() {
    ReaderState& state = readerState();
    const std::lock_guard lock(state.mutex);
    if (!state.looked) {
        state.readers = loadReaders(state.folders.value_or(installedFolders()));
        state.looked = true;
    }
    return state.readers;
}

}  // namespace

bool looksLikeZip(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

bool looksLikeHtmlTable(std::string_view text) {
    const std::string_view start = text::trim(text.substr(0, 64 * 1024));
    if (!start.starts_with('<')) return false;
    const std::string head = text::toLower(start);
    return head.find("<table") != std::string::npos;
}

Result<CellTable> readFirstWorksheet(std::string_view bytes) {
    const WorkbookReaders* readers = workbookReaders();
    if (!readers) return fail(kWorkbookReadersMissing);
    return readers->firstWorksheet(bytes);
}

Result<CellTable> readHtmlTable(std::string_view text) {
    const WorkbookReaders* readers = workbookReaders();
    if (!readers) return fail(kWorkbookReadersMissing);
    return readers->htmlTable(text);
}

void setWorkbookReaderFolders(std::vector<std::string> folders) {
    ReaderState& state = readerState();
    const std::lock_guard lock(state.mutex);
    state.folders = std::move(folders);
    state.looked = false;
    state.readers = nullptr;
}

}  // namespace saldovyn
