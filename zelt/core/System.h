#pragma once

#include <string>

namespace zelt::core {

// Platform facts that features ask; held through std::shared_ptr by the features.
class System {
public:
    bool isWindows() const { return false; }
    bool isWindowsPE(const std::string& version) const;
};

} // namespace zelt::core
