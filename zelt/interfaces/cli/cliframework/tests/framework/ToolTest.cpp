// Runs real command lines through the test program of tests/tool, which registers fake
// features from static initialisers, and checks the exit code and the exact standard output.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program. runTool hands it to posix_spawn,
// so the child runs with the test's own environment.
extern char** environ;

namespace {

// What came back from one child process. The exit code stays -1 when there is no program path,
// when the pipe or the spawn fails, or when a signal ends the child. WEXITSTATUS yields 0 to 255,
// so -1 cannot be mistaken for a real exit.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// Standard input comes from /dev/null, so the help text is not wrapped to any terminal.
ToolRun runTool(const std::vector<std::string>& arguments) {
#ifdef VRK_CLI_TOOL_PATH
    const std::string program = VRK_CLI_TOOL_PATH;
#else
    // Without a tool path the function still has to compile, because the table test calls it
    // outside its #ifdef. The empty path then makes it return the default run.
    const std::string program;
#endif
    ToolRun run;
    int pipeEnds[2];
    // The path is tested first, so an empty one returns before a pipe is opened and leaves no
    // descriptors behind.
    if (program.empty() || pipe(pipeEnds) != 0) {
        return run;
    }
    // The array holds pointers into program and arguments, not copies, so both must stay unchanged
    // until posix_spawn has returned. The casts are there because its signature takes char*
    // elements.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // posix_spawn finds the end of the arguments by this null pointer. With no arguments the array
    // is just the program path and the null.
    argv.push_back(nullptr);

    // The child carries out these actions in the order they are added, before the program starts.
    // Standard error is not redirected, so what the tool writes there is not part of the compared
    // output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy onto standard output has to come before the closes below, which take away the
    // descriptor it is made from.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = -1;
    // The result is an error number, with 0 for success; errno is not the place to look. The path
    // is used as it stands, without a search through PATH.
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before it reads. While any write end is open, read
    // waits for more data instead of reporting the end, and the loop below would hang.
    close(pipeEnds[1]);
    if (spawned != 0) {
        // No child exists here, so there is nothing to wait for and just the read end is left to
        // release.
        close(pipeEnds[0]);
        return run;
    }
    char buffer[4096];
    ssize_t count;
    // The output is drained before waitpid. In the other order, a child that prints more than the
    // pipe can hold would block on its write while the parent waits for it to exit. Appending by
    // count also keeps NUL bytes.
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    // A child ended by a signal fails the WIFEXITED test: the run keeps -1 together with whatever
    // was printed up to then.
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}

// One row of the table. The title becomes part of the test's name, so it must be unique and made
// of letters and digits. The arguments leave out the program name, which runTool puts in front.
struct ToolCase {
    const char* title;
    std::vector<std::string> arguments;
    int exitCode;
    const char* output;
};

// The fixture adds nothing of its own; it exists to carry the row that GetParam returns.
class ToolTable : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolTable, RunsTheCommandLine) {
#ifndef VRK_CLI_TOOL_PATH
    // The skip returns from the test body, so the checks below do not fail on the default run.
    GTEST_SKIP() << "the test program is not built";
#endif
    const ToolRun run = runTool(GetParam().arguments);
    // Both checks are EXPECT, so a wrong exit code does not hide the output, which often tells the
    // reason.
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.output, GetParam().output);
}

// These texts are macros so that the compiler can join them with neighbouring literals. LISTING
// may use names defined further down, because a macro body is expanded where it is used. The
// commands stand in order of name. The rows below also run reset, start and delete, which have no
// line here, and neither has help itself.
#define LISTING                                                              \
    "Usage:  vrk <verb>[<options>][<targets>][<properties>]\n\nCommands: \n" \
    "DumpLog:\n    " DUMP_LOG "\n"                                           \
    "ListDrives:\n    " LIST_DRIVES "\n"                                     \
    "SetDrive:\n    " SET_DRIVE "\n"                                         \
    "ShowSmart:\n    " SHOW_SMART "\n"                                       \
    "Version:\n    version [-all|-a] [-display|-d (Property1,...)] [-help|-h] [-output|-o (text|nvmxml|json)]\n"
