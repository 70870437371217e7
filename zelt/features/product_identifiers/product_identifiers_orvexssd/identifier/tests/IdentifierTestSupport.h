#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TableTestSupport.h"

#include "zelt/core/Attribute.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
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
        if (value == absent) EXPECT_EQ(found, values.end()) << key << " = " << found->second;
        else if (found == values.end()) ADD_FAILURE() << key << " is absent, expected " << value;
        else EXPECT_EQ(found->second, value) << key;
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
        device.addAttribute(
            zelt::core::Attribute(attr::VendorUniqueIdentifyPayload(), bytes.data(), int(bytes.size())));
    }
};

// What the drive answers to one command: a status and the bytes read.
struct Answer {
    zelt::core::Status status;
    std::vector<std::uint8_t> bytes;
};

// A device with one test path under "NVME". With answers, the path answers each Get Log Page by
// its log identifier (keys 0x05, 0xDD) and the vendor-unique read (key 0xC2) from them, anything
// else with an error; `sent` lists the keys in order.
struct NvmeDevice {
    zelt::core::Device device;
    std::shared_ptr<zelt::testsupport::TestCommandPath> path =
        std::make_shared<zelt::testsupport::TestCommandPath>("NVME::test");
    std::shared_ptr<std::vector<int>> sent = std::make_shared<std::vector<int>>();
    NvmeDevice() {
        device.addCommandPath(path);
        device.addCommandSet("NVME", path->getName());
    }
    zelt::testsupport::TestCommandPath::Script& script() { return path->script(); }

    void answer(std::map<int, Answer> answers) {
        auto& s = script();
        s.onSend = [&s, answers = std::move(answers), sent = sent](const zelt::core::Command& command,
                                                                   zelt::core::Payload&) {
            const auto* nvme = dynamic_cast<const zelt::commands::nvme::Command*>(&command);
            int key = -1;
            if (nvme != nullptr && nvme->getOpcode() == 0x02) key = int(nvme->getSubmissionQueueEntry().cdw10 & 0xFF);
            if (nvme != nullptr && nvme->getOpcode() == 0xC2) key = 0xC2;
            sent->push_back(key);
            const auto it = answers.find(key);
            if (it == answers.end()) {
                s.status = zelt::core::Status::deviceDoesNotSupportThisCommandSet();
                s.output = zelt::core::Payload();
                return;
            }
            s.status = it->second.status;
            s.output = zelt::core::Payload(it->second.bytes.data(), it->second.bytes.size());
        };
    }
};

// An effects log of `size` bytes whose vendor-unique read entry (opcode C2h) is `entry`.
inline std::vector<std::uint8_t> effectsLog(std::uint32_t entry, std::size_t size = 4096) {
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, 780), 0);
    for (int i = 0; i < 4; ++i) bytes[0xC2 * 4 + std::size_t(i)] = std::uint8_t(entry >> (8 * i));
    bytes.resize(size);
    return bytes;
}

// A model number that family `family` alone recognises, in a row with this marketing string when
// one is given.
inline std::string modelFor(int family, const std::optional<std::string>& marketing = std::nullopt) {
    for (int row = 1;; ++row) {
        const model_tables::Row* r = nullptr;
        try {
            r = &model_tables::testing::rowOf(family, row);
        } catch (const std::out_of_range&) {
            break;
        }
        if (marketing && r->productFamily != *marketing) continue;
        for (std::string_view literal : model_tables::testing::literalsOf(family, row)) {
            zelt::core::Device probe = model_tables::testing::deviceWith(std::string(literal));
            if (model_tables::testing::selectedRow(family, probe) == row) return std::string(literal);
        }
    }
    throw std::runtime_error("no model literal of family " + std::to_string(family));
}

} // namespace zelt::features::product_identifiers::korvanta_ssd::identifier_testing
