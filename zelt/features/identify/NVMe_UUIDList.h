#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zelt/core/Payload.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::features::identify::nvme {

// The UUID List (CNS 17h): a 32-byte reserved header and 127 entries. Entry k (from 1) is UUID
// index k.
class UUIDList {
public:
#pragma pack(push, 1)
    struct _NVME_UUID_LIST_ENTRY {
        uint8_t identifierAssociation; // bits 1:0; bits 7:2 reserved
        uint8_t reserved[15];
        uint8_t uuid[16]; // kept in the order of the structure
    };
    struct _NVME_UUID_LIST {
        uint8_t reserved[32];
        _NVME_UUID_LIST_ENTRY entries[127];
    };
#pragma pack(pop)

    UUIDList() = delete;
    // The entries in use: up to the first zero UUID. Fewer than 4096 bytes give none.
    static std::vector<_NVME_UUID_LIST_ENTRY> getEntries(const core::Payload& data);
    static std::unique_ptr<core::xml::XmlObject> toXmlObject(const core::Payload& data);
};

static_assert(sizeof(UUIDList::_NVME_UUID_LIST_ENTRY) == 32);
static_assert(offsetof(UUIDList::_NVME_UUID_LIST_ENTRY, uuid) == 16);
static_assert(sizeof(UUIDList::_NVME_UUID_LIST) == 4096);
static_assert(offsetof(UUIDList::_NVME_UUID_LIST, entries) == 32);

} // namespace zelt::features::identify::nvme
