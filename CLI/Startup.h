#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLI/cli.system/Configuration.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli {

// Creates the features-library bridge, then switches the debug log on when the
// configuration's EnableLog is "true". Code 0 when the log is off or on; else the log's refusal
// (system::logFileRefusal), and the log stays off: a link at the path, anything else that is no
// regular file of root's with one link, a path that cannot be opened.
system::ConfigurationError configureLogging(const zelt::core::AttributeCollection& configuration);

// True for `show -system` and `set -system`, which run whatever the debug log (they show and mend
// it); every other command line ends with the log's refusal.
bool runsWithARefusedLog(const std::vector<std::string>& words);

// The command-line words as the debug log may record them: every piece that the tool's lexer
// and parser could take for the value of -psidrevert or of a property named PSID, or of a
// misspelt option word that begins with "-psid" or property name that begins with "psid" (any
// letter case, any spelling with "=", "," and blanks, whether the line parses or not) replaced by
// "****"; when the lexer stops early, every piece after the secret's name. The commands are
// the registered ones (the Framework's) unless given.
std::vector<std::string> maskSecrets(const std::vector<std::string>& words);
std::vector<std::string> maskSecrets(const std::vector<std::string>& words,
                                     const std::vector<framework::CommandEntry>& commands);

// Opens /dev/null on each of the descriptors 0 to 2 that is closed, so that no file or device
// the tool opens later becomes its standard input or output by chance.
void openMissingStandardDescriptors();

// Runs the command line's execution inside the program's only guard: running out of memory
// becomes "Out of memory." with code 2, another standard exception its text with code 1,
// anything else thrown (a status among them) the unhandled-exception message with code 1; such an
// error is in the output form that the command line's words name, as text when none.
std::unique_ptr<framework::ResultBase>
runGuarded(const std::function<std::unique_ptr<framework::ResultBase>()>& execute,
           const std::vector<std::string>& words = {});

// POSIX keeps only the low 8 bits of an exit status; a failure whose low bits are zero
// must not look like success.
int exitStatus(int code);

} // namespace cli
