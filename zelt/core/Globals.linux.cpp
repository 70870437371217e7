/*
 * Runs shell commands and answers questions about the process, such as where its executable lies,
 * how large its terminal is and whether it acts as root. Commands go through the table from
 * posixCalls, while the process queries call the system directly. No state is kept here between
 * calls.
 */
#include "zelt/core/Globals.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "zelt/core/Log.h"
#include "zelt/core/PosixCalls.h"
#include "zelt/core/Strings.h"

namespace zelt::core {

// Output is appended to lines, which stay untouched when popen fails. True says the output was
// read, whatever exit status pclose returns.
bool callCommand(const std::string& commandLine, std::vector<std::string>& lines) {
    ZELT_LOG(debug) << "Making system call: " << commandLine;
    // Run as root, the commands must not be looked up through the caller's PATH.
    const std::string shellLine = std::string("export PATH=") + commandSearchPath + "; " + commandLine;
    const PosixCalls& calls = posixCalls();
    FILE* pipe = calls.popen(shellLine.c_str(), "r");
    if (pipe == nullptr) return false;
    std::vector<std::string> output;
    std::string line;
    char buffer[4096];
    auto finish = [&]() {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) output.push_back(line);
        line.clear();
    };
    // fgets in pieces, so lines of any length arrive whole.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        // A 5000-character line comes as 4095 characters, then 905 and the newline that completes
        // it.
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            finish();
        }
    }
    // Keeps a last line that ended without a newline; blank lines are dropped.
    finish();
    calls.pclose(pipe);
    lines.insert(lines.end(), output.begin(), output.end());
    return true;
}

std::string getExecutableDirectory() {
    char buffer[4096];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts silently and adds no terminator, so a full buffer may hold a shortened path.
    if (length <= 0 || size_t(length) >= sizeof buffer) return "./";
    std::string path(buffer, size_t(length));
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

bool isNvmeManagementDevicePath(std::string text) {
    return Strings::contains(text, "/dev/", true) || Strings::contains(text, "LSI", true) ||
           Strings::contains(text, "nvmeMgmt-nvmhba", true);
}

bool getConsoleSize(uint32_t& columns, uint32_t& rows) {
    struct winsize size {};
    if (::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) {
        columns = 0;
        rows = 0;
        return false;
    }
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

bool getConsoleWidth(uint32_t& columns) {
    uint32_t rows = 0;
    return getConsoleSize(columns, rows);
}

bool isRoot() { return ::geteuid() == 0; }

} // namespace zelt::core
