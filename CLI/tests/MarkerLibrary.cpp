// A library whose only code is a constructor that appends a line to the file VRK_MARKER names: that
// file shows whether the library was loaded at all, whatever it would have been refused for after.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void mark() {
    const char* path = std::getenv("VRK_MARKER");
    if (path == nullptr) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    (void)!::write(fd, "loaded\n", 7);
    ::close(fd);
}

} // namespace
