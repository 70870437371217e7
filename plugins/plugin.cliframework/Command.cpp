/*
 * Keeps the typed parts of a command line and finds them by name. Each list is scanned in order
 * and names are compared ignoring case, so contains, get and set agree on which names are the
 * same.
 */
#include "plugins/plugin.cliframework/Command.h"

#include "zelt/core/Strings.h"

namespace plugin::cli {

using zelt::core::Strings;

CommandPart::CommandPart(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
CommandPart::~CommandPart() = default;

void CommandPart::addValue(const std::string& text) {
    // An empty value counts as none yet, so it gets no separator: "a" then "b" gives "a, b", but
    // "" then "b" gives just "b".
    if (value.empty()) {
        value = text;
        return;
    }
    value.append(", ").append(text);
}

CommandPartList::~CommandPartList() = default;

bool CommandPartList::contains(const std::string& name) const { return get(name) != nullptr; }

std::shared_ptr<CommandPart> CommandPartList::get(const std::string& name) const {
    for (const auto& part : parts)
        if (Strings::equals(part->getName(), name, true)) return part;
    return {};
}

void CommandPartList::set(const std::shared_ptr<CommandPart>& part) {
    for (auto& entry : parts)
        if (Strings::equals(entry->getName(), part->getName(), true)) {
            entry = part;
            return;
        }
    parts.push_back(part);
}

void CommandPartList::add(const std::string& name, const std::string& value) {
    set(std::make_shared<CommandPart>(name, value));
}

Command::Command(std::string verb) : verb(std::move(verb)) {}
Command::~Command() = default;

} // namespace plugin::cli
