// The platform half of the SG finder: the /dev/disks listings, the partition matching, the
// connection of one device and the command-path detection.
#include <sys/stat.h>

#include <unordered_map>

#include "zelt/command_paths/linux/ata/command_path_ata_scsi_sg/CommandPath_ATA_SCSI_SG.h"
#include "zelt/connections/linux/connection_path/Connection_Path.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Globals.h"
#include "zelt/core/Log.h"
#include "zelt/core/PosixCalls.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"
#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"

namespace zelt::device_finders::sg {

namespace attributes = zelt::core::attributes;

// Ends in a slash because the bare names of the disk listing are appended to it directly.
const std::string DeviceFinder::disksFolder = "/dev/disks/";
// Partition nodes end in ":" and a number; "+" so that ":10" and above are partitions too.
const std::string DeviceFinder::diskListing =
    "ls /dev/disks 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -vE ':[[:digit:]]+$'";
// The glob makes ls print full paths, so the text before the partition number can be compared with
// a device's DevicePath as it stands.
const std::string DeviceFinder::partitionListing =
    "ls /dev/disks/* 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -E ':[[:digit:]]+$'";

namespace {

const std::string ataCommandSet = "ATA";

std::string devicePathOf(const zelt::core::Device& device) {
    return device.getAttributes().getStringAttribute(attributes::DevicePath());
}

} // namespace

void DeviceFinder::scanPhysicalDevices(std::vector<std::unique_ptr<zelt::core::Device>>& found) {
    ZELT_TRACE_SCOPE();
    std::vector<std::string> names;
    if (!zelt::core::callCommand(diskListing, names)) {
        ZELT_LOG(error) << "Failed to call command to retrieve list of /dev/disks paths.";
        // Nothing has been added at this point, so a full scan ends up with no disks and skips the
        // partitions.
        return;
    }
    found.reserve(found.size() + names.size());
    for (const std::string& name : names) {
        const std::string path = disksFolder + name;
        struct stat status;
        // A listed name may be gone by now; such an entry gives no device, and the loop goes on
        // with the next.
        if (zelt::core::posixCalls().stat(path.c_str(), &status) != 0) {
            ZELT_LOG(debug) << "Failed to find " << path;
            continue;
        }
        ZELT_LOG(info) << "Checking device: " << path;
        ZELT_LOG(info) << "Creating Drive object";
        auto device = std::make_unique<zelt::core::Device>();
        device->addAttribute(zelt::core::Attribute(attributes::DevicePath(), path));
        // The result is not used: a disk that does not open or has no supported command path is
        // still added, with its DevicePath alone.
        scan(device);
        found.push_back(std::move(device));
    }
}

void DeviceFinder::scanLogicalDevices(std::vector<std::unique_ptr<zelt::core::Device>>& found) {
    ZELT_TRACE_SCOPE();
    std::vector<std::string> partitions;
    if (!zelt::core::callCommand(partitionListing, partitions)) return;
    // The first disk of each exact DevicePath, so that matching stays linear in the listing.
    std::unordered_map<std::string, zelt::core::Device*> disksByPath;
    // The map points to devices owned by found, which must therefore not lose any while the map is
    // in use.
    disksByPath.reserve(found.size());
    for (auto& device : found) disksByPath.emplace(devicePathOf(*device), device.get());
    for (const std::string& partition : partitions) {
        ZELT_LOG(info) << "Searching for a device for partition: " << partition;
        // Splits at the last colon because disk names may hold colons themselves:
        // /dev/disks/mpx.vmhba0:C0:T0:L0:1 belongs to /dev/disks/mpx.vmhba0:C0:T0:L0.
        const size_t colon = partition.rfind(':');
        const std::string diskPath = colon == std::string::npos ? partition : partition.substr(0, colon);
        auto disk = disksByPath.find(diskPath);
        // A partition whose disk is not among those found, for instance because its stat failed,
        // is passed over.
        if (disk == disksByPath.end()) continue;
        ZELT_LOG(info) << "Partition match found found! Device Path: " << disk->first;
        zelt::core::AttributeCollection entry;
        entry.add(zelt::core::Attribute(attributes::Path(), partition));
        disk->second->addPartition(entry);
    }
}

bool DeviceFinder::scan(std::unique_ptr<zelt::core::Device>& device) {
    const std::string path = devicePathOf(*device);
    // Shared, as the command path built from it outlives this method when the path test passes.
    auto connection = std::make_shared<zelt::connections::path::Connection>(path);
    if (connection->open() != zelt::core::Status::completedSuccessfully()) return false;
    return detectCommandPath(*device, connection);
}

bool DeviceFinder::detectCommandPath(zelt::core::Device& device,
                                     const std::shared_ptr<zelt::core::Connection>& connection) {
    ZELT_TRACE_SCOPE();
    auto path = std::make_shared<zelt::command_paths::ata::scsi_sg::CommandPath>(connection);
    // The device is changed only after this test, so a failed one leaves it without a new path,
    // command set or identifier.
    if (!path->test(device.getAttributes())) return false;
    ZELT_LOG(info) << "Found a supported command path: " << path->getName();
    device.addCommandPath(path);
    // The set is tied to the path by name, so the name given here must be that of the path just
    // added.
    device.addCommandSet(ataCommandSet, path->getName());
    device.addProtocolIdentifier(zelt::protocol_identifiers::ata::ProtocolIdentifier());
    return true;
}

} // namespace zelt::device_finders::sg
