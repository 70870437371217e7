#pragma once

// A drive behind TestCommandPath for the identify jobs: what each command carried on the wire,
// and an answer (status, output) per command name.

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/testsupport/TestDoubles.h"

namespace jobs_test {

using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::Device;
using zelt::core::Payload;
using zelt::core::Status;

struct Wire {
    std::string name;
    uint8_t opcode = 0;
    // ATA
    uint8_t sectorCount = 0;
    uint32_t lba = 0;
    // NVMe
    uint32_t nsid = 0;
    uint32_t cdw10 = 0, cdw11 = 0, cdw14 = 0;
};

class Drive {
public:
    explicit Drive(std::initializer_list<const char*> commandSets, const AttributeCollection& attributes = {})
        : device(std::make_shared<Device>()), path(std::make_shared<zelt::testsupport::TestCommandPath>()) {
        device->setAttributes(attributes);
        device->addCommandPath(path);
        for (const char* set : commandSets) device->addCommandSet(set, path->getName());
        path->script().onSend = [this](const zelt::core::Command& command, Payload&) {
            Wire wire;
            wire.name = command.getName();
            if (const auto* ata = dynamic_cast<const zelt::commands::ata::Command*>(&command)) {
                const auto& taskFile = ata->getCurrentTaskFile();
                wire.opcode = taskFile.Command;
                wire.sectorCount = taskFile.SectorCount;
                wire.lba = uint32_t(taskFile.LBALow) | uint32_t(taskFile.LBAMid) << 8 |
                           uint32_t(taskFile.LBAHigh) << 16 | uint32_t(taskFile.Device & 0x0F) << 24;
            } else if (const auto* nvme = dynamic_cast<const zelt::commands::nvme::Command*>(&command)) {
                const auto& entry = nvme->getSubmissionQueueEntry();
                wire.opcode = entry.opcode;
                wire.nsid = entry.namespaceId;
                wire.cdw10 = entry.cdw10;
                wire.cdw11 = entry.cdw11;
                wire.cdw14 = entry.cdw14;
            }
            sent.push_back(wire);
            auto& script = path->script();
            auto failure = failures.find(wire.name);
            script.status = failure == failures.end() ? Status::completedSuccessfully() : failure->second;
            auto output = outputs.find(wire.name);
            script.output = output == outputs.end() ? Payload() : output->second;
        };
    }
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    std::vector<uint8_t> opcodes() const {
        std::vector<uint8_t> result;
        for (const Wire& wire : sent) result.push_back(wire.opcode);
        return result;
    }

    std::shared_ptr<Device> device;
    std::shared_ptr<zelt::testsupport::TestCommandPath> path;
    std::vector<Wire> sent;
    std::map<std::string, Status> failures; // by command name; the others succeed
    std::map<std::string, Payload> outputs; // by command name; the others return nothing
};

inline Attribute flag(const char* key, bool value = true) {
    return Attribute(Attribute(key, key, Attribute::booleanType()), value);
}
inline Attribute u8(const char* key, uint8_t value) {
    return Attribute(Attribute(key, key, Attribute::uint8Type()), value);
}
inline Attribute u32(const char* key, uint32_t value) {
    return Attribute(Attribute(key, key, Attribute::uint32Type()), value);
}
inline Attribute text(const char* key, const std::string& value) {
    return Attribute(Attribute(key, key, Attribute::stringType()), value);
}
inline AttributeCollection collection(std::initializer_list<Attribute> attributes) {
    AttributeCollection result;
    for (const Attribute& attribute : attributes) result.add(attribute);
    return result;
}

} // namespace jobs_test
