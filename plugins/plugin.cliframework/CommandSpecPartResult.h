#pragma once

// One option, target or property of a specification as a result: its usage notation as text and
// its fields as CSV, JSON and XML.

#include <string>

#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/ResultBase.h"
#include "zelt/features/json/Json.h"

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
// The part JSON node: "Help", "Required", "Value" and "ValueRequired" as children of the node.
void fillJson(zelt::features::Json& node, const CommandSpecPart& part);
// Without the header line.
void appendXml(std::string& out, const CommandSpecPart& part, const std::string& elementName, int32_t level);
} // namespace partform

// The tree's text of a node at the level. Below the top an unnamed node still gets its empty
// name: it is a member of the enclosing object, which would otherwise not be JSON.
std::string jsonNodeText(const zelt::features::Json& node, int32_t level);

} // namespace plugin::cli
