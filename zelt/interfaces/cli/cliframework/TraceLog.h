#pragma once

// The framework's diagnostic channel. Operations open a ScopedTrace, which
// records their entry and exit; progress text is gathered in the log's stream
// and flushed as one message. Messages reach a channel only when one is
// attached and their level passes the threshold; with none attached (the
// normal case) all trace text is discarded.

#include <ostream>
#include <sstream>
#include <string>

namespace cli::framework {

class LogMessage {
public:
    LogMessage();
    LogMessage(int level, const std::string& text);

    int getLevel() const { return level; }
    void setLevel(int value) { level = value; }
    std::string getText() const { return text; }
    void setText(const std::string& value) { text = value; }
    const std::string& getFile() const { return file; }
    void setFile(const std::string& value) { file = value; }
    int getLine() const { return line; }
    void setLine(int value) { line = value; }

private:
    int level;
    std::string text;
    std::string file;
    int line;
};

class LogChannelBase {
public:
    virtual ~LogChannelBase();
    virtual void write(const LogMessage& message) = 0;
};

// Writes "<level>: <text>\n" to a stream that it does not own.
class StreamChannel : public LogChannelBase {
public:
    explicit StreamChannel(std::ostream& out);
    ~StreamChannel() override;
    void write(const LogMessage& message) override;

private:
    std::ostream* out;
};

class TraceLog {
public:
    static TraceLog& getInstance();

    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // The channel is not owned; null detaches.
    void setChannel(LogChannelBase* value) { channel = value; }
    LogChannelBase* getChannel() const { return channel; }

    // Threshold: a message passes when its level is at most this.
    void setLevel(int value) { level = value; }
    int getLevel() const { return level; }

    // Level that flush stamps on the gathered text. Flush does not reset it.
    void setMessageLevel(int value) { messageLevel = value; }
    int getMessageLevel() const { return messageLevel; }

    // True when a message of this level would reach a channel; lets callers
    // skip building texts that nobody receives.
    bool accepts(int messageLevelToTest) const { return channel != nullptr && messageLevelToTest <= level; }

    void dispatch(const LogMessage& message);
    void write(int messageLevelToWrite, const std::string& text);
    void trace(const std::string& text);
    void traceEntry(const std::string& text, const std::string& file, int line);

    // Dispatches everything gathered in stream as one message at the current
    // message level, then empties the stream and clears its state flags.
    void flush();

    // Callers insert progress text here, end the line and call flush.
    std::stringstream stream;

private:
    TraceLog();

    LogChannelBase* channel = nullptr;
    int messageLevel = 2;
    int level = 2;
};

// Records "Entering <name>" on construction and "Exiting <name>" on
// destruction, both at level 3. The name must outlive the scope (operations
// pass string literals).
class ScopedTrace {
public:
    ScopedTrace(const char* file, const char* name, int line);
    ~ScopedTrace();

    ScopedTrace(const ScopedTrace&) = delete;
    ScopedTrace& operator=(const ScopedTrace&) = delete;

private:
    const char* name;
};

} // namespace cli::framework

// Opens the trace scope of the enclosing function, named by the compiler
// (__func__), so that no hand-typed name can drift from the function's.
#define CLI_TRACE_SCOPE(unit) ::cli::framework::ScopedTrace cliTraceScope((unit), __func__, __LINE__)
