#include "zelt/core/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "zelt/core/Log.h"
#include "zelt/core/PathWalk.h"

namespace zelt::core {

namespace {

std::ofstream openForWriting(const std::string& path, bool append) {
    return std::ofstream(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
}

// The regular file at path, opened to read: its way judged step by step (PathRule::Named: nobody
// leads root from what they can change to what is not theirs), and opened only once the walk
// found a regular file there, through the descriptor the walk judged, so that a device or FIFO
// put in its place is never opened. Without blocking all the same. -1 when refused.
int openForReading(const std::string& path, bool followLast = true) {
    WalkedPath walked;
    const std::string why = walkPath(path, PathRule::Named, followLast, walked);
    if (!why.empty() || !walked.exists) {
        if (!why.empty()) ZELT_LOG(error) << "Refusing to read " << path << ": " << why;
        errno = why.empty() ? ENOENT : EACCES;
        return -1;
    }
    if (!S_ISREG(walked.status.st_mode)) {
        ZELT_LOG(error) << "Refusing to read " << path << ": it is not a regular file";
        errno = EINVAL;
        return -1;
    }
    return openWalkedRegular(walked, O_RDONLY | O_NONBLOCK);
}

} // namespace

bool File::exists(const std::string& path) {
    // O_PATH opens nothing: no device is touched and no FIFO waited on to tell that a path exists.
    const int descriptor = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (descriptor < 0) return false;
    ::close(descriptor);
    return true;
}

namespace {

// The bytes of the regular file open at descriptor, which is closed, up to `limit` of them; status
// receives its status; `whole` tells whether the file ended within the limit. False when it is no
// regular file or a read fails (text is then empty: nothing rather than half a file).
bool readOpened(int descriptor, struct stat& status, size_t limit, std::string& text, bool& whole) {
    status = {};
    text.clear();
    whole = false;
    if (descriptor < 0) return false;
    bool read = false;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        // The size is only a hint: the file may change while it is read.
        text.reserve(std::min(size_t(std::max<off_t>(status.st_size, 0)), limit));
        char buffer[65536];
        while (true) {
            // One byte past the limit tells a file that ends there from a longer one.
            const size_t room = std::min(sizeof buffer, limit - std::min(limit, text.size()) + 1);
            const ssize_t count = ::read(descriptor, buffer, room);
            if (count > 0) {
                text.append(buffer, size_t(count));
                if (text.size() > limit) {
                    text.resize(limit);
                    read = true;
                    break;
                }
            } else if (count == 0 || errno != EINTR) {
                read = whole = count == 0;
                if (count < 0) text.clear();
                break;
            }
        }
    }
    ::close(descriptor);
    return read;
}

std::string readOpened(int descriptor, struct stat& status) {
    std::string text;
    bool whole = false;
    readOpened(descriptor, status, std::string().max_size(), text, whole);
    return text;
}

} // namespace

std::string File::readText(const std::string& path) {
    struct stat status;
    return readOpened(openForReading(path), status);
}

std::string File::readText(const std::string& path, struct stat& status) {
    return readOpened(openForReading(path, false), status);
}

bool File::readPart(const std::string& path, size_t limit, std::string& bytes, bool& whole) {
    struct stat status;
    return readOpened(openForReading(path), status, limit, bytes, whole);
}

bool File::readPart(const std::string& path, size_t limit, std::string& bytes, bool& whole, struct stat& status) {
    return readOpened(openForReading(path, false), status, limit, bytes, whole);
}

bool File::isRegularFile(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool File::isSymlink(const std::string& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) {
        int failure = errno; // building the record may change errno
        if (failure != ENOENT && failure != ENOTDIR) ZELT_LOG(error) << "Error isSymlink : " << std::strerror(failure);
        return false;
    }
    return S_ISLNK(status.st_mode);
}

bool File::isDirectory(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool File::writeBinary(const std::string& path, const Payload& payload, bool append) {
    std::ofstream out = openForWriting(path, append);
    if (!out.is_open()) return false;
    if (payload.data() == nullptr) return false;
    out.write(reinterpret_cast<const char*>(payload.data()), std::streamsize(payload.size()));
    out.close();
    return !out.fail();
}

bool File::writeText(const std::string& path, const std::string& text, bool append) {
    std::ofstream out = openForWriting(path, append);
    if (!out.is_open()) return false;
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    return !out.fail();
}

namespace {

int callOpen(int folder, const char* name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); }
int callFchmod(int descriptor, mode_t mode) { return ::fchmod(descriptor, mode); }
ssize_t callWrite(int descriptor, const void* data, size_t size) { return ::write(descriptor, data, size); }
int callFsync(int descriptor) { return ::fsync(descriptor); }
int callClose(int descriptor) { return ::close(descriptor); }
int callRename(int folder, const char* from, const char* to) { return ::renameat(folder, from, folder, to); }
int callUnlink(int folder, const char* name) { return ::unlinkat(folder, name, 0); }

const FileCalls systemCalls{callOpen, callFchmod, callWrite, callFsync, callClose, callRename, callUnlink};
const FileCalls* currentCalls = &systemCalls;

// Every byte, across short writes and interruptions.
bool writeAll(const FileCalls& calls, int descriptor, const void* data, size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t count = calls.write(descriptor, next, std::min<size_t>(size, size_t(1) << 30));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        next += count;
        size -= size_t(count);
    }
    return true;
}

} // namespace

