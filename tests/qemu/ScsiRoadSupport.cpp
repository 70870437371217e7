#include "tests/qemu/ScsiRoadSupport.h"

#include "tests/qemu/GuestFiles.h"
#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/core/AttributeCollection.h"

namespace vrk::qemu {

std::string unitSerial(zelt::command_paths::scsi::sg::CommandPath& path) {
    zelt::commands::scsi::Inquiry inquiry;
    inquiry.setEVPD(true);
    inquiry.setPageCode(0x80);
    inquiry.setAllocationLength(252);
    zelt::core::Payload buffer;
    const auto record = path.sendCommand(inquiry, buffer, zelt::core::AttributeCollection());
    const auto& page = record.getOutputPayload();
    if (record.getStatus().getCode() != 0 || page.size() < 4 || page[1] != 0x80) return "<no serial>";
    const size_t length = std::min<size_t>(page[3], page.size() - 4);
    return trimRight(std::string(reinterpret_cast<const char*>(page.data()) + 4, length));
}

} // namespace vrk::qemu
