#include "zelt/connections/linux/connection_path/Connection_Path.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "zelt/core/Clone.h"
#include "zelt/core/Globals.h"
#include "zelt/core/Log.h"
#include "zelt/core/PosixCalls.h"

namespace zelt::connections::path {

using zelt::core::Status;

namespace {
constexpr int openFlags = O_RDWR | O_NONBLOCK | O_SYNC;
// The listing line ends in "scsi_generic/" and the node name.
constexpr char listingTail[] = "scsi_generic/";
} // namespace

Connection::Connection(const std::string& path) : path_(path), ioctl_(&::ioctl) {}

Connection::~Connection() {
    if (isOpen()) close();
}

Status Connection::open() {
    Status result;
    if (isOpen()) return result;
    ZELT_LOG(debug) << "Calling ::open(" << path_ << ") with O_RDWR | O_NONBLOCK | O_SYNC";
    descriptor_ = zelt::core::posixCalls().open64(path_.c_str(), openFlags, 0);
    if (descriptor_ >= 0) return result;
    const int error = errno;
    result = Status(1, error, std::string("Failed to open connection: (") + std::strerror(error) + ")");
    descriptor_ = 0;
    ZELT_LOG(error) << "::open error: " << result.getCode();
    return result;
}

Status Connection::close() {
    Status result;
    if (descriptor_ <= 0) return result;
    const int closed = zelt::core::posixCalls().close(descriptor_);
    descriptor_ = 0;
    if (closed >= 0) return result;
    result = Status(1, closed, "Failed to close connection.");
    ZELT_LOG(error) << "::close error: " << result.getCode();
    return result;
}

bool Connection::isOpen() {
    if (descriptor_ < 1) return false;
    return zelt::core::posixCalls().fcntl(descriptor_, F_GETFD, 0) >= 0;
}

std::string Connection::quoteForPattern(const std::string& text) {
    std::string quoted;
    quoted.reserve(text.size() * 3);
    for (char c : text) {
        // grep's basic expressions: these would match something other than themselves.
        const bool special = c == '.' || c == '[' || c == ']' || c == '*' || c == '^' || c == '$' || c == '\\';
        if (special) quoted += "\\\\"; // a backslash for grep, itself escaped for the shell
        if (c == '"' || c == '$' || c == '`') quoted += '\\';
        else if (c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted;
}

std::string Connection::nodeLinkPattern(const std::string& name) {
    // The whole name, up to the end of the line: sg1 must not find sg10, sg11 or sg100.
    return "\"../../[[:alnum:][:punct:]]*/" + quoteForPattern(name) + "\\$\"";
}

Status Connection::checkPartitions() {
    Status result = Status::deviceHasNoPartitions();
    const size_t slash = path_.rfind('/');
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    if (name.size() < 3) return result;

    std::vector<std::string> lines;
    const std::string first = "ls -l /sys/class/scsi_generic 2>/dev/null | grep -o " + nodeLinkPattern(name);
    if (!zelt::core::callCommand(first, lines) || lines.size() != 1) return result;
    const size_t tailLength = sizeof listingTail - 1 + name.size();
    if (lines[0].size() < tailLength ||
        lines[0].compare(lines[0].size() - tailLength, sizeof listingTail - 1, listingTail) != 0) {
        return result;
    }
    const std::string deviceDirectory = lines[0].substr(0, lines[0].size() - tailLength);

    lines.clear();
    const std::string second = "ls -l /sys/class/block | grep -o \"" + quoteForPattern(deviceDirectory) +
                               "block/sd[[:alpha:]]/sd[[:alpha:]][[:digit:]]\\+\" | grep -o "
                               "\"sd[[:alpha:]][[:digit:]]\\+\"";
    if (zelt::core::callCommand(second, lines) && !lines.empty()) result = Status::deviceHasOneOrMorePartitions();
    return result;
}

std::unique_ptr<zelt::core::Connection> Connection::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::Connection>(*this, path_);
}

void Connection::copyFrom(const Connection& other) {
    path_ = other.getPath();
    zelt::core::Connection::copyFrom(other);
}

} // namespace zelt::connections::path
