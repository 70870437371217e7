#include "zelt/core/LoadTrust.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "zelt/core/PathWalk.h"

namespace zelt::core {

namespace {

// The walk of the path as named, under the strict rule: "" with `walked` set, or why.
std::string walk(const std::string& path, WalkedPath& walked) {
    const std::string why = walkPath(path, PathRule::RootOnly, true, walked);
    if (!why.empty()) return walked.failure != 0 ? std::strerror(walked.failure) : why;
    if (!walked.exists) return std::strerror(ENOENT);
    return "";
}

// The folder that holds what is loaded: root's, and nobody else may write it, sticky or not.
std::string ownFolderRefusal(const std::string& folder, const struct stat& status) {
    if (!S_ISDIR(status.st_mode)) return "folder " + folder + " is not a directory";
    if (status.st_uid != 0) return "folder " + folder + " is not owned by root";
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "folder " + folder + " is writable by group or others";
    return "";
}

} // namespace

std::string folderRefusal(const std::string& folder) {
    WalkedPath walked;
    if (const std::string why = walk(folder, walked); !why.empty()) return why;
    return ownFolderRefusal(walked.path(), walked.status);
}

std::string loadRefusal(const std::string& path, std::string* checked) {
    if (path.empty() || path[0] != '/') return "not an absolute path";
    WalkedPath walked;
    if (const std::string why = walk(path, walked); !why.empty()) return why;
    const struct stat& info = walked.status;
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (info.st_uid != 0) return "file is not owned by root";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "file is writable by group or others";
    if (const std::string why = ownFolderRefusal(walked.folderPath, walked.folderStatus); !why.empty()) return why;
    if (checked != nullptr) *checked = walked.path();
    return "";
}

} // namespace zelt::core
