/*
 * Turns command specifications into help as text, XML, JSON or CSV. listCommands sorts and filters
 * the candidates and copies those that remain into a HelpResult, and helpOnCommand fills one with
 * a single command; a caller then asks the result for one form. Each of these forms is built in
 * one string, walking a command's options, targets and properties through partGroups and handing
 * each list to a helper for that form. Only the text form depends on the terminal: its width comes
 * from a size source shared by all results, and wrapText and cutLine break the lines.
 */
#include "zelt/interfaces/cli/cliframework/HelpResult.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "zelt/core/Globals.h"
#include "zelt/core/Memory.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {

const char* const UNIT = "zelt/interfaces/cli/cliframework/HelpResult";

// Shared by all results and never null, since setTerminalSizeSource replaces null with the
// default; outputText therefore calls it unchecked.
TerminalSizeSource terminalSizeSource = getTerminalSize;

// JSON writes the flag outside quotes, where only lower-case true and false are valid literals, so
// the vocabulary words are lowered once and kept. CSV uses the same words; the XML form writes
// them unlowered.
const std::string& flagWord(bool flag) {
    static const std::string trueWord = toLower(HELP_TRUE);
    static const std::string falseWord = toLower(HELP_FALSE);
    return flag ? trueWord : falseWord;
}

// The JSON part lists keep a text inside its quotes by turning double quotes into apostrophes;
// what else JSON reserves (backslash, control bytes, bytes that are not UTF-8) is escaped.
void appendWithoutQuotes(std::string& out, const std::string& text) {
    if (text.find('"') == std::string::npos) {
        writers::appendJsonEscaped(out, text, false);
        return;
    }
    // The replacement comes before the escaping, so the writer meets no double quote: a "b" c is
    // written as a 'b' c.
    std::string apostrophes = text;
    std::replace(apostrophes.begin(), apostrophes.end(), '"', '\'');
    writers::appendJsonEscaped(out, apostrophes, false);
}

// A command-level JSON text: escaped, the slash kept (it needs no escape).
void appendJsonText(std::string& out, const std::string& text) { writers::appendJsonEscaped(out, text, false); }

void appendXmlText(std::string& out, const std::string& text) { writers::appendXmlEscaped(out, text); }

// A CSV field of the help: quoted when it holds a comma, a quote or a line feed.
void appendCsvText(std::string& out, const std::string& text) { writers::appendCsvField(out, text, true); }

// Appends every text in turn; the writers build their whole form in one string.
template <typename... Texts>
void append(std::string& out, const Texts&... texts) {
    (out.append(std::string_view(texts)), ...);
}

// Brings its own leading blank, so attributes can be appended straight after the element name or
// after one another.
void appendXmlAttribute(std::string& out, std::string_view name, const std::string& value) {
    append(out, " ", name, "=\"");
    writers::appendXmlEscaped(out, value, true);
    out += '"';
}

// The three part lists of a command, in the order every form writes them.
struct PartGroup {
    const char* name;
    const char* element;
    const std::vector<CommandSpecPart>* parts;
};

// The entries point into the given command, which must outlive the array. Properties must stay
// last: outputJson leaves out the comma after that group, whichever place it has, so another order
// would produce invalid JSON.
std::array<PartGroup, 3> partGroups(const CommandSpec& command) {
    return {{{HELP_OPTIONS, HELP_OPTION, &command.options},
             {HELP_TARGETS, HELP_TARGET, &command.targets},
             {HELP_PROPERTIES, HELP_PROPERTY, &command.properties}}};
}

} // namespace

int getTerminalSize(TerminalSize& size) {
    zelt::core::memZero(&size, sizeof size);
    // The query fills locals, so whatever a failed call leaves in them never reaches the caller's
    // record, which stays zero.
    uint32_t columns = 0;
    uint32_t rows = 0;
    if (!zelt::core::getConsoleSize(columns, rows)) {
        return -1;
    }
    size.columns = columns;
    size.rows = rows;
    return 0;
}

// The former source is handed back so that a caller can replace it for a while and then restore
// it. The change affects every later outputText call, including those on results that already
// exist.
TerminalSizeSource setTerminalSizeSource(TerminalSizeSource source) {
    const TerminalSizeSource previous = terminalSizeSource;
    terminalSizeSource = source != nullptr ? source : getTerminalSize;
    return previous;
}

HelpResult::HelpResult() { CLI_TRACE_SCOPE(UNIT); }

HelpResult::~HelpResult() = default;

// Stores a copy, so the result does not depend on the list from which the command came.
void HelpResult::push_back(const CommandSpec& spec) {
    CLI_TRACE_SCOPE(UNIT);
    commands.push_back(spec);
}

