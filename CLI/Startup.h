#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLI/cli.system/Configuration.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli {

// Creates the features-library bridge, which switches the program's debug log on as the start
// configuration asks (system::startLogging) before it hands the log to the library. Code 0 when the
// log is off or on; else the log's refusal, and the log stays off. The run goes on: the tool's own
// commands (version, help, the -system commands that show and mend the log) run without the log,
// while every drive command ends with the refusal (the bridge's load error) and so does every
// plug-in command (main).
system::ConfigurationError configureLogging();

// The one line on standard error of a run whose debug log is refused: "The debug log is off: "
// and the refusal's first line.
std::string logOffNotice(const system::ConfigurationError& refusal);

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
