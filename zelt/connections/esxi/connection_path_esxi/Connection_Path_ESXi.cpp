#include "zelt/connections/esxi/connection_path_esxi/Connection_Path_ESXi.h"

#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"

namespace zelt::connections::path_esxi {

namespace {
// Callback 16 is declared for the driver's sake and never used here; 17 is the pass-through.
constexpr management::CallbackSpec callbacks[] = {
    {16, {4, 208}, {0, 1}},
    {17, {4, 120}, {0, 2}},
};
} // namespace

Connection::Connection(const std::string& path) : path_(path) {}

Connection::~Connection() {
    if (isOpen()) close();
}

core::Status Connection::open() {
    core::Status status;
    if (handle_ != 0) return status;
    int32_t code = management::openHandle(path_, management::inboxVendor, callbacks, handle_);
    if (code != 0) {
        status = core::Status(1, code, "vmk_MgmtUserInit error: " + core::Strings::toString(code));
        handle_ = 0;
        ZELT_LOG(error) << "vmk_MgmtUserInit error: " << code;
    } else {
        ZELT_LOG(debug) << "Successfully opened a connection using ESXi Inbox NVMe driver.";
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

} // namespace zelt::connections::path_esxi
