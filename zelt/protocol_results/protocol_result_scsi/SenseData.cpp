#include "zelt/protocol_results/protocol_result_scsi/SenseData.h"

namespace zelt::protocol_results::scsi {

SenseData::SenseData(const zelt::core::Payload& sense) : raw(sense) {
    const uint8_t* bytes = sense.data();
    const size_t size = bytes ? sense.size() : 0;
    auto byte = [&](size_t index) -> uint8_t { return index < size ? bytes[index] : 0; };
    responseCode_ = byte(0) & 0x7F;
    if (responseCode_ == descriptorCurrent || responseCode_ == descriptorDeferred) {
        senseKey_ = byte(1) & 0x0F;
        additionalSenseCode_ = byte(2);
        additionalSenseCodeQualifier_ = byte(3);
    } else {
        senseKey_ = byte(2) & 0x0F;
        additionalSenseCode_ = byte(12);
        additionalSenseCodeQualifier_ = byte(13);
    }
    additionalLength_ = byte(7);
}

} // namespace zelt::protocol_results::scsi
