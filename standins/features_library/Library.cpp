#include "standins/features_library/Library.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "standins/features_library/Replies.h"
#include "zelt/interfaces/zelti/ZeltInterfaceLibrary.h"

namespace standin::features {

namespace {

// The failure codes of this library beside 8 (buffer too small) and 6 (file refused).
constexpr int kUnknownHandle = 3;
constexpr int kNoLength = 6;

std::string lengthText(const uint64_t* length) { return length == nullptr ? "null" : std::to_string(*length); }

} // namespace

Library& Library::instance() {
    static Library library;
    return library;
}

void Library::setInventory(Inventory drives) {
    std::lock_guard<std::mutex> lock(mutex);
    inventory = std::move(drives);
}

void Library::setFaults(Faults newFaults) {
    std::lock_guard<std::mutex> lock(mutex);
    faults = std::move(newFaults);
}

void Library::setJournal(std::string path) {
    std::lock_guard<std::mutex> lock(journalMutex);
    journalPath = std::move(path);
}

void Library::record(const std::string& line) {
    std::lock_guard<std::mutex> lock(journalMutex);
    if (journalPath.empty()) return;
    const int fd = ::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string text = line + "\n";
    (void)!::write(fd, text.data(), text.size());
    ::close(fd);
}

uint64_t Library::send(const char* text, uint64_t length) {
    const std::string request = text != nullptr ? std::string(text, size_t(length)) : std::string();
    std::lock_guard<std::mutex> lock(mutex);
    const uint64_t handle = nextHandle++;
    record("SendXMLMessage " + std::to_string(handle) + " " + request);
    if (!faults.reply && !inventory) inventory = defaultInventory();
    pending[handle] = faults.reply ? *faults.reply : replyTo(request, *inventory);
    return handle;
}

int Library::receive(uint64_t handle, char* buffer, uint64_t* length) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string call = "ReceiveXMLMessage " + std::to_string(handle) +
                             (buffer == nullptr ? " null " : " buffer ") + lengthText(length);
    const auto answer = [&](int result) {
        record(call + " -> " + std::to_string(result) + " " + lengthText(length));
        return result;
    };
    if (length == nullptr) return answer(kNoLength);
    const auto found = pending.find(handle);
    if (found == pending.end()) return answer(kUnknownHandle);
    const std::string& reply = found->second;

    switch (faults.receive) {
    case Faults::Receive::ZeroAtOnce:
        if (buffer == nullptr) return answer(0);
        break;
    case Faults::Receive::EightTwice:
        *length = reply.size();
        return answer(ZELT_RECEIVE_BUFFER_TOO_SMALL);
    case Faults::Receive::Negative:
        return answer(-3);
    case Faults::Receive::Oversized:
        *length = (uint64_t(1) << 30) + 1;
        return answer(ZELT_RECEIVE_BUFFER_TOO_SMALL);
    case Faults::Receive::Normal:
    case Faults::Receive::LengthBeyondBuffer:
        break;
    }
    if (buffer == nullptr || *length < reply.size()) {
        *length = reply.size();
        return answer(ZELT_RECEIVE_BUFFER_TOO_SMALL);
    }
    std::memcpy(buffer, reply.data(), reply.size());
    *length = reply.size() + (faults.receive == Faults::Receive::LengthBeyondBuffer ? 100 : 0);
    pending.erase(found);
    return answer(0);
}

int Library::enableLogger(const char* text, uint64_t length, int level, int stop) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string file = text != nullptr ? std::string(text, size_t(length)) : std::string();
    int result = 0;
    if (faults.enableLoggerResult) {
        result = *faults.enableLoggerResult;
    } else if (stop != 0) {
        logFile.clear();
    } else if (file.empty() || file[0] != '/') {
        result = ZELT_ENABLE_LOGGER_FILE_REFUSED;
    } else {
        logFile = file;
    }
    record("EnableLogger " + file + " " + std::to_string(length) + " " + std::to_string(level) + " " +
           std::to_string(stop) + " -> " + std::to_string(result));
    return result;
}

void Library::unload() {
    std::lock_guard<std::mutex> lock(mutex);
    pending.clear();
    record("Unload");
}

} // namespace standin::features
