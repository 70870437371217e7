#pragma once

#include <cstdint>
#include <string>

#include "zelt/core/Payload.h"

namespace zelt::protocol_results::scsi {

// The field dump of the fixed or descriptor format (when the payload holds more than 7 bytes),
// "\n", "Raw:\n", every byte in one hex-dump row, "\n". A fixed-format payload shorter than the
// 18 bytes its dump shows is read with the missing bytes as 0.
std::string senseToString(const zelt::core::Payload& sense);
// Fixed-format sense: bytes 0 to 17.
std::string fixedSenseToString(const uint8_t* sense);
// Descriptor-format sense header: bytes 0 to 7.
std::string descriptorSenseToString(const uint8_t* sense);
// The ATA status return of fixed-format sense: the Information field (sense bytes 3 to 6).
std::string ataReturnInformationToString(const uint8_t* information);
// The Command Specific Information field (sense bytes 8 to 11).
std::string ataReturnCommandSpecificToString(const uint8_t* commandSpecific);
// Information followed by Command Specific Information: 8 bytes.
std::string ataReturnFixedToString(const uint8_t* block);

} // namespace zelt::protocol_results::scsi
