#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"

#include <algorithm>
#include <array>

#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/CommandPath_NVME_ESXI.h"
#include "zelt/command_paths/esxi/nvme/command_path_nvme_tavo/CommandPath_NVME_TAVO.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/commands/commands_nvme/IdentifyControllerFields.h"
#include "zelt/connections/esxi/connection_path_esxi/Connection_Path_ESXi.h"
#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"
#include "zelt/connections/esxi/connection_path_tavo/Connection_Path_TAVO.h"
#include "zelt/core/ByteReader.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"

namespace zelt::device_finders::nvme {

namespace attr = core::attributes;
namespace management = connections::management;
namespace controllerField = commands::nvme::controllerFields;

namespace {

// The driver-wide interfaces and their list callbacks.
constexpr management::CallbackSpec inboxCallbacks[] = {
    {16, {4, DeviceFinder::adapterListSize}, {1, 1}},
    {17, {4, 4}, {0, 0}}, // declared for the driver; never invoked here
};
constexpr management::CallbackSpec tavoCallbacks[] = {
    {17, {4, DeviceFinder::adapterListSize}, {1, 1}},
};

enum class ListOutcome { Listed, NotOpened, NotRetrieved };

// Opens the driver-wide interface, invokes its list callback once and closes it at once.
ListOutcome readAdapterList(const char* name, const char* vendor, std::span<const management::CallbackSpec> callbacks,
                            const DeviceFinder::AdapterListLayout& layout, std::vector<std::string>& names) {
    uint64_t handle = 0;
    if (management::openHandle(name, vendor, callbacks, handle) != 0) return ListOutcome::NotOpened;
    uint32_t count = 0;
    std::array<uint8_t, DeviceFinder::adapterListSize> list{};
    int32_t result = management::invoke(handle, callbacks[0].id, &count, list.data());
    management::destroyHandle(handle);
    if (result != 0) return ListOutcome::NotRetrieved;
    DeviceFinder::appendAdapterNames(list, int32_t(count), layout, names);
    return ListOutcome::Listed;
}

bool succeeded(const core::CommandResult& record) {
    return record.getStatus() == core::Status::completedSuccessfully();
}

bool allZero(const core::Payload& data) {
    const uint8_t* bytes = data.data();
    return std::all_of(bytes, bytes + data.size(), [](uint8_t b) { return b == 0; });
}

std::unique_ptr<core::Device> namespaceDevice(const core::Device& candidate, uint32_t namespaceId) {
    auto device = std::make_unique<core::Device>(candidate);
    device->addAttribute(core::Attribute(attr::NamespaceId(), namespaceId));
    return device;
}

// Opens the connection, tests the path on it and equips the device when both work.
template <class ConnectionType, class PathType>
bool connectThrough(core::Device& device) {
    std::string path = device.getAttributes().getStringAttribute(attr::DevicePath());
    auto connection = std::make_shared<ConnectionType>(path);
    if (connection->open() != core::Status::completedSuccessfully()) return false;
    auto commandPath = std::make_shared<PathType>(connection);
    if (!commandPath->test(device.getAttributes())) return false;
    device.addCommandPath(commandPath);
    device.addProtocolIdentifier(protocol_identifiers::nvme::ProtocolIdentifier());
    device.addCommandSet("NVME", commandPath->getName());
    return true;
}

} // namespace

DeviceFinder::DeviceFinder() : core::DeviceFinder(finderName) {}

std::unique_ptr<core::DeviceFinder> DeviceFinder::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::DeviceFinder>(*this);
}

void DeviceFinder::copyFrom(const DeviceFinder& other) {
    flag_ = other.flag_;
    text_ = other.text_;
    core::DeviceFinder::copyFrom(other);
}

void DeviceFinder::appendAdapterNames(std::span<const uint8_t> list, int32_t count, const AdapterListLayout& layout,
                                      std::vector<std::string>& names) {
    if (count <= 0) return;
    size_t entries = size_t(count);
    size_t capacity = std::min(layout.capacity, list.size() / layout.entrySize);
    if (entries > capacity) {
        ZELT_LOG(warning) << "The driver reported " << count << " NVMe adapters; its list holds " << capacity
                          << ", the rest are not read";
        entries = capacity;
    }
    names.reserve(names.size() + entries);
    for (size_t i = 0; i < entries; ++i) {
        // A name without a NUL ends with its entry, never beyond it.
        const uint8_t* name = list.data() + i * layout.entrySize + layout.nameOffset;
        names.push_back(core::Strings::clean(core::Strings::fromBuffer(name, layout.entrySize - layout.nameOffset)));
    }
}

bool DeviceFinder::getNVMeAdaptersESXi(std::vector<std::string>& names) {
    ZELT_TRACE_SCOPE();
    switch (readAdapterList(management::inboxDriverName, management::inboxVendor, inboxCallbacks, inboxList, names)) {
    case ListOutcome::NotOpened:
        ZELT_LOG(debug)
            << "Failed to initialize VMK handle to retrieve NVMe adapter list using ESXi Inbox NVMe Driver.";
        return false;
    case ListOutcome::NotRetrieved:
        ZELT_LOG(debug) << "Failed to retrieve NVMe adapter list using ESXi Inbox NVMe Driver.";
        return false;
    case ListOutcome::Listed:
        break;
    }
    return true;
}

