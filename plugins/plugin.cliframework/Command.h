#pragma once

// The parsed plug-in command line: the verb and the options, targets and properties as typed.
// These classes cross to plug-ins: field order and the one virtual operation (the destructor) stay.

#include <memory>
#include <string>
#include <vector>

namespace plugin::cli {

class CommandPart {
public:
    CommandPart(std::string name, std::string value);
    virtual ~CommandPart();

    const std::string& getName() const { return name; }
    const std::string& getValue() const { return value; }
    // Several values of one part are joined with ", ".
    void addValue(const std::string& text);

private:
    std::string name;
    std::string value;
};

class CommandPartList {
public:
    using Parts = std::vector<std::shared_ptr<CommandPart>>;

    CommandPartList() = default;
    CommandPartList(const CommandPartList&) = default;
    CommandPartList& operator=(const CommandPartList&) = default;
    virtual ~CommandPartList();

    // Names are compared ignoring case.
    bool contains(const std::string& name) const;
    std::shared_ptr<CommandPart> get(const std::string& name) const;
    // Replaces a part of the same name in its position, else appends.
    void set(const std::shared_ptr<CommandPart>& part);
    void add(const std::string& name, const std::string& value);

    Parts::const_iterator begin() const { return parts.begin(); }
    Parts::const_iterator end() const { return parts.end(); }
    size_t size() const { return parts.size(); }
    bool empty() const { return parts.empty(); }

private:
    friend class Parser; // appends parts it has already checked to be new, without a second scan
    Parts parts;
};

class Command {
public:
    Command() = default;
    explicit Command(std::string verb);
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;
    virtual ~Command();

    const std::string& getVerb() const { return verb; }
    const CommandPartList& getOptions() const { return options; }
    const CommandPartList& getTargets() const { return targets; }
    const CommandPartList& getProperties() const { return properties; }

    // Exact, case included.
    bool isVerb(const std::string& text) const { return verb == text; }

    bool hasOption(const std::string& name) const { return options.contains(name); }
    bool hasTarget(const std::string& name) const { return targets.contains(name); }
    bool hasProperty(const std::string& name) const { return properties.contains(name); }
    std::shared_ptr<CommandPart> getOption(const std::string& name) const { return options.get(name); }
    std::shared_ptr<CommandPart> getTarget(const std::string& name) const { return targets.get(name); }
    std::shared_ptr<CommandPart> getProperty(const std::string& name) const { return properties.get(name); }
    void addOption(const std::string& name, const std::string& value) { options.add(name, value); }
    void addTarget(const std::string& name, const std::string& value) { targets.add(name, value); }
    void addProperty(const std::string& name, const std::string& value) { properties.add(name, value); }

private:
    friend class Parser;
    std::string verb;
    CommandPartList options;
    CommandPartList targets;
    CommandPartList properties;
};

} // namespace plugin::cli
