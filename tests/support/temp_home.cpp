/*
 * Gives a test a throwaway home folder and small helpers to read, write and list files in it. The
 * environment belongs to the whole process, so overlapping TempHome objects must end in reverse
 * order of creation, each putting back the values it found.
 */
#include "support/temp_home.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace saldovyn::test {

TempHome::TempHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "saldovyn-home-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    if (const char* old = std::getenv("HOME")) old_home_ = old;
    if (const char* old = std::getenv("XDG_STATE_HOME")) old_state_ = old;
    ::setenv("HOME", path_.c_str(), 1);
    // Set, not only unset: a test must never keep its versions in the real
    // state folder of whoever runs it.
    ::setenv("XDG_STATE_HOME", state_dir().c_str(), 1);
}

namespace {

// No value means the variable was unset before, which is not the same as empty, so it is removed
// again.
void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace

TempHome::~TempHome() {
    restore("HOME", old_home_);
    restore("XDG_STATE_HOME", old_state_);
    std::error_code ec;
    // Removal needs full owner rights on the folder, which a test may have taken away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void spit(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has no parent, and there is nothing to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> profile_files(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace saldovyn::test