bool DeviceFinder::getNVMeAdaptersTAVO(std::vector<std::string>& names) {
    ZELT_TRACE_SCOPE();
    switch (readAdapterList(management::tavoName, management::tavoVendor, tavoCallbacks, tavoList, names)) {
    case ListOutcome::NotOpened:
        ZELT_LOG(debug) << "Failed to initialize VMK handle to retrieve NVMe adapter list using TAVO Driver.";
        return false;
    case ListOutcome::NotRetrieved:
        ZELT_LOG(debug) << "Failed to retrieve NVMe adapter list using TAVO Driver.";
        return false;
    case ListOutcome::Listed:
        break;
    }
    return true;
}

void DeviceFinder::scan(std::vector<std::unique_ptr<core::Device>>& devices) {
    ZELT_TRACE_SCOPE();
    std::vector<std::unique_ptr<core::Device>> found;
    scanPhysicalDevices(found);
    devices.reserve(devices.size() + found.size());
    for (auto& device : found) devices.push_back(std::move(device));
}

void DeviceFinder::scanPhysicalDevices(std::vector<std::unique_ptr<core::Device>>& devices) {
    ZELT_TRACE_SCOPE();
    std::vector<std::string> names;
    bool listed = getNVMeAdaptersTAVO(names) || getNVMeAdaptersESXi(names);
    if (listed) {
        // An empty list from a driver that answered ends the search.
        for (const auto& name : names) {
            auto candidate = std::make_unique<core::Device>();
            candidate->addAttribute(core::Attribute(attr::DevicePath(), name));
            // Placeholders until the identifier reads the drive's own texts.
            candidate->addAttribute(core::Attribute(attr::Firmware(), true));
            candidate->addAttribute(core::Attribute(attr::ModelNumber(), true));
            handleCandidate(std::move(candidate), devices);
        }
        return;
    }
    for (int n = 0; n < probeNameCount; ++n) {
        auto candidate = std::make_unique<core::Device>();
        candidate->addAttribute(core::Attribute(attr::DevicePath(), management::tavoName + std::to_string(n)));
        handleCandidate(std::move(candidate), devices);
    }
}

void DeviceFinder::handleCandidate(std::unique_ptr<core::Device> candidate,
                                   std::vector<std::unique_ptr<core::Device>>& devices) {
    if (!scan(candidate)) return;
    if (enumerateActiveNamespaces(candidate, devices)) return;
    ZELT_LOG(debug) << "No active namespaces were found.";
    devices.push_back(std::move(candidate));
}

bool DeviceFinder::enumerateActiveNamespaces(std::unique_ptr<core::Device>& device,
                                             std::vector<std::unique_ptr<core::Device>>& devices) {
    ZELT_TRACE_SCOPE();
    commands::nvme::Identify identify;
    identify.setCNS(2);
    core::CommandResult activeList = device->execute(identify);
    if (succeeded(activeList)) {
        ZELT_LOG(info) << "Retrieved number of active namespaces.";
        const core::Payload& list = activeList.getOutputPayload();
        bool appended = false;
        for (size_t at = 0; at + 4 <= list.size(); at += 4) {
            uint32_t namespaceId = core::le32(list, at);
            if (namespaceId == 0) break;
            devices.push_back(namespaceDevice(*device, namespaceId));
            ZELT_LOG(debug) << "Found NVMe device with unique namespace via identify active namespaces.";
            ZELT_LOG(debug) << "NSID = " << namespaceId;
            appended = true;
        }
        if (appended) return true;
    }

    identify.setCNS(1);
    core::CommandResult controller = device->execute(identify);
    core::Payload data = succeeded(controller) ? controller.getOutputPayload() : core::Payload();
    if (data.size() < controllerField::structureSize) return false;
    ZELT_LOG(debug) << "Retrieved NVMe controller data. Looking for number of namespaces";
    int32_t namespaceCount = int32_t(core::le32(data, controllerField::namespaceCount.offset));
    if (namespaceCount <= 0) return false;
    // A drive reporting billions of namespaces would hold the scan for hours.
    if (namespaceCount > largestNamespaceScan) {
        ZELT_LOG(warning) << "The controller reports " << namespaceCount << " namespaces; only the first "
                          << largestNamespaceScan << " are asked for";
        namespaceCount = largestNamespaceScan;
    }

    identify.setCNS(0);
    bool appended = false;
    for (int32_t i = 1; i <= namespaceCount; ++i) {
        identify.setNamespaceId(uint32_t(i));
        core::CommandResult record = device->execute(identify);
        if (!succeeded(record)) continue;
        ZELT_LOG(debug) << "Successfully sent identify namespace command.";
        if (allZero(record.getOutputPayload())) continue;
        devices.push_back(namespaceDevice(*device, uint32_t(i)));
        ZELT_LOG(debug) << "Found NVMe device with unique namespace identify controller/namespace.";
        ZELT_LOG(debug) << "NSID = " << i;
        appended = true;
    }
    return appended;
}

bool DeviceFinder::scan(std::unique_ptr<core::Device>& device) {
    if (!device) return false;
    if (connectESXi(*device)) return true;
    if (connectTAVO(*device)) return true;
    ZELT_LOG(error) << "Failed to connect to device. Ignoring "
                    << device->getAttributes().getStringAttribute(attr::DevicePath());
    return false;
}

bool DeviceFinder::connectESXi(core::Device& device) {
    return connectThrough<connections::path_esxi::Connection, command_paths::nvme::esxi::CommandPath>(device);
}

bool DeviceFinder::connectTAVO(core::Device& device) {
    return connectThrough<connections::path_tavo::Connection, command_paths::nvme::tavo::CommandPath>(device);
}

} // namespace zelt::device_finders::nvme
