#include "zelt/core/Log.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

#include <boost/core/null_deleter.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/log/attributes/clock.hpp>
#include <boost/log/attributes/constant.hpp>
#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sources/record_ostream.hpp>
#include <boost/log/sources/severity_logger.hpp>
#include <boost/log/support/date_time.hpp>
#include <boost/log/trivial.hpp>

#include "zelt/core/PathWalk.h"

namespace zelt::core::log {

namespace blog = boost::log;
namespace trivial = boost::log::trivial;

static_assert(int(trace) == int(trivial::trace) && int(debug) == int(trivial::debug) &&
              int(info) == int(trivial::info) && int(warning) == int(trivial::warning) &&
              int(error) == int(trivial::error) && int(fatal) == int(trivial::fatal));

// Trivially destructible, so a record written before initialize() or after the state is gone is a no-op.
std::atomic<bool> detail::enabled{false};

namespace {

// Writes each formatted record with one write() call: the file is opened O_APPEND, so records of
// the features library and plug-ins sharing the same file interleave by whole lines, and nothing
// sits in a buffer when the process ends.
class FdBackend : public blog::sinks::basic_formatted_sink_backend<char, blog::sinks::concurrent_feeding> {
public:
    FdBackend(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~FdBackend() {
        if (owned_) ::close(fd_);
    }
    void consume(const blog::record_view&, const string_type& formatted) {
        std::string line;
        line.reserve(formatted.size() + 1);
        line.append(formatted).push_back('\n');
        const char* p = line.data();
        size_t left = line.size();
        while (left > 0) {
            ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return; // nowhere to report a failing log file
            p += n;
            left -= size_t(n);
        }
    }

private:
    int fd_;
    bool owned_;
};

using Sink = blog::sinks::synchronous_sink<FdBackend>;

// The core attribute by which followers see that one of them added the sink.
const char* const followMarker = "ZeltHostLogFollowed";

struct State {
    std::mutex mutex; // guards everything below
    // The core, the logger and the time-stamp attribute are made at the first enable: a run with
    // logging off, the usual case, builds none of them.
    boost::shared_ptr<blog::core> core;
    std::optional<blog::sources::severity_logger_mt<trivial::severity_level>> logger;
    boost::shared_ptr<Sink> fileSink;
    boost::shared_ptr<Sink> errorSink;
    std::string fileName = defaultFileName;
    // Set when this copy added the followers' sink and marked the core.
    std::optional<blog::attribute_set::iterator> followMark;

