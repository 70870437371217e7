#include "zelt/core/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "zelt/core/Log.h"

namespace zelt::core {

namespace {

std::ofstream openForWriting(const std::string& path, bool append) {
    return std::ofstream(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
}

// Opened without blocking: opening a FIFO for reading would otherwise wait for a writer.
int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

} // namespace

bool File::exists(const std::string& path) {
    const int descriptor = openForReading(path);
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
    return readOpened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC), status);
}

bool File::readPart(const std::string& path, size_t limit, std::string& bytes, bool& whole) {
    struct stat status;
    return readOpened(openForReading(path), status, limit, bytes, whole);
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

// Every byte, across short writes and interruptions.
bool writeAll(int descriptor, const void* data, size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t count = ::write(descriptor, next, std::min<size_t>(size, size_t(1) << 30));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        next += count;
        size -= size_t(count);
    }
    return true;
}

} // namespace

namespace {

// The refusal of destinationRefusal, with the status of the regular file at path when one exists.
const char* refusalOf(const std::string& path, struct stat& status, bool& exists) {
    exists = false;
    if (path.empty() || path.back() == '/') return "the path names no file";
    if (::lstat(path.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) return "the path is a symbolic link";
        if (S_ISDIR(status.st_mode)) return "the path is a directory";
        if (!S_ISREG(status.st_mode)) return "the path is not a regular file";
        exists = true;
        return nullptr;
    }
    if (errno == ENOTDIR) return "its folder is not a folder";
    if (errno != ENOENT) return "the path cannot be reached";
    const std::string folder = File::folderOf(path);
    struct stat folderStatus;
    if (::stat(folder.c_str(), &folderStatus) != 0) return "its folder does not exist";
    if (!S_ISDIR(folderStatus.st_mode)) return "its folder is not a folder";
    return nullptr;
}

} // namespace

const char* File::destinationRefusal(const std::string& path) {
    struct stat status;
    bool exists = false;
    return refusalOf(path, status, exists);
}

namespace {

// writeAtomically with the permission bits of the umask (fixedMode < 0) or of a fixed mode.
bool writeBeside(const std::string& path, const void* data, size_t size, int fixedMode) {
    if (data == nullptr && size > 0) return false;
    struct stat status;
    bool replaced = false;
    if (const char* refusal = refusalOf(path, status, replaced)) {
        ZELT_LOG(error) << "Refusing to write " << path << ": " << refusal;
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1, 200); // room for the suffix
    std::random_device random;
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 64 && descriptor < 0; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x%08x", random(), random());
        temporary = folder + "." + base + suffix;
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            fixedMode < 0 ? 0666 : 0600);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) {
        const int failure = errno;
        ZELT_LOG(error) << "Unable to create a file beside " << path << ": " << std::strerror(failure);
        return false;
    }
    // The replaced file's permission bits, never its set-id bits (the new file is the writer's own);
    // with a fixed mode, never group or other write either. A new file: the fixed mode, else the umask's.
    bool written = true;
    if (replaced || fixedMode >= 0) {
        mode_t mode = replaced ? status.st_mode & 0777 : mode_t(fixedMode);
        if (replaced && fixedMode >= 0) mode &= ~mode_t(S_IWGRP | S_IWOTH);
        written = ::fchmod(descriptor, mode) == 0;
    }
    written = written && writeAll(descriptor, data, size) && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    const int failure = errno;
    ::unlink(temporary.c_str());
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

FolderLock::FolderLock(const std::string& file) {
    const std::string folder = File::folderOf(file);
    descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int failure = descriptor_ < 0 ? errno : 0;
    while (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        failure = errno;
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (descriptor_ < 0) ZELT_LOG(error) << "Unable to lock " << folder << ": " << std::strerror(failure);
}

FolderLock::~FolderLock() {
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
