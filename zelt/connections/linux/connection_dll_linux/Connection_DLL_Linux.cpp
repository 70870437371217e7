#include "zelt/connections/linux/connection_dll_linux/Connection_DLL_Linux.h"

#include <dlfcn.h>

#include <cerrno>

#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"

namespace zelt::connections::common::dll {

void Connection::copyFrom(const Connection& other) {
    path = other.path;
    zelt::core::Connection::copyFrom(other);
}

} // namespace zelt::connections::common::dll

namespace zelt::connections::dll {

using zelt::core::Status;

Connection::Connection(const std::string& path) : common::dll::Connection(path) {}

Connection::~Connection() { (void)Connection::close(); }

Status Connection::open() {
    if (isOpen()) {
        ZELT_LOG(debug) << "Connection already opened for " << path;
        return Status::completedSuccessfully();
    }
    handle = ::dlopen(path.c_str(), keepLoaded ? (RTLD_LAZY | RTLD_NODELETE) : RTLD_LAZY);
    if (handle == nullptr) {
        const int error = errno;
        const char* why = ::dlerror();
        const std::string message =
            "Unable to load " + path + ". System error: " + (why != nullptr ? why : "unknown error");
        ZELT_LOG(error) << message;
        return Status(1, error, message);
    }
    ZELT_LOG(debug) << "Opened connection to " << path;
    return Status::completedSuccessfully();
}

Status Connection::close() {
    if (handle == nullptr) return Status();
    const int result = ::dlclose(handle);
    const int error = errno;
    handle = nullptr;
    if (result != 0) return Status(1, error, "System error.");
    return Status::completedSuccessfully();
}

bool Connection::isOpen() {
    if (handle != nullptr) return true;
    ZELT_LOG(debug) << "Handle is NULL. Connection must be closed.";
    return false;
}

std::unique_ptr<zelt::core::Connection> Connection::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::Connection>(*this, path);
}

void* Connection::loadFunction(const std::string& name) {
    // dlsym on a null handle would search the whole process instead of this library.
    if (handle == nullptr) {
        ZELT_LOG(error) << "Failed to load " << name << ". OS error: library is not open";
        return nullptr;
    }
    (void)::dlerror(); // a pending error would be taken for this look-up's
    void* address = ::dlsym(handle, name.c_str());
    if (const char* why = ::dlerror(); why != nullptr) {
        ZELT_LOG(error) << "Failed to load " << name << ". OS error: " << why;
        return nullptr;
    }
    return address;
}

void Connection::copyFrom(const Connection& other) { zelt::core::Connection::copyFrom(other); }

} // namespace zelt::connections::dll
