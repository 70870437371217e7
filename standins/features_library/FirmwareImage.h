#pragma once

// The simulated library's own firmware image form, since the maker's images are not ours to have:
// a 56-byte header, then the image's body (any bytes, none at all included).
//
//   offset  0,  8 bytes: the magic "KVSIMFW1"
//   offset  8, 40 bytes: the model number the image fits, ASCII, blank-padded (as in NVMe identify)
//   offset 48,  8 bytes: the firmware revision it carries, ASCII, blank-padded
//
// A file that is not such an image, or is for another model, is refused with "Invalid input"; an
// image of the revision the drive runs is answered "The drive's firmware is up to date.", one of
// another revision as an update to it. The drive keeps reporting its own firmware afterwards.

#include <cstddef>
#include <string>

#include "standins/features_library/Inventory.h"
#include "standins/features_library/Request.h"
#include "zelt/core/Status.h"

namespace standin::features::firmwareImage {

inline constexpr char magic[] = "KVSIMFW1";
inline constexpr size_t modelOffset = 8, modelSize = 40, versionOffset = 48, versionSize = 8, headerSize = 56;

// An image of the form for the model and revision (each cut to its field), then the body.
inline std::string make(const std::string& model, const std::string& version, const std::string& body = "") {
    const auto field = [](const std::string& text, size_t size) {
        return (text + std::string(size, ' ')).substr(0, size);
    };
    return std::string(magic, modelOffset) + field(model, modelSize) + field(version, versionSize) + body;
}

struct Header {
    std::string model; // without its padding
    std::string version;
};

// Reads the header of the image file at the path (a regular file, a link to one included): false
// when it cannot be read, is shorter than the header, carries another magic, or a field is empty
// or holds a byte that is no printable ASCII.
bool read(const std::string& path, Header& header);

} // namespace standin::features::firmwareImage

namespace standin::features {

// Completed successfully when the firmware file is an image for the drive's model, else "Invalid input".
zelt::core::Status firmwareFileRefusal(const std::string& path, const Drive& drive);

// The FirmwareUpdateStatus of a firmware update: without a firmware file, or with an image of the
// revision the drive runs, "The drive's firmware is up to date."; else the update to the image's revision.
std::string firmwareUpdateStatus(const Request& request, const Drive& drive);

} // namespace standin::features
