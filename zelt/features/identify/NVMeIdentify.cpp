#include "zelt/features/identify/NVMeIdentify.h"

#include <string>

#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/commands/commands_nvme/IdentifyControllerFields.h"
#include "zelt/core/ByteReader.h"
#include "zelt/core/Log.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/identify/NVMeIdentifyRendering.h"

namespace zelt::features::identify::nvme {

namespace {

namespace attributes = core::attributes;
namespace field = commands::nvme::controllerFields;

constexpr uint8_t cnsNamespace = 0x00;
constexpr uint8_t cnsActiveNamespaceList = 0x02;
constexpr uint8_t cnsAllocatedNamespaceList = 0x10;
constexpr uint8_t cnsAllocatedNamespace = 0x11;
constexpr uint32_t allNamespaces = 0xFFFFFFFF;
constexpr size_t identifySize = 4096;

// The definitions read on every request, made once.
const core::Attribute& cnsDefinition() {
    static const core::Attribute definition = properties::ControllerNamespaceStructure();
    return definition;
}
const core::Attribute& namespaceIdDefinition() {
    static const core::Attribute definition = properties::NamespaceId();
    return definition;
}
const core::Attribute& csiDefinition() {
    static const core::Attribute definition = properties::CSI();
    return definition;
}

bool deviceHas(const core::Device& device, const core::Attribute& (*definition)()) {
    return device.getAttributes().getBooleanAttribute(definition());
}
#define ZELT_DEVICE_FLAG(name)                                        \
    const core::Attribute& name() {                                   \
        static const core::Attribute definition = attributes::name(); \
        return definition;                                            \
    }
ZELT_DEVICE_FLAG(NVMe1Point2OrGreater)
ZELT_DEVICE_FLAG(NVMe1Point3OrGreater)
ZELT_DEVICE_FLAG(NVMe1Point4OrGreater)
ZELT_DEVICE_FLAG(NamespaceManagementSupported)
ZELT_DEVICE_FLAG(IsCommandPathNVMeCVNE)
#undef ZELT_DEVICE_FLAG

} // namespace

Identify::Identify(const std::shared_ptr<core::Device>& device) : IdentifyInterface(device) {}

Identify::Identify(const std::shared_ptr<core::Device>& device, const core::AttributeCollection& attributes)
    : IdentifyInterface(device, attributes) {
    if (!inputAttributes_.contains(cnsDefinition())) setControllerNamespaceStructure(cnsNamespace);
    if (!inputAttributes_.contains(namespaceIdDefinition())) {
        uint32_t namespaceId =
            device_ != nullptr ? device_->getAttributes().getUInt32Attribute(namespaceIdDefinition()) : 0;
        if (namespaceId == 0) namespaceId = allNamespaces;
        const uint8_t cns = inputAttributes_.getUInt8Attribute(cnsDefinition());
        // The namespace lists start from their beginning.
        if (cns == cnsAllocatedNamespaceList || cns == cnsActiveNamespaceList) namespaceId = 0;
        setNamespaceId(namespaceId);
    }
}

Identify::~Identify() = default;

void Identify::setControllerNamespaceStructure(uint8_t cns) {
    inputAttributes_.add(core::Attribute(cnsDefinition(), cns));
}

void Identify::setNamespaceId(uint32_t namespaceId) {
    inputAttributes_.add(core::Attribute(namespaceIdDefinition(), namespaceId));
}

void Identify::setCommandSetIdentifier(uint8_t csi) { inputAttributes_.add(core::Attribute(csiDefinition(), csi)); }

core::Status Identify::canRun() {
    ZELT_TRACE_SCOPE();
    const uint8_t cns = inputAttributes_.getUInt8Attribute(cnsDefinition());
    if (device_ == nullptr || !device_->supports("NVME")) return core::Status::deviceDoesNotSupportThisCommandSet();
    const core::Device& device = *device_;
    const bool refused =
        (cns == 0x02 && !deviceHas(device, NVMe1Point2OrGreater)) ||
        ((cns == 0x03 || cns == 0x14 || cns == 0x15) && !deviceHas(device, NVMe1Point3OrGreater)) ||
        ((cns == 0x10 || cns == 0x12 || cns == 0x13) && !deviceHas(device, NamespaceManagementSupported));
    return refused ? core::Status::deviceDoesNotSupportThisCommandSet() : core::Status::completedSuccessfully();
}

core::Status Identify::identify() {
    ZELT_TRACE_SCOPE();
    core::Status status = canRun();
    if (status != core::Status::completedSuccessfully()) return status;

    commands::nvme::Identify command;
    const uint32_t namespaceId = inputAttributes_.getUInt32Attribute(namespaceIdDefinition());
    // With namespace management, a namespace is asked for as an allocated one, which also answers
    // for a namespace that is not attached; that command path keeps the plain form.
    if (inputAttributes_.getUInt8Attribute(cnsDefinition()) == cnsNamespace &&
        deviceHas(*device_, NamespaceManagementSupported) && namespaceId != allNamespaces &&
        !deviceHas(*device_, IsCommandPathNVMeCVNE))
        setControllerNamespaceStructure(cnsAllocatedNamespace);

    const uint8_t cns = inputAttributes_.getUInt8Attribute(cnsDefinition());
    const uint8_t csi = inputAttributes_.getUInt8Attribute(csiDefinition());
    ZELT_LOG(info) << "CNS  = " << unsigned(cns);
    ZELT_LOG(info) << "NSID = " << namespaceId;
    ZELT_LOG(info) << "CSI  = " << unsigned(csi);

    command.setNamespaceId(namespaceId);
    command.setCNS(cns);
    command.setCommandSetIdentifier(csi);
    core::CommandResult result = device_->execute(command);
    identifyData_ = result.getOutputPayload(); // whatever the status: the caller reads the status first
    return result.getStatus();
}

std::unique_ptr<core::xml::XmlObject> Identify::toXmlObject() {
    static const core::AttributeCollection none;
    return renderIdentifyData(inputAttributes_.getUInt8Attribute(cnsDefinition()), identifyData_,
                              device_ != nullptr ? device_->getAttributes() : none);
}

namespace {

// The steps every query shares: one Identify of the given CNS for NSID 0, its status logged under
// the query's name, and the answer stored through `store` only on success.
template <class Store>
core::Status runQuery(const std::shared_ptr<core::Device>& device, uint8_t cns, const char* query, int line,
                      const char* before, Store&& store) {
    Identify identify(device);
    if (before != nullptr && core::log::isEnabled()) core::log::write(core::log::info, __FILE__, line, query, before);
    identify.setControllerNamespaceStructure(cns);
    identify.setNamespaceId(0);
    const core::Status status = identify.identify();
    if (core::log::isEnabled())
        core::log::write(core::log::debug, __FILE__, line, query, "Identify status : " + status.getMessage());
    if (status == core::Status::completedSuccessfully()) {
        static const core::AttributeCollection none;
        store(identify.getIdentifyData(), device != nullptr ? device->getAttributes() : none);
    }
    return status;
}

} // namespace

core::Status getActiveNamespacesList(const std::shared_ptr<core::Device>& device, std::vector<uint32_t>& namespaces) {
    return runQuery(
        device, cnsAllocatedNamespaceList, __func__, __LINE__,
        "Sending the identify command to get the namespace list.",
        [&](const core::Payload& data, const core::AttributeCollection&) { namespaces = parseNamespaceIdList(data); });
}

core::Status readProductType(const std::shared_ptr<core::Device>& device, uint8_t& productType) {
    ZELT_TRACE_SCOPE();
    return runQuery(device, 0x01, __func__, __LINE__, nullptr,
                    [&](const core::Payload& data, const core::AttributeCollection& attributes) {
                        productType = parseProductType(data, attributes);
                    });
}

core::Status isNamespaceProtected(const std::shared_ptr<core::Device>& device, bool& isProtected) {
    ZELT_TRACE_SCOPE();
    return runQuery(device, cnsNamespace, __func__, __LINE__, nullptr,
                    [&](const core::Payload& data, const core::AttributeCollection& attributes) {
                        isProtected = parseNamespaceWriteProtected(data, attributes);
                    });
}

core::Status readNamespaceTotalNVMCapacity(const std::shared_ptr<core::Device>& device,
                                           boost::multiprecision::uint128_t& capacity) {
    ZELT_TRACE_SCOPE();
    return runQuery(device, 0x01, __func__, __LINE__, "Sending the identify command to get the total NVM capacity.",
                    [&](const core::Payload& data, const core::AttributeCollection& attributes) {
                        capacity = parseTotalNVMCapacity(data, attributes);
                    });
}

std::vector<uint32_t> parseNamespaceIdList(const core::Payload& data) {
    std::vector<uint32_t> namespaces;
    if (data.size() < identifySize) return namespaces;
    const auto bytes = core::bytesOf(data).first(identifySize);
    for (size_t offset = 0; offset < identifySize; offset += 4) {
        const uint32_t namespaceId = core::le32(bytes, offset);
        if (namespaceId == 0) break;
        namespaces.push_back(namespaceId);
    }
    return namespaces;
}

uint8_t parseProductType(const core::Payload& data, const core::AttributeCollection& deviceAttributes) {
    if (data.size() < identifySize) return 0;
    static const core::Attribute product = attributes::Product();
    static const std::string family = families::name(families::Role::ProductTypeFamily);
    // Letter case counts: the product tables store the name exactly.
    if (deviceAttributes.getStringAttribute(product) != family) return 0;
    return data.data()[field::vendorSpecific.offset + 773];
}

bool parseNamespaceWriteProtected(const core::Payload& data, const core::AttributeCollection& deviceAttributes) {
    if (data.size() < identifySize) return false;
    if (!deviceAttributes.getBooleanAttribute(NVMe1Point4OrGreater())) return false;
    return (data.data()[99] & 0x01) != 0;
}

boost::multiprecision::uint128_t parseTotalNVMCapacity(const core::Payload& data,
                                                       const core::AttributeCollection& deviceAttributes) {
    boost::multiprecision::uint128_t capacity = 0;
    if (data.size() < identifySize) return capacity;
    if (!deviceAttributes.getBooleanAttribute(NVMe1Point2OrGreater())) return capacity;
    capacity = core::le64(data, field::totalNvmCapacity.offset + 8);
    capacity <<= 64;
    capacity |= core::le64(data, field::totalNvmCapacity.offset);
    return capacity;
}

} // namespace zelt::features::identify::nvme
