#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"

#include <cerrno>
#include <cstddef>

#include "VmkMgmtUser.h"
#include "zelt/connections/esxi/management_records/ManagementRecords.h"
#include "zelt/core/Log.h"

namespace zelt::connections::management {

namespace {
// No interface declares more callbacks than this.
constexpr size_t mostCallbacks = 4;
} // namespace

int32_t openHandle(const std::string& name, const std::string& vendor, std::span<const CallbackSpec> callbacks,
                   uint64_t& handle) {
    handle = 0;
    if (callbacks.size() > mostCallbacks) return EINVAL;
    records::CallbackDescriptor descriptors[mostCallbacks]{};
    for (size_t i = 0; i < callbacks.size(); ++i) {
        const CallbackSpec& c = callbacks[i];
        descriptors[i] = records::makeDescriptor(c.id, c.sizes[0], c.sizes[1], c.types[0], c.types[1]);
    }
    // A name that does not fit its field with its NUL never reaches the library.
    records::Signature signature;
    if (!records::makeSignature(signature, name, vendor, descriptors, uint32_t(callbacks.size()))) {
        ZELT_LOG(error) << "The management interface name \"" << name << "\" (" << name.size()
                        << " characters) or vendor does not fit its 32-byte field";
        return ENAMETOOLONG;
    }
    uint64_t opened = 0;
    int32_t result = vmk_MgmtUserInit(&signature, 0, &opened);
    if (result == 0) handle = opened;
    return result;
}

int32_t invoke(uint64_t handle, uint64_t callbackId, void* first, void* second) {
    return vmk_MgmtUserCallbackInvokeInt(handle, 0, callbackId, 2, first, second);
}

void destroyHandle(uint64_t handle) { vmk_MgmtUserDestroy(handle); }

} // namespace zelt::connections::management
