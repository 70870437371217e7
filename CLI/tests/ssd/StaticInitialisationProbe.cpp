// Reaches the drive feature from this unit's static initialisation, in whatever order the units
// are initialised; checked from another unit by FeatureTest.

#include <string>

#include "CLI/OrvexSSDFeature.h"

namespace ssd_static_probe {
extern const std::string nameSeen;
extern const cli::ssd::SSDFeature* const featureSeen;
extern const cli::framework::CommandSpecPart driveTargetCopy;

const std::string nameSeen = cli::ssd::feature().getName();
const cli::ssd::SSDFeature* const featureSeen = &cli::ssd::feature();
const cli::framework::CommandSpecPart driveTargetCopy = cli::ssd::requiredDriveTarget;
} // namespace ssd_static_probe
