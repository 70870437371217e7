#pragma once

#include <string>
#include <vector>

namespace cli {

// Creates the features-library bridge, then switches the debug log on when the
// configuration's EnableLog is "true".
void configureLogging();

// The command-line words as the debug log may record them: the value of -psidrevert and
// of any property named PSID replaced by "****".
std::vector<std::string> maskSecrets(const std::vector<std::string>& words);

// POSIX keeps only the low 8 bits of an exit status; a failure whose low bits are zero
// must not look like success.
int exitStatus(int code);

}  // namespace cli
