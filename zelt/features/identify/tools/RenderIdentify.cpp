// render_identify <what> <file> [Key=Value ...]: the text form of identify data or a log page
// rendered as a tree. <what> is "ata", a CNS value in hexadecimal, "effects" (the Commands
// Supported and Effects log) or "marketing" (the Marketing Description log); each Key=Value sets
// a device attribute.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Strings.h"
#include "zelt/features/identify/ATAIdentifyDeviceData.h"
#include "zelt/features/identify/NVMeLogRendering.h"
#include "zelt/features/identify/NVMeIdentifyRendering.h"

namespace {

using zelt::core::Attribute;

// The device attributes that the renderers read as booleans.
const char* const booleanKeys[] = {"NVMe1Point1OrGreater",
                                   "NVMe1Point2OrGreater",
                                   "NVMe1Point3OrGreater",
                                   "NVMe1Point4OrGreater",
                                   "NVMe2Point0OrGreater",
                                   "KorvantaNVMe",
                                   "SupportCommandEffectsLogEnhancements"};

int usage() {
    std::cerr << "usage: render_identify <ata|CNS in hex|effects|marketing> <file> [Key=Value ...]\n";
    return 1;
}

bool isBooleanKey(const std::string& key) {
    for (const char* k : booleanKeys)
        if (zelt::core::Strings::equals(key, k, true)) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string what = argv[1];
    const std::string path = argv[2];

    zelt::core::AttributeCollection attributes;
    for (int i = 3; i < argc; ++i) {
        const std::string setting = argv[i];
        const size_t equals = setting.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::cerr << "render_identify: expected Key=Value, got \"" << setting << "\"\n";
            return 1;
        }
        const std::string key = setting.substr(0, equals);
        const std::string value = setting.substr(equals + 1);
        if (isBooleanKey(key)) {
            if (value != "0" && value != "1") {
                std::cerr << "render_identify: " << key << " takes 0 or 1\n";
                return 1;
            }
            attributes.add(Attribute(Attribute(key, key, Attribute::booleanType()), value == "1"));
        } else {
            attributes.add(Attribute(Attribute(key, key, Attribute::stringType()), value));
        }
    }

    const bool ata = what == "ata";
    const bool effects = what == "effects";
    const bool marketing = what == "marketing";
    unsigned cns = 0;
    if (!ata && !effects && !marketing) {
        std::string digits = what;
        if (digits.size() > 2 && (digits.compare(0, 2, "0x") == 0 || digits.compare(0, 2, "0X") == 0))
            digits = digits.substr(2);
        if (digits.empty() || digits.size() > 2 || !zelt::core::Strings::isHex(digits)) {
            std::cerr
                << "render_identify: <what> is \"ata\", a CNS value from 00 to FF, \"effects\" or \"marketing\", got \""
                << what << "\"\n";
            return 1;
        }
        cns = unsigned(zelt::core::Strings::parseHex(digits));
    }

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "render_identify: cannot read " << path << "\n";
        return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const zelt::core::Payload data(bytes.data(), bytes.size());

    namespace nvme = zelt::features::identify::nvme;
    auto root = ata         ? zelt::features::identify::ata::IdentifyDeviceData::toXmlObject(data, attributes)
                : effects   ? nvme::renderCommandsEffectsLog(data, attributes)
                : marketing ? nvme::renderMarketingDescriptionLog(data)
                            : nvme::renderIdentifyData(uint8_t(cns), data, attributes);
    std::cout << root->write() << "\n";
    return 0;
}
