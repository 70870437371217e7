/*
 * Checks how the process-wide TraceLog filters messages and passes them to a channel. Text gets
 * there by direct writes, by ScopedTrace objects that report entry and exit, or by the log's
 * stream, which is sent on by flush(). The fixture supplies a channel that records messages and
 * resets the shared log after each test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "zelt/interfaces/cli/cliframework/TraceLog.h"

using namespace cli::framework;

namespace {

class RecordingChannel : public LogChannelBase {
public:
    void write(const LogMessage& message) override { messages.push_back(message); }
    std::vector<LogMessage> messages;
};

// The trace log is process-wide; every test leaves it as it found it.
class TraceLogTest : public ::testing::Test {
protected:
    // The log outlives the fixture and its channel, so the pointer must be cleared before the
    // channel is destroyed. For the stream, str("") removes the text and clear() resets the error
    // flags; neither does the work of the other.
    void TearDown() override {
        TraceLog& log = TraceLog::getInstance();
        log.setChannel(nullptr);
        log.setLevel(2);
        log.setMessageLevel(2);
        log.stream.str("");
        log.stream.clear();
    }
    TraceLog& log = TraceLog::getInstance();
    RecordingChannel channel;
};

TEST_F(TraceLogTest, WithoutChannelOnlyFlushHasAnEffect) {
    log.dispatch(LogMessage(0, "x"));
    log.write(0, "x");
    log.trace("x");
    log.traceEntry("x", "f", 1);
    log.stream << "gathered" << std::endl;
    log.flush();
    // Flushing empties the stream even when there is no channel, so the gathered text is dropped
    // and does not reach a channel set later.
    EXPECT_EQ(log.stream.str(), "");
}

TEST_F(TraceLogTest, ThresholdDropsScopeLinesAndPassesErrors) {
    log.setChannel(&channel);
    { ScopedTrace scope("unit", "operation", 7); }
    // With the threshold at 2, the two scope lines at level 3 are dropped and this level 0 line
    // passes: lower numbers are more urgent.
    log.write(0, "error line");
    ASSERT_EQ(channel.messages.size(), 1u);
    EXPECT_EQ(channel.messages[0].getLevel(), 0);
    EXPECT_EQ(channel.messages[0].getText(), "error line");
}

TEST_F(TraceLogTest, ScopeLinesWhenThresholdAllowsThem) {
    log.setChannel(&channel);
    log.setLevel(3);
    { ScopedTrace scope("zelt/unit", "operation", 42); }
    ASSERT_EQ(channel.messages.size(), 2u);
    EXPECT_EQ(channel.messages[0].getText(), "Entering operation");
    EXPECT_EQ(channel.messages[0].getFile(), "zelt/unit");
    EXPECT_EQ(channel.messages[0].getLine(), 42);
    EXPECT_EQ(channel.messages[0].getLevel(), 3);
    EXPECT_EQ(channel.messages[1].getText(), "Exiting operation");
    // The exit line carries no file name, unlike the entry line.
    EXPECT_EQ(channel.messages[1].getFile(), "");
}

TEST_F(TraceLogTest, FlushDispatchesGatheredTextAndEmptiesStream) {
    log.setChannel(&channel);
    // Flushing an empty stream still sends a message, with empty text and the level set for stream
    // messages.
    log.flush();
    log.stream << "line one" << std::endl;
    log.flush();
    ASSERT_EQ(channel.messages.size(), 2u);
    EXPECT_EQ(channel.messages[0].getText(), "");
    EXPECT_EQ(channel.messages[0].getLevel(), 2);
    EXPECT_EQ(channel.messages[1].getText(), "line one\n");
    EXPECT_EQ(log.stream.str(), "");
}

TEST_F(TraceLogTest, StreamChannelWritesLevelAndText) {
    std::ostringstream out;
    StreamChannel streamChannel(out);
    log.setChannel(&streamChannel);
    log.stream << "progress" << std::endl;
    log.flush();
    // One line feed comes from the std::endl in the text and the second from the channel, which
    // ends every message with its own.
    EXPECT_EQ(out.str(), "2: progress\n\n");
}

TEST(LogMessageRecord, Defaults) {
    const LogMessage message;
    EXPECT_EQ(message.getLevel(), 3);
    EXPECT_EQ(message.getText(), "");
    EXPECT_EQ(message.getFile(), "");
    EXPECT_EQ(message.getLine(), 0);
}

} // namespace
