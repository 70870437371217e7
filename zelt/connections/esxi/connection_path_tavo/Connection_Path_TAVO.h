#pragma once

#include <memory>
#include <string>

#include "zelt/connections/esxi/connection_path_esxi/HandleConnection.h"
#include "zelt/core/Connection.h"

namespace zelt::connections::path_tavo {

// A management handle on one NVMe adapter of the platform's TAVO NVMe driver, opened under the
// adapter's name. Shared by the command paths built on it; the last holder's release closes it.
class Connection : public management::HandleConnection {
public:
    explicit Connection(const std::string& path);

    // A closed connection on the same path.
    std::unique_ptr<core::Connection> clone() const override;
    using core::Connection::copyFrom;
    // Takes the path; the handle stays as it was.
    virtual void copyFrom(const Connection& other);
};

} // namespace zelt::connections::path_tavo
