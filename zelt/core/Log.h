#pragma once

#include <atomic>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

struct stat;

namespace zelt::core::log {

// Same order and values as boost::log::trivial::severity_level, so the sink prints Boost.Log's names.
enum Severity : int { trace = 0, debug, info, warning, error, fatal };

// Default debug-log file until enable() names another.
inline constexpr const char* defaultFileName = "/var/log/KorvantaSSDZELT.log";

// Makes the logging state, logging off, so that it outlives what is made after it (the features
// library bridge); the Boost.Log core and logger inside it are made by the first enable(). Idempotent.
void initialize();
// The debug log is root's and holds drive data: a new file is made with this mode whatever the umask.
inline constexpr unsigned newFileMode = 0600;
// The refusal of a path that is a symbolic link.
inline constexpr const char* linkRefusal = "it is a symbolic link";

// Why a file with this status may not be the debug log, as a phrase ("it is a FIFO"), or null when
// it may: a regular file of the effective user (root) with exactly one link.
const char* fileRefusal(const struct stat& status);
// Why the path cannot be the debug log as it stands now, or "" when it can. The path is judged
// whole, step by step on what is opened (zelt::core::walkPath under PathRule::RootOnly): it must be
// absolute, every folder and link on the way root's and closed to others (a root-owned sticky
// folder such as /tmp excepted, where what stands at the end is judged as below), and what stands
// at its end, when anything does, a regular file of root's with one link (fileRefusal; linkRefusal
// for a symbolic link). Refused too: a place on a file system of the kernel's own (/proc, /sys,
// devtmpfs ...: a write there sets something), a folder given to setReservedFolders or one below
// it, and a program or library mapped into this process. Nothing is opened but to walk the path
// (O_PATH descriptors) and nothing is made.
std::string pathRefusal(const std::string& path);
// Folders, with everything below them, in which no debug log may lie: the tool's own (its
// configuration, its state, their locks, the code it loads). Replaces the earlier list.
void setReservedFolders(std::vector<std::string> folders);

// Judges the path as pathRefusal does, then truncates the file once (made new, with newFileMode,
// when nothing is there) and appends every record to it (fatal records also to standard error).
// The file is opened in the folder that was judged, without following a link and without
// blocking (a FIFO never waits); once judged, its descriptor blocks again, so that no record is
// dropped. False, logging off and the earlier log kept, when it is refused or cannot be opened;
// `refusal` then says why (linkRefusal for a link).
bool enable(const std::string& fileName);
bool enable(const std::string& fileName, std::string& refusal);
void disable();
// For a shared object loaded by the program (a plug-in, the drive library): joins the program's
// debug log without disturbing it. On: the existing file is opened to append (never created or
// truncated; judged and opened as enable does) and one sink is added to the Boost.Log core that
// every shared object shares, unless an earlier follower added it; records on. Off: records off. The name is kept
// either way. False, records off, when the file cannot be opened.
bool follow(bool enabled, const std::string& fileName);
bool isEnabled();
// Current log file name (the default until enable() succeeded).
std::string getFileName();

// One record; nothing happens while logging is off.
void write(Severity severity, const std::string& file, int line, const std::string& function, const std::string& text);

// The record message: sourceFileName(file) + "(" + line + ") " + functionName(function) + ": " + text.
std::string recordFormat(const std::string& file, int line, const std::string& function, const std::string& text);
// Base name of a source path without a final ".cpp", ".cc", ".c", ".h" or ".hpp".
std::string sourceFileName(const std::string& path);
// The part after the last ':', the whole text when there is none.
std::string functionName(const std::string& function);

namespace detail {
extern std::atomic<bool> enabled;

// One streamed record of ZELT_LOG; the text is built only when logging is on.
class Record {
public:
    Record(Severity severity, const char* file, int line, const char* function)
        : severity_(severity), file_(file), line_(line), function_(function),
          pending_(enabled.load(std::memory_order_relaxed)) {
        if (pending_) stream_.emplace();
    }
    bool pending() const { return pending_; }
    std::ostringstream& stream() { return *stream_; }
    void flush() {
        write(severity_, file_, line_, function_, stream_->str());
        pending_ = false;
    }

private:
    Severity severity_;
    const char* file_;
    int line_;
    const char* function_;
    bool pending_;
    std::optional<std::ostringstream> stream_;
};
} // namespace detail

} // namespace zelt::core::log

// ZELT_LOG(error) << "text " << value;   severities: trace, debug, info, warning, error, fatal.
#define ZELT_LOG(severity)                                                                                            \
    for (::zelt::core::log::detail::Record zeltLogRecord_(::zelt::core::log::severity, __FILE__, __LINE__, __func__); \
         zeltLogRecord_.pending(); zeltLogRecord_.flush())                                                            \
    zeltLogRecord_.stream()

namespace zelt::core {

// Writes "<function>: Entering" at trace severity when made and "<function>: Exiting" when destroyed.
class ScopeTracer {
public:
    ScopeTracer(const std::string& functionName, int line, const std::string& sourceFile);
    // Used by ZELT_TRACE_SCOPE: the texts are literals, nothing is copied while logging is off.
    ScopeTracer(const char* functionName, int line, const char* sourceFile);
    ~ScopeTracer();
    ScopeTracer(const ScopeTracer&) = delete;
    ScopeTracer& operator=(const ScopeTracer&) = delete;

private:
    void enter(const char* functionName, const char* sourceFile);

    std::string functionName_;
    std::string sourceFile_;
    int line_;
    bool active_ = false; // the entering record was written
};

} // namespace zelt::core

#define ZELT_TRACE_SCOPE_CAT2(a, b) a##b
#define ZELT_TRACE_SCOPE_CAT(a, b) ZELT_TRACE_SCOPE_CAT2(a, b)
#define ZELT_TRACE_SCOPE() \
    ::zelt::core::ScopeTracer ZELT_TRACE_SCOPE_CAT(zeltScopeTracer_, __LINE__)(__func__, __LINE__, __FILE__)
