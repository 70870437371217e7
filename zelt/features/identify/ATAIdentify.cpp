#include "zelt/features/identify/ATAIdentify.h"

#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/core/Log.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/features/identify/ATAIdentifyDeviceData.h"

namespace zelt::features::identify::ata {

Identify::Identify(const std::shared_ptr<core::Device>& device, const core::AttributeCollection& attributes)
    : IdentifyInterface(device, attributes) {}

Identify::Identify(const std::shared_ptr<core::Device>& device) : IdentifyInterface(device) {}

Identify::~Identify() = default;

core::Status Identify::canRun() {
    ZELT_TRACE_SCOPE();
    if (device_ == nullptr || !device_->supports("ATA")) return core::Status::deviceDoesNotSupportThisCommandSet();
    // The parameters of an NVMe Identify request: this job cannot serve them.
    static const core::Attribute cns = properties::ControllerNamespaceStructure();
    static const core::Attribute namespaceId = properties::NamespaceId();
    if (inputAttributes_.contains(cns) || inputAttributes_.contains(namespaceId))
        return core::Status::theSelectedDriveDoesNotSupportThisFeature();
    return core::Status::completedSuccessfully();
}

core::Status Identify::identify() {
    ZELT_TRACE_SCOPE();
    core::Status status = canRun();
    if (status != core::Status::completedSuccessfully()) return status;

    static const core::Attribute csmi = core::attributes::CSMI();
    if (!device_->getAttributes().getBooleanAttribute(csmi)) {
        ZELT_LOG(debug) << "Attempting ReadDMA first to clear potential PIO errors";
        commands::ata::ReadDMA readDMA;
        readDMA.setSectorCount(1);
        readDMA.setLBA(0);
        if (device_->execute(readDMA).getStatus() != core::Status::completedSuccessfully()) {
            ZELT_LOG(debug) << "ReadDMA failed for some reason. Trying CheckPowerMode instead";
            device_->execute(commands::ata::CheckPowerMode());
        }
    }

    core::CommandResult result = device_->execute(commands::ata::IdentifyDevice());
    identifyData_ = result.getOutputPayload(); // whatever the status: the caller reads the status first
    return result.getStatus();
}

std::unique_ptr<core::xml::XmlObject> Identify::toXmlObject() {
    static const core::AttributeCollection none;
    return IdentifyDeviceData::toXmlObject(identifyData_, device_ != nullptr ? device_->getAttributes() : none);
}

} // namespace zelt::features::identify::ata
