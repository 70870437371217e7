#include "tests/qemu/ScsiRoadSupport.h"

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/KitSupport.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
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

zelt::core::CommandResult identifyWithoutCheckCondition(const std::string& node) {
    zelt::commands::ata::IdentifyDevice identify;
    auto translated = zelt::commands::scsi::createFromATA(identify);
    EXPECT_TRUE(translated);
    if (!translated) return {};
    EXPECT_EQ(translated->getCdb()[2] & 0x20, 0x20); // the kit's own form asks for the registers
    translated->getCdb()[2] &= uint8_t(~0x20);
    zelt::command_paths::scsi::sg::CommandPath path(openNode(node));
    zelt::core::Payload none;
    return path.sendCommand(*translated, none, zelt::core::AttributeCollection());
}

} // namespace vrk::qemu
