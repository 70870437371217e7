#include "zelt/core/File.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "zelt/core/Log.h"

namespace zelt::core {

namespace {

std::ofstream openForWriting(const std::string& path, bool append) {
    return std::ofstream(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
}

} // namespace

bool File::exists(const std::string& path) { return std::ifstream(path).is_open(); }

std::string File::readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool File::isSymlink(const std::string& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) {
        int failure = errno; // building the record may change errno
        if (failure != ENOENT && failure != ENOTDIR) ZELT_LOG(error) << "Error isSymlink : " << std::strerror(failure);
        return false;
    }
    return S_ISLNK(status.st_mode);
}

bool File::isDirectory(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool File::writeBinary(const std::string& path, const Payload& payload, bool append) {
    std::ofstream out = openForWriting(path, append);
    if (!out.is_open()) return false;
    if (payload.data() == nullptr) return false;
    out.write(reinterpret_cast<const char*>(payload.data()), std::streamsize(payload.size()));
    out.close();
    return !out.fail();
}

bool File::writeText(const std::string& path, const std::string& text, bool append) {
    std::ofstream out = openForWriting(path, append);
    if (!out.is_open()) return false;
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    return !out.fail();
}

} // namespace zelt::core
