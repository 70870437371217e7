#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zelt::connections::management {

// The names under which the two NVMe drivers offer their management interfaces; the TAVO
// driver's name also begins the NVMe finder's probe names.
inline constexpr const char* inboxDriverName = "nvmeMgmt";
inline constexpr const char* inboxVendor = "VMware";
inline constexpr const char* tavoName = "orvex-nvme";
inline constexpr const char* tavoVendor = "orvex-nvme";

// One callback a signature declares: always two parameters, synchronous, living in the driver.
struct CallbackSpec {
    uint64_t id;
    uint32_t sizes[2];
    uint32_t types[2];
};

// Opens a management handle under the name and vendor with the given callbacks. Returns 0 and
// writes the handle, or the library's failure code with the handle set to 0. A name or vendor
// that does not fit its 32-byte field with its NUL never reaches the library: ENAMETOOLONG.
int32_t openHandle(const std::string& name, const std::string& vendor, std::span<const CallbackSpec> callbacks,
                   uint64_t& handle);

// Invokes a two-parameter callback; the library's result.
int32_t invoke(uint64_t handle, uint64_t callbackId, void* first, void* second);

// Releases the handle; the library's result is not used.
void destroyHandle(uint64_t handle);

} // namespace zelt::connections::management
