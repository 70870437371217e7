#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>

namespace zelt::core {

// The operating-system calls that the roads to a device make, in one table, so that a test can
// stand in for the device node or the shell without a real drive. Production code calls through
// posixCalls() and gets exactly the C library's behaviour:
//
//   open64  open a device node or file (path, flags, mode)    -> descriptor, or -1 with errno
//   close   close a descriptor                                 -> 0, or -1 with errno
//   fcntl   change or read a descriptor's flags (fd, cmd, arg) -> as fcntl(2)
//   ioctl   one request to a driver (fd, request, argument)    -> as ioctl(2)
//   stat    the status of a path, links followed               -> 0, or -1 with errno
//   popen   start a shell command with a pipe on its output    -> stream, or null with errno
//   pclose  wait for that command and close its pipe           -> its wait status, or -1
struct PosixCalls {
    int (*open64)(const char* path, int flags, mode_t mode);
    int (*close)(int descriptor);
    int (*fcntl)(int descriptor, int command, long argument);
    int (*ioctl)(int descriptor, unsigned long request, void* argument);
    int (*stat)(const char* path, struct stat* status);
    FILE* (*popen)(const char* command, const char* mode);
    int (*pclose)(FILE* stream);
};

// The C library's calls.
const PosixCalls& systemPosixCalls();

// The table in use: the C library's unless a PosixCallsOverride is alive.
const PosixCalls& posixCalls();

// Puts a test's table in place for the guard's lifetime and puts the previous one back when it
// ends, so guards nest. Not for use from several threads at once.
class PosixCallsOverride {
public:
    explicit PosixCallsOverride(const PosixCalls& calls);
    ~PosixCallsOverride();
    PosixCallsOverride(const PosixCallsOverride&) = delete;
    PosixCallsOverride& operator=(const PosixCallsOverride&) = delete;

private:
    const PosixCalls* previous_;
};

} // namespace zelt::core
