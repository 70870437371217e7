// libFuzzer target: the sense-data summary and the sense dump over any sense buffer of 0 to 64
// bytes. Short buffers read their missing bytes as 0; nothing may read past the payload.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "zelt/protocol_results/protocol_result_scsi/SenseData.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseDumps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t length = std::min<size_t>(size, 64);
    const zelt::core::Payload sense(data, length);
    const zelt::protocol_results::scsi::SenseData parsed(sense);
    if (length > 0 && parsed.getResponseCode() != (data[0] & 0x7F)) __builtin_trap();
    if (parsed.getSenseKey() > 0x0F) __builtin_trap();
    const std::string text = zelt::protocol_results::scsi::senseToString(sense);
    if (text.find("Raw:\n") == std::string::npos || text.back() != '\n') __builtin_trap();
    return 0;
}
