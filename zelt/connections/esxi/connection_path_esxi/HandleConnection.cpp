#include "zelt/connections/esxi/connection_path_esxi/HandleConnection.h"

#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"

namespace zelt::connections::management {

HandleConnection::~HandleConnection() {
    if (isOpen()) close();
}

core::Status HandleConnection::open() {
    core::Status status;
    if (handle_ != 0) return status;
    int32_t code = openHandle(path_, driver_.vendor, driver_.callbacks, handle_);
    // Records name the driver's own unit, not this shared one.
    if (code != 0) {
        std::string message = "vmk_MgmtUserInit error: " + core::Strings::toString(code);
        status = core::Status(1, code, message);
        handle_ = 0;
        if (core::log::isEnabled()) core::log::write(core::log::error, driver_.unit, __LINE__, "open", message);
    } else if (driver_.openedMessage != nullptr && core::log::isEnabled()) {
        core::log::write(core::log::debug, driver_.unit, __LINE__, "open", driver_.openedMessage);
    }
    return status;
}

core::Status HandleConnection::close() {
    if (handle_ != 0) {
        destroyHandle(handle_);
        handle_ = 0;
    }
    return core::Status();
}

} // namespace zelt::connections::management
