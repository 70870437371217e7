// The NVMe adapter lists as the two drivers fill them: a 5120-byte list and any count. The first
// four input bytes are the count, the rest the list (zero-filled up to 5120 bytes).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zelt::device_finders::nvme::DeviceFinder;
    if (size < 4) return 0;
    int32_t count;
    std::memcpy(&count, data, 4);
    std::array<uint8_t, DeviceFinder::adapterListSize> list{};
    std::memcpy(list.data(), data + 4, std::min(size - 4, list.size()));
    for (const auto& layout : {DeviceFinder::inboxList, DeviceFinder::tavoList}) {
        std::vector<std::string> names{"kept"};
        DeviceFinder::appendAdapterNames(list, count, layout, names);
        if (names.front() != "kept" || names.size() > 1 + layout.capacity) __builtin_trap();
        for (const auto& name : names)
            if (name.size() > layout.entrySize - layout.nameOffset) __builtin_trap();
    }
    return 0;
}
