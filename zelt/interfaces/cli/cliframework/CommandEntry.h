#pragma once

// One candidate command, and the rules over candidates that the lexer, the parser and the
// registry share. Below all three, so that none of them includes the registry for them.

#include <map>
#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"

namespace cli::framework {

class FeatureBase;

// One candidate command: a copy of a command specification and the feature that runs it (not owned).
struct CommandEntry {
    CommandSpec spec;
    FeatureBase* feature = nullptr;
};

// Strict weak order of entries by name, ignoring ASCII letter case; a prefix sorts first.
bool compareCommandNames(const CommandEntry& a, const CommandEntry& b);

// The list of the command specification that a token of this type names: targets, properties or
// options; null for any other type.
std::vector<CommandSpecPart>* getCommandPart(TokenType type, CommandSpec& spec);

// Fills the table of option words that the tokenizer rewrites to their full names.
void optionAliases(std::map<std::string, std::string>& table);
// The same table, made once per process.
const std::map<std::string, std::string>& optionAliasTable();

} // namespace cli::framework
