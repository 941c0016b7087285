/*
 * Writes a file with mode 0600 and tells an absent path from one that cannot be examined.
 */
#include <sys/stat.h>

#include <cerrno>

#include "base/file_io.h"

namespace saldovyn {

Status write_private_file(const std::filesystem::path& path, std::string_view text) {
    return write_file_atomic(path, text, 0600);
}

Result<bool> file_exists(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return true;
    // ENOTDIR: a parent in the path is no folder.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return fail(errno_text(errno));
}

}  // namespace saldovyn
