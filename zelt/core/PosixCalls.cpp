/*
 * Routes system calls through a replaceable table: callers read the table that current points at,
 * and a guard object swaps that pointer for its own lifetime.
 */
#include "zelt/core/PosixCalls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zelt::core {

namespace {

// Fixed-signature wrappers: open64, fcntl and ioctl take variable arguments, so their addresses do
// not fit the table's pointer types.
int callOpen(const char* path, int flags, mode_t mode) { return ::open64(path, flags, mode); }
int callClose(int descriptor) { return ::close(descriptor); }
int callFcntl(int descriptor, int command, long argument) { return ::fcntl(descriptor, command, argument); }
int callIoctl(int descriptor, unsigned long request, void* argument) { return ::ioctl(descriptor, request, argument); }
int callStat(const char* path, struct stat* status) { return ::stat(path, status); }
FILE* callPopen(const char* command, const char* mode) { return ::popen(command, mode); }
int callPclose(FILE* stream) { return ::pclose(stream); }

// Filled by position, so the order must match the members of PosixCalls.
const PosixCalls systemCalls{callOpen, callClose, callFcntl, callIoctl, callStat, callPopen, callPclose};
const PosixCalls* current = &systemCalls;

} // namespace

const PosixCalls& systemPosixCalls() { return systemCalls; }

const PosixCalls& posixCalls() { return *current; }

// Keeps only the address: calls must outlive the guard.
PosixCallsOverride::PosixCallsOverride(const PosixCalls& calls) : previous_(current) { current = &calls; }

PosixCallsOverride::~PosixCallsOverride() { current = previous_; }

} // namespace zelt::core
