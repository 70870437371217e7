#include "zelt/connections/esxi/connection_path_tavo/Connection_Path_TAVO.h"

#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"

namespace zelt::connections::path_tavo {

namespace {
// The driver's pass-through: the 72-byte entry and a 32-bit answer.
constexpr management::CallbackSpec callbacks[] = {
    {16, {72, 4}, {0, 1}},
};
} // namespace

Connection::Connection(const std::string& path) : path_(path) {}

Connection::~Connection() {
    if (isOpen()) close();
}

core::Status Connection::open() {
    core::Status status;
    if (handle_ != 0) return status;
    int32_t code = management::openHandle(path_, management::tavoVendor, callbacks, handle_);
    if (code != 0) {
        status = core::Status(1, code, "vmk_MgmtUserInit error: " + core::Strings::toString(code));
        handle_ = 0;
        ZELT_LOG(error) << "vmk_MgmtUserInit error: " << code;
    }
    return status;
}

core::Status Connection::close() {
    if (handle_ != 0) {
        management::destroyHandle(handle_);
        handle_ = 0;
    }
    return core::Status();
}

std::unique_ptr<core::Connection> Connection::clone() const {
    auto copy = std::make_unique<Connection>(path_);
    copy->Connection::copyFrom(*this);
    return copy;
}

void Connection::copyFrom(const Connection& other) {
    path_ = other.getPath();
    core::Connection::copyFrom(other);
}

} // namespace zelt::connections::path_tavo
