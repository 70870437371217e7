#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelt::core {

// Runs the command line through the shell and appends every non-empty output line, without its
// line end, to lines (which is not emptied first). False, lines untouched, only when the shell
// cannot be started; the command's exit status is not looked at.
// The shell runs with PATH set to commandSearchPath, through posixCalls().popen and pclose.
bool callCommand(const std::string& commandLine, std::vector<std::string>& lines);

inline constexpr const char* commandSearchPath = "/usr/sbin:/usr/bin:/sbin:/bin";

// Directory of the running program, ending with "/"; "./" when it cannot be read.
std::string getExecutableDirectory();

// True when the text contains, ignoring case, "/dev/", "LSI" or "nvmeMgmt-nvmhba".
bool isNvmeManagementDevicePath(std::string text);

// Columns of the terminal on standard input; false (columns 0) when there is none.
bool getConsoleWidth(uint32_t& columns);
// Columns and rows of the terminal on standard input; false (both 0) when there is none. The one
// reader of the terminal's size, for the kit and both command-line frameworks.
bool getConsoleSize(uint32_t& columns, uint32_t& rows);

// True when the effective user is root.
bool isRoot();

} // namespace zelt::core
