/*
 * Builds the sentences that tell a user why a command line failed, and writes a status out as CSV,
 * JSON and XML. The constructors set the status first and the sentence after it, and the output
 * methods read both back when called. The three formats share one shape: the result's name on the
 * outside, with Description and Type inside. Text output comes from SimpleResult, and only the
 * invalid command error extends it, with a list of suggestions.
 */
#include "plugins/plugin.cliframework/StatusResult.h"

#include <sstream>

#include <boost/format.hpp>

#include "plugins/plugin.cliframework/CommandSpecResult.h"
#include "zelt/core/Strings.h"
#include "zelt/features/json/Json.h"

namespace plugin::cli {

using zelt::core::Strings;

StatusResult::StatusResult(const std::string& message, int32_t status) : SimpleResult("Result", message, status) {}
StatusResult::StatusResult(int32_t status) : SimpleResult("Result", statusName(status), status) {}
StatusResult::~StatusResult() = default;

// Writes the name alone on the first line, then one entry each for Description and Type. The level
// has no effect, since these lines are not indented.
std::string StatusResult::outputCSV(int32_t) const {
    std::string out;
    text::appendCsv(out, nameRef());
    out.push_back('\n');
    simple::appendCsv(out, "Description", valueRef());
    simple::appendCsv(out, "Type", Strings::toString(static_cast<int64_t>(getStatus())));
    return out;
}

std::string StatusResult::outputJson(int32_t level) const {
    return simple::jsonText(nameRef(), level, [&](zelt::features::Json& root) {
        root.getChild("Description").setString(valueRef());
        // The status stays a number here, while CSV and XML receive it as text.
        root.getChild("Type").setInt32(getStatus());
    });
}

std::string StatusResult::outputXml(int32_t level) const {
    std::ostringstream header;
    writeXmlHeader(header, level);
    std::string out = header.str();
    // One converted name serves both the opening and the closing tag, so the two cannot differ.
    const std::string element = toXmlElementName(nameRef());
    out.append(makeIndent(level)).append("<").append(element).append(">\n");
    simple::appendXml(out, "Description", valueRef(), level + 1);
    simple::appendXml(out, "Type", Strings::toString(static_cast<int64_t>(getStatus())), level + 1);
    out.append(makeIndent(level)).append("</").append(element).append(">\n");
    return out;
}

SyntaxStatusResult::SyntaxStatusResult() : StatusResult(STATUS_SYNTAX) {}
// Delegating first sets the status; the message then replaces the status name that the delegate
// stored as text.
SyntaxStatusResult::SyntaxStatusResult(const std::string& message) : SyntaxStatusResult() { setMessage(message); }
SyntaxStatusResult::~SyntaxStatusResult() = default;

NoInputStatusResult::NoInputStatusResult() = default;
NoInputStatusResult::~NoInputStatusResult() = default;

InvalidCommandStatusResult::InvalidCommandStatusResult() { setMessage("Invalid command."); }
InvalidCommandStatusResult::InvalidCommandStatusResult(const Token& token) {
    // boost::format does not interpret its arguments, so a '%' in the token's text comes out
    // unchanged.
    setMessage((boost::format("Invalid command. Status at or around '%s'.") % token.getText()).str());
}
InvalidCommandStatusResult::~InvalidCommandStatusResult() = default;

std::string InvalidCommandStatusResult::outputText(int32_t level) const {
    std::string out = SimpleResult::outputText(level);
    // Without candidates the output is just the status line, with no "Did you mean" heading.
    if (getPotentialCommands().empty()) return out;
    out.append(makeIndent(level)).append("Did you mean: \n");
    // Each entry is indented one step deeper, yet the specification renders itself at the outer
    // level. The result gets a raw pointer, so the list must keep its specifications alive during
    // the loop.
    for (const auto& spec : getPotentialCommands())
        out.append(makeIndent(level + 1)).append(CommandSpecResult(spec.get()).outputText(level)).push_back('\n');
    return out;
}

DuplicateTokenStatusResult::DuplicateTokenStatusResult(const Token& token) {
    // A repeated option "-alpha" gives "The Option '-alpha' was found more than once."
    setMessage((boost::format("Duplicate token found. The %s '%s' was found more than once.") % token.getTypeName() %
                token.getText())
                   .str());
}
DuplicateTokenStatusResult::~DuplicateTokenStatusResult() = default;

BadValueStatusResult::BadValueStatusResult(const std::string& kindWord, const std::string& partName,
                                           const std::string& value) {
    // The value comes first in the sentence but last in the parameter list: ("option", "-output",
    // "yaml") gives "'yaml' is not a valid setting for the option '-output'."
    setMessage((boost::format("'%s' is not a valid setting for the %s '%s'.") % value % kindWord % partName).str());
}
BadValueStatusResult::~BadValueStatusResult() = default;

MissingValueStatusResult::MissingValueStatusResult(const std::string& kindWord, const std::string& partName) {
    setMessage((boost::format("A value is required for the %s '%s'.") % kindWord % partName).str());
}
MissingValueStatusResult::~MissingValueStatusResult() = default;

UnexpectedValueStatusResult::UnexpectedValueStatusResult(const std::string& kindWord, const std::string& partName) {
    // The kind word opens the sentence, so its capitalisation shows as the caller passed it.
    setMessage((boost::format("%s '%s' does not accept a value.") % kindWord % partName).str());
}
UnexpectedValueStatusResult::~UnexpectedValueStatusResult() = default;

} // namespace plugin::cli
