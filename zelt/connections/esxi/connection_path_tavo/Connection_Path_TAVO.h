#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zelt/core/Connection.h"
#include "zelt/core/Status.h"

namespace zelt::connections::path_tavo {

// A management handle on one NVMe adapter of the platform's TAVO NVMe driver, opened under the
// adapter's name. Shared by the command paths built on it; the last holder's release closes it.
class Connection : public core::Connection {
public:
    explicit Connection(const std::string& path);
    ~Connection() override;

    // Opens the handle; an open connection answers success without a second init.
    core::Status open() override;
    // Destroys an open handle once; always success.
    core::Status close() override;
    bool isOpen() override { return handle_ != 0; }
    // A closed connection on the same path.
    std::unique_ptr<core::Connection> clone() const override;
    using core::Connection::copyFrom;
    // Takes the path; the handle stays as it was.
    virtual void copyFrom(const Connection& other);

    uint64_t getHandle() const { return handle_; }
    std::string getPath() const { return path_; }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    uint64_t handle_ = 0;
    std::string path_;
};

} // namespace zelt::connections::path_tavo