// A part without brackets is required, so a line lacking -destination is refused. This command
// offers csv as an output word and puts -output before -help, unlike the other lines here.
#define DUMP_LOG "dump -destination (path) [-output|-o (text|nvmxml|json|csv)] [-help|-h] -ssd (index)"
// The outer brackets make the target optional and the inner ones make its value optional. That is
// why "show -d set" runs this command with no target at all.
#define LIST_DRIVES \
    "show [-all|-a] [-display|-d (Property1,...)] [-help|-h] [-output|-o (text|nvmxml|json)] [-ssd [(index)]]"
// The target -smart is required and takes no value. "show -ssd 1" lacks it, so that line runs
// ListDrives although both commands share the verb.
#define SHOW_SMART "show [-help|-h] [-output|-o (text|nvmxml|json)] -ssd (index) -smart"
// The usage text has spaces around the equals sign, while the rows pass a property as one word,
// such as Feature=x.
#define SET_DRIVE \
    "set [-force|-f] [-help|-h] [-output|-o (text|nvmxml|json)] -ssd (index) Feature = (name) [Value = (value)]"
// Both properties are optional, so a bare "help" is complete. The line does not mention -help,
// though the rows pass that option to this command too.
#define HELP_COMMAND "help [-output|-o (text|nvmxml|json)] [Name = (name)] [verb = (verb)]"
// Shared by the detailed pages of commands with these three output words. The page of DumpLog is
// written out in its row, because its words and its order differ.
#define STANDARD_OPTIONS                                \
    "    [-help|-h] -- Display help for the command.\n" \
    "    [-output|-o (text|nvmxml|json)] -- Change the output format. One of \"text\", \"nvmxml\" or \"json\".\n"

