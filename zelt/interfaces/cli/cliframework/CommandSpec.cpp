#include "zelt/interfaces/cli/cliframework/CommandSpec.h"

#include <algorithm>
#include <utility>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/CommandSpec";

CommandSpecPart makePart(const std::string& name, bool required, const std::string& values, bool valueRequired,
                         const std::string& description, const std::string& shortName) {
    return CommandSpecPart{name, required, values, valueRequired, description, shortName, false, false};
}

void appendList(std::string& out, const std::vector<CommandSpecPart>& list, bool withEquals) {
    for (const CommandSpecPart& part : list) {
        if (!part.required) {
            out += '[';
        }
        out += part.name;
        if (!part.shortName.empty()) {
            out += '|';
            out += part.shortName;
        }
        if (!part.values.empty()) {
            out += withEquals ? " = " : " ";
            if (!part.valueRequired) {
                out += '[';
            }
            out += '(';
            out += part.values;
            out += ')';
            if (!part.valueRequired) {
                out += ']';
            }
        }
        if (!part.required) {
            out += ']';
        }
        out += ' ';
    }
}

// -1, 0 or 1 as a's name sorts before, with or after b's name.
int compareOptionNames(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(lowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(lowerAscii(b[i]));
        if (ca != cb) {
            return ca > cb ? -1 : 1;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return 0;
}
} // namespace

CommandSpec::CommandSpec() : id(0) { CLI_TRACE_SCOPE(UNIT); }

CommandSpec::CommandSpec(int id, std::string name, std::string verb, std::string description)
    : id(id), name(std::move(name)), verb(std::move(verb)), description(std::move(description)) {
    CLI_TRACE_SCOPE(UNIT);
}

CommandSpecPart CommandSpec::addPart(std::vector<CommandSpecPart>& list, const CommandSpecPart& part) {
    CLI_TRACE_SCOPE(UNIT);
    for (const CommandSpecPart& present : list) {
        if (present.name == part.name) {
            return present;
        }
    }
    list.push_back(part);
    return list.back();
}

void CommandSpec::appendPart(std::vector<CommandSpecPart>& list, CommandSpecPart&& part) {
    for (const CommandSpecPart& present : list) {
        if (present.name == part.name) {
            return;
        }
    }
    list.push_back(std::move(part));
}

CommandSpecPart CommandSpec::addOption(const CommandSpecPart& part) {
    CLI_TRACE_SCOPE(UNIT);
    return addPart(options, part);
}

CommandSpecPart CommandSpec::addOption(const std::string& name, bool required, const std::string& values,
                                       bool valueRequired, const std::string& description,
                                       const std::string& shortName) {
    CLI_TRACE_SCOPE(UNIT);
    return addOption(makePart(name, required, values, valueRequired, description, shortName));
}

CommandSpecPart CommandSpec::addTarget(const CommandSpecPart& part) {
    CLI_TRACE_SCOPE(UNIT);
    return addPart(targets, part);
}

CommandSpecPart CommandSpec::addTarget(const std::string& name, bool required, const std::string& values,
                                       bool valueRequired, const std::string& description) {
    CLI_TRACE_SCOPE(UNIT);
    return addTarget(makePart(name, required, values, valueRequired, description, std::string()));
}

CommandSpecPart CommandSpec::addProperty(const CommandSpecPart& part) {
    CLI_TRACE_SCOPE(UNIT);
    return addPart(properties, part);
}

CommandSpecPart CommandSpec::addProperty(const std::string& name, bool required, const std::string& values,
                                         bool valueRequired, const std::string& description) {
    CLI_TRACE_SCOPE(UNIT);
    return addProperty(makePart(name, required, values, valueRequired, description, std::string()));
}

std::string CommandSpec::listToString(const std::vector<CommandSpecPart>& list, bool withEquals) {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    appendList(out, list, withEquals);
    return out;
}

std::string CommandSpec::asStr() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = verb;
    out += ' ';
    appendList(out, options, false);
    appendList(out, targets, false);
    appendList(out, properties, true);
    return trim(out);
}

bool compareCommandSpecs(const CommandSpec& a, const CommandSpec& b) {
    const std::size_t common = std::min(a.options.size(), b.options.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int order = compareOptionNames(a.options[i].name, b.options[i].name);
        if (order != 0) {
            return order < 0;
        }
    }
    return a.options.size() < b.options.size();
}

} // namespace cli::framework
