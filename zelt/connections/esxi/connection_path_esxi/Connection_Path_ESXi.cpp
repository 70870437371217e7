#include "zelt/connections/esxi/connection_path_esxi/Connection_Path_ESXi.h"

namespace zelt::connections::path_esxi {

namespace {
// Callback 16 is declared for the driver's sake and never used here; 17 is the pass-through.
constexpr management::CallbackSpec callbacks[] = {
    {16, {4, 208}, {0, 1}},
    {17, {4, 120}, {0, 2}},
};
constexpr management::DriverInterface inbox{management::inboxVendor, callbacks, __FILE__,
                                            "Successfully opened a connection using ESXi Inbox NVMe driver."};
} // namespace

Connection::Connection(const std::string& path) : HandleConnection(path, inbox) {}

std::unique_ptr<core::Connection> Connection::clone() const {
    auto copy = std::make_unique<Connection>(getPath());
    copy->Connection::copyFrom(*this);
    return copy;
}

void Connection::copyFrom(const Connection& other) {
    setPath(other.getPath());
    core::Connection::copyFrom(other);
}

} // namespace zelt::connections::path_esxi
