#include "zelt/features/identify/IdentifyInterface.h"

namespace zelt::features::identify {

IdentifyInterface::IdentifyInterface(const std::shared_ptr<core::Device>& device) : device_(device) {}

IdentifyInterface::IdentifyInterface(const std::shared_ptr<core::Device>& device,
                                     const core::AttributeCollection& attributes)
    : device_(device) {
    inputAttributes_ = attributes;
}

IdentifyInterface::~IdentifyInterface() = default;

void IdentifyInterface::addInputAttribute(IdentifyInterface& target, const core::Attribute& attribute) {
    target.inputAttributes_.add(attribute);
}

} // namespace zelt::features::identify
