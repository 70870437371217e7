#pragma once

#include <span>
#include <string>
#include <string_view>

#include "zelt/core/device/Device.h"

namespace zelt::features::product_identifiers::korvanta_ssd {

// A drive sold again under another series designation is known by its controller's PCI subsystem
// device identifier. Reads the first line of "/sys/class/nvme/<controller>/device/subsystem_device",
// the controller being "AdminPath" from its last "nvme"; on an exact match "ProductFamily" becomes
// the series' marketing string, which is also left in marketingString. Otherwise nothing changes.
// A controller name with a ".." component or a NUL byte is not opened. The file is opened
// through zelt::core::posixCalls().
void UpdateMarketingStringForReSKU(zelt::core::Device& device, std::string& marketingString);
// The same with the "AdminPath" text the caller has already read.
void UpdateMarketingStringForReSKU(zelt::core::Device& device, const std::string& adminPath,
                                   std::string& marketingString);

namespace re_sku {

struct Row {
    std::string_view subsystemId; // "0x" and four hexadecimal digits, as the file's first line
    std::string_view marketingString;
};

// The rows in the order they are tested.
std::span<const Row> rows();

} // namespace re_sku

} // namespace zelt::features::product_identifiers::korvanta_ssd
