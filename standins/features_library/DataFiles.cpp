/*
 * Turns the core file helpers into plain yes-or-no answers; the write that gives a reason runs the
 * plain write first and looks for the cause only once that fails.
 */
#include "standins/features_library/DataFiles.h"

#include <cerrno>
#include <cstring>

#include "zelt/core/File.h"

namespace standin::features {

bool readDataFile(const std::string& path, size_t limit, std::string& bytes) {
    bool whole = false;
    // A longer file still reads successfully, cut at the limit: 5 bytes with a limit of 4 leave
    // whole false and are refused.
    if (zelt::core::File::readPart(path, limit, bytes, whole) && whole) return true;
    bytes.clear();
    return false;
}

bool readDataFileStart(const std::string& path, size_t count, std::string& bytes) {
    bool whole = false;
    return zelt::core::File::readPart(path, count, bytes, whole);
}

bool writeDataFile(const std::string& path, std::span<const uint8_t> bytes) {
    return !bytes.empty() && zelt::core::File::writeAtomically(path, bytes.data(), bytes.size(), dataFileMode);
}

bool writeDataFile(const std::string& path, std::span<const uint8_t> bytes, std::string& why) {
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    if (writeDataFile(path, bytes)) return true;
    // Saved before writeFailure runs, as its own calls may change errno.
    const int failure = errno; // of the call that failed
    if (bytes.empty()) {
        why = "there is no data";
    } else if (const char* told = zelt::core::File::writeFailure(path)) {
        why = told;
    } else {
        why = failure != 0 ? std::strerror(failure) : "it cannot be written";
    }
    return false;
}

} // namespace standin::features