std::uint64_t HelpResult::getCount() const {
    CLI_TRACE_SCOPE(UNIT);
    return commands.size();
}

void HelpResult::setProgramName(const std::string& name) { programName = name; }

// Set by listCommands when one command is left and by helpOnCommand. outputText does not consult
// it: the number of commands held decides between listing and detail.
void HelpResult::setShowFull(bool value) {
    CLI_TRACE_SCOPE(UNIT);
    showFull = value;
}

bool HelpResult::getShowFull() const {
    CLI_TRACE_SCOPE(UNIT);
    return showFull;
}

// When false, wrapText writes each text as it stands, without indent and whatever the terminal
// width.
void HelpResult::setShouldWrap(bool value) {
    CLI_TRACE_SCOPE(UNIT);
    shouldWrap = value;
}

// Returns the start of the text that fits on one line, without the character at which it was cut.
// A line feed within the width wins; otherwise the cut falls on the last blank within the width.
// With width 8, "alpha beta gamma" is first cut to "alpha be" and then to "alpha". A word longer
// than the width has no such blank and is split at the width.
std::string_view HelpResult::cutLine(std::string_view text, std::uint64_t width) {
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed != std::string_view::npos) {
        text = text.substr(0, lineFeed);
    }
    if (width < text.size()) {
        text = text.substr(0, width);
        const std::size_t space = text.rfind(' ');
        // A blank at index 0 is no place to cut, as the line would come out empty.
        if (space != std::string_view::npos && space > 0) {
            text = text.substr(0, space);
        }
    }
    return text;
}

// Writes the text as indented lines of at most width characters, the indent not counted. Each
// round moves forward: cutLine returns an empty line only at a line feed, which is then skipped,
// or for an empty text, which ends the loop after one line holding just the indent.
void HelpResult::wrapText(std::string& out, int indent, std::uint64_t width, std::string_view text) const {
    if (!shouldWrap || width == 0) {
        // Unwrapped, a text still ends its line, so the next heading starts a line of its own.
        out += text;
        if (text.empty() || text.back() != '\n') {
            out += '\n';
        }
        return;
    }
    const std::size_t padding = indent > 1 ? static_cast<std::size_t>(indent) : 1;
    std::size_t position = 0;
    do {
        out.append(padding, ' ');
        const std::string_view line = cutLine(text.substr(position), width);
        out += line;
        out += '\n';
        position += line.size();
        // The blank or line feed at which the line was cut starts no line of its own.
        if (position < text.size() && (text[position] == ' ' || text[position] == '\n')) {
            // Exactly one character is skipped, so a second line feed in a row still gives an
            // empty line, while a line feed at the very end adds none.
            ++position;
        }
    } while (position < text.size());
}

std::string HelpResult::partToString(const CommandSpecPart& part, bool isProperty) {
    // The part as the one-line usage text shows it, without the blank that ends it there.
    std::string text = CommandSpec::listToString({part}, isProperty);
    // Guards pop_back, which must not be called on an empty string.
    if (!text.empty()) {
        text.pop_back();
    }
    if (!part.description.empty()) {
        text += " -- ";
        text += part.description;
    }
    return text;
}

void HelpResult::listToString(std::string& out, const std::vector<CommandSpecPart>& parts, bool isProperty, int indent,
                              std::uint64_t width) const {
    CLI_TRACE_SCOPE(UNIT);
    for (const CommandSpecPart& part : parts) {
        wrapText(out, indent, width, partToString(part, isProperty));
    }
}