namespace {

// The refusal of destinationRefusal; when there is none, `walked` holds the folder to write in
// and, when `exists`, the status of the regular file there. The way to the folder is judged step
// by step (PathRule::Written): no link or folder another user can change leads root's write into a
// folder that is not theirs.
const char* refusalOf(const std::string& path, WalkedPath& walked, bool& exists) {
    exists = false;
    if (path.empty() || path.back() == '/') return "the path names no file";
    const std::string why = walkPath(path, PathRule::Written, false, walked);
    if (!why.empty()) {
        ZELT_LOG(error) << "The way to " << path << " is refused: " << why;
        if (walked.failure == ENOENT) return "its folder does not exist";
        if (walked.failure == ENOTDIR) return "its folder is not a folder";
        if (walked.failure != 0) return "the path cannot be reached";
        return "another user can change the way to it";
    }
    if (walked.name.empty()) return "the path is a directory";
    if (!walked.exists) return nullptr;
    if (S_ISLNK(walked.status.st_mode)) return "the path is a symbolic link";
    if (S_ISDIR(walked.status.st_mode)) return "the path is a directory";
    if (!S_ISREG(walked.status.st_mode)) return "the path is not a regular file";
    exists = true;
    return nullptr;
}

} // namespace

const char* File::destinationRefusal(const std::string& path) {
    WalkedPath walked;
    bool exists = false;
    return refusalOf(path, walked, exists);
}

const char* File::writeFailure(const std::string& path) {
    if (!path.empty()) {
        if (const char* refusal = destinationRefusal(path)) return refusal;
    }
    const std::string folder = folderOf(path);
    struct statvfs space;
    if (::statvfs(folder.c_str(), &space) != 0) return nullptr;
    if ((space.f_flag & ST_RDONLY) != 0) return "its folder is read-only";
    if (space.f_bavail == 0 || (space.f_files > 0 && space.f_favail == 0)) return "its folder is full";
    if (::access(folder.c_str(), W_OK) != 0) return "its folder is not writable";
    return nullptr;
}

namespace {

// The rename is kept by the folder: synced, or a crash may bring back the old file although the
// write was reported done. A file system that cannot sync a folder at all (EINVAL) keeps nothing
// more by it, and is no failure.
bool syncFolder(const FileCalls& calls, const WalkedPath& walked, const std::string& path) {
    const int descriptor = calls.open(walked.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    int failure = descriptor < 0 ? errno : 0;
    if (descriptor >= 0) {
        if (calls.fsync(descriptor) != 0 && errno != EINVAL) failure = errno;
        calls.close(descriptor);
    }
    if (failure == 0) return true;
    ZELT_LOG(error) << "Unable to sync the folder " << walked.folderPath << " of " << path << ": "
                    << std::strerror(failure);
    return false;
}

// writeAtomically with the permission bits of the umask (fixedMode < 0) or of a fixed mode.
bool writeBeside(const std::string& path, const void* data, size_t size, int fixedMode) {
    if (data == nullptr && size > 0) return false;
    WalkedPath walked;
    bool replaced = false;
    if (const char* refusal = refusalOf(path, walked, replaced)) {
        ZELT_LOG(error) << "Refusing to write " << path << ": " << refusal;
        return false;
    }
    const struct stat& status = walked.status;
    // Everything is made and renamed in the folder that was judged, by descriptor.
    const std::string base = walked.name.substr(0, 200); // room for the suffix
    const FileCalls& calls = fileCalls();
    std::random_device random;
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 64 && descriptor < 0; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x%08x", random(), random());
        temporary = "." + base + suffix;
        // With a fixed mode the temporary is its owner's alone until its mode is set.
        descriptor = calls.open(walked.folder.get(), temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fixedMode < 0 ? 0666 : 0600);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) {
        const int failure = errno;
        ZELT_LOG(error) << "Unable to create a file beside " << path << ": " << std::strerror(failure);
        return false;
    }
    // The replaced file's permission bits, never its set-id bits (the new file is the writer's own);
    // with a fixed mode, never group or other write either. A new file: the fixed mode, else the
    // umask's. Only a file of the writer's own hands on its bits: another user's file open to all
    // would make root's data readable by all, so it is replaced as a new file would be.
    if (replaced && status.st_uid != ::geteuid()) replaced = false;
    bool written = true;
    if (replaced || fixedMode >= 0) {
        mode_t mode = replaced ? status.st_mode & 0777 : mode_t(fixedMode);
        if (replaced && fixedMode >= 0) mode &= ~mode_t(S_IWGRP | S_IWOTH);
        written = calls.fchmod(descriptor, mode) == 0;
    }
    written = written && writeAll(calls, descriptor, data, size) && calls.fsync(descriptor) == 0;
    int failure = written ? 0 : errno;
    if (calls.close(descriptor) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && calls.rename(walked.folder.get(), temporary.c_str(), walked.name.c_str()) == 0)
        return syncFolder(calls, walked, path);
    if (failure == 0) failure = errno;
    calls.unlink(walked.folder.get(), temporary.c_str());
    ZELT_LOG(error) << "Unable to write " << path << ": " << std::strerror(failure);
    return false;
}

} // namespace

