#include "zelt/core/LoadTrust.h"

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zelt::core {

namespace {

std::string parentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The resolved path, or empty with the reason set.
std::string realPath(const std::string& path, std::string& why) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        why = std::strerror(errno);
        return "";
    }
    return resolved;
}

// One folder's own status: owned by root, and nobody else may write it unless the sticky bit passes.
std::string checkFolder(const std::string& folder, bool stickyPasses) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "folder " + folder + " is not a directory";
    if (info.st_uid != 0) return "folder " + folder + " is not owned by root";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !(stickyPasses && (info.st_mode & S_ISVTX) != 0))
        return "folder " + folder + " is writable by group or others";
    return "";
}

} // namespace

std::string folderRefusal(const std::string& folder) {
    std::string why;
    const std::string real = realPath(folder, why);
    if (real.empty()) return why;
    // The folder itself without the sticky exception: its entries are what gets loaded.
    why = checkFolder(real, false);
    for (std::string above = real; why.empty() && above != "/";) {
        above = parentFolder(above);
        why = checkFolder(above, true);
    }
    return why;
}

std::string loadRefusal(const std::string& path, std::string* checked) {
    if (path.empty() || path[0] != '/') return "not an absolute path";
    std::string why;
    const std::string resolved = realPath(path, why);
    if (resolved.empty()) return why;
    struct stat info {};
    if (::stat(resolved.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (info.st_uid != 0) return "file is not owned by root";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "file is writable by group or others";
    why = folderRefusal(parentFolder(resolved));
    if (why.empty() && checked != nullptr) *checked = resolved;
    return why;
}

} // namespace zelt::core
