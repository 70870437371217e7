#pragma once

#include <memory>

#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/features/feature/Feature.h"

namespace zelt::features::identify {

// An identify job of any protocol: run it, check it, render what the drive returned. The request
// comes from the input attributes; the data is the output of the last identify command sent.
class IdentifyInterface : public Feature {
public:
    explicit IdentifyInterface(const std::shared_ptr<core::Device>& device);
    IdentifyInterface(const std::shared_ptr<core::Device>& device, const core::AttributeCollection& attributes);
    ~IdentifyInterface() override;

    virtual core::Status identify() = 0;
    virtual core::Status canRun() = 0;
    // A new tree that the caller owns; never null.
    virtual std::unique_ptr<core::xml::XmlObject> toXmlObject() = 0;

    // Shares the buffer: a later identify replaces the object's handle, not these bytes.
    core::Payload getIdentifyData() const { return identifyData_; }
    const std::shared_ptr<core::Device>& getDevice() const { return device_; }

protected:
    // Adds to another identify object's request (the front sets its protocol object's).
    static void addInputAttribute(IdentifyInterface& target, const core::Attribute& attribute);

    // Declared in this order so that the data is released before the device.
    std::shared_ptr<core::Device> device_;
    core::Payload identifyData_;
};

} // namespace zelt::features::identify
