// The namespace identification descriptor walk over any payload: it never reads past the
// structure (the sanitizers watch) and shows at most 819 descriptors.
#include <cstddef>
#include <cstdint>

#include "IdentifyFuzz.h"
#include "zelt/features/identify/NVMe_NamespaceIdentification.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Mostly exactly 4096 bytes, so that the walk reaches the structure's end.
    const size_t payloadSize = (data[0] & 1) ? 4096 : std::min<size_t>(size - 1, 8192);
    const zelt::core::Payload payload = fuzz::payloadOf(data + 1, size - 1, payloadSize, data[0] & 2);
    auto root = zelt::features::identify::nvme::NamespaceIdentification::toXmlObject(payload);
    fuzz::checkTree(*root, 819, 0);
    return 0;
}
