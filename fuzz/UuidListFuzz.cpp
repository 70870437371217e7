// getEntries and the UUID List renderer agree on the entries in use over any payload.
#include <cstddef>
#include <cstdint>

#include "IdentifyFuzz.h"
#include "zelt/features/identify/NVMe_UUIDList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t payloadSize = (data[0] & 1) ? 4096 : std::min<size_t>(size - 1, 8192);
    const zelt::core::Payload payload = fuzz::payloadOf(data + 1, size - 1, payloadSize, data[0] & 2);
    using zelt::features::identify::nvme::UUIDList;
    const auto entries = UUIDList::getEntries(payload);
    auto root = UUIDList::toXmlObject(payload);
    if (entries.size() > 127) __builtin_trap();
    if (payload.size() >= 4096 && root->getObjects().size() != entries.size() + 1) __builtin_trap();
    fuzz::checkTree(*root, 128, 0);
    return 0;
}
