#pragma once

#include <cstdint>

#include "zelt/core/Payload.h"

namespace zelt::protocol_results::scsi {

// Response codes from which sense data are read in descriptor format.
inline constexpr uint8_t descriptorCurrent = 0x72;
inline constexpr uint8_t descriptorDeferred = 0x73;
inline constexpr uint8_t fixedCurrent = 0x70;

// Whether sense of this response code (VALID bit cleared) reports the command that returned it:
// current sense, fixed (70h) or descriptor (72h). Deferred sense (71h, 73h) reports an earlier
// command; any other code is no sense data at all.
inline constexpr bool isCurrentSense(uint8_t responseCode) {
    return responseCode == fixedCurrent || responseCode == descriptorCurrent;
}

// The parsed summary of a sense buffer. Bytes beyond the end of a short payload read as 0.
class SenseData {
public:
    explicit SenseData(const zelt::core::Payload& sense);

    uint8_t getResponseCode() const { return responseCode_; }
    uint8_t getSenseKey() const { return senseKey_; }
    uint8_t getAdditionalSenseCode() const { return additionalSenseCode_; }
    uint8_t getAdditionalSenseCodeQualifier() const { return additionalSenseCodeQualifier_; }
    uint8_t getAdditionalLength() const { return additionalLength_; }

    zelt::core::Payload raw; // the parsed payload, shared

private:
    uint8_t responseCode_ = 0;
    uint8_t senseKey_ = 0;
    uint8_t additionalSenseCode_ = 0;
    uint8_t additionalSenseCodeQualifier_ = 0;
    uint8_t additionalLength_ = 0;
};

} // namespace zelt::protocol_results::scsi
