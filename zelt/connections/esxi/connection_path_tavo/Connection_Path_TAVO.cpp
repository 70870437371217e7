#include "zelt/connections/esxi/connection_path_tavo/Connection_Path_TAVO.h"

namespace zelt::connections::management {

namespace {
// The driver's pass-through: the 72-byte entry and a 32-bit answer.
constexpr CallbackSpec tavoCallbacks[] = {
    {16, {72, 4}, {0, 1}},
};
} // namespace

const DriverInterface tavoDriver{tavoVendor, tavoCallbacks, __FILE__, nullptr};

} // namespace zelt::connections::management
