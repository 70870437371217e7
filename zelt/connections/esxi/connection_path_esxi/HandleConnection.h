#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Connection.h"
#include "zelt/core/Status.h"

namespace zelt::connections::management {

// What tells one NVMe driver's connection from the other's: the vendor and callbacks its
// signature declares, the source unit its log records name, and the debug line of a good open
// (none when null).
struct DriverInterface {
    const char* vendor;
    std::span<const CallbackSpec> callbacks;
    const char* unit;
    const char* openedMessage;
};

// A management handle on one NVMe adapter, opened under the adapter's name. Shared by the command
// paths built on it; the last holder's release closes it.
class HandleConnection : public core::Connection {
public:
    ~HandleConnection() override;

    // Opens the handle; an open connection answers success without a second init.
    core::Status open() override;
    // Destroys an open handle once; always success.
    core::Status close() override;
    bool isOpen() override { return handle_ != 0; }

    uint64_t getHandle() const { return handle_; }
    std::string getPath() const { return path_; }

    HandleConnection(const HandleConnection&) = delete;
    HandleConnection& operator=(const HandleConnection&) = delete;

protected:
    // `driver` outlives the connection (each driver's is a constant of its own unit).
    HandleConnection(const std::string& path, const DriverInterface& driver) : driver_(driver), path_(path) {}
    void setPath(const std::string& path) { path_ = path; }

private:
    const DriverInterface& driver_;
    uint64_t handle_ = 0;
    std::string path_;
};

// The connection of one NVMe driver: the driver's interface is all that tells the inbox and the
// TAVO connections apart (path_esxi::Connection and path_tavo::Connection name the two).
template <const DriverInterface& driver>
class DriverConnection : public HandleConnection {
public:
    explicit DriverConnection(const std::string& path) : HandleConnection(path, driver) {}

    // A closed connection on the same path.
    std::unique_ptr<core::Connection> clone() const override {
        return ::zelt::core::cloneThroughCopyFrom<core::Connection>(*this, getPath());
    }
    using core::Connection::copyFrom;
    // Takes the path; the handle stays as it was.
    virtual void copyFrom(const DriverConnection& other) {
        setPath(other.getPath());
        core::Connection::copyFrom(other);
    }
};

// Each defined in its connection's unit, whose name its log records carry.
extern const DriverInterface inboxDriver;
extern const DriverInterface tavoDriver;

} // namespace zelt::connections::management
