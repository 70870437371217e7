#include "standins/features_library/FirmwareImage.h"

#include <fstream>

#include "zelt/core/File.h"

namespace standin::features {

namespace firmwareImage {

namespace {

// A field without its blank padding; empty when it holds a byte that is no printable ASCII.
std::string fieldText(const char* bytes, size_t size) {
    size_t length = size;
    while (length > 0 && bytes[length - 1] == ' ') --length;
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] < 0x20 || bytes[i] > 0x7E) return std::string();
    }
    return std::string(bytes, length);
}

} // namespace

bool read(const std::string& path, Header& header) {
    if (!zelt::core::File::isRegularFile(path)) return false;
    // The header only: an image may be large, and nothing beyond the header is read.
    char bytes[headerSize];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes, headerSize)) return false;
    if (std::string(bytes, modelOffset) != std::string(magic, modelOffset)) return false;
    header.model = fieldText(bytes + modelOffset, modelSize);
    header.version = fieldText(bytes + versionOffset, versionSize);
    return !header.model.empty() && !header.version.empty();
}

} // namespace firmwareImage

zelt::core::Status firmwareFileRefusal(const std::string& path, const Drive& drive) {
    firmwareImage::Header header;
    if (!firmwareImage::read(path, header) || header.model != drive.text("ModelNumber")) {
        return zelt::core::Status::invalidInput();
    }
    return zelt::core::Status::completedSuccessfully();
}

std::string firmwareUpdateStatus(const Request& request, const Drive& drive) {
    const std::string file = request.value("FirmwareFile");
    const std::string upToDate = "The drive's firmware is up to date.";
    if (file.empty()) return upToDate;
    firmwareImage::Header header;
    // Refused before the reply was built when it was no image; read again here, it may have changed since.
    if (!firmwareImage::read(file, header)) return "The firmware file could not be read.";
    if (header.version == drive.text("Firmware")) return upToDate;
    return "The drive's firmware was updated to " + header.version + ".";
}

} // namespace standin::features