// The fields are title, arguments, exit code and standard output. Syntax errors exit with 201, and
// the line that fits two commands exits with 1. The fake commands print what they received: "SHOW
// -ALL -ssd 1" gives "ListDrives: O{-all=} T{-ssd=1} P{}", so the verb and the option matched in
// capitals, and "-o json" arrives as -output=json under its long name. A new row is also sent to
// the form checker at the end of the file.
const ToolCase TOOL_CASES[] = {
    // The help.
    {"EmptyLineListsTheCommands", {}, 0, LISTING},
    {"HelpCommandListsTheSame", {"help"}, 0, LISTING},
    {"HelpFeatureIsRegisteredInTheProgram",
     {"help", "x"},
     201,
     "Syntax Error: Invalid command. Error at or around 'x'.\nDid you mean: \n" HELP_COMMAND "\n"},
    {"HelpByVerb",
     {"help", "verb=show"},
     0,
     "Usage:  vrk <verb>[<options>][<targets>][<properties>]\n\nCommands: \n"
     "ListDrives:\n    " LIST_DRIVES "\nShowSmart:\n    " SHOW_SMART "\n"},
    {"HelpByNameGivesTheDetailedPage",
     {"help", "Name=smart"},
     0,
     "Name: ShowSmart\nDescription:\n    Show SMART data.\nSynopsis:\n    " SHOW_SMART "\n"
     "Verb:\n    show\nOptions:\n" STANDARD_OPTIONS
     "Targets:\n    -ssd (index) -- Drive index.\n    -smart -- SMART data.\nProperties:\n\n"},
    {"HelpOptionOnTheOneCommandLeft",
     {"show", "-h", "-ssd", "1"},
     0,
     "Name: ListDrives\nDescription:\n    List the drives.\nSynopsis:\n    " LIST_DRIVES "\n"
     "Verb:\n    show\nOptions:\n"
     "    [-all|-a] -- Display all possible attributes.\n"
     "    [-display|-d (Property1,...)] -- Specify which attributes are displayed.\n" STANDARD_OPTIONS
     "Targets:\n    [-ssd [(index)]] -- Drive index.\nProperties:\n\n"},
    {"HelpHelpSkipsTheOption",
     {"help", "-help", "Name=Version"},
     0,
     "Name: Version\nDescription:\n    Show tool version information.\nSynopsis:\n"
     "    version [-all|-a] [-display|-d (Property1,...)] [-help|-h] [-output|-o (text|nvmxml|json)]\n"
     "Verb:\n    version\nOptions:\n"
     "    [-all|-a] -- Display all possible attributes.\n"
     "    [-display|-d (Property1,...)] -- Specify which attributes are displayed.\n" STANDARD_OPTIONS
     "Targets:\nProperties:\n\n"},
    // The help command's own "-help" alone: the verb "help" lists, as the line without it does.
    {"HelpHelpAloneLists", {"help", "-help"}, 0, LISTING},
    {"HelpHAloneLists", {"help", "-h"}, 0, LISTING},
    {"HelpOptionTakesNoValue", {"version", "-h", "x"}, 201, "Syntax Error: Option 'help' does not accept a value."},
    // Help on the one command left skips the required-part passes: -destination is missing.
    {"HelpOnACommandLackingARequiredOption",
     {"dump", "-h", "-ssd", "1"},
     0,
     "Name: DumpLog\nDescription:\n    Dump a log.\nSynopsis:\n    " DUMP_LOG "\nVerb:\n    dump\nOptions:\n"
     "    -destination (path) -- Path to the destination file.\n"
     "    [-output|-o (text|nvmxml|json|csv)] -- Change the output format. One of \"text\", \"nvmxml\", \"json\" or "
     "\"csv\".\n"
     "    [-help|-h] -- Display help for the command.\n"
     "Targets:\n    -ssd (index) -- Drive index.\nProperties:\n\n"},
    {"HelpOptionAloneIsAParseError", {"-help"}, 201, "Syntax Error: Invalid command. Error at or around '-help'."},

    // Commands that run.
    {"OptionalTargetWinsOverIncompleteCommand", {"show", "-ssd", "1"}, 0, "ListDrives: O{} T{-ssd=1} P{}"},
    {"OptionsRightAfterTheVerb", {"SHOW", "-ALL", "-ssd", "1"}, 0, "ListDrives: O{-all=} T{-ssd=1} P{}"},
    {"PropertyCommand", {"set", "-ssd", "1", "Feature=x"}, 0, "SetDrive: O{} T{-ssd=1} P{Feature=x}"},
    {"OutputJson",
     {"show", "-o", "json", "-ssd", "1"},
     0,
     "{\n\t\"Result\":\"ListDrives: O{-output=json} T{-ssd=1} P{}\"\n}"},
    {"OutputCsvWhereOffered",
     {"dump", "-output", "csv", "-destination", "/tmp/x", "-ssd", "1"},
     0,
     "Result,DumpLog: O{-destination=/tmp/x -output=csv} T{-ssd=1} P{},\n"},
    {"NestedExecute", {"start", "-nested"}, 0, "Version 1.0.0"},
    {"NoResultPrintsNothing", {"reset", "-ssd", "1"}, 0, ""},

    // Syntax errors and conflicts.
    {"OptionAfterTargetIsAnError",
     {"show", "-ssd", "1", "-all"},
     201,
     "Syntax Error: Invalid command. Error at or around '-all'.\nDid you mean: \n" SHOW_SMART "\n" LIST_DRIVES "\n"},
    {"HelpAfterTargetIsAnError",
     {"show", "-ssd", "1", "-help"},
     201,
     "Syntax Error: Invalid command. Error at or around '-help'.\nDid you mean: \n" SHOW_SMART "\n" LIST_DRIVES "\n"},
    // A verb word that stands as a value is a value; anywhere else it is a syntax error at it.
    {"LaterVerbOutsideAValueIsAnErrorAtIt",
     {"show", "-all", "set", "-ssd", "1"},
     201,
     "Syntax Error: Invalid command. Error at or around 'set'.\nDid you mean: \n" SHOW_SMART "\n" LIST_DRIVES "\n"},
    {"LaterVerbIsAnOptionsValue", {"show", "-d", "set"}, 0, "ListDrives: O{-display=set} T{} P{}"},
    {"LaterVerbsArePropertyValues",
     {"set", "-ssd", "1", "Feature=help", "Value=show"},
     0,
     "SetDrive: O{} T{-ssd=1} P{Feature=help Value=show}"},
    {"EveryHelpFilterCounts", {"help", "Name=Version", "verb=show"}, 0, "No commands to display\n"},
    {"UnknownFirstWord", {"bogus"}, 201, "Syntax Error: Invalid command. Error at or around 'bogus'."},
    {"MissingRequiredOption",
     {"dump", "-ssd", "1"},
     201,
     "Syntax Error: Invalid command.\nDid you mean: \n" DUMP_LOG "\n"},
    {"PropertyWithoutValue",
     {"set", "-ssd", "1", "Feature="},
     201,
     "Syntax Error: Invalid command. Error at or around '='.\nDid you mean: \n" SET_DRIVE "\n"},
    {"PropertyOfAnotherCommandInJson",
     {"show", "-o", "JSON", "-ssd", "1", "Feature=x"},
     201,
     "{\n\t\"Error_Type\":201,\n\t\"Error_Description\":\"Syntax Error: Invalid command. Error at or around "
     "'Feature'.\"\n}\n"},
    {"ErrorInNvmxmlAsFarAsRead",
     {"show", "-output", "nvmxml", "bogus"},
     201,
     "<Error Type=\"201\">Syntax Error: Invalid command. Error at or around 'bogus'.</Error>\n"},
    // A line refused before its output option is read, or without a verb, still names the form.
    {"ErrorBeforeTheOutputOptionInItsForm",
     {"show", "-ssd", "1", "-all", "-output", "json"},
     201,
     "{\n\t\"Error_Type\":201,\n\t\"Error_Description\":\"Syntax Error: Invalid command. Error at or around "
     "'-all'.\"\n}\n"},
    {"ErrorWithoutAVerbInItsForm",
     {"-o=nvmxml"},
     201,
     "<Error Type=\"201\">Syntax Error: Invalid command. Error at or around '-output'.</Error>\n"},
    {"ErrorFormWordInAnyCase",
     {"bogus", "-OUTPUT", "CSV"},
     201,
     "Error_Type,201,\nError_Description,Syntax Error: Invalid command. Error at or around 'bogus'.,\n"},
    {"ErrorWithAnUnknownFormWordStaysText",
     {"bogus", "-o", "xml"},
     201,
     "Syntax Error: Invalid command. Error at or around 'bogus'."},
    {"AllWithDisplay",
     {"show", "-a", "-d", "x"},
     201,
     "Syntax Error: Options 'all' and 'display' cannot be used together."},
    {"OutputWordNotOffered",
     {"show", "-output", "xml"},
     201,
     "Syntax Error: Option '-output' expects 'text', 'nvmxml' or 'json'."},
    {"RejectedOutputWordStillPicksTheForm",
     {"help", "-output", "csv"},
     201,
     "Error_Type,201,\nError_Description,\"Syntax Error: Option '-output' expects 'text', 'nvmxml' or 'json'.\",\n"},
    {"EsxWordGivesTheEsxErrorForm",
     {"show", "-output", "esx"},
     201,
     "ERROR: Syntax Error: Option '-output' expects 'text', 'nvmxml' or 'json'."},
    {"SwitchWithAValue",
     {"set", "-f", "yes", "-ssd", "1", "Feature=x"},
     201,
     "Syntax Error: 'yes' is not a valid setting for the option '-force'."},
    {"TargetWithoutItsValue",
     {"set", "-ssd", "Feature=x"},
     201,
     "Syntax Error: A value is required for the target '-ssd'."},
    {"SameSyntaxTwice",
     {"delete", "-ssd", "1"},
     1,
     "Error: The command list had more than one after filtering. This means that there might be more than one "
     "CommandSpec with the same required syntax."},
};

