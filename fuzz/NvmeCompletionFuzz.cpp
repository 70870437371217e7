// The NVMe completion entry: status decoding, breakdown and text dump over entries of 0 to 32
// bytes (a path only ever makes 16; shorter and longer ones must not be read past).
#include <cstddef>
#include <cstdint>
#include <span>

#include "zelt/core/Payload.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 32) size = 32;
    std::span<const uint8_t> entry(data, size);
    using zelt::protocol_results::nvme::ProtocolResult;
    zelt::core::Status status = ProtocolResult::decodeStatus(entry);
    std::string breakdown = ProtocolResult::completionToString(entry);
    ProtocolResult result(zelt::core::Payload(data, size));
    std::string text = result.toString();
    if (size < 16 && status == zelt::core::Status::completedSuccessfully()) __builtin_trap();
    if (breakdown.empty() || text.empty() || result.getStatus() != status) __builtin_trap();
    return 0;
}
