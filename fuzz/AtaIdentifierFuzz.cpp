// libFuzzer target: the ATA protocol identifier over IDENTIFY DEVICE data of any content and of
// 0 to 1024 bytes, answered by a path that returns the block. Short data set nothing; any block
// of 512 bytes or more decodes without reading past it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "zelt/core/device/Device.h"
#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"

namespace {

class BlockPath : public zelt::core::CommandPath {
public:
    explicit BlockPath(zelt::core::Payload block) : CommandPath(nullptr, "ata::fuzz"), block_(std::move(block)) {}
    std::unique_ptr<zelt::core::CommandPath> clone() const override { return std::make_unique<BlockPath>(block_); }
    zelt::core::CommandResult sendCommand(const zelt::core::Command& command, zelt::core::Payload& buffer,
                                          const zelt::core::AttributeCollection&) override {
        zelt::core::CommandResult record;
        record.setCommand(command);
        record.setInputPayload(buffer);
        record.setOutputPayload(block_);
        return record;
    }
    bool test(const zelt::core::AttributeCollection&) override { return true; }

private:
    zelt::core::Payload block_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t length = std::min<size_t>(size, 1024);
    zelt::core::Device device;
    device.addCommandPath(std::make_shared<BlockPath>(zelt::core::Payload(data, length)));
    device.addCommandSet("ATA", "ata::fuzz");
    zelt::protocol_identifiers::ata::ProtocolIdentifier identifier;
    if (identifier.identify(device).getCode() != 0) __builtin_trap();
    const size_t attributes = device.getAttributes().size();
    if (length < 512 && attributes != 0) __builtin_trap();
    if (length >= 512 && !device.getAttributes().contains("SerialNumber")) __builtin_trap();
    const uint32_t sectorSize =
        device.getAttributes().getUInt32Attribute(zelt::core::Attribute("SectorSize", "", "uint32"));
    if (length >= 512 && (sectorSize < 512 || sectorSize > 65536)) __builtin_trap();
    return 0;
}
