#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TableTestSupport.h"

#include "zelt/core/Attribute.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/testsupport/TestDoubles.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

// Small builders shared by the product identifier's test files.
namespace zelt::features::product_identifiers::korvanta_ssd::identifier_testing {

namespace attr = zelt::core::attributes;
namespace ps = ProductStrings;

// An expected value that stands for "no such attribute".
inline const std::string absent = "<absent>";
// Keys with their value texts (as TableTestSupport's valuesOf gives them) or absent.
using Expected = std::vector<std::pair<std::string, std::string>>;

inline void expectValues(const zelt::core::Device& device, const Expected& expected) {
    const auto values = model_tables::testing::valuesOf(device);
    for (const auto& [key, value] : expected) {
        const auto found = values.find(key);
        if (value == absent)
            EXPECT_EQ(found, values.end()) << key << " = " << found->second;
        else if (found == values.end())
            ADD_FAILURE() << key << " is absent, expected " << value;
        else
            EXPECT_EQ(found->second, value) << key;
    }
}

// The code name of family NNN.
inline std::string code(int family) { return std::string(ps::familyCodeName[std::size_t(family - 1)]); }

inline void setText(zelt::core::Device& device, const zelt::core::Attribute& definition, const std::string& value) {
    device.setStringAttribute(definition, value);
}
inline void setFlag(zelt::core::Device& device, const zelt::core::Attribute& definition, bool value) {
    device.getAttributes().setBooleanAttribute(definition, value);
}

// A vendor area of `size` bytes, zero but for the texts written into it.
struct VendorArea {
    std::vector<std::uint8_t> bytes;
    explicit VendorArea(std::size_t size = 1024) : bytes(size, 0) {}
    VendorArea& text(std::size_t offset, std::string_view value) {
        std::memcpy(bytes.data() + offset, value.data(), value.size());
        return *this;
    }
    VendorArea& byte(std::size_t offset, std::uint8_t value) {
        bytes.at(offset) = value;
        return *this;
    }
    void storeOn(zelt::core::Device& device) const {
        device.addAttribute(zelt::core::Attribute(attr::VendorUniqueIdentifyPayload(), bytes.data(), int(bytes.size())));
    }
};

// A device with one test path under "NVME", whose script the caller fills.
struct NvmeDevice {
    zelt::core::Device device;
    std::shared_ptr<zelt::testsupport::TestCommandPath> path = std::make_shared<zelt::testsupport::TestCommandPath>("NVME::test");
    NvmeDevice() {
        device.addCommandPath(path);
        device.addCommandSet("NVME", path->getName());
    }
    zelt::testsupport::TestCommandPath::Script& script() { return path->script(); }
};

} // namespace zelt::features::product_identifiers::korvanta_ssd::identifier_testing
