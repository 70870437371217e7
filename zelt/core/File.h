#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "zelt/core/Payload.h"

struct stat;

namespace zelt::core {

// Whole-file helpers.
class File {
public:
    File() = delete;

    // True when something stands at the path (links followed); nothing is opened to tell.
    static bool exists(const std::string& path);
    // Every byte of a regular file; "" when it cannot be opened or read, or is not a regular file
    // (a directory, a FIFO, a device). Never blocks on opening and never throws but bad_alloc.
    // The way to it is judged step by step (PathRule::Named in PathWalk.h: no link or folder that
    // another user can change leads to what is not theirs), and what is no regular file is never
    // opened, whatever is swapped in meanwhile: the file opened is the one the walk judged.
    static std::string readText(const std::string& path);
    // The same, never through a symbolic link, and `status` receives the status of the file read
    // (from the descriptor read, so it describes those bytes). "" when nothing could be read.
    static std::string readText(const std::string& path, struct stat& status);
    // The first `limit` bytes of a regular file (all of it when shorter), opened as readText opens
    // it; `whole` tells whether they are the whole file. False, with bytes empty, when it cannot be
    // opened or read or is no regular file. Never reads or holds more than limit + 1 bytes.
    static bool readPart(const std::string& path, size_t limit, std::string& bytes, bool& whole);
    // The same, never through a symbolic link at the path's last step, and `status` receives the
    // status of the file read (from the descriptor read, so it describes those bytes).
    static bool readPart(const std::string& path, size_t limit, std::string& bytes, bool& whole, struct stat& status);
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
    // folder; or another user can change the way to it (walkPath under PathRule::Written: a link or
    // folder of theirs on the way to what is not theirs, a folder on the way that others may write
    // without the sticky bit). A regular file or a new name in an existing folder is writable. Nothing is
    // opened but to walk the path.
    static const char* destinationRefusal(const std::string& path);
    // Why a write to path failed or would fail, for its message: destinationRefusal's refusal, else
    // what its folder tells ("its folder is read-only", "its folder is full", "its folder is not
    // writable"); null when nothing tells. An empty path asks of a new file in the working folder.
    static const char* writeFailure(const std::string& path);
    // Writes the bytes to a new file beside path and renames it over path, so the path holds
    // either what it held before or all of the bytes; the file and then its folder are synced, so
    // the change survives a crash once this returns true. Nothing is followed: a path that
    // destinationRefusal refuses is refused, the temporary is created exclusively, and both are
    // made and renamed in the folder that was judged, by its descriptor. A replaced file's
    // permission bits stay when it was the writer's own; another user's is replaced as by a new
    // file. False, with an error record, on any failure: the path is untouched, except when only
    // the folder's sync failed (the path may then hold either).
    static bool writeAtomically(const std::string& path, const void* data, size_t size);
    // The same for a file that decides what root loads or where it writes: a new file gets
    // exactly `mode` whatever the umask, a replaced file of the writer's own keeps its bits without
    // group or other write (a rewrite never widens them), another user's gets `mode`, and the
    // temporary is never open to anyone but its owner.
    static bool writeAtomically(const std::string& path, const void* data, size_t size, unsigned mode);

    // The folder that holds the file at path: "." for a bare name, "/" for one at the root.
    static std::string folderOf(const std::string& path);

    // A file name made from outside texts (a drive serial, a data name) that stays in its folder:
    // every byte but letters, digits, ".", "_" and "-" becomes "_", and leading dots are dropped.
    static std::string cleanFileName(const std::string& text);
};

// The system calls that writeAtomically makes, in one table, so that a test can record them in
// their order and make one fail. A table apart from PosixCalls (the roads to a device): a test that
// stands in for the device nodes still writes real files. Production code gets the C library's calls.
struct FileCalls {
    // Each path is a name within the folder open at `folder` (an O_PATH descriptor of it).
    int (*open)(int folder, const char* name, int flags, mode_t mode);
    int (*fchmod)(int descriptor, mode_t mode);
    ssize_t (*write)(int descriptor, const void* data, size_t size);
    int (*fsync)(int descriptor);
    int (*close)(int descriptor);
    int (*rename)(int folder, const char* from, const char* to);
    int (*unlink)(int folder, const char* name);
};

// The C library's calls.
const FileCalls& systemFileCalls();
// The table in use: the C library's unless a FileCallsOverride is alive.
const FileCalls& fileCalls();

// Puts a test's table in place for the guard's lifetime and the previous one back when it ends.
// Not for use from several threads at once.
class FileCallsOverride {
public:
    explicit FileCallsOverride(const FileCalls& calls);
    ~FileCallsOverride();
    FileCallsOverride(const FileCallsOverride&) = delete;
    FileCallsOverride& operator=(const FileCallsOverride&) = delete;

private:
    const FileCalls* previous_;
};

// An exclusive lock, from construction to destruction, that processes take to read, change and
// write a file, so that none loses another's change: a flock on the lock file "<file>.lock" beside
// it, which only its owner (root, the user of the run) can open. Never on the file itself, which
// a rename replaces, nor on its folder, which anyone may open and lock.
//
// The lock file is created exclusively, mode 0600 whatever the umask, opened without following a
// link or blocking, and checked on the descriptor. What is at its path and is not a regular file
// of the effective user with one link and no group or other bits (a link, a FIFO, another user's
// file) is never opened for locking nor used: the lock is not held, and failure() says to delete
// it. It is never removed or replaced by a run: only a file made with O_EXCL and kept is the one
// file every run locks (whatever replaced it could be another run's lock file just made). Only who
// may write the folder can put something there, and the install folder is root's.
//
// A lock held by another run is waited for, polling: after `noticeAfter` one line on standard
// error names the lock file, and after `giveUpAfter` the lock is not held. Not held either when
// the lock file cannot be made (failure() says why, and an error record too); the caller must then
// fail what needed the lock.
class LockFile {
public:
    static constexpr std::chrono::milliseconds defaultNotice{2000};
    static constexpr std::chrono::milliseconds defaultGiveUp{30000};

    explicit LockFile(const std::string& file, std::chrono::milliseconds noticeAfter = defaultNotice,
                      std::chrono::milliseconds giveUpAfter = defaultGiveUp);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool held() const { return descriptor_ >= 0; }
    // The lock file's path.
    const std::string& path() const { return path_; }
    // Why the lock is not held ("" when it is), e.g. "another run holds it (waited 30 seconds)".
    const std::string& failure() const { return failure_; }

private:
    std::string path_;
    std::string failure_;
    int descriptor_ = -1;
};

} // namespace zelt::core
