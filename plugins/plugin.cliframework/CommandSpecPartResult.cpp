#include "plugins/plugin.cliframework/CommandSpecPartResult.h"

#include <sstream>

namespace plugin::cli {

std::string jsonNodeText(const zelt::features::Json& node, int32_t level) {
    std::ostringstream stream;
    node.toString(stream, level);
    std::string text = stream.str();
    if (level > 0 && node.getName().empty()) text.insert(2 * static_cast<size_t>(level), "\"\": ");
    return text;
}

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

void fillJson(zelt::features::Json& node, const CommandSpecPart& part) {
    node.getChild("Help").setString(part.getHelp());
    node.getChild("Required").setInt32(part.isRequired() ? 1 : 0);
    node.getChild("Value").setString(part.getValue());
    node.getChild("ValueRequired").setInt32(part.isValueRequired() ? 1 : 0);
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
    // The tree names a node only as a child, so the part's node is a child of a holder.
    zelt::features::Json holder;
    zelt::features::Json& node = holder.getChild(part->getName());
    partform::fillJson(node, *part);
    return jsonNodeText(node, level);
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
