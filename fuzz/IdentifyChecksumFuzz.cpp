// libFuzzer target: the identify checksum over data of any size and content. With the A5h
// signature the verdict must equal a byte sum of the first 512 bytes.
#include <cstddef>
#include <cstdint>

#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zelt::protocol_identifiers::ata::ProtocolIdentifier;
    const zelt::core::Payload payload(data, size);
    const bool accepted = ProtocolIdentifier::validateIdentifyChecksum(payload);
    if (size < 512 && accepted) __builtin_trap();
    if (size >= 512 && data[510] == 0xA5) {
        unsigned sum = 0;
        for (size_t i = 0; i < 512; ++i) sum += data[i];
        if (accepted != ((sum & 0xFF) == 0)) __builtin_trap();
    }
    uint16_t checksum = 0;
    if (ProtocolIdentifier::computeChecksum(payload, 0xFF, checksum) != (size > 0)) __builtin_trap();
    if (size > 0) {
        unsigned sum = checksum;
        for (size_t i = 0; i < size; ++i) sum += data[i];
        if ((sum & 0xFF) != 0 || checksum > 0xFF) __builtin_trap();
    }
    return 0;
}
