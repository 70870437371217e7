#pragma once

// One command that a feature accepts: its verb, its options, targets and
// properties, and the texts that the help shows.

#include <string>
#include <vector>

namespace cli::framework {

// One option, target or property of a command. The same record serves all
// three lists; `given` is set only by the parser, on its candidate copies.
struct CommandSpecPart {
    std::string name;
    bool required = false;
    std::string values;
    bool valueRequired = false;
    std::string description;
    std::string shortName;
    bool noValue = false;
    bool given = false;
};

class CommandSpec {
public:
    CommandSpec();
    CommandSpec(int id, std::string name, std::string verb, std::string description);

    // Appends a copy of the part unless the list already holds a part of that
    // exact name (bytes compared, case matters): the first definition of a
    // name wins. Returns a copy of the list's part of that name.
    static CommandSpecPart addPart(std::vector<CommandSpecPart>& list, const CommandSpecPart& part);
    // The same rule for a part made for the list: moved in, and no copy handed back. For the
    // features that build many command specifications on every run.
    static void appendPart(std::vector<CommandSpecPart>& list, CommandSpecPart&& part);

    CommandSpecPart addOption(const CommandSpecPart& part);
    CommandSpecPart addOption(const std::string& name, bool required, const std::string& values, bool valueRequired,
                              const std::string& description, const std::string& shortName);
    CommandSpecPart addTarget(const CommandSpecPart& part);
    CommandSpecPart addTarget(const std::string& name, bool required, const std::string& values, bool valueRequired,
                              const std::string& description);
    CommandSpecPart addProperty(const CommandSpecPart& part);
    CommandSpecPart addProperty(const std::string& name, bool required, const std::string& values, bool valueRequired,
                                const std::string& description);

    // Usage text of one list: each part followed by one blank, optional parts
    // in brackets; empty for an empty list.
    static std::string listToString(const std::vector<CommandSpecPart>& list, bool withEquals);

    // One-line usage text: verb, options, targets, then properties ("name = (values)").
    std::string asStr() const;

    // True when one of the options is named exactly "-help". Defined beside the
    // rules over candidate commands (CommandEntry.cpp), which own it.
    bool hasHelpOption() const;

    int id;
    std::string name;
    std::string verb;
    std::vector<CommandSpecPart> options;
    std::vector<CommandSpecPart> targets;
    std::vector<CommandSpecPart> properties;
    std::string description;
};

// Orders candidate commands by their option lists only: names compared
// ignoring ASCII case, the greater character first, a name before its longer
// forms, and a list before its own extensions. A strict weak ordering.
bool compareCommandSpecs(const CommandSpec& a, const CommandSpec& b);

} // namespace cli::framework
