#pragma once

#include <string>

#include "zelt/core/Payload.h"

struct stat;

namespace zelt::core {

// Whole-file helpers.
class File {
public:
    File() = delete;

    // True when the path opens for reading (without waiting on a FIFO).
    static bool exists(const std::string& path);
    // Every byte of a regular file; "" when it cannot be opened or read, or is not a regular file
    // (a directory, a FIFO, a device). Never blocks on opening and never throws but bad_alloc.
    static std::string readText(const std::string& path);
    // The same, never through a symbolic link, and `status` receives the status of the file read
    // (from the descriptor read, so it describes those bytes). "" when nothing could be read.
    static std::string readText(const std::string& path, struct stat& status);
    // The first `limit` bytes of a regular file (all of it when shorter), opened as readText opens
    // it; `whole` tells whether they are the whole file. False, with bytes empty, when it cannot be
    // opened or read or is no regular file. Never reads or holds more than limit + 1 bytes.
    static bool readPart(const std::string& path, size_t limit, std::string& bytes, bool& whole);
    // Exists and is a regular file, following links.
    static bool isRegularFile(const std::string& path);
    // True when the path itself is a symbolic link (a dangling one included). A missing path is
    // false without a record; any other failure to read the status writes an error record.
    static bool isSymlink(const std::string& path);
    // Exists and is a directory, following links.
    static bool isDirectory(const std::string& path);
    // Creates or empties the file (appends when append), writes the bytes. False when it cannot be
    // opened, the payload has no buffer (the file is then left existing and empty) or writing fails.
    static bool writeBinary(const std::string& path, const Payload& payload, bool append);
    static bool writeText(const std::string& path, const std::string& text, bool append);
    // Why a file cannot be written to path, or null when it can: the path names no file (empty,
    // or ending in "/"), or is a symbolic link (a dangling one too), a directory, or anything else
    // that is no regular file (a FIFO, a device, a socket); or its folder does not exist or is no
    // folder. A regular file or a new name in an existing folder is writable. Nothing is opened.
    static const char* destinationRefusal(const std::string& path);
    // Writes the bytes to a new file beside path and renames it over path, so the path holds
    // either what it held before or all of the bytes. Nothing is followed: a path that
    // destinationRefusal refuses is refused, and the temporary is created exclusively. A replaced
    // file's permission bits stay. False, with an error record and the path untouched, on any failure.
    static bool writeAtomically(const std::string& path, const void* data, size_t size);
    // The same for a file that decides what root loads or where it writes: a new file gets
    // exactly `mode` whatever the umask, a replaced file keeps its bits without group or other
    // write (a rewrite never widens them), and the temporary is never open to anyone but its owner.
    static bool writeAtomically(const std::string& path, const void* data, size_t size, unsigned mode);

    // The folder that holds the file at path: "." for a bare name, "/" for one at the root.
    static std::string folderOf(const std::string& path);

    // A file name made from outside texts (a drive serial, a data name) that stays in its folder:
    // every byte but letters, digits, ".", "_" and "-" becomes "_", and leading dots are dropped.
    static std::string cleanFileName(const std::string& text);
};

// An exclusive lock (flock) on the folder that holds a file, from construction to destruction:
// processes that read, change and write files of that folder take it, so that none loses another's
// change. The folder's, not the file's: a file that is replaced by a rename would take a lock on it
// along with the old copy. Not held when the folder cannot be opened or locked (an error record says
// why).
class FolderLock {
public:
    explicit FolderLock(const std::string& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

} // namespace zelt::core
