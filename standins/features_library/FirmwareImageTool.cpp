// Writes a firmware image of the simulated library's own form (FirmwareImage.h) with an empty body:
//   standin_firmware_image <file> <model number> <firmware revision>
// e.g. standin_firmware_image new.bin "Korvanta Simulated NVMe SSD" 7.2.23
#include <cstdio>
#include <string>

#include "standins/features_library/FirmwareImage.h"
#include "zelt/core/File.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <file> <model number> <firmware revision>\n", argv[0]);
        return 2;
    }
    const std::string image = standin::features::firmwareImage::make(argv[2], argv[3]);
    // Whole or not at all: a half-written image would be refused as no image, not as the wrong one.
    if (!zelt::core::File::writeAtomically(argv[1], image.data(), image.size())) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
