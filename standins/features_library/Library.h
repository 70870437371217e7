#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "standins/features_library/Inventory.h"

namespace standin::features {

// What a test scenario makes the library do wrong; nothing in the demo build.
struct Faults {
    enum class Receive {
        Normal,
        ZeroAtOnce, // the first receive call returns 0 without a buffer
        EightTwice, // every receive call says the buffer is too small
        Negative, // every receive call returns -3
        Oversized, // the first receive call asks for 1 GiB + 1 bytes
        LengthBeyondBuffer, // the second call reports 100 bytes more than it copied
    };
    std::optional<std::string> reply; // every request is answered with this text
    Receive receive = Receive::Normal;
    std::optional<int> enableLoggerResult;
};

// The library's state: the inventory, the replies waiting for their receive call, the debug-log
// setting, and (test builds) the faults and the journal.
class Library {
public:
    static Library& instance();

    void setInventory(Inventory drives);
    void setFaults(Faults faults);
    // Every call and request text is appended to this file, one line each.
    void setJournal(std::string path);
    void record(const std::string& line);

    // Builds the reply of the request at once and keeps it under a new handle.
    uint64_t send(const char* text, uint64_t length);
    // Null buffer, or one smaller than the reply: 8 and the size needed. Else copies the reply
    // (no NUL), writes its size and returns 0; the reply is then dropped.
    int receive(uint64_t handle, char* buffer, uint64_t* length);
    // (file, length, 0, 0) starts the debug log in that file (an empty or relative path is refused
    // with 6); (…, 1) stops it. Nothing is written to it.
    int enableLogger(const char* text, uint64_t length, int level, int stop);
    // Drops every reply not yet collected.
    void unload();

private:
    Library() = default;

    std::mutex mutex; // the state below
    std::mutex journalMutex; // the journal's path and file, also written while `mutex` is held
    // The default drives are made at the first request answered from them, not at the first call:
    // the tool calls GetVer and Load at every start, whatever the command.
    std::optional<Inventory> inventory;
    Faults faults;
    std::string journalPath;
    std::map<uint64_t, std::string> pending;
    uint64_t nextHandle = 1;
    std::string logFile;
};

} // namespace standin::features
