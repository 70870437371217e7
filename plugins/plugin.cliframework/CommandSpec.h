/*
 * Describes what a command accepts, so that typed words can be matched against it and help can be
 * given. A CommandSpec joins an id and a verb to separate lists of options, targets and
 * properties, and its queries go straight to those lists. Parts are copied in when added and
 * afterwards read through const getters. Specifications are handed around in lists of shared
 * pointers, so narrowing a list leaves the specifications themselves untouched.
 */
#pragma once

// Command specifications of the plug-in framework, their parts, the operations on lists of
// specifications and the standard parts and words. The classes cross to plug-ins: field order and
// virtual slots (destructors only) stay as they are.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/plugin.cliframework/Token.h"

namespace plugin::cli {

// One word that a command may take, with the rules for its value. required is about the word
// itself, valueRequired and noValue about what follows it. A field added to a derived class would
// be lost when CommandSpec copies the part into this class.
class CommandSpecPart {
public:
    CommandSpecPart(const std::string& name, bool required, const std::string& value, bool valueRequired,
                    const std::string& help);
    CommandSpecPart(const std::string& name, bool required, const std::string& value, bool valueRequired,
                    const std::string& help, bool noValue, const std::string& alias);
    CommandSpecPart(const CommandSpecPart&) = default;
    virtual ~CommandSpecPart();

    const std::string& getName() const { return name; }
    const std::string& getAlias() const { return alias; }
    // The wording that stands for the value, such as "path" or "text|json"; what the user typed is
    // in CommandPart.
    const std::string& getValue() const { return value; }
    const std::string& getHelp() const { return help; }
    bool isRequired() const { return required; }
    bool isValueRequired() const { return valueRequired; }
    // Separate from isValueRequired: "-force" gives false for both, "-ssd" gives true here and
    // false there, and "-output" gives true for both.
    bool acceptsValue() const { return !noValue; }
    TokenType getTokenType() const { return token.getType(); }

protected:
    // Protected so that the derived constructors can set the kind; they leave its text empty.
    Token token;

private:
    std::string name;
    std::string alias;
    bool required;
    std::string value;
    bool valueRequired;
    // Stored as given, without being compared with valueRequired.
    bool noValue;
    std::string help;
};

// The only derived part with parameters for noValue and alias. The shorter constructors fill in an
// empty alias, and the shortest also lets the option accept a value.
class OptionCommandSpecPart : public CommandSpecPart {
public:
    OptionCommandSpecPart(const std::string& name, bool required, const std::string& value, bool valueRequired,
                          const std::string& help, bool noValue, const std::string& alias);
    OptionCommandSpecPart(const std::string& name, bool required, const std::string& value, bool valueRequired,
                          const std::string& help, bool noValue);
    OptionCommandSpecPart(const std::string& name, bool required, const std::string& value, bool valueRequired,
                          const std::string& help);
    ~OptionCommandSpecPart() override;
};

class TargetCommandSpecPart : public CommandSpecPart {
public:
    TargetCommandSpecPart(const std::string& name, bool required, const std::string& value, bool valueRequired,
                          const std::string& help);
    ~TargetCommandSpecPart() override;
};

// Like a target, it accepts a value and has no alias; the two classes differ in the token kind
// they set.
class PropertyCommandSpecPart : public CommandSpecPart {
public:
    PropertyCommandSpecPart(const std::string& name, bool required, const std::string& value, bool valueRequired,
                            const std::string& help);
    ~PropertyCommandSpecPart() override;
};

// Holds at most one part for a name, ignoring case, because add is the only way in. Entries must
// not be null, since add and get read the name through each pointer. Copying a list copies the
// pointers, so both lists then share their parts.
class CommandSpecPartList {
public:
    using Parts = std::vector<std::shared_ptr<CommandSpecPart>>;

    CommandSpecPartList() = default;
    CommandSpecPartList(const CommandSpecPartList&) = default;
    CommandSpecPartList& operator=(const CommandSpecPartList&) = default;
    virtual ~CommandSpecPartList();

    // A part whose name equals a listed one ignoring case replaces it in its position.
    void add(const std::shared_ptr<CommandSpecPart>& part);
    bool contains(const std::string& name) const { return get(name) != nullptr; }
    std::shared_ptr<CommandSpecPart> get(const std::string& name) const;
    // Throws std::out_of_range at or beyond size().
    std::shared_ptr<CommandSpecPart> at(size_t index) const { return parts.at(index); }
    size_t size() const { return parts.size(); }
    bool empty() const { return parts.empty(); }
    // An add during a walk may invalidate these iterators, as with any vector that grows.
    Parts::const_iterator begin() const { return parts.begin(); }
    Parts::const_iterator end() const { return parts.end(); }

private:
    Parts parts;
};

// One command that a feature offers. A copy has lists of its own but shares the parts in them with
// the original.
class CommandSpec {
public:
    // Leaves the three part lists empty; the add functions fill them.
    CommandSpec(int32_t id, const std::string& name, const std::string& verb, const std::string& help);

