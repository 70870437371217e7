#pragma once

#include "zelt/connections/esxi/connection_path_esxi/HandleConnection.h"

namespace zelt::connections::path_tavo {

// A management handle on one NVMe adapter of the platform's TAVO NVMe driver, opened under the
// adapter's name. Shared by the command paths built on it; the last holder's release closes it.
using Connection = management::DriverConnection<management::tavoDriver>;

} // namespace zelt::connections::path_tavo
