/*
 * Checks that CLI_TRACE_SCOPE names a scope after the function around it, in a constructor as well
 * as in an ordinary method. A recording channel is attached to the process-wide log, and the
 * messages are compared in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "zelt/interfaces/cli/cliframework/TraceLog.h"

using namespace cli::framework;

namespace {

class RecordingChannel : public LogChannelBase {
public:
    void write(const LogMessage& message) override { messages.push_back(message); }
    std::vector<LogMessage> messages;
};

struct Traced {
    Traced() { CLI_TRACE_SCOPE("zelt/unit"); }
    void operation() { CLI_TRACE_SCOPE("zelt/unit"); }
};

// The macro names the scope after the enclosing function, constructors included.
TEST(TraceScopeMacro, NamesTheScopeAfterTheEnclosingFunction) {
    TraceLog& log = TraceLog::getInstance();
    RecordingChannel channel;
    log.setChannel(&channel);
    // Scope lines have level 3, so the threshold must be raised for them to reach the channel.
    log.setLevel(3);
    Traced traced;
    traced.operation();
    // Detached before the checks, because ASSERT_EQ leaves the test on failure and the log would
    // keep a pointer to a channel that no longer exists.
    log.setChannel(nullptr);
    log.setLevel(2);

    ASSERT_EQ(channel.messages.size(), 4u);
    EXPECT_EQ(channel.messages[0].getText(), "Entering Traced");
    EXPECT_EQ(channel.messages[1].getText(), "Exiting Traced");
    EXPECT_EQ(channel.messages[2].getText(), "Entering operation");
    EXPECT_EQ(channel.messages[2].getFile(), "zelt/unit");
    EXPECT_EQ(channel.messages[3].getText(), "Exiting operation");
}

} // namespace
