#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CLI/Startup.h"
#include "zelt/core/Strings.h"
#include "zelt/interfaces/cli/cliframework/Lexer.h"
#include "zelt/interfaces/cli/cliframework/Parser.h"

namespace {

using Words = std::vector<std::string>;

std::vector<cli::framework::CommandEntry> secretCommands();

TEST(MaskSecrets, HidesThePsidWhereverItIsWritten) {
    const struct {
        Words in;
        Words out;
    } cases[] = {
        {{"start", "-psidrevert", "ABCD", "-ssd", "1"}, {"start", "-psidrevert", "****", "-ssd", "1"}},
        {{"start", "-PSIDREVERT", "ABCD"}, {"start", "-PSIDREVERT", "****"}},
        {{"start", "-psidrevert=ABCD"}, {"start", "-psidrevert=****"}},
        {{"start", "-psidrevert", "=", "ABCD"}, {"start", "-psidrevert", "=", "****"}},
        {{"start", "-psidrevert", "=ABCD"}, {"start", "-psidrevert", "=****"}},
        {{"set", "-ssd", "0", "PSID=secret"}, {"set", "-ssd", "0", "PSID=****"}},
        {{"set", "psid", "=", "secret"}, {"set", "psid", "=", "****"}},
        {{"start", "-psidrevert"}, {"start", "-psidrevert"}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::maskSecrets(c.in, secretCommands()), c.out);
    // Spellings the parser joins or takes from a later word, and lines it refuses.
    const struct {
        Words in;
        Words out;
    } spellings[] = {
        {{"start", "-psidrevert", "", "SECRET", "-ssd", "1"}, {"start", "-psidrevert", "", "****", "-ssd", "1"}},
        {{"start", "-psidrevert", "ABCD", ",SECRET"}, {"start", "-psidrevert", "****", ",****"}},
        {{"set", "-ssd", "1", "PSID=", "SECRET"}, {"set", "-ssd", "1", "PSID=", "****"}},
        {{"set", "PSID", "", "=", "SECRET"}, {"set", "PSID", "", "=", "****"}},
        {{"start", "-psidrevert", "ABCD", "SECRET"}, {"start", "-psidrevert", "****", "****"}},
        {{"set", "-ssd", "1", "PSID=-ssd"}, {"set", "-ssd", "1", "PSID=****"}},
        {{"-ssd", "1", "-psidrevert", "SECRET"}, {"-ssd", "1", "-psidrevert", "****"}}, // stopped early
        // Stopped early too: every piece after the name is masked, and only those; the separators stay.
        {{"-ssd", "1", "-psidrevert", "SECRET", "=", "word"}, {"-ssd", "1", "-psidrevert", "****", "=", "****"}},
        {{"-ssd", "1", "-psidrevert", "SECRET = word,x"}, {"-ssd", "1", "-psidrevert", "****=****,****"}},
        // After a comma the parser takes a property's name for an item of the list.
        {{"start", "-psidrevert", "A,Feature", "=", "x"}, {"start", "-psidrevert", "****,****", "=", "****"}},
    };
    for (const auto& c : spellings) EXPECT_EQ(cli::maskSecrets(c.in, secretCommands()), c.out);
    // Misspelt names, which no command knows: an option word that begins with "-psid" and a property
    // name that begins with "psid", in any letter case, keep their values out of the log too.
    const struct {
        Words in;
        Words out;
    } misspelt[] = {
        {{"start", "-psid", "SECRET", "-ssd", "1"}, {"start", "-psid", "****", "-ssd", "1"}},
        {{"start", "-psidrevrt", "SECRET"}, {"start", "-psidrevrt", "****"}},
        {{"start", "-PSIDRevertX=SECRET"}, {"start", "-PSIDRevertX=****"}},
        {{"set", "-ssd", "1", "Psid2=SECRET"}, {"set", "-ssd", "1", "Psid2=****"}},
        {{"set", "-ssd", "1", "psidx", "=", "SECRET"}, {"set", "-ssd", "1", "psidx", "=", "****"}},
        {{"set", "-ssd", "1", "PSIDX=1", "=x"}, {"set", "-ssd", "1", "PSIDX=****", "=****"}},
        {{"-psid", "SECRET"}, {"-psid", "****"}},
    };
    for (const auto& c : misspelt) EXPECT_EQ(cli::maskSecrets(c.in, secretCommands()), c.out);
}

// Commands as a drive feature registers them: start with the PSID target, set with a PSID
// property, and an option that takes a value.
std::vector<cli::framework::CommandEntry> secretCommands() {
    using cli::framework::CommandSpec;
    using cli::framework::CommandSpecPart;
    const auto part = [](const char* name, bool noValue = false) {
        CommandSpecPart p;
        p.name = name;
        p.noValue = noValue;
        return p;
    };
    CommandSpec start(1, "PSIDRevert", "start", "");
    start.addTarget(part("-ssd"));
    start.addTarget(part("-psidrevert"));
    start.addOption(part("-force", true));
    CommandSpec set(2, "Set", "set", "");
    set.addTarget(part("-ssd"));
    set.addProperty(part("PSID"));
    set.addProperty(part("Feature"));
    CommandSpec show(3, "Show", "show", "");
    show.addOption(part("-display"));
    show.addTarget(part("-ssd"));
    return {{start, nullptr}, {set, nullptr}, {show, nullptr}};
}

// What the real lexer and parser take for the secret: the items of every -psidrevert or PSID
// value in the parsed command, whether the line parsed or not.
std::vector<std::string> secretsTaken(const Words& words, std::vector<cli::framework::CommandEntry> commands) {
    const std::vector<cli::framework::Token> tokens = cli::framework::Lexer(commands).tokenize(words);
    cli::framework::Parser parser;
    const std::unique_ptr<cli::framework::ResultBase> error = parser.parse(tokens, commands);
    const cli::framework::ParsedCommand parsed = parser.getParsedCommand();
    std::vector<std::string> taken;
    for (const auto* map : {&parsed.options, &parsed.targets, &parsed.properties}) {
        for (const auto& [key, value] : *map) {
            if (!cli::framework::stringsIEqual(key, "-psidrevert") && !cli::framework::stringsIEqual(key, "PSID"))
                continue;
            for (const std::string& item : cli::framework::splitString(value.c_str(), ',')) taken.push_back(item);
        }
    }
    return taken;
}

// How many pieces of the words, as the lexer cuts them, are the text in any letter case (the
// parser hands on a part's name in its own case).
size_t occurrences(const Words& words, const std::string& text) {
    size_t count = 0;
    for (const cli::framework::LexerPiece& piece : cli::framework::splitIntoPieces(words)) {
        count += cli::framework::stringsIEqual(words[piece.word].substr(piece.begin, piece.length), text);
    }
    return count;
}

// A property over many generated command lines: whatever the lexer and parser take for the
// secret never reaches the masked words, however the line spells it and whether it parses.
TEST(MaskSecrets, NothingTheParserTakesForTheSecretIsLogged) {
    const std::vector<std::string> vocabulary = {"start",
                                                 "set",
                                                 "show",
                                                 "-psidrevert",
                                                 "-PsidRevert",
                                                 "PSID",
                                                 "psid",
                                                 "-ssd",
                                                 "-display",
                                                 "-force",
                                                 "1",
                                                 "=",
                                                 "",
                                                 ",",
                                                 "Feature",
                                                 "help",
                                                 "x=y",
                                                 "$",
                                                 "PSID=",
                                                 "PSID=$",
                                                 "-psidrevert=$",
                                                 "$,$",
                                                 ",$",
                                                 "=$",
                                                 "$=$",
                                                 "-psidrevert,$",
                                                 "$,",
                                                 "psid=$,$",
                                                 "Feature=$",
                                                 "$,PSID",
                                                 ",Feature",
                                                 "$,-ssd",
                                                 "$,PSID=$",
                                                 "$,Feature=$"};
    const auto commands = secretCommands();
    std::mt19937 random(20261221);
    int linesWithSecrets = 0;
    for (int line = 0; line < 6000; ++line) {
        Words words;
        int secret = 0;
        const int length = 1 + int(random() % 8);
        for (int i = 0; i < length; ++i) {
            // mostly a verb first, so that many lines get as far as the secret
            std::string word = vocabulary[(i == 0 && random() % 8 != 0) ? random() % 3 : random() % vocabulary.size()];
            // "$" stands for a secret of its own, so each can be looked for in the log
            for (size_t at; (at = word.find('$')) != std::string::npos;)
                word.replace(at, 1, "Q" + std::to_string(secret++) + "Z");
            words.push_back(word);
        }
        const Words masked = cli::maskSecrets(words, commands);
        const std::string logged = zelt::core::Strings::join(masked, " ");
        bool any = false;
        for (const std::string& taken : secretsTaken(words, commands)) {
            if (taken.empty()) continue;
            // Any text taken, a part's name included, has its own place masked: it stands in fewer
            // pieces afterwards. A generated secret is unique, so it is gone altogether.
            EXPECT_LT(occurrences(masked, taken), occurrences(words, taken))
                << taken << " in " << zelt::core::Strings::join(words, " | ") << " logged as " << logged;
            if (taken.front() != 'Q') continue;
            any = true;
            EXPECT_EQ(logged.find(taken), std::string::npos)
                << zelt::core::Strings::join(words, " | ") << " logged as " << logged;
        }
        linesWithSecrets += any;
    }
    EXPECT_GT(linesWithSecrets, 100); // the generator reaches the secret's spellings
}

// With standard input and error closed (as under some CI runners), both are /dev/null afterwards,
// so the next file opened does not become descriptor 0; an open descriptor is left alone.
TEST(StandardDescriptors, ClosedOnesAreOpenedOnDevNull) {
    const pid_t child = ::fork();
    if (child == 0) {
        struct stat null {};
        if (::stat("/dev/null", &null) != 0) ::_exit(10);
        ::close(0);
        ::close(2);
        cli::openMissingStandardDescriptors();
        for (int descriptor : {0, 2}) {
            struct stat status {};
            if (::fstat(descriptor, &status) != 0 || status.st_rdev != null.st_rdev) ::_exit(11 + descriptor);
        }
        if (::fcntl(1, F_GETFD) == -1) ::_exit(14);
        const int next = ::open("/dev/zero", O_RDONLY);
        ::_exit(next > 2 ? 0 : 15);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ExitStatus, NeverTurnsAFailureIntoSuccess) {
    const struct {
        int code;
        int status;
    } cases[] = {{0, 0}, {1, 1}, {201, 201}, {256, 1}, {512, 1}, {287, 287}, {-256, 1}, {3, 3}};
    for (const auto& c : cases) EXPECT_EQ(cli::exitStatus(c.code), c.status) << c.code;
}

} // namespace

#include "zelt/core/Status.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

namespace {

TEST(RunGuarded, TurnsWhatEscapesACommandIntoAResult) {
    using Result = std::unique_ptr<cli::framework::ResultBase>;
    const struct {
        const char* name;
        std::function<Result()> body;
        int code;
        std::string text;
    } cases[] = {
        {"out of memory", []() -> Result { throw std::bad_alloc(); }, 2, "Out of Memory: Out of memory."},
        {"standard exception", []() -> Result { throw std::runtime_error("disk went away"); }, 1,
         "Error: disk went away"},
        {"status", []() -> Result { throw zelt::core::Status::requestIsOutOfBounds(); }, 1,
         "Error: Unhandled exception. Contact Korvanta for further troubleshooting"},
        {"other value", []() -> Result { throw 42; }, 1,
         "Error: Unhandled exception. Contact Korvanta for further troubleshooting"},
        {"result", []() -> Result { return std::make_unique<cli::framework::SimpleResult>("done"); }, 0, "done"},
    };
    for (const auto& c : cases) {
        const Result result = cli::runGuarded(c.body);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->getErrorCode(), c.code) << c.name;
        EXPECT_EQ(result->output(), c.text) << c.name;
    }
    EXPECT_FALSE(cli::runGuarded([]() -> Result { return nullptr; }));
}

// What escapes a command is written in the form the line names, as the parsed road writes its
// errors; without a form word it stays text.
TEST(RunGuarded, WritesItsErrorInTheFormTheWordsName) {
    using Result = std::unique_ptr<cli::framework::ResultBase>;
    const auto outOfMemory = []() -> Result { throw std::bad_alloc(); };
    const auto failure = []() -> Result { throw std::runtime_error("a \"quoted\" <failure>"); };
    const struct {
        const char* name;
        std::function<Result()> body;
        std::vector<std::string> words;
        cli::framework::OutputType type;
        int code;
        const char* message;
    } cases[] = {
        {"out of memory, json",
         outOfMemory,
         {"show", "-output", "json", "-system"},
         cli::framework::OutputType::Json,
         2,
         "Out of memory."},
        {"exception, nvmxml",
         failure,
         {"-o=nvmxml", "version"},
         cli::framework::OutputType::NvmXml,
         1,
         "a \"quoted\" <failure>"},
        {"exception, csv",
         failure,
         {"version", "-O", "CSV"},
         cli::framework::OutputType::Csv,
         1,
         "a \"quoted\" <failure>"},
        {"no form word",
         failure,
         {"version", "-output"},
         cli::framework::OutputType::Text,
         1,
         "a \"quoted\" <failure>"},
    };
    for (const auto& c : cases) {
        const Result result = cli::runGuarded(c.body, c.words);
        ASSERT_TRUE(result) << c.name;
        cli::framework::ErrorResult expected(c.code, c.message, "");
        expected.setOutputType(cli::framework::toInt(c.type));
        EXPECT_EQ(result->getErrorCode(), c.code) << c.name;
        EXPECT_EQ(result->output(), expected.output()) << c.name;
    }
}

} // namespace
