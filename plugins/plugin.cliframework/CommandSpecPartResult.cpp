#include "plugins/plugin.cliframework/CommandSpecPartResult.h"

#include <sstream>

namespace plugin::cli {

namespace jsonform {

void appendName(std::string& out, const std::string& name, int32_t level, bool member) {
    out.append(makeIndent(level));
    if (name.empty() && !member) return;
    out.push_back('"');
    text::appendJson(out, name);
    out.append("\": ");
}

void appendString(std::string& out, const std::string& value) {
    out.push_back('"');
    text::appendJson(out, value);
    out.push_back('"');
}

} // namespace jsonform

namespace partform {

namespace {

const char* trueFalse(bool flag) { return flag ? "True" : "False"; }

void appendNotation(std::string& out, const CommandSpecPart& part, bool asProperty) {
    if (!part.isRequired()) out.push_back('[');
    out.append(part.getName());
    if (!part.getAlias().empty()) out.append("|").append(part.getAlias());
    if (!part.getValue().empty()) {
        if (asProperty) out.append("= ").append(part.getValue());
        else if (part.isValueRequired()) out.append(" ").append(part.getValue());
        else out.append(" [").append(part.getValue()).append("]");
    }
    if (!part.isRequired()) out.push_back(']');
}

void appendCsvLine(std::string& out, const std::string& key, const std::string& value) {
    text::appendCsv(out, key);
    out.push_back(',');
    text::appendCsv(out, value);
    out.append(",\n");
}

void appendAttribute(std::string& out, const char* key, const std::string& value) {
    out.append(" ").append(key).append("=\"");
    text::appendXml(out, value, true);
    out.push_back('"');
}

} // namespace

void appendShort(std::string& out, const CommandSpecPart& part) { appendNotation(out, part, false); }
void appendProperty(std::string& out, const CommandSpecPart& part) { appendNotation(out, part, true); }

void appendCsv(std::string& out, const CommandSpecPart& part) {
    text::appendCsv(out, part.getName());
    out.append(",\n");
    appendCsvLine(out, "Help", part.getHelp());
    appendCsvLine(out, "Required", trueFalse(part.isRequired()));
    appendCsvLine(out, "Value", part.getValue());
    appendCsvLine(out, "ValueRequired", trueFalse(part.isValueRequired()));
}

void appendJson(std::string& out, const CommandSpecPart& part, int32_t level) {
    // Below the top an empty name is still written: the node is a member of an object.
    jsonform::appendName(out, part.getName(), level, level > 0);
    out.append("{\n");
    jsonform::appendName(out, "Help", level + 1);
    jsonform::appendString(out, part.getHelp());
    out.append(",\n");
    jsonform::appendName(out, "Required", level + 1);
    out.append(part.isRequired() ? "1" : "0").append(",\n");
    jsonform::appendName(out, "Value", level + 1);
    jsonform::appendString(out, part.getValue());
    out.append(",\n");
    jsonform::appendName(out, "ValueRequired", level + 1);
    out.append(part.isValueRequired() ? "1" : "0").append("\n");
    out.append(makeIndent(level)).push_back('}');
}

void appendXml(std::string& out, const CommandSpecPart& part, const std::string& elementName, int32_t level) {
    const std::string indent = makeIndent(level);
    out.append(indent).append("<").append(elementName);
    appendAttribute(out, "Help", part.getHelp());
    appendAttribute(out, "Required", trueFalse(part.isRequired()));
    appendAttribute(out, "Value", part.getValue());
    appendAttribute(out, "ValueRequired", trueFalse(part.isValueRequired()));
    out.push_back('>');
    text::appendXml(out, part.getName());
    out.append(indent).append("</").append(elementName).append(">\n");
}

} // namespace partform

CommandSpecPartResult::CommandSpecPartResult(const CommandSpecPart* part, const std::string& name)
    : ResultBase(name, std::string(), STATUS_SUCCESS), part(part) {}
CommandSpecPartResult::~CommandSpecPartResult() = default;

std::string CommandSpecPartResult::outputText(int32_t) const {
    std::string out;
    partform::appendShort(out, *part);
    return out;
}

std::string CommandSpecPartResult::outputCSV(int32_t) const {
    std::string out;
    partform::appendCsv(out, *part);
    return out;
}

std::string CommandSpecPartResult::outputJson(int32_t level) const {
    std::string out;
    partform::appendJson(out, *part, level);
    return out;
}

std::string CommandSpecPartResult::outputXml(int32_t level) const {
    std::ostringstream header;
    writeXmlHeader(header, level);
    std::string out = header.str();
    partform::appendXml(out, *part, toXmlElementName(nameRef()), level);
    return out;
}

PropertyCommandSpecPartResult::PropertyCommandSpecPartResult(const CommandSpecPart* part)
    : CommandSpecPartResult(part, "Property") {}
PropertyCommandSpecPartResult::~PropertyCommandSpecPartResult() = default;

std::string PropertyCommandSpecPartResult::outputText(int32_t) const {
    std::string out;
    partform::appendProperty(out, *part);
    return out;
}

VerboseCommandSpecPartResult::VerboseCommandSpecPartResult(const CommandSpecPart* part, const std::string& name)
    : CommandSpecPartResult(part, name) {}
VerboseCommandSpecPartResult::~VerboseCommandSpecPartResult() = default;

std::string VerboseCommandSpecPartResult::outputText(int32_t) const {
    std::string out;
    partform::appendShort(out, *part);
    out.append(" -- ").append(part->getHelp());
    return out;
}

} // namespace plugin::cli