bool File::writeAtomically(const std::string& path, const void* data, size_t size) {
    return writeBeside(path, data, size, -1);
}

bool File::writeAtomically(const std::string& path, const void* data, size_t size, unsigned mode) {
    return writeBeside(path, data, size, int(mode & 0777));
}

std::string File::folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

const FileCalls& systemFileCalls() { return systemCalls; }

const FileCalls& fileCalls() { return *currentCalls; }

FileCallsOverride::FileCallsOverride(const FileCalls& calls) : previous_(currentCalls) { currentCalls = &calls; }

FileCallsOverride::~FileCallsOverride() { currentCalls = previous_; }

namespace {

// A lock file that may be used: a regular file of the effective user, one link, no group or other bits.
bool isOwnLockFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1 &&
           (status.st_mode & 077) == 0;
}

// The lock file at path, made or opened and checked: a descriptor, or -1 with `failure` set. Never
// removed or replaced: every run that locks it locks the one file made with O_EXCL (taking away
// what is at the path cannot be done without a race against a run that just made it there).
int openLockFile(const std::string& path, std::string& failure) {
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 16; ++attempt) {
        int descriptor = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
        if (descriptor >= 0) {
            // Made now: 0600 whatever the umask took from it.
            if (::fchmod(descriptor, 0600) == 0) return descriptor;
            failure = std::strerror(errno);
            ::close(descriptor);
            return -1;
        }
        if (errno != EEXIST) {
            failure = std::strerror(errno);
            return -1;
        }
        // Something is there: a device or a FIFO is never opened; the rest is judged on the
        // descriptor (the path may change between the two).
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) continue; // removed meanwhile
            failure = std::strerror(errno);
            return -1;
        }
        if (S_ISREG(status.st_mode)) {
            descriptor = ::open(path.c_str(), flags);
            if (descriptor < 0 && errno == ENOENT) continue;
            if (descriptor >= 0) {
                if (::fstat(descriptor, &status) == 0 && isOwnLockFile(status)) return descriptor;
                ::close(descriptor);
            }
        }
        break;
    }
    failure = "it is not a lock file of root's (a regular file of root's, one link, mode 0600); delete it";
    return -1;
}

} // namespace

LockFile::LockFile(const std::string& file, std::chrono::milliseconds noticeAfter,
                   std::chrono::milliseconds giveUpAfter)
    : path_(file + ".lock") {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    bool noticed = false;
    std::chrono::milliseconds pause(1);
    while (descriptor_ < 0) {
        const int descriptor = openLockFile(path_, failure_);
        if (descriptor < 0) break;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            descriptor_ = descriptor;
            failure_.clear();
            break;
        }
        const int failure = errno;
        ::close(descriptor);
        if (failure != EWOULDBLOCK && failure != EINTR) {
            failure_ = std::strerror(failure);
            break;
        }
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        if (waited >= giveUpAfter) {
            failure_ = "another run holds it (waited " + std::to_string(waited.count() / 1000) + " seconds)";
            break;
        }
        if (!noticed && waited >= noticeAfter) {
            noticed = true;
            std::cerr << "Waiting for the lock " << path_ << ", which another run holds." << std::endl;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    if (descriptor_ < 0) ZELT_LOG(error) << "Unable to lock " << path_ << ": " << failure_;
}

LockFile::~LockFile() {
    if (descriptor_ >= 0) ::close(descriptor_); // the lock goes with the descriptor
}

std::string File::cleanFileName(const std::string& text) {
    std::string name;
    name.reserve(text.size());
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        if (c == '.' && name.empty()) continue; // no hidden files, no "." or ".."
        name.push_back(kept ? c : '_');
    }
    return name;
}

} // namespace zelt::core
