#pragma once

#include <string>

namespace zelt::core {

// Whether a command of this set and name carries a password, PIN or key in its data-out buffer.
bool isSecretCommand(const std::string& commandSet, const std::string& commandName);

} // namespace zelt::core
