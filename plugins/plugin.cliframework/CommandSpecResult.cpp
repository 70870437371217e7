#include "plugins/plugin.cliframework/CommandSpecResult.h"

#include <sstream>

#include "plugins/plugin.cliframework/CommandSpecPartResult.h"

namespace plugin::cli {

namespace {

void appendCsvLine(std::string& out, const std::string& key, const std::string& value) {
    text::appendCsv(out, key);
    out.push_back(',');
    text::appendCsv(out, value);
    out.append(",\n");
}

void addJsonList(zelt::features::Json& root, const char* key, const CommandSpecPartList& parts) {
    if (parts.empty()) return;
    zelt::features::Json& list = root.getChild(key);
    // The names of one list differ even ignoring case, so each part gets a member of its own.
    for (const auto& part : parts) partform::fillJson(list.getChild(part->getName()), *part);
}

void appendXmlList(std::string& out, const char* key, const char* element, const CommandSpecPartList& parts,
                   int32_t level) {
    out.append(makeIndent(level)).append("<").append(key).append(">");
    if (!parts.empty()) {
        out.push_back('\n');
        for (const auto& part : parts) {
            partform::appendXml(out, *part, element, level);
            out.push_back('\n');
        }
        out.append(makeIndent(level));
    }
    out.append("</").append(key).append(">\n");
}

void appendVerboseParts(std::string& out, const char* heading, const CommandSpecPartList& parts, int32_t level) {
    out.append(makeIndent(level)).append(heading).append(":\n");
    std::string line;
    for (const auto& part : parts) {
        line.clear();
        partform::appendShort(line, *part);
        line.append(" -- ").append(part->getHelp()).push_back('\n');
        out.append(makeIndent(level)).append(wrapText(line, level + 1));
    }
}

} // namespace

CommandSpecResult::CommandSpecResult(const CommandSpec* spec)
    : ResultBase("Command", std::string(), STATUS_SUCCESS), spec(spec) {}
CommandSpecResult::~CommandSpecResult() = default;

std::string CommandSpecResult::synopsis(const CommandSpec& spec, int32_t level) {
    std::string out = makeIndent(level);
    out.append(spec.getVerb());
    for (const auto& part : spec.getOptions()) {
        out.push_back(' ');
        partform::appendShort(out, *part);
    }
    for (const auto& part : spec.getTargets()) {
        out.push_back(' ');
        partform::appendShort(out, *part);
    }
    for (const auto& part : spec.getProperties()) {
        out.push_back(' ');
        partform::appendProperty(out, *part);
    }
    out.push_back('\n');
    return out;
}

std::string CommandSpecResult::outputText(int32_t level) const {
    std::string out = makeIndent(level);
    out.append(spec->getName()).append(":\n");
    out.append(wrapText(synopsis(*spec, level + 1), level + 1));
    return out;
}

std::string CommandSpecResult::outputCSV(int32_t) const {
    std::string out;
    text::appendCsv(out, spec->getName());
    out.push_back('\n');
    appendCsvLine(out, "Description", spec->getHelp());
    appendCsvLine(out, "Verb", spec->getVerb());
    for (const auto& [key, parts] : {std::pair<const char*, const CommandSpecPartList*>{"Options", &spec->getOptions()},
                                     {"Targets", &spec->getTargets()},
                                     {"Properties", &spec->getProperties()}}) {
        out.append(key).append(",\n");
        for (const auto& part : *parts) partform::appendCsv(out, *part);
    }
    return out;
}

std::string CommandSpecResult::outputJson(int32_t level) const {
    zelt::features::Json holder;
    zelt::features::Json& root = holder.getChild(spec->getName());
    root.getChild("Description").setString(spec->getHelp());
    root.getChild("Verb").setString(spec->getVerb());
    addJsonList(root, "Options", spec->getOptions());
    addJsonList(root, "Targets", spec->getTargets());
    addJsonList(root, "Properties", spec->getProperties());
    return jsonNodeText(root, level);
}

std::string CommandSpecResult::outputXml(int32_t level) const {
    std::ostringstream header;
    writeXmlHeader(header, level);
    std::string out = header.str();
    const std::string element = toXmlElementName(nameRef());
    out.append(makeIndent(level)).append("<").append(element).append(" Name=\"");
    text::appendXml(out, spec->getName(), true);
    out.append("\">\n");
    out.append(makeIndent(level + 1)).append("<Description>");
    text::appendXml(out, spec->getHelp());
    out.append("</Description>\n");
    out.append(makeIndent(level + 1)).append("<Verb>");
    text::appendXml(out, spec->getVerb());
    out.append("</Verb>\n");
    appendXmlList(out, "Options", "Option", spec->getOptions(), level + 1);
    appendXmlList(out, "Targets", "Target", spec->getTargets(), level + 1);
    appendXmlList(out, "Properties", "Property", spec->getProperties(), level + 1);
    out.append(makeIndent(level)).append("</").append(element).append(">\n");
    return out;
}

VerboseCommandSpecResult::VerboseCommandSpecResult(const CommandSpec* spec) : CommandSpecResult(spec) {}
VerboseCommandSpecResult::~VerboseCommandSpecResult() = default;

std::string VerboseCommandSpecResult::outputText(int32_t level) const {
    const std::string indent = makeIndent(level);
    std::string out = indent;
    out.append("Name: ").append(spec->getName()).push_back('\n');
    out.append(indent).append("Description:\n").append(wrapText(spec->getHelp() + "\n", level + 1));
    out.append(indent).append("Synopsis:\n").append(wrapText(synopsis(*spec, level + 1), level + 1));
    out.append(indent).append("Verb:\n").append(wrapText(spec->getVerb() + "\n", level + 1));
    appendVerboseParts(out, "Options", spec->getOptions(), level);
    appendVerboseParts(out, "Targets", spec->getTargets(), level);
    appendVerboseParts(out, "Properties", spec->getProperties(), level);
    return out;
}

} // namespace plugin::cli
