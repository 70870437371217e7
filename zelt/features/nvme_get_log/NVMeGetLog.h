#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <boost/any.hpp>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/features/feature/Feature.h"
#include "zelt/features/feature/UUID.h"
#include "zelt/features/json/Json.h"

namespace zelt::features::nvme_get_log {

// The Commands Supported and Effects log page (log identifier 05h), laid over the page's bytes
// with Payload::safeCast: one 32-bit entry per admin opcode, then one per I/O opcode.
#pragma pack(push, 1)
struct NVME_COMMAND_EFFECTS_LOG {
    uint32_t adminCommands[256]; // entry n describes admin opcode n
    uint32_t ioCommands[256]; // entry n describes I/O opcode n
    uint8_t reserved[2048];
};
#pragma pack(pop)
static_assert(sizeof(NVME_COMMAND_EFFECTS_LOG) == 4096);
static_assert(offsetof(NVME_COMMAND_EFFECTS_LOG, ioCommands) == 1024);
static_assert(offsetof(NVME_COMMAND_EFFECTS_LOG, reserved) == 2048);
// The entries are read as they lie: the page is little-endian, and so must the host be.
static_assert(std::endian::native == std::endian::little);

// The fields of a command entry.
namespace effects {
inline constexpr uint32_t CSUPP = 1u << 0; // command supported
inline constexpr uint32_t LBCC = 1u << 1; // logical block content change
inline constexpr uint32_t NCC = 1u << 2; // namespace capability change
inline constexpr uint32_t NIC = 1u << 3; // namespace inventory change
inline constexpr uint32_t CCC = 1u << 4; // controller capability change
inline constexpr uint32_t CSE = 7u << 16; // command submission and execution
inline constexpr uint32_t USS = 1u << 19; // UUID selection supported
} // namespace effects

// Reads one NVMe log page from one of the maker's drives with Get Log Page. The request is the
// input attributes ("LogId", "NumDWORDs", "NamespaceId", "LogPageOffset", "LogSpecificField",
// "LogSpecificId", "RetainAsynchronousEvent", "UUIDIndex", "File"); the bytes of the last
// successful command are kept, shared with the command's record.
class NVMeGetLog : public Feature {
public:
    NVMeGetLog(const std::shared_ptr<core::Device>& device, uint8_t logId, uint32_t numberOfDwords,
               const std::string& logName, bool namespaceSpecific, const core::AttributeCollection& attributes);
    // The request wholly from the attributes.
    NVMeGetLog(const std::shared_ptr<core::Device>& device, const core::AttributeCollection& attributes);
    ~NVMeGetLog() override;

    // Resolves the UUID index where the drive supports UUIDs, then checks the request; records the status.
    virtual core::Status canRun();
    // canRun, then one Get Log Page; records the status. A failure keeps the earlier payload.
    virtual core::Status sendCommand();
    virtual core::Payload& getPayload();
    // A new tree owned by the caller: the bytes as one payload property (nothing when empty).
    virtual std::unique_ptr<core::xml::XmlObject> toXmlObject();
    virtual core::Status unsupportedOperation();
    // The payload's bytes into the file, replacing its content; not recorded.
    virtual core::Status writePayloadToFile(const std::string& path);

    uint8_t getLogId() const;
    std::string getLogName() const;
    uint8_t getLogSpecificField() const;
    uint16_t getLogSpecificId() const;
    Json& getJson() { return json; }
    const std::shared_ptr<uuid::UUIDManager>& getUUIDManager() const { return uuidManager; }

    // The largest transfer the device takes: 4096 x 2^MDTS (MDTS 0 or absent: 2^5), at most 2^31.
    static uint32_t getMaximumTransferSize(const std::shared_ptr<core::Device>& device);

protected:
    void initialize();

    std::shared_ptr<core::Device> device;
    core::Payload payload;
    std::shared_ptr<uuid::UUIDManager> uuidManager;
    Json json;
};

// The maker's Marketing Description log (DDh, 512 bytes), under the vendor log UUID.
class NVMeGetLogMarketingDescription : public NVMeGetLog {
public:
    NVMeGetLogMarketingDescription(const std::shared_ptr<core::Device>& device,
                                   const core::AttributeCollection& attributes);
    ~NVMeGetLogMarketingDescription() override;

    static std::unique_ptr<NVMeGetLog> create(const std::shared_ptr<core::Device>& device,
                                              const core::AttributeCollection& attributes);
    std::unique_ptr<core::xml::XmlObject> toXmlObject() override;
};

// The Commands Supported and Effects log (05h, 4096 bytes).
class NVMeGetLog_CommandsEffects : public NVMeGetLog {
public:
    NVMeGetLog_CommandsEffects(const std::shared_ptr<core::Device>& device,
                               const core::AttributeCollection& attributes);
    ~NVMeGetLog_CommandsEffects() override;

    static std::unique_ptr<NVMeGetLog> create(const std::shared_ptr<core::Device>& device,
                                              const core::AttributeCollection& attributes);
    std::unique_ptr<core::xml::XmlObject> toXmlObject() override;
};

// What the registry holds for each log: a function building it.
using LogFactory = std::unique_ptr<NVMeGetLog> (*)(const std::shared_ptr<core::Device>&,
                                                   const core::AttributeCollection&);

// The log factories by upper-cased log name ("MARKETINGDESCRIPTION", "COMMANDEFFECTSLOG"), each
// value a LogFactory; filled before main, made on first use.
std::map<std::string, boost::any>& logFactories();

} // namespace zelt::features::nvme_get_log
