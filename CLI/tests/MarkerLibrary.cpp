// A library whose only code is a constructor that appends "loaded <the path it was opened by>" to the
// file VRK_MARKER names: that file shows whether the library was loaded at all, whatever it would
// have been refused for after, and by which name.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

__attribute__((constructor)) void mark() {
    const char* path = std::getenv("VRK_MARKER");
    if (path == nullptr) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    Dl_info self{};
    const std::string line =
        std::string("loaded ") + (::dladdr(reinterpret_cast<void*>(&mark), &self) != 0 ? self.dli_fname : "?") + "\n";
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

} // namespace
