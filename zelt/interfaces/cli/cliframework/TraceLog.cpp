/*
 * Filters diagnostic messages by level and hands those that pass to the one attached channel. A
 * single process-wide TraceLog holds the channel, the threshold and the gathered stream. Scope
 * messages have level 3 while the threshold starts at 2, so they appear only after a channel is
 * attached and the threshold raised.
 */
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr int SCOPE_LEVEL = 3;
}

LogMessage::LogMessage() : level(SCOPE_LEVEL), line(0) {}

LogMessage::LogMessage(int level, const std::string& text) : level(level), text(text), line(0) {}

LogChannelBase::~LogChannelBase() = default;

StreamChannel::StreamChannel(std::ostream& out) : out(&out) {}

StreamChannel::~StreamChannel() = default;

void StreamChannel::write(const LogMessage& message) {
    *out << message.getLevel() << ": " << message.getText() << "\n";
}

TraceLog::TraceLog() = default;

TraceLog& TraceLog::getInstance() {
    static TraceLog instance;
    return instance;
}

void TraceLog::dispatch(const LogMessage& message) {
    // Checked again because dispatch is public and can be reached without a prior accepts call.
    if (channel == nullptr || message.getLevel() > level) {
        return;
    }
    channel->write(message);
}

void TraceLog::write(int messageLevelToWrite, const std::string& text) {
    if (!accepts(messageLevelToWrite)) {
        return;
    }
    dispatch(LogMessage(messageLevelToWrite, text));
}

void TraceLog::trace(const std::string& text) { write(SCOPE_LEVEL, text); }

void TraceLog::traceEntry(const std::string& text, const std::string& file, int line) {
    if (!accepts(SCOPE_LEVEL)) {
        return;
    }
    LogMessage message(SCOPE_LEVEL, text);
    message.setFile(file);
    message.setLine(line);
    dispatch(message);
}

void TraceLog::flush() {
    if (accepts(messageLevel)) {
        dispatch(LogMessage(messageLevel, stream.str()));
    }
    // Runs even when the message was rejected, so old text cannot turn up in a later flush.
    // clear() resets only the state flags; str() removes the text.
    stream.clear();
    stream.str(std::string());
}

ScopedTrace::ScopedTrace(const char* file, const char* name, int line) : name(name != nullptr ? name : "") {
    TraceLog& log = TraceLog::getInstance();
    if (log.accepts(SCOPE_LEVEL)) {
        // this->name is the member, already replaced by "" for a null argument; plain name would
        // be the parameter.
        log.traceEntry(std::string("Entering ") + this->name, file != nullptr ? file : "", line);
    }
}

ScopedTrace::~ScopedTrace() {
    try {
        TraceLog& log = TraceLog::getInstance();
        if (log.accepts(SCOPE_LEVEL)) {
            log.trace(std::string("Exiting ") + name);
        }
    } catch (...) {
        // A destructor must not throw; losing one trace line is harmless.
    }
}

} // namespace cli::framework