    // Handed to the feature's run, to tell it which of its commands matched.
    int32_t getId() const { return id; }
    const std::string& getName() const { return name; }
    const std::string& getHelp() const { return help; }
    const std::string& getVerb() const { return verb; }
    const CommandSpecPartList& getOptions() const { return options; }
    const CommandSpecPartList& getTargets() const { return targets; }
    const CommandSpecPartList& getProperties() const { return properties; }

    // True for an optional part too; isRequired of the part tells the difference.
    bool hasOption(const std::string& name) const { return options.contains(name); }
    bool hasTarget(const std::string& name) const { return targets.contains(name); }
    bool hasProperty(const std::string& name) const { return properties.contains(name); }
    // The pointer is empty when the specification has no such part, so test it before use.
    std::shared_ptr<CommandSpecPart> getOption(const std::string& name) const { return options.get(name); }
    std::shared_ptr<CommandSpecPart> getTarget(const std::string& name) const { return targets.get(name); }
    std::shared_ptr<CommandSpecPart> getProperty(const std::string& name) const { return properties.get(name); }

    // Each adds a copy of the part, as the base class, keeping its token kind.
    void addOption(const CommandSpecPart& part);
    void addTarget(const CommandSpecPart& part);
    void addProperty(const CommandSpecPart& part);
    void addOption(const std::string& name, bool required, const std::string& value, bool valueRequired,
                   const std::string& help, const std::string& alias);
    void addTarget(const std::string& name, bool required, const std::string& value, bool valueRequired,
                   const std::string& help);
    void addProperty(const std::string& name, bool required, const std::string& value, bool valueRequired,
                     const std::string& help);

private:
    int32_t id;
    std::string name;
    // help is declared before verb, while the constructor takes verb before help. Both are
    // strings, so swapping them in a call would still compile.
    std::string help;
    std::string verb;
    CommandSpecPartList options;
    CommandSpecPartList targets;
    CommandSpecPartList properties;
};

using CommandSpecList = std::vector<std::shared_ptr<CommandSpec>>;

// Appends unless the same object is listed already.
void appendUnique(CommandSpecList& list, const std::shared_ptr<CommandSpec>& spec);
// Keeps the order of both lists: A, B extended by B, C becomes A, B, C.
void appendAllUnique(CommandSpecList& list, const CommandSpecList& other);
bool containsId(const CommandSpecList& list, int32_t id);
std::shared_ptr<CommandSpec> findById(const CommandSpecList& list, int32_t id);
// These three ask whether at least one specification has the part; the three after them return the
// ones that do.
bool anyHasOption(const CommandSpecList& list, const std::string& name);
bool anyHasTarget(const CommandSpecList& list, const std::string& name);
bool anyHasProperty(const CommandSpecList& list, const std::string& name);
// The result is a new list of the same objects, so a lookup by a specification's address still
// works after narrowing.
CommandSpecList withOption(const CommandSpecList& list, const std::string& name);
CommandSpecList withTarget(const CommandSpecList& list, const std::string& name);
CommandSpecList withProperty(const CommandSpecList& list, const std::string& name);

// The standard words and parts, built at start and never changed.
namespace standard {

// Declared extern so that the program has one object of each, instead of one in every unit that
// includes this header.
extern const std::string VERB_SHOW, VERB_START, VERB_CREATE, VERB_DUMP, VERB_SET, VERB_LOAD, VERB_DELETE, VERB_HELP,
    VERB_VERSION, VERB_RESET, VERB_UPDATE;
extern const std::string OUTPUT_TEXT, OUTPUT_XML, OUTPUT_JSON, OUTPUT_CSV;
extern const std::string NO_RESULTS;

extern const OptionCommandSpecPart ALL;
extern const OptionCommandSpecPart DISPLAY;
extern const OptionCommandSpecPart FORCE;
extern const OptionCommandSpecPart OUTPUT;
extern const OptionCommandSpecPart HELP;
extern const CommandSpecPart SOURCE;
// A part with the REQUIRED suffix differs from its plain twin only in being required; the name and
// texts are the same.
extern const CommandSpecPart SOURCE_REQUIRED;
extern const CommandSpecPart DESTINATION;
extern const CommandSpecPart DESTINATION_REQUIRED;
extern const OptionCommandSpecPart SSD;
extern const OptionCommandSpecPart SSD_REQUIRED;
extern const OptionCommandSpecPart NAMESPACE;
extern const PropertyCommandSpecPart VERB;
extern const PropertyCommandSpecPart NAME;

} // namespace standard

} // namespace plugin::cli
