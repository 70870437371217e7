#pragma once

// The files the simulated library itself opens, as the maker's library runs as root beside other
// users: a file a request names for the drive to read is opened without blocking, only as a regular
// file and never read past what its form can hold; a file the library writes (a dump's data, the
// health scan's saved logs) is written whole or not at all, never through a link, never over what is
// no regular file, with a fixed mode.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace standin::features {

// The mode of a new file the library writes, whatever the umask: root's logs are root's to read.
inline constexpr unsigned dataFileMode = 0600;

// Every byte of the regular file at path when it has at most `limit` of them; false (bytes empty)
// when it cannot be opened or read, is no regular file (a FIFO is never waited on), or is longer.
bool readDataFile(const std::string& path, size_t limit, std::string& bytes);

// The first `count` bytes of the regular file at path (all of it when shorter), opened as
// readDataFile opens it; false when it cannot be read.
bool readDataFileStart(const std::string& path, size_t count, std::string& bytes);

// Writes the bytes to path: a new file gets dataFileMode, a replaced regular file keeps its
// permission bits without group or other write. False, the path untouched, on any failure, an empty
// payload included (a file named and left empty holds no data).
bool writeDataFile(const std::string& path, std::span<const uint8_t> bytes);
// The same; on a failure `why` says what stood in the way, as File::writeFailure tells it (what is
// in the path's place: a link, a folder, what is no regular file; a folder that is not there,
// read-only or full), else the system's reason.
bool writeDataFile(const std::string& path, std::span<const uint8_t> bytes, std::string& why);

} // namespace standin::features