    ~State() {
        detail::enabled = false;
        detachLocked();
    }
    void prepareLocked() {
        if (core) return;
        core = blog::core::get();
        core->add_global_attribute("TimeStamp", blog::attributes::local_clock());
        logger.emplace();
    }
    void detachLocked() {
        if (!core) return;
        if (fileSink) core->remove_sink(fileSink);
        if (errorSink) core->remove_sink(errorSink);
        if (followMark) core->remove_global_attribute(*followMark);
        followMark.reset();
        fileSink.reset();
        errorSink.reset();
    }
};

State& state() {
    static State instance;
    return instance;
}

boost::shared_ptr<Sink> makeSink(int fd, bool owned) {
    auto sink = boost::make_shared<Sink>(boost::make_shared<FdBackend>(fd, owned));
    namespace expr = blog::expressions;
    sink->set_formatter(expr::stream << expr::format_date_time<boost::posix_time::ptime>("TimeStamp", "%H:%M:%S:%f")
                                     << " [" << trivial::severity << "] " << expr::smessage);
    return sink;
}

const int openFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Folders no log may lie in, set by the program.
std::mutex reservedMutex;
std::vector<std::string> reservedFolders;

// File systems whose files set what they hold in the kernel (a write to /proc or /sys changes the
// system, not a log).
bool isKernelFileSystem(long type) {
    switch (static_cast<unsigned long>(type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case BINFMTFS_MAGIC:
    case NSFS_MAGIC:
    case AUTOFS_SUPER_MAGIC:
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
        return true;
    default:
        return false;
    }
}

// The file system type that /proc/self/mountinfo gives the mount of the descriptor, "" when unknown.
std::string mountType(int descriptor) {
    struct statx status {};
    if (::statx(descriptor, "", AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0 || !(status.stx_mask & STATX_MNT_ID))
        return "";
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    const std::string id = std::to_string(status.stx_mnt_id) + " ";
    while (std::getline(mounts, line)) {
        if (line.compare(0, id.size(), id) != 0) continue;
        const size_t separator = line.find(" - ");
        if (separator == std::string::npos) return "";
        const size_t start = separator + 3;
        return line.substr(start, line.find(' ', start) - start);
    }
    return "";
}

// True when the file is mapped into this process: the program or a library it runs.
bool isMapped(const struct stat& status) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, " %02x:%02x %llu ", unsigned(major(status.st_dev)),
                  unsigned(minor(status.st_dev)), static_cast<unsigned long long>(status.st_ino));
    while (std::getline(maps, line)) {
        // "address perms offset dev inode path": the device and inode follow the third blank.
        size_t at = 0;
        for (int field = 0; field < 3 && at != std::string::npos; ++field) at = line.find(' ', at + 1);
        if (at != std::string::npos && line.compare(at, std::strlen(wanted), wanted) == 0) return true;
    }
    return false;
}

// The reserved folder that holds the walked folder (at any depth), or "".
std::string reservedFolderOf(const zelt::core::WalkedPath& walked) {
    std::vector<std::pair<std::string, struct stat>> reserved;
    {
        std::lock_guard<std::mutex> lock(reservedMutex);
        for (const std::string& folder : reservedFolders) {
            struct stat status {};
            if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) reserved.emplace_back(folder, status);
        }
    }
    if (reserved.empty()) return "";
    zelt::core::Descriptor here(::openat(walked.folder.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int depth = 0; here.valid() && depth < 4096; ++depth) {
        struct stat status {};
        if (::fstat(here.get(), &status) != 0) break;
        for (const auto& [folder, folderStatus] : reserved) {
            if (folderStatus.st_dev == status.st_dev && folderStatus.st_ino == status.st_ino) return folder;
        }
        zelt::core::Descriptor up(::openat(here.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat upStatus {};
        if (!up.valid() || ::fstat(up.get(), &upStatus) != 0 ||
            (upStatus.st_dev == status.st_dev && upStatus.st_ino == status.st_ino))
            break; // the root
        here = std::move(up);
    }
    return "";
}

// Why the place the walk found may not hold the log, or "".
std::string placeRefusal(const zelt::core::WalkedPath& walked) {
    struct statfs system {};
    if (::fstatfs(walked.folder.get(), &system) == 0) {
        if (isKernelFileSystem(system.f_type) ||
            (static_cast<unsigned long>(system.f_type) == TMPFS_MAGIC && mountType(walked.folder.get()) == "devtmpfs"))
            return "it is on a file system of the kernel's own";
    }
    if (const std::string folder = reservedFolderOf(walked); !folder.empty())
        return "it is in the tool's own folder " + folder;
    if (walked.exists && isMapped(walked.status)) return "it is a program or library in use";
    return "";
}

// The whole judgement of the path as it stands now: walked step by step from "/", and what stands
// at its end judged. "" when it may be the log, `walked` then naming its folder.
std::string judge(const std::string& path, zelt::core::WalkedPath& walked) {
    if (path.empty() || path.back() == '/') return "the path names no file";
    if (path[0] != '/') return "the path is not absolute";
    std::string why = zelt::core::walkPath(path, zelt::core::PathRule::RootOnly, false, walked);
    if (!why.empty()) return why;
    if (walked.name.empty()) return "it is a folder";
    if (walked.exists) {
        if (const char* refusal = fileRefusal(walked.status)) return refusal;
    }
    return placeRefusal(walked);
}

// The judged log opened: the descriptor, made new (newFileMode) when `create` and nothing is there,
// emptied when `truncate`; -1 with `refusal` set (ENOENT in errno and no refusal when there is
// nothing to follow). Anything but a regular file is refused before it is opened, so a device is
// never opened and a FIFO never written, and the open is made in the folder that was judged.
int openLog(const std::string& path, bool create, std::string& refusal) {
    refusal.clear();
    for (int attempt = 0; attempt < 8; ++attempt) {
        zelt::core::WalkedPath walked;
        refusal = judge(path, walked);
        if (!refusal.empty()) return -1;
        if (!walked.exists) {
            if (!create) {
                errno = ENOENT;
                return -1;
            }
            const int fd =
                ::openat(walked.folder.get(), walked.name.c_str(), openFlags | O_CREAT | O_EXCL, newFileMode);
            if (fd >= 0) {
                if (::fchmod(fd, newFileMode) == 0 && ::fcntl(fd, F_SETFL, O_APPEND) == 0) return fd;
                refusal = std::strerror(errno);
                ::close(fd);
                return -1;
            }
            if (errno == EEXIST) continue; // made meanwhile: judged again
            refusal = std::strerror(errno);
            return -1;
        }
        const int fd = ::openat(walked.folder.get(), walked.name.c_str(), openFlags);
        if (fd < 0) {
            if (errno == ENOENT) continue; // removed meanwhile
            refusal = std::strerror(errno);
            return -1;
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            refusal = std::strerror(errno);
        } else if (const char* why = fileRefusal(status)) {
            refusal = why;
        } else if (status.st_dev != walked.status.st_dev || status.st_ino != walked.status.st_ino) {
            refusal = "its path keeps changing";
        } else if (create) {
            // Emptied only once it is known to be root's own file. Its mode stays, but never group
            // or other write (nor a set-id bit): as every file root rewrites, no other user may
            // change what root logs.
            if (::ftruncate(fd, 0) != 0 ||
                ((status.st_mode & 07777) != (status.st_mode & 0755) && ::fchmod(fd, status.st_mode & 0755) != 0))
                refusal = std::strerror(errno);
        }
        // Judged: from now on a write waits rather than drops a record.
        if (refusal.empty() && ::fcntl(fd, F_SETFL, O_APPEND) != 0) refusal = std::strerror(errno);
        if (refusal.empty()) return fd;
        ::close(fd);
        return -1;
    }
    refusal = "its path keeps changing";
    return -1;
}

} // namespace

const char* fileRefusal(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return "it is a folder";
    if (S_ISFIFO(status.st_mode)) return "it is a FIFO";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "it is a device";
    if (S_ISLNK(status.st_mode)) return linkRefusal;
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    if (status.st_uid != ::geteuid()) return "it is not owned by root";
    if (status.st_nlink != 1) return "it has more than one link (a hard link)";
    return nullptr;
}

std::string pathRefusal(const std::string& path) {
    zelt::core::WalkedPath walked;
    return judge(path, walked);
}

void setReservedFolders(std::vector<std::string> folders) {
    std::lock_guard<std::mutex> lock(reservedMutex);
    reservedFolders = std::move(folders);
}

void initialize() { state(); }

bool enable(const std::string& fileName) {
    std::string refusal;
    return enable(fileName, refusal);
}

bool enable(const std::string& fileName, std::string& refusal) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Root must not write through a link, into another user's file or a second link of a file, nor
    // wait on a FIFO planted at the log path.
    const int fd = openLog(fileName, true, refusal);
    if (fd < 0) return false;
    detail::enabled = false;
    s.prepareLocked();
    s.detachLocked();
    s.fileSink = makeSink(fd, true);
    s.errorSink = makeSink(STDERR_FILENO, false);
    s.errorSink->set_filter(trivial::severity == trivial::fatal);
    s.core->add_sink(s.fileSink);
    s.core->add_sink(s.errorSink);
    s.fileName = fileName;
    detail::enabled = true;
    return true;
}

void disable() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    detail::enabled = false;
    s.detachLocked();
}

bool follow(bool enabled, const std::string& fileName) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fileName = fileName;
    detail::enabled = false;
    if (!enabled) return true;
    s.prepareLocked();
    const blog::attribute_set attributes = s.core->get_global_attributes();
    if (!s.fileSink && attributes.find(followMarker) == attributes.end()) {
        // Never O_CREAT or O_TRUNC: the program made the file, and its records stay.
        std::string refusal;
        const int fd = openLog(fileName, false, refusal);
        if (fd < 0) return false;
        s.fileSink = makeSink(fd, true);
        s.core->add_sink(s.fileSink);
        s.followMark = s.core->add_global_attribute(followMarker, blog::attributes::constant<int>(1)).first;
    }
    detail::enabled = true;
    return true;
}

bool isEnabled() { return detail::enabled.load(std::memory_order_relaxed); }

std::string getFileName() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fileName;
}

