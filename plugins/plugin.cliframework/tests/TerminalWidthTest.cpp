/*
 * Checks that wrapText takes its width from the terminal on standard input, first with a 20-column
 * pseudo-terminal and then with /dev/null, which has no width and leaves the text unchanged.
 */
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/ResultBase.h"

namespace plugin::cli {
namespace {

// Standard input replaced for the length of one test.
class StandardInput {
public:
    // The duplicate has to be taken before dup2 replaces descriptor 0, or nothing could be
    // restored.
    explicit StandardInput(int fd) : saved(dup(STDIN_FILENO)) { dup2(fd, STDIN_FILENO); }
    ~StandardInput() {
        dup2(saved, STDIN_FILENO);
        close(saved);
    }
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;

private:
    int saved;
};

TEST(WrapTextTerminal, WidthFromAPseudoTerminalOnStandardInput) {
    int master = -1;
    int slave = -1;
    struct winsize window {};
    window.ws_col = 20;
    window.ws_row = 10;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &window), 0);
    {
        StandardInput input(slave);
        // Indent and three words with their blanks take 17 columns; "dddd" would make 21, over 20.
        EXPECT_EQ(wrapText("aaaa bbbb cccc dddd eeee", 1), "  aaaa bbbb cccc \n  dddd eeee\n");
    }
    close(slave);
    close(master);
    const int devNull = open("/dev/null", O_RDONLY);
    ASSERT_GE(devNull, 0);
    {
        StandardInput input(devNull);
        EXPECT_EQ(wrapText("aaaa bbbb cccc dddd eeee", 1), "aaaa bbbb cccc dddd eeee");
    }
    close(devNull);
}

} // namespace
} // namespace plugin::cli
