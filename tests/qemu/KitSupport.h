#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zelt/connections/linux/connection_path/Connection_Path.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"

// Small helpers over the kit's own classes for the guest's checks.
namespace vrk::qemu {

// An open device-node connection to a guest node; a test fails when it cannot be opened.
std::shared_ptr<zelt::connections::path::Connection> openNode(const std::string& node);

// An attribute's value as text: strings as they are, booleans "true"/"false", numbers in decimal,
// "<absent>" when there is none.
std::string valueOf(const zelt::core::AttributeCollection& attributes, const std::string& key);

std::vector<uint8_t> bytesOf(const zelt::core::Payload& payload);
zelt::core::Payload payloadOf(const std::vector<uint8_t>& bytes);

} // namespace vrk::qemu
