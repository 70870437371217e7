#include "standins/features_library/DataFiles.h"

#include "zelt/core/File.h"

namespace standin::features {

bool readDataFile(const std::string& path, size_t limit, std::string& bytes) {
    bool whole = false;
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

} // namespace standin::features
