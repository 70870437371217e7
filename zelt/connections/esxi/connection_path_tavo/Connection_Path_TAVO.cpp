#include "zelt/connections/esxi/connection_path_tavo/Connection_Path_TAVO.h"

namespace zelt::connections::path_tavo {

namespace {
// The driver's pass-through: the 72-byte entry and a 32-bit answer.
constexpr management::CallbackSpec callbacks[] = {
    {16, {72, 4}, {0, 1}},
};
constexpr management::DriverInterface tavo{management::tavoVendor, callbacks, __FILE__, nullptr};
} // namespace

Connection::Connection(const std::string& path) : HandleConnection(path, tavo) {}

std::unique_ptr<core::Connection> Connection::clone() const {
    auto copy = std::make_unique<Connection>(getPath());
    copy->Connection::copyFrom(*this);
    return copy;
}

void Connection::copyFrom(const Connection& other) {
    setPath(other.getPath());
    core::Connection::copyFrom(other);
}

} // namespace zelt::connections::path_tavo
