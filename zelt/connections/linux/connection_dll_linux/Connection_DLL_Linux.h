#pragma once

#include <memory>
#include <string>

#include "zelt/core/Connection.h"

namespace zelt::connections::common::dll {

// A shared library opened at run time, handled like any other connection: a loader handle, the
// library's path and the look-up of an exported function by name.
class Connection : public zelt::core::Connection {
public:
    ~Connection() override = default;

    // The address of an exported function, null when the library does not export it.
    virtual void* loadFunction(const std::string& name) = 0;
    using zelt::core::Connection::copyFrom;
    // Takes over the other connection's path; the handle stays this connection's own.
    virtual void copyFrom(const Connection& other);

    const std::string& getPath() const { return path; }

protected:
    explicit Connection(const std::string& path) : path(path) {}
    Connection(const Connection&) = default;

    void* handle = nullptr;
    std::string path;
};

} // namespace zelt::connections::common::dll

namespace zelt::connections::dll {

// The Linux shared-library connection, on dlopen/dlsym/dlclose.
class Connection : public common::dll::Connection {
public:
    // Nothing is opened yet.
    explicit Connection(const std::string& path);
    // Closes the library when it is still open.
    ~Connection() override;

    zelt::core::Status open() override;
    zelt::core::Status close() override;
    bool isOpen() override;
    // A closed connection to the same path, keepLoaded false.
    std::unique_ptr<zelt::core::Connection> clone() const override;
    void* loadFunction(const std::string& name) override;
    using common::dll::Connection::copyFrom;
    // Copies nothing: a clone starts closed.
    virtual void copyFrom(const Connection& other);

    // Takes effect at the next open: the library's code then stays in memory after it is closed.
    void setKeepLoaded(bool keep) { keepLoaded = keep; }

private:
    bool keepLoaded = false;
};

} // namespace zelt::connections::dll
