#include "zelt/core/PathWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace zelt::core {

void Descriptor::reset(int descriptor) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = descriptor;
}

std::string WalkedPath::path() const {
    if (name.empty()) return folderPath;
    return folderPath == "/" ? "/" + name : folderPath + "/" + name;
}

namespace {

constexpr int maximumLinks = 40;
constexpr uid_t nobodyYet = uid_t(-1);

bool othersMayWrite(const struct stat& status) { return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0; }
bool isSticky(const struct stat& status) { return (status.st_mode & S_ISVTX) != 0; }

std::string joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string parentOf(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

void pushComponents(const std::string& text, std::deque<std::string>& todo) {
    std::deque<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t slash = text.find('/', start);
        const size_t end = slash == std::string::npos ? text.size() : slash;
        if (end > start) {
            std::string part = text.substr(start, end - start);
            if (part != ".") parts.push_back(std::move(part));
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    todo.insert(todo.begin(), parts.begin(), parts.end());
}

int openStep(int folder, const char* name) { return ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC); }

// The walk's state: the folder it stands in and who besides root could have chosen the way to it.
struct Walk {
    PathRule rule;
    Descriptor folder;
    struct stat folderStatus {};
    std::string folderPath;
    // The one user other than root who could change a step already walked (its folder's owner, the
    // owner of an entry of a sticky folder, the writer of a link), nobodyYet while there is none:
    // from then on, everything on the way must be that user's.
    uid_t chooser = nobodyYet;

    bool enter(Descriptor next, std::string path, std::string& why) {
        folder = std::move(next);
        folderPath = std::move(path);
        if (::fstat(folder.get(), &folderStatus) != 0) {
            why = std::strerror(errno);
            return false;
        }
        return judgeFolder(why);
    }

    // Whether an entry may be looked up here: in a folder that anyone of its group or all may
    // write without the sticky bit, anyone could have put it there. What is written is made by
    // descriptor in the folder that holds it, so that folder's own entries are judged when read.
    bool mayLookIn(bool last, std::string& why) const {
        if (!othersMayWrite(folderStatus) || isSticky(folderStatus) || (last && rule == PathRule::Written)) return true;
        why = "folder " + folderPath + " is writable by group or others";
        return false;
    }

    bool judgeFolder(std::string& why) const {
        if (rule == PathRule::RootOnly && folderStatus.st_uid != 0) {
            why = "folder " + folderPath + " is not owned by root";
            return false;
        }
        return true;
    }

    // Judges the entry `status` at `path` in the current folder: who may change it must own it.
    // Sets who chose the way once it passes. `structural` for "..", which no owner can redirect.
    bool judgeEntry(const struct stat& status, const std::string& path, bool structural, bool last, std::string& why) {
        uid_t controller = chooser;
        const auto add = [&](uid_t user) {
            if (user == 0 || user == controller) return true;
            if (controller != nobodyYet) return false;
            controller = user;
            return true;
        };
        bool single = true;
        if (!structural) {
            single = add(folderStatus.st_uid);
            if (single && isSticky(folderStatus) && othersMayWrite(folderStatus)) single = add(status.st_uid);
        }
        if (!single || (controller != nobodyYet && status.st_uid != controller)) {
            why = path + " is not owned by the user who can change the way to it";
            return false;
        }
        // Under the strict rule, the owner of a last step that is no link is the caller's to judge.
        if (rule == PathRule::RootOnly && (!last || S_ISLNK(status.st_mode)) && status.st_uid != 0) {
            why = std::string(S_ISLNK(status.st_mode) ? "link " : "folder ") + path + " is not owned by root";
            return false;
        }
        if (rule == PathRule::RootOnly && controller != nobodyYet && !(last && !S_ISLNK(status.st_mode))) {
            why = "the way to " + path + " can be changed by a user other than root";
            return false;
        }
        chooser = controller;
        return true;
    }
};

} // namespace

std::string walkPath(const std::string& path, PathRule rule, bool followLast, WalkedPath& walked) {
    walked = WalkedPath();
    if (path.empty()) return "the path names no file";
    Walk walk{rule};
    std::string why;
    const bool absolute = path[0] == '/';
    if (absolute) {
        if (!walk.enter(Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)), "/", why)) return why;
    } else {
        char* here = ::getcwd(nullptr, 0);
        const std::string start = here != nullptr ? here : ".";
        std::free(here);
        // The working folder is where root chose to be: its own way is not judged, its entries are.
        if (!walk.enter(Descriptor(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)), start, why)) return why;
    }

    std::deque<std::string> todo;
    pushComponents(path, todo);
    int links = 0;
    while (!todo.empty()) {
        const std::string name = std::move(todo.front());
        todo.pop_front();
        const bool last = todo.empty();
        const bool up = name == "..";
        if (!walk.mayLookIn(last, why)) return why;
        const std::string stepPath = up ? parentOf(walk.folderPath) : joined(walk.folderPath, name);
        Descriptor step(up ? ::openat(walk.folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)
                           : openStep(walk.folder.get(), name.c_str()));
        struct stat status {};
        if (!step.valid() || ::fstat(step.get(), &status) != 0) {
            const int failure = errno;
            if (failure == ENOENT && last) {
                walked.folder = std::move(walk.folder);
                walked.folderStatus = walk.folderStatus;
                walked.folderPath = walk.folderPath;
                walked.name = name;
                return "";
            }
            walked.failure = failure;
            if (failure == ENOENT) return "its folder does not exist";
            if (failure == ENOTDIR) return "its folder is not a folder";
            return std::strerror(failure);
        }
        if (!walk.judgeEntry(status, stepPath, up, last, why)) return why;

        if (S_ISLNK(status.st_mode) && (!last || followLast)) {
            if (++links > maximumLinks) {
                walked.failure = ELOOP;
                return std::strerror(ELOOP);
            }
            // The kernel's own links (/proc/self) state no size: grown until the target fits.
            std::string target(std::max<size_t>(size_t(status.st_size > 0 ? status.st_size : 0) + 1, 256), '\0');
            ssize_t length = -1;
            while ((length = ::readlinkat(walk.folder.get(), name.c_str(), target.data(), target.size())) >= 0 &&
                   size_t(length) >= target.size() && target.size() < 65536)
                target.resize(target.size() * 2);
            if (length <= 0 || size_t(length) >= target.size()) {
                walked.failure = length < 0 ? errno : ENAMETOOLONG;
                return std::strerror(walked.failure);
            }
            target.resize(size_t(length));
            // The link's target was chosen by whoever wrote it.
            if (status.st_uid != 0 && walk.chooser == nobodyYet) walk.chooser = status.st_uid;
            pushComponents(target, todo);
            if (target[0] == '/') {
                Descriptor root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                struct stat rootStatus {};
                if (!root.valid() || ::fstat(root.get(), &rootStatus) != 0) return std::strerror(errno);
                if (!walk.judgeEntry(rootStatus, "/", true, false, why)) return why;
                if (!walk.enter(std::move(root), "/", why)) return why;
            }
            continue;
        }
        if (last && !up) {
            walked.folder = std::move(walk.folder);
            walked.folderStatus = walk.folderStatus;
            walked.folderPath = walk.folderPath;
            walked.name = name;
            walked.exists = true;
            walked.status = status;
            walked.file = std::move(step);
            return "";
        }
        if (!S_ISDIR(status.st_mode)) {
            walked.failure = ENOTDIR;
            return "its folder is not a folder";
        }
        if (!walk.enter(std::move(step), stepPath, why)) return why;
    }
    // The path ends on a folder itself ("/", "..", a link to a folder already walked into).
    walked.exists = true;
    walked.status = walk.folderStatus;
    walked.folderStatus = walk.folderStatus;
    walked.folderPath = walk.folderPath;
    walked.file = Descriptor(::openat(walk.folder.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    walked.folder = std::move(walk.folder);
    return "";
}

int openWalkedRegular(const WalkedPath& walked, int flags) {
    if (!walked.exists || !walked.file.valid() || !S_ISREG(walked.status.st_mode)) {
        errno = walked.exists ? EINVAL : ENOENT;
        return -1;
    }
    // The descriptor's own name reopens the very file judged, whatever now stands at its path.
    const std::string self = "/proc/self/fd/" + std::to_string(walked.file.get());
    int descriptor = ::open(self.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) {
        // No /proc (a chroot): by name, only where nobody but root can put something else there.
        const struct stat& folder = walked.folderStatus;
        const bool rootsAlone = folder.st_uid == 0 && (!othersMayWrite(folder) || walked.status.st_uid == 0);
        if (!rootsAlone) return -1;
        descriptor = ::openat(walked.folder.get(), walked.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (descriptor < 0) return -1;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || status.st_dev != walked.status.st_dev ||
        status.st_ino != walked.status.st_ino) {
        ::close(descriptor);
        errno = ESTALE;
        return -1;
    }
    return descriptor;
}

} // namespace zelt::core
