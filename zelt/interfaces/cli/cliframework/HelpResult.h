#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CommandEntry.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

// The terminal's window size: columns, then rows.
struct TerminalSize {
    std::uint64_t columns = 0;
    std::uint64_t rows = 0;
};

// Asks the terminal on standard input for its size: 0, or -1 with the record left zero.
int getTerminalSize(TerminalSize& size);

// Where the text form of the help takes the terminal size from; getTerminalSize unless
// replaced. Returns the source it replaces; null restores getTerminalSize.
using TerminalSizeSource = int (*)(TerminalSize& size);
TerminalSizeSource setTerminalSizeSource(TerminalSizeSource source);

// The help feature's result: command specifications written as text wrapped to the terminal,
// nvmxml, JSON or CSV. Its error code is always 0.
class HelpResult : public ResultBase {
public:
    HelpResult();
    ~HelpResult() override;

    void push_back(const CommandSpec& spec);
    std::uint64_t getCount() const;
    void setShowFull(bool value);
    bool getShowFull() const;
    void setShouldWrap(bool value);
    // The name the usage line of a listing shows the program under.
    void setProgramName(const std::string& name);

    std::string outputText() const override;
    std::string outputXml() const override;
    std::string outputEsxXml() const override;
    std::string outputJson() const override;
    std::string outputCSV() const override;

private:
    void listToString(std::string& out, const std::vector<CommandSpecPart>& parts, bool isProperty, int indent,
                      std::uint64_t width) const;
    void listToXml(std::string& out, std::string_view group, std::string_view element,
                   const std::vector<CommandSpecPart>& parts) const;
    void listToJson(std::string& out, std::string_view group, const std::vector<CommandSpecPart>& parts) const;
    void listToCSV(std::string& out, std::string_view group, const std::vector<CommandSpecPart>& parts) const;
    static std::string partToString(const CommandSpecPart& part, bool isProperty);
    void wrapText(std::string& out, int indent, std::uint64_t width, std::string_view text) const;
    static std::string_view cutLine(std::string_view text, std::uint64_t width);

    std::vector<CommandSpec> commands;
    bool showFull = false;
    bool shouldWrap = true;
    std::string programName;
};

// The help command's answer over these commands: those that offer "-help", sorted by name and
// filtered by verb (whole, ignoring case) and by name (a part of it, ignoring case); a name given
// exactly picks that command alone. A listing of one command shows it in full.
std::unique_ptr<HelpResult> listCommands(std::vector<CommandEntry> commands, const std::string& verbFilter,
                                         const std::string& nameFilter, const std::string& programName);
// The same with the filters of the help command's line: its "verb" and "Name" properties.
std::unique_ptr<HelpResult> listCommands(std::vector<CommandEntry> commands, const ParsedCommand& parsed,
                                         const std::string& programName);

// The detailed help of one command.
std::unique_ptr<HelpResult> helpOnCommand(const CommandSpec& command, const std::string& programName);

// True when the name contains the filter, both compared in lower case.
bool commandNameMatches(const std::string& filter, const std::string& name);

} // namespace cli::framework
