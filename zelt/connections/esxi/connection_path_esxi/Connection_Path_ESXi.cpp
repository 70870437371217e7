#include "zelt/connections/esxi/connection_path_esxi/Connection_Path_ESXi.h"

namespace zelt::connections::management {

namespace {
// Callback 16 is declared for the driver's sake and never used here; 17 is the pass-through.
constexpr CallbackSpec inboxCallbacks[] = {
    {16, {4, 208}, {0, 1}},
    {17, {4, 120}, {0, 2}},
};
} // namespace

const DriverInterface inboxDriver{inboxVendor, inboxCallbacks, __FILE__,
                                  "Successfully opened a connection using ESXi Inbox NVMe driver."};

} // namespace zelt::connections::management