// The lambda names the tests by title, for example
// Tool/ToolTable.RunsTheCommandLine/NestedExecute, where gtest would otherwise use the row's
// index.
INSTANTIATE_TEST_SUITE_P(Tool, ToolTable, ::testing::ValuesIn(TOOL_CASES),
                         [](const ::testing::TestParamInfo<ToolCase>& info) { return info.param.title; });

// The words of one command line for a shell-like reader: each in single quotes.
std::string quotedLine(const std::vector<std::string>& words) {
    // A space precedes each word, so {"help", "x"} becomes " 'help' 'x'" and a newline. An empty
    // list becomes a bare newline, which still counts as one command line.
    std::string line;
    for (const std::string& word : words) {
        line += " '";
        for (const char c : word) {
            // A single quote cannot be escaped inside single quotes. It is written by closing the
            // quotes, adding an escaped quote and opening them again: it's becomes 'it'\''s'.
            line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        line += '\'';
    }
    return line + "\n";
}

// The help command with its "-help" option gives the listing in every form, byte for byte.
TEST(ToolHelp, HelpOptionOnTheHelpCommandListsInEveryForm) {
#ifndef VRK_CLI_TOOL_PATH
    GTEST_SKIP() << "the test program is not built";
#endif
    // The first line carries the help option, the second is the same request without it.
    struct Pair {
        std::vector<std::string> line;
        std::vector<std::string> listing;
    };
    const Pair pairs[] = {
        {{"help", "-help", "-o", "json"}, {"help", "-o", "json"}},
        {{"help", "-h", "-o", "json"}, {"help", "-o", "json"}},
        {{"help", "-help", "-o", "nvmxml"}, {"help", "-o", "nvmxml"}},
        {{"help", "-h", "-output", "nvmxml"}, {"help", "-o", "nvmxml"}},
    };
    for (const Pair& pair : pairs) {
        // The expected text comes from a run of the tool, not from a constant, so a change to a
        // form's layout does not break this test.
        const ToolRun expected = runTool(pair.listing);
        ASSERT_EQ(expected.exitCode, 0);
        // Two runs that both print nothing would compare equal. Asking for a known command name
        // first makes the comparison mean something.
        ASSERT_NE(expected.output.find("DumpLog"), std::string::npos);
        const ToolRun run = runTool(pair.line);
        EXPECT_EQ(run.exitCode, 0) << quotedLine(pair.line);
        EXPECT_EQ(run.output, expected.output) << quotedLine(pair.line);
    }
}

// Every command's help and every command line above, in every output form, through Python's
// json, xml.dom.minidom and csv readers (the checker lists the commands from the help itself).
TEST(ToolForms, EveryFormIsReadByAStandardReader) {
#ifndef VRK_CLI_TOOL_PATH
    GTEST_SKIP() << "the test program is not built";
#else
    // The probe imports the reader modules themselves. A missing interpreter or module gives a
    // nonzero status and skips the test instead of failing it.
    if (std::system("python3 -c 'import json, csv, xml.dom.minidom' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3 is not available";
    }
    // From the build, not __FILE__: a compiler cache may compile with relative source paths.
    const std::string checker = VRK_FORM_CHECKER;
    std::string lines;
    for (const ToolCase& c : TOOL_CASES) {
        lines += quotedLine(c.arguments);
    }
    // One more line with values that are hard to write out: a byte that is not valid UTF-8, a
    // control character, and the quote, angle bracket, ampersand and comma that JSON, XML or CSV
    // treat specially. The value of -ssd may be left out here.
    lines += quotedLine({"show", "-d", "\xFF\x01\"<&,", "-ssd"});
    // popen in "w" mode connects just the checker's input, so its output and errors go to a file
    // in the current directory. The single quotes keep paths with spaces whole.
    FILE* checking = popen(("python3 '" + checker + "' '" VRK_CLI_TOOL_PATH "' > check_forms.out 2>&1").c_str(), "w");
    ASSERT_NE(checking, nullptr);
    fwrite(lines.data(), 1, lines.size(), checking);
    // pclose ends the checker's input and waits for it to exit. The report must be opened after
    // this, or it could be read half written.
    const int status = pclose(checking);
    std::ifstream report("check_forms.out");
    const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    // The report is attached to the failure message, since the exit status alone does not say
    // which line or form was refused.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    // This guards against a checker that exits with 0 without reporting any work. EXPECT lets the
    // test go on to remove the report file.
    EXPECT_NE(text.find("checked "), std::string::npos) << text;
    std::remove("check_forms.out");
#endif
}

} // namespace
