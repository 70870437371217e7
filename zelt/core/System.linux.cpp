#include "zelt/core/System.h"

namespace zelt::core {

bool System::isWindowsPE(const std::string&) const { return false; }

} // namespace zelt::core
