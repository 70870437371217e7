#pragma once

#include <cstdint>
#include <memory>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/features/identify/IdentifyInterface.h"

namespace zelt::features::identify {

// The protocol-neutral front: picks the ATA or NVMe identify object by the device's command sets,
// forwards the job to it and records each outcome in its own status.
class Identify : public IdentifyInterface {
public:
    Identify(const std::shared_ptr<core::Device>& device, const core::AttributeCollection& attributes);
    explicit Identify(const std::shared_ptr<core::Device>& device);
    ~Identify() override;

    core::Status identify() override;
    core::Status canRun() override;
    // The protocol object's tree, or an empty Object without one.
    std::unique_ptr<core::xml::XmlObject> toXmlObject() override;

    // The protocol object's data (hides the front's own, which stays empty).
    core::Payload getIdentifyData() const;
    // Both reach the protocol object's own copy of the request; nothing without one.
    void setControllerNamespaceStructure(uint8_t cns);
    void setNamespaceId(uint32_t namespaceId);

    // The protocol object, or null when the device speaks neither protocol.
    const IdentifyInterface* getIdentifyObject() const { return identifyObject_.get(); }

private:
    void setIdentifyObject();

    std::unique_ptr<IdentifyInterface> identifyObject_;
};

} // namespace zelt::features::identify
