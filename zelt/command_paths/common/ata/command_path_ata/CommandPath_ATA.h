#pragma once

#include <memory>
#include <string>

#include "zelt/core/device/CommandPath.h"

namespace zelt::command_paths::ata::common {

// The base of every ATA command path: the drive test that decides whether a device answers ATA
// commands at all.
class CommandPath : public zelt::core::CommandPath {
public:
    CommandPath(const std::shared_ptr<zelt::core::Connection>& connection, const std::string& name);

    // CHECK POWER MODE (to clear a sticky abort; its outcome is ignored), then IDENTIFY DEVICE,
    // whose data must pass the identify checksum.
    bool test(const zelt::core::AttributeCollection& attributes) override;
};

} // namespace zelt::command_paths::ata::common
