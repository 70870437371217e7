#include "zelt/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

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

// Why nothing could be opened at path, from the open's errno.
std::string openFailure(const std::string& path, int failure) {
    if (path.empty() || path.back() == '/') return "the path names no file";
    if (failure == ENOENT || failure == ENOTDIR || failure == ELOOP || failure == ENXIO || failure == EISDIR) {
        const std::string why = pathRefusal(path);
        if (!why.empty()) return why;
    }
    return std::strerror(failure);
}

// The existing file at path, opened to append and checked on its descriptor: the descriptor, or -1
// with `refusal` set (ENOENT in errno and no refusal when it is gone). Anything but a regular file
// is refused before it is opened, so a device is never opened and a FIFO never written.
int openExisting(const std::string& path, std::string& refusal) {
    refusal.clear();
    struct stat status;
    if (::lstat(path.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) {
            refusal = linkRefusal;
            return -1;
        }
        if (const char* why = fileRefusal(status); why != nullptr && !S_ISREG(status.st_mode)) {
            refusal = why;
            return -1;
        }
    }
    const int fd = ::open(path.c_str(), openFlags);
    if (fd < 0) {
        const int failure = errno;
        if (failure != ENOENT) refusal = openFailure(path, failure);
        errno = failure;
        return -1;
    }
    if (::fstat(fd, &status) != 0) {
        refusal = std::strerror(errno);
    } else if (const char* why = fileRefusal(status)) {
        refusal = why;
    }
    if (refusal.empty()) return fd;
    ::close(fd);
    return -1;
}

// The debug log file made new (newFileMode) or emptied: the descriptor, or -1 with `refusal` set.
int openLogFile(const std::string& path, std::string& refusal) {
    refusal.clear();
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.c_str(), openFlags | O_CREAT | O_EXCL, newFileMode);
        if (fd >= 0) {
            if (::fchmod(fd, newFileMode) == 0) return fd;
            refusal = std::strerror(errno);
            ::close(fd);
            return -1;
        }
        if (errno != EEXIST) {
            refusal = openFailure(path, errno);
            return -1;
        }
        // Emptied only once it is known to be root's own file: never through a second link.
        fd = openExisting(path, refusal);
        if (fd >= 0) {
            // Its mode stays, but never group or other write (nor a set-id bit): as every file root
            // rewrites, no other user may change what root logs.
            struct stat status;
            if (::ftruncate(fd, 0) == 0 && ::fstat(fd, &status) == 0 &&
                ((status.st_mode & 07777) == (status.st_mode & 0755) || ::fchmod(fd, status.st_mode & 0755) == 0)) {
                return fd;
            }
            refusal = std::strerror(errno);
            ::close(fd);
            return -1;
        }
        if (!refusal.empty()) return -1;
        // Removed meanwhile: made anew.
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
    if (path.empty() || path.back() == '/') return "the path names no file";
    struct stat status;
    if (::lstat(path.c_str(), &status) == 0) {
        const char* why = fileRefusal(status);
        return why != nullptr ? why : "";
    }
    if (errno == ENOTDIR) return "its folder is not a folder";
    if (errno != ENOENT) return std::strerror(errno);
    // The logging unit stands alone (a follower library links it without the rest of the core).
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &status) != 0) {
        return errno == ENOTDIR ? "its folder is not a folder" : "its folder does not exist";
    }
    if (!S_ISDIR(status.st_mode)) return "its folder is not a folder";
    return "";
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
    const int fd = openLogFile(fileName, refusal);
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
        const int fd = openExisting(fileName, refusal);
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
