#include "zelt/interfaces/cli/cliframework/CommandEntry.h"

#include <algorithm>
#include <cstddef>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"

namespace cli::framework {

bool compareCommandNames(const CommandEntry& a, const CommandEntry& b) {
    const std::string& left = a.spec.name;
    const std::string& right = b.spec.name;
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned bytes, so that bytes from 128 up sort after the ASCII ones.
        const auto l = static_cast<unsigned char>(lowerAscii(left[i]));
        const auto r = static_cast<unsigned char>(lowerAscii(right[i]));
        if (l != r) {
            return l < r;
        }
    }
    return left.size() < right.size();
}

bool CommandSpec::hasHelpOption() const {
    for (const CommandSpecPart& option : options) {
        if (option.name == OPTION_HELP.name) {
            return true;
        }
    }
    return false;
}

std::vector<CommandSpecPart>* getCommandPart(TokenType type, CommandSpec& spec) {
    switch (type) {
    case TokenType::Target:
        return &spec.targets;
    case TokenType::Property:
        return &spec.properties;
    case TokenType::Option:
        return &spec.options;
    default:
        return nullptr;
    }
}

void optionAliases(std::map<std::string, std::string>& table) {
    table.emplace("-a", "-all");
    table.emplace("-d", "-display");
    table.emplace("-w", "-wait");
    table.emplace("-f", "-force");
    table.emplace("-h", "-help");
    table.emplace("-help", "-help");
    table.emplace("-o", "-output");
    table.emplace("-output", "-output");
    table.emplace("-x", "-examine");
}

const std::map<std::string, std::string>& optionAliasTable() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> filled;
        optionAliases(filled);
        return filled;
    }();
    return table;
}

} // namespace cli::framework