std::string HelpResult::outputText() const {
    CLI_TRACE_SCOPE(UNIT);
    TerminalSize size;
    // The return code can be ignored: the record starts at zero and getTerminalSize leaves it zero
    // on failure. 80 columns give a width of 76, which fills the line together with the indent of
    // 4; 0 columns give 2^64 - 4; exactly 4 give 0, which wrapText takes as no wrapping.
    terminalSizeSource(size);
    // Unsigned on purpose: an unknown or tiny terminal wraps around to a width no line reaches.
    const std::uint64_t width = size.columns - 4;

    std::string out;
    // The count alone picks the form: a usage listing for two or more commands, one notice for
    // none, and full detail for a single one.
    if (commands.size() >= 2) {
        append(out, HELP_USAGE, ":  ", programName, " ", HELP_SYNTAX, "\n\n", HELP_COMMANDS, ": \n");
        for (const CommandSpec& command : commands) {
            // The name and its colon, left-justified in four columns.
            const std::size_t start = out.size();
            append(out, command.name, ":");
            const std::size_t labelLength = out.size() - start;
            if (labelLength < 4) {
                // A command named "ab" gives the label "ab:", three characters, and gets one
                // blank; longer labels get none.
                out.append(4 - labelLength, ' ');
            }
            out += '\n';
            wrapText(out, 4, width, command.asStr());
        }
    } else if (commands.empty()) {
        append(out, HELP_NO_COMMANDS, "\n");
    } else {
        const CommandSpec& command = commands.front();
        append(out, HELP_NAME, ": ", command.name, "\n", HELP_DESCRIPTION, ":\n");
        wrapText(out, 4, width, command.description);
        append(out, HELP_SYNOPSIS, ":\n");
        wrapText(out, 4, width, command.asStr());
        append(out, HELP_VERB, ":\n    ", command.verb, "\n");
        for (const PartGroup& group : partGroups(command)) {
            append(out, group.name, ":\n");
            // Comparing addresses tells the property list from the others, because partGroups
            // points at this same command's vectors.
            listToString(out, *group.parts, group.parts == &command.properties, 4, width);
        }
        out += '\n';
    }
    return out;
}

void HelpResult::listToXml(std::string& out, std::string_view group, std::string_view element,
                           const std::vector<CommandSpecPart>& parts) const {
    CLI_TRACE_SCOPE(UNIT);
    append(out, "\t\t<", group, ">");
    // An empty list closes its element on the same line, with no line break or tabs inside.
    if (!parts.empty()) {
        out += '\n';
        for (const CommandSpecPart& part : parts) {
            append(out, "\t\t\t<", element);
            appendXmlAttribute(out, HELP_NAME, part.name);
            appendXmlAttribute(out, HELP_DESCRIPTION, part.description);
            append(out, " ", HELP_REQUIRED, "=\"", part.required ? HELP_TRUE : HELP_FALSE, "\"");
            appendXmlAttribute(out, HELP_VALUE, part.values);
            append(out, " ", HELP_VALUE_REQUIRED, "=\"", part.valueRequired ? HELP_TRUE : HELP_FALSE, "\"");
            out += "/>\n";
        }
        out += "\t\t";
    }
    append(out, "</", group, ">\n");
}

std::string HelpResult::outputXml() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    append(out, "<", HELP_HELP, ">", commands.empty() ? "" : "\n");
    for (const CommandSpec& command : commands) {
        append(out, "\t<", HELP_COMMAND);
        appendXmlAttribute(out, HELP_NAME, command.name);
        append(out, ">\n\t\t<", HELP_DESCRIPTION, ">");
        appendXmlText(out, command.description);
        append(out, "</", HELP_DESCRIPTION, ">\n\t\t<", HELP_VERB, ">");
        appendXmlText(out, command.verb);
        append(out, "</", HELP_VERB, ">\n");
        for (const PartGroup& group : partGroups(command)) {
            listToXml(out, group.name, group.element, *group.parts);
        }
        append(out, "\t</", HELP_COMMAND, ">\n");
    }
    append(out, "</", HELP_HELP, ">\n");
    return out;
}

std::string HelpResult::outputEsxXml() const { return std::string(); }

// Leaves the group's brace open: outputJson closes it, since only the caller knows whether another
// group follows.
void HelpResult::listToJson(std::string& out, std::string_view group, const std::vector<CommandSpecPart>& parts) const {
    CLI_TRACE_SCOPE(UNIT);
    append(out, "\t\t\"", group, "\": {\n");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const CommandSpecPart& part = parts[i];
        out += "\t\t\t\"";
        appendWithoutQuotes(out, part.name);
        append(out, "\": {\n\t\t\t\"", HELP_DESCRIPTION, "\":\"");
        appendWithoutQuotes(out, part.description);
        append(out, "\",\n\t\t\t\"", HELP_REQUIRED, "\":", flagWord(part.required), ",\n\t\t\t\"", HELP_VALUE, "\":\"");
        appendWithoutQuotes(out, part.values);
        append(out, "\",\n\t\t\t\"", HELP_VALUE_REQUIRED, "\":", flagWord(part.valueRequired), "\n\t\t\t}",
               i + 1 < parts.size() ? ",\n" : "\n");
    }
}

