#pragma once

// One option, target or property of a specification as a result: its usage notation as text and
// its fields as CSV, JSON and XML.

#include <string>

#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/ResultBase.h"

namespace plugin::cli {

class CommandSpecPartResult : public ResultBase {
public:
    // The part is not owned: its specification keeps it alive while the result is used.
    CommandSpecPartResult(const CommandSpecPart* part, const std::string& name);
    ~CommandSpecPartResult() override;

    // The short notation, such as [-all|-a] or [-display Property1,...]; the level is not used.
    std::string outputText(int32_t level) const override;
    std::string outputCSV(int32_t level) const override;
    std::string outputJson(int32_t level) const override;
    std::string outputXml(int32_t level) const override;

protected:
    const CommandSpecPart* part;
};

class PropertyCommandSpecPartResult : public CommandSpecPartResult {
public:
    explicit PropertyCommandSpecPartResult(const CommandSpecPart* part);
    ~PropertyCommandSpecPartResult() override;

    // The value words after "= ", such as [Verb= verb].
    std::string outputText(int32_t level) const override;
};

class VerboseCommandSpecPartResult : public CommandSpecPartResult {
public:
    VerboseCommandSpecPartResult(const CommandSpecPart* part, const std::string& name);
    ~VerboseCommandSpecPartResult() override;

    // The short notation, " -- " and the help text.
    std::string outputText(int32_t level) const override;
};

// The building blocks, shared with the specification results so that a whole form grows in one text.
namespace partform {
void appendShort(std::string& out, const CommandSpecPart& part);
void appendProperty(std::string& out, const CommandSpecPart& part);
void appendCsv(std::string& out, const CommandSpecPart& part);
void appendJson(std::string& out, const CommandSpecPart& part, int32_t level);
// Without the header line.
void appendXml(std::string& out, const CommandSpecPart& part, const std::string& elementName, int32_t level);
} // namespace partform

// JSON pieces of the tree writer's layout: indent, the escaped quoted name and ": " when named
// (or, with member set, always).
namespace jsonform {
void appendName(std::string& out, const std::string& name, int32_t level, bool member = false);
void appendString(std::string& out, const std::string& value);
} // namespace jsonform

} // namespace plugin::cli
