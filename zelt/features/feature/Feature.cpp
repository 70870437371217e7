/*
 * Holds the state that features share and reports changes of status and progress to a host. Both
 * setters store before they call the hook, so a hook that reads the value back through the getter
 * sees the new one.
 */
#include "zelt/features/feature/Feature.h"

#include <utility>

namespace zelt::features {

Feature::Feature()
    : system_(std::make_shared<zelt::core::System>()), status_(zelt::core::Status::completedSuccessfully()) {}

Feature::Feature(const zelt::core::AttributeCollection& attributes, std::shared_ptr<zelt::core::System> system)
    : inputAttributes_(attributes), system_(std::move(system)), status_(zelt::core::Status::completedSuccessfully()) {}

Feature::~Feature() = default;

void Feature::setStatus(const zelt::core::Status& status) {
    status_ = status;
    // Without a context the hook stays silent, even if it is set.
    if (callbacks_.statusCallback != nullptr && callbacks_.context != nullptr)
        callbacks_.statusCallback(callbacks_.context, status);
}

void Feature::setProgress(uint8_t progress) {
    progress_ = progress;
    if (callbacks_.progressCallback != nullptr && callbacks_.context != nullptr)
        callbacks_.progressCallback(callbacks_.context, progress);
}

} // namespace zelt::features
