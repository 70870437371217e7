/*
 * Reads the UUID List in two ways: as copies of the raw entries for code that needs the values,
 * and as an object tree built from the row table. Both need the full 4096 bytes and stop at the
 * first zero UUID, so they agree on which entries are in use.
 */
#include "zelt/features/identify/NVMe_UUIDList.h"

#include <algorithm>

#include "zelt/core/ByteReader.h"
#include "zelt/core/Log.h"
#include "zelt/features/identify/NVMeListRows.h"

namespace zelt::features::identify::nvme {

std::vector<UUIDList::_NVME_UUID_LIST_ENTRY> UUIDList::getEntries(const core::Payload& data) {
    std::vector<_NVME_UUID_LIST_ENTRY> entries;
    if (data.size() < sizeof(_NVME_UUID_LIST)) return entries;
    const _NVME_UUID_LIST* list = data.safeCast<_NVME_UUID_LIST>(0);
    for (const _NVME_UUID_LIST_ENTRY& entry : list->entries) {
        // The walk stops here and does not skip, so there are no gaps: the element at position i
        // of the result is UUID index i + 1.
        if (std::all_of(std::begin(entry.uuid), std::end(entry.uuid), [](uint8_t b) { return b == 0; })) break;
        entries.push_back(entry);
    }
    return entries;
}

std::unique_ptr<core::xml::XmlObject> UUIDList::toXmlObject(const core::Payload& data) {
    auto root = std::make_unique<core::xml::XmlObject>();
    if (data.size() < sizeof(_NVME_UUID_LIST)) return root;
    rows::setTitle(*root, "Universally Unique Identifier (UUID) List");
    rows::Context context;
    context.bytes = core::bytesOf(data).first(sizeof(_NVME_UUID_LIST));
    const size_t count = rows::render(listRows::uuidList, context, *root);
    ZELT_LOG(debug) << "Total number of uuid fields : " << int32_t(count);
    return root;
}

} // namespace zelt::features::identify::nvme
