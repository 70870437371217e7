#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/features/identify/IdentifyInterface.h"

namespace zelt::features::identify::nvme {

// NVMe Identify by CNS, namespace and command set, all three taken from the input attributes
// "ControllerNamespaceStructure", "NamespaceId" and "CSI".
class Identify : public IdentifyInterface {
public:
    // No request defaults: absent attributes read as 0.
    explicit Identify(const std::shared_ptr<core::Device>& device);
    // Adds CNS 00h when absent, and an NSID when absent: the device's namespace (FFFFFFFFh when it
    // has none), or 0 for the namespace lists 02h and 10h.
    Identify(const std::shared_ptr<core::Device>& device, const core::AttributeCollection& attributes);
    ~Identify() override;

    // Each replaces the entry of exactly that name.
    void setControllerNamespaceStructure(uint8_t cns);
    void setNamespaceId(uint32_t namespaceId);
    void setCommandSetIdentifier(uint8_t csi);

    // The statuses are returned, not recorded: the front records them.
    core::Status identify() override;
    core::Status canRun() override;
    // The renderer of the current CNS over the data; never null.
    std::unique_ptr<core::xml::XmlObject> toXmlObject() override;
};

// One Identify each, answering one question; the output is left untouched unless the returned
// status is success.
core::Status getActiveNamespacesList(const std::shared_ptr<core::Device>& device, std::vector<uint32_t>& namespaces);
core::Status readProductType(const std::shared_ptr<core::Device>& device, uint8_t& productType);
core::Status isNamespaceProtected(const std::shared_ptr<core::Device>& device, bool& isProtected);
core::Status readNamespaceTotalNVMCapacity(const std::shared_ptr<core::Device>& device,
                                           boost::multiprecision::uint128_t& capacity);

// The parsers of the four answers; fewer than 4096 bytes give the empty value (empty list, 0, false).
std::vector<uint32_t> parseNamespaceIdList(const core::Payload& data);
uint8_t parseProductType(const core::Payload& data, const core::AttributeCollection& deviceAttributes);
bool parseNamespaceWriteProtected(const core::Payload& data, const core::AttributeCollection& deviceAttributes);
boost::multiprecision::uint128_t parseTotalNVMCapacity(const core::Payload& data,
                                                       const core::AttributeCollection& deviceAttributes);

} // namespace zelt::features::identify::nvme
