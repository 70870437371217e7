// The NVMe identifier's decoders over Identify Controller and Identify Namespace structures of
// any content and length: the input as it is, and zero-padded to a whole structure so that the
// field decoding itself is reached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zelt/core/AttributeCollection.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zelt::protocol_identifiers::nvme::ProtocolIdentifier;
    std::span<const uint8_t> raw(data, size);
    std::vector<uint8_t> padded(std::max<size_t>(size, ProtocolIdentifier::identifySize), 0);
    std::copy(data, data + size, padded.begin());
    for (std::span<const uint8_t> input : {raw, std::span<const uint8_t>(padded)}) {
        zelt::core::AttributeCollection attributes;
        ProtocolIdentifier::setControllerAttributes(attributes, input);
        ProtocolIdentifier::setNamespaceAttributes(attributes, input);
        // A sector size is only ever 512 bytes to 64 KiB plus metadata.
        const auto* sector = attributes.find("SectorDataSize");
        if (sector != nullptr) {
            uint32_t value = attributes.getUInt32Attribute(*sector);
            if (value < 512 || value > 65536) __builtin_trap();
        }
    }
    return 0;
}
