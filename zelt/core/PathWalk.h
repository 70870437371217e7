#pragma once

#include <sys/stat.h>

#include <string>

namespace zelt::core {

// What may stand on the way to a file that root opens because a setting or a command names it.
enum class PathRule {
    // A file root reads: no step from what another user can change to what is not theirs (nobody
    // leads root from a folder or link of theirs to a file of root's or of a third user's), and no
    // folder that group or others may write without the sticky bit.
    Named,
    // A file root writes because it was named: as Named, but the folder that holds it may be one
    // that others may write, since what is written there is made and renamed by descriptor.
    Written,
    // A file root writes or loads: nothing on the way but root's own (every folder and link root's,
    // no folder that group or others may write but a sticky one). The last step itself is the
    // caller's to judge, as is whether its own folder may be a sticky one.
    RootOnly,
};

// An open descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    int release() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor;
    }
    void reset(int descriptor = -1);

private:
    int descriptor_ = -1;
};

// Where a walk ended: the folder that holds the last step, open, and what stands there.
struct WalkedPath {
    Descriptor folder; // an O_PATH descriptor of that folder
    struct stat folderStatus {};
    std::string folderPath; // its path as walked, without links ("/" for the root)
    std::string name; // the last step's name in it ("" when the path named "/")
    bool exists = false; // something stands at the last step
    struct stat status {}; // its status, not followed (a link when the last link was not followed)
    Descriptor file; // an O_PATH descriptor of what stands there (not followed), when it exists
    int failure = 0; // the errno of a refusal that a system call gave (ENOENT for a missing folder)

    // folderPath joined with name.
    std::string path() const;
};

// Walks the path one step at a time on descriptors (openat with O_PATH and O_NOFOLLOW, from "/", or
// from the working folder for a relative path), reading and following each symbolic link by hand
// (at most 40), and judges each step under `rule` on what was opened, so that nothing can be
// swapped between the judgement and the use of the folder it hands back. A last step that is a
// link is followed only when followLast. "" with `walked` set, or why not (a phrase such as
// "folder /x is writable by group or others"; a missing or non-folder step on the way gives "its
// folder does not exist" or "its folder is not a folder").
std::string walkPath(const std::string& path, PathRule rule, bool followLast, WalkedPath& walked);

// The file at the walked path, opened with `flags` (O_RDONLY, O_WRONLY ...) only when it is the
// regular file that the walk found there: reopened through its O_PATH descriptor, so a device or
// FIFO swapped in meanwhile is never opened (without /proc, by name only where nobody but root
// can change what stands there). -1 with errno set when it cannot be.
int openWalkedRegular(const WalkedPath& walked, int flags);

} // namespace zelt::core
