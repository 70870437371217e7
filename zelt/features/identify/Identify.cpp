#include "zelt/features/identify/Identify.h"

#include "zelt/core/Log.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/features/identify/ATAIdentify.h"
#include "zelt/features/identify/NVMeIdentify.h"

namespace zelt::features::identify {

Identify::Identify(const std::shared_ptr<core::Device>& device, const core::AttributeCollection& attributes)
    : IdentifyInterface(device, attributes) {
    setIdentifyObject();
}

Identify::Identify(const std::shared_ptr<core::Device>& device) : IdentifyInterface(device) { setIdentifyObject(); }

Identify::~Identify() = default;

void Identify::setIdentifyObject() {
    ZELT_TRACE_SCOPE();
    core::Status status = core::Status::completedSuccessfully();
    identifyObject_.reset();
    // ATA first: a device that speaks both gets the ATA job.
    if (device_ != nullptr && device_->supports("ATA")) {
        ZELT_LOG(info) << "Drive has ATA protocol.";
        identifyObject_ = std::make_unique<ata::Identify>(device_, inputAttributes_);
    } else if (device_ != nullptr && device_->supports("NVME")) {
        ZELT_LOG(info) << "Drive has NVMe protocol.";
        identifyObject_ = std::make_unique<nvme::Identify>(device_, inputAttributes_);
    } else {
        status = core::Status::deviceDoesNotSupportThisCommandSet();
    }
    setStatus(status);
    ZELT_LOG(info) << "Status: " << status.toString();
}

core::Status Identify::canRun() {
    ZELT_TRACE_SCOPE();
    core::Status status = core::Status::deviceDoesNotSupportThisCommandSet();
    if (identifyObject_ != nullptr) status = identifyObject_->canRun();
    setStatus(status);
    ZELT_LOG(info) << "Status: " << status.toString();
    return status;
}

core::Status Identify::identify() {
    ZELT_TRACE_SCOPE();
    core::Status status = canRun();
    if (status == core::Status::completedSuccessfully() && identifyObject_ != nullptr)
        status = identifyObject_->identify();
    setStatus(status);
    return status;
}

std::unique_ptr<core::xml::XmlObject> Identify::toXmlObject() {
    if (identifyObject_ == nullptr) return std::make_unique<core::xml::XmlObject>();
    return identifyObject_->toXmlObject();
}

core::Payload Identify::getIdentifyData() const {
    return identifyObject_ != nullptr ? identifyObject_->getIdentifyData() : core::Payload();
}

void Identify::setControllerNamespaceStructure(uint8_t cns) {
    if (identifyObject_ == nullptr) return;
    static const core::Attribute definition = properties::ControllerNamespaceStructure();
    addInputAttribute(*identifyObject_, core::Attribute(definition, cns));
}

void Identify::setNamespaceId(uint32_t namespaceId) {
    if (identifyObject_ == nullptr) return;
    static const core::Attribute definition = properties::NamespaceId();
    addInputAttribute(*identifyObject_, core::Attribute(definition, namespaceId));
}

} // namespace zelt::features::identify
