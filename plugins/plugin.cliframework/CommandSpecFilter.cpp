#include "plugins/plugin.cliframework/CommandSpecFilter.h"

#include <unordered_set>

#include "zelt/core/Strings.h"

namespace plugin::cli {

using zelt::core::Strings;

bool partMatches(const CommandSpecPart& specPart, const CommandPart& commandPart) {
    if (specPart.isValueRequired() && commandPart.getValue().empty()) return false;
    if (specPart.acceptsValue()) return true;
    return commandPart.getValue().empty();
}

namespace {

using PartLookup = std::shared_ptr<CommandSpecPart> (CommandSpec::*)(const std::string&) const;

void collect(const CommandSpecList& specs, const CommandPartList& parts, PartLookup lookup, bool strict,
             CommandSpecList& found, std::unordered_set<const CommandSpec*>& listed) {
    for (const auto& part : parts)
        for (const auto& spec : specs) {
            const auto specPart = ((*spec).*lookup)(part->getName());
            if (!specPart || (strict && !partMatches(*specPart, *part))) continue;
            if (listed.insert(spec.get()).second) found.push_back(spec);
        }
}

// Every required part of the list is typed, by name or else by its alias.
bool requiredPresent(const CommandSpecPartList& specParts, const CommandPartList& typed) {
    for (const auto& part : specParts) {
        if (!part->isRequired()) continue;
        if (typed.contains(part->getName())) continue;
        // An empty alias means there is none; it must not match a part typed with an empty name.
        if (!part->getAlias().empty() && typed.contains(part->getAlias())) continue;
        return false;
    }
    return true;
}

} // namespace

bool filterCommandSpecs(CommandSpecList& specs, const Command& command, bool strict) {
    CommandSpecList byVerb;
    for (const auto& spec : specs)
        if (Strings::equals(spec->getVerb(), command.getVerb(), true)) byVerb.push_back(spec);
    if (byVerb.empty()) return false;
    specs = std::move(byVerb);

    CommandSpecList found;
    std::unordered_set<const CommandSpec*> listed;
    collect(specs, command.getOptions(), &CommandSpec::getOption, strict, found, listed);
    collect(specs, command.getTargets(), &CommandSpec::getTarget, strict, found, listed);
    collect(specs, command.getProperties(), &CommandSpec::getProperty, strict, found, listed);
    if (found.empty()) return false;
    specs = std::move(found);
    if (!strict) return true;

    CommandSpecList complete;
    for (const auto& spec : specs)
        if (requiredPresent(spec->getOptions(), command.getOptions()) &&
            requiredPresent(spec->getTargets(), command.getTargets()) &&
            requiredPresent(spec->getProperties(), command.getProperties()))
            complete.push_back(spec);
    if (complete.empty()) return false;
    specs = std::move(complete);
    return true;
}

} // namespace plugin::cli