void write(Severity severity, const std::string& file, int line, const std::string& function, const std::string& text) {
    // Acquire: a record that sees logging on also sees the logger that enable made before.
    if (!detail::enabled.load(std::memory_order_acquire)) return;
    State& s = state();
    BOOST_LOG_SEV(*s.logger, static_cast<trivial::severity_level>(severity))
        << recordFormat(file, line, function, text);
}

std::string sourceFileName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (const char* extension : {".cpp", ".cc", ".c", ".hpp", ".h"}) {
        std::string ext(extension);
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
            name.erase(name.size() - ext.size());
            break;
        }
    }
    return name;
}

std::string functionName(const std::string& function) {
    size_t colon = function.find_last_of(':');
    return colon == std::string::npos ? function : function.substr(colon + 1);
}

std::string recordFormat(const std::string& file, int line, const std::string& function, const std::string& text) {
    return sourceFileName(file) + "(" + std::to_string(line) + ") " + functionName(function) + ": " + text;
}

} // namespace zelt::core::log

namespace zelt::core {

ScopeTracer::ScopeTracer(const std::string& functionName, int line, const std::string& sourceFile) : line_(line) {
    if (log::isEnabled()) enter(functionName.c_str(), sourceFile.c_str());
}

ScopeTracer::ScopeTracer(const char* functionName, int line, const char* sourceFile) : line_(line) {
    if (log::isEnabled()) enter(functionName, sourceFile);
}

void ScopeTracer::enter(const char* functionName, const char* sourceFile) {
    functionName_ = functionName;
    sourceFile_ = sourceFile;
    active_ = true;
    log::write(log::trace, sourceFile_, line_, functionName_, functionName_ + ": Entering");
}

ScopeTracer::~ScopeTracer() {
    if (active_) log::write(log::trace, sourceFile_, line_, functionName_, functionName_ + ": Exiting");
}

} // namespace zelt::core