std::string HelpResult::outputJson() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = "{\n";
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const CommandSpec& command = commands[i];
        out += "\t\"";
        appendJsonText(out, command.name);
        append(out, "\": {\n\t\t\"", HELP_DESCRIPTION, "\":\"");
        appendJsonText(out, command.description);
        append(out, "\",\n\t\t\"", HELP_VERB, "\":\"");
        appendJsonText(out, command.verb);
        out += "\",\n";
        for (const PartGroup& group : partGroups(command)) {
            listToJson(out, group.name, *group.parts);
            // Properties is the last group, so its closing brace takes no comma; JSON allows none
            // before the end of an object.
            out += group.parts == &command.properties ? "\t\t}\n" : "\t\t},\n";
        }
        out += i + 1 < commands.size() ? "\t},\n" : "\t}\n";
    }
    out += "}\n";
    return out;
}

// Writes one name and value per line, each line ending in a comma. The part's own name stands
// alone on the first line of its block, and the group's name heads the list even when that is
// empty.
void HelpResult::listToCSV(std::string& out, std::string_view group, const std::vector<CommandSpecPart>& parts) const {
    CLI_TRACE_SCOPE(UNIT);
    append(out, group, ",\n");
    for (const CommandSpecPart& part : parts) {
        appendCsvText(out, part.name);
        append(out, ",\n", HELP_DESCRIPTION, ",");
        appendCsvText(out, part.description);
        append(out, ",\n", HELP_REQUIRED, ",", flagWord(part.required), ",\n", HELP_VALUE, ",");
        appendCsvText(out, part.values);
        append(out, ",\n", HELP_VALUE_REQUIRED, ",", flagWord(part.valueRequired), ",\n");
    }
}

std::string HelpResult::outputCSV() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    for (const CommandSpec& command : commands) {
        appendCsvText(out, command.name);
        append(out, ",\n", HELP_DESCRIPTION, ",");
        appendCsvText(out, command.description);
        append(out, ",\n", HELP_VERB, ",");
        appendCsvText(out, command.verb);
        out += ",\n";
        for (const PartGroup& group : partGroups(command)) {
            listToCSV(out, group.name, *group.parts);
            // A line holding just a comma closes each group, including an empty one.
            out += ",\n";
        }
    }
    return out;
}

// An empty filter matches every name, as an empty text is found at position 0.
bool commandNameMatches(const std::string& filter, const std::string& name) {
    return toLower(name).find(toLower(filter)) != std::string::npos;
}

// Takes the list by value because it sorts it. An empty filter lets everything through. A command
// must pass the verb, name and help-option checks before an exact name can pick it, so an exact
// name with the wrong verb picks nothing.
std::unique_ptr<HelpResult> listCommands(std::vector<CommandEntry> commands, const std::string& verbFilter,
                                         const std::string& nameFilter, const std::string& programName) {
    CLI_TRACE_SCOPE(UNIT);
    auto result = std::make_unique<HelpResult>();
    result->setProgramName(programName);
    const std::string verb = toLower(verbFilter);
    const std::string name = toLower(nameFilter);
    if (commands.size() >= 2) {
        // Commands that compare equal keep the order in which they came.
        std::stable_sort(commands.begin(), commands.end(), compareCommandNames);
    }
    for (const CommandEntry& entry : commands) {
        const CommandSpec& command = entry.spec;
        if (!verb.empty() && toLower(command.verb) != verb) {
            continue;
        }
        if (!name.empty() && !commandNameMatches(name, command.name)) {
            continue;
        }
        if (!command.hasHelpOption()) {
            continue;
        }
        // A name given exactly picks that command alone.
        if (!name.empty() && toLower(command.name) == name) {
            // Matches gathered so far are dropped. With commands "Show" and "Show Log", the filter
            // "sho" lists both, but "show" returns the first alone, although both names contain
            // it.
            auto exact = std::make_unique<HelpResult>();
            exact->setProgramName(programName);
            exact->push_back(command);
            return exact;
        }
        result->push_back(command);
    }
    if (result->getCount() == 1) {
        result->setShowFull(true);
    }
    return result;
}

// Reads the filters under the same two property constants that HelpFeature::getPaths declares; a
// change to one side must be made on the other.
std::unique_ptr<HelpResult> listCommands(std::vector<CommandEntry> commands, const ParsedCommand& parsed,
                                         const std::string& programName) {
    return listCommands(std::move(commands), valueOf(PROPERTY_VERB.name, parsed.properties),
                        valueOf(PROPERTY_NAME.name, parsed.properties), programName);
}

// Applies no filter and does not ask for a help option, so the given command is always explained.
// Holding exactly one command, the result takes the detailed form in outputText.
std::unique_ptr<HelpResult> helpOnCommand(const CommandSpec& command, const std::string& programName) {
    auto result = std::make_unique<HelpResult>();
    result->setProgramName(programName);
    result->push_back(command);
    result->setShowFull(true);
    return result;
}

} // namespace cli::framework
