#pragma once

#include <memory>

#include "zelt/features/identify/IdentifyInterface.h"

namespace zelt::features::identify::ata {

// ATA IDENTIFY DEVICE. Unless the device is a CSMI one, a one-sector READ DMA (or, when that
// fails, CHECK POWER MODE) goes first to clear an error that an earlier PIO transfer may have left.
class Identify : public IdentifyInterface {
public:
    Identify(const std::shared_ptr<core::Device>& device, const core::AttributeCollection& attributes);
    explicit Identify(const std::shared_ptr<core::Device>& device);
    ~Identify() override;

    // The statuses are returned, not recorded: the front records them.
    core::Status identify() override;
    core::Status canRun() override;
    // "ATA Identify Device" over the data and the device's identified texts.
    std::unique_ptr<core::xml::XmlObject> toXmlObject() override;
};

} // namespace zelt::features::identify::ata
