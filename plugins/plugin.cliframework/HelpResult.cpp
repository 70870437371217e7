/*
 * Renders the collected command specifications as text, CSV, JSON or XML by wrapping each in a
 * short-lived result object and joining the pieces. Only the text form changes its layout with the
 * count: several give a usage list, exactly one gives the verbose description, none gives a
 * notice. The other formats write the entries in list order, one level deeper than their own
 * heading or frame.
 */
#include "plugins/plugin.cliframework/HelpResult.h"

#include <sstream>

#include "plugins/plugin.cliframework/CommandSpecResult.h"

namespace plugin::cli {

HelpResult::HelpResult() : ResultBase("Help", std::string(), STATUS_SUCCESS) {}
HelpResult::~HelpResult() = default;

std::string HelpResult::outputText(int32_t level) const {
    const std::string indent = makeIndent(level);
    std::string out = indent;
    if (commandSpecs.size() >= 2) {
        out.append("Usage:  ").append(nameRef()).append(" <verb>[<options>][<targets>][<properties>]\n\n");
        out.append(indent).append("Command: \n");
        // The wrapper gets a plain pointer; commandSpecs keeps the specification alive while it is
        // used.
        for (const auto& spec : commandSpecs)
            out.append(wrapText(CommandSpecResult(spec.get()).outputText(level), level + 1));
    } else if (commandSpecs.size() == 1) {
        out.append(VerboseCommandSpecResult(commandSpecs.front().get()).outputText(level)).push_back('\n');
    } else {
        out.append(indent).append("No commands to display\n");
    }
    return out;
}

std::string HelpResult::outputCSV(int32_t level) const {
    std::string out;
    text::appendCsv(out, nameRef());
    out.push_back('\n');
    for (const auto& spec : commandSpecs) out.append(CommandSpecResult(spec.get()).outputCSV(level + 1));
    return out;
}

std::string HelpResult::outputJson(int32_t level) const {
    std::ostringstream stream;
    writeJsonObjectStart(stream, nameRef(), level);
    bool first = true;
    for (const auto& spec : commandSpecs) {
        // The separator goes before each entry but the first, so two entries give one comma and
        // nothing trails the last.
        if (!first) stream << ",\n";
        first = false;
        stream << CommandSpecResult(spec.get()).outputJson(level + 1);
    }
    // An empty list gets no extra line break before the closing brace.
    if (!first) stream << '\n';
    stream << makeIndent(level) << '}';
    return stream.str();
}

std::string HelpResult::outputXml(int32_t level) const {
    std::ostringstream stream;
    writeXmlHeader(stream, level);
    const std::string element = toXmlElementName(nameRef());
    stream << makeIndent(level) << '<' << element << ">\n";
    for (const auto& spec : commandSpecs) stream << CommandSpecResult(spec.get()).outputXml(level + 1);
    stream << makeIndent(level) << "</" << element << ">\n";
    return stream.str();
}

} // namespace plugin::cli
