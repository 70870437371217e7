#include "zelt/core/device/DeviceManager.h"

#include <algorithm>
#include <unordered_map>

#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/LogAs.h"

namespace zelt::core {

namespace attr = zelt::core::attributes;

namespace {

template <class Participants, class Participant>
void replaceByName(Participants& stored, const Participant& participant) {
    const std::string name = participant.getName();
    auto same = std::find_if(stored.begin(), stored.end(), [&](const auto& entry) { return entry->getName() == name; });
    if (same != stored.end()) stored.erase(same);
    stored.emplace_back(participant.clone());
}

template <class Participants>
typename Participants::value_type findByName(const Participants& stored, const std::string& name) {
    for (const auto& entry : stored)
        if (entry->getName() == name) return entry;
    return nullptr;
}

template <class Participants>
void sortByPriority(Participants& participants) {
    std::sort(participants.begin(), participants.end(),
              [](const auto& a, const auto& b) { return a->getPriority() < b->getPriority(); });
}

} // namespace

void DeviceManager::addDeviceFinder(const DeviceFinder& finder) { replaceByName(deviceFinders_, finder); }

void DeviceManager::addDeviceFinderExtension(const DeviceFinderExtension& extension) {
    replaceByName(deviceFinderExtensions_, extension);
}

void DeviceManager::addProductIdentifier(const ProductIdentifier& identifier) {
    productIdentifiers_.emplace_back(identifier.clone());
}

void DeviceManager::addDevice(const Device& device) { devices_.push_back(std::make_shared<Device>(device)); }

std::shared_ptr<DeviceFinder> DeviceManager::getDeviceFinder(const std::string& name) const {
    return findByName(deviceFinders_, name);
}

std::shared_ptr<DeviceFinderExtension> DeviceManager::getDeviceFinderExtension(const std::string& name) const {
    return findByName(deviceFinderExtensions_, name);
}

void DeviceManager::removeDeviceFinder(const DeviceFinder& finder) {
    const std::string name = finder.getName();
    std::erase_if(deviceFinders_, [&](const auto& entry) { return entry->getName() == name; });
}

void DeviceManager::renumber() {
    const Attribute index = attr::Index();
    for (size_t i = 0; i < devices_.size(); ++i) devices_[i]->addAttribute(Attribute(index, int32_t(i)));
}

bool DeviceManager::removeDevice(int index) {
    const Attribute definition = attr::Index();
    auto found = std::find_if(devices_.begin(), devices_.end(), [&](const auto& device) {
        return device->getAttributes().getInt32Attribute(definition) == index;
    });
    bool removed = found != devices_.end();
    if (removed) devices_.erase(found);
    renumber();
    return removed;
}

bool DeviceManager::removeDevice(const std::shared_ptr<Device>& device) {
    auto found = std::find(devices_.begin(), devices_.end(), device);
    bool removed = found != devices_.end();
    if (removed) devices_.erase(found);
    renumber();
    return removed;
}

bool DeviceManager::compareDevices(const std::shared_ptr<Device>& a, const std::shared_ptr<Device>& b) {
    const Attribute raidMember = attr::RAIDMember();
    bool memberA = a->getAttributes().getBooleanAttribute(raidMember);
    bool memberB = b->getAttributes().getBooleanAttribute(raidMember);
    if (memberA != memberB) return memberB;
    const Attribute path = attr::DevicePath();
    return a->getAttributes().getStringAttribute(path) < b->getAttributes().getStringAttribute(path);
}

// The order of compareDevices, with both keys read once per device instead of per comparison.
void DeviceManager::sortDevices() {
    struct Entry {
        bool raidMember;
        std::string path;
        std::shared_ptr<Device> device;
    };
    const Attribute raidMember = attr::RAIDMember();
    const Attribute path = attr::DevicePath();
    std::vector<Entry> entries;
    entries.reserve(devices_.size());
    for (auto& device : devices_)
        entries.push_back({device->getAttributes().getBooleanAttribute(raidMember),
                           device->getAttributes().getStringAttribute(path), std::move(device)});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.raidMember != b.raidMember) return b.raidMember;
        return a.path < b.path;
    });
    for (size_t i = 0; i < entries.size(); ++i) devices_[i] = std::move(entries[i].device);
}

void DeviceManager::sortProductIdentifiers() { sortByPriority(productIdentifiers_); }

void DeviceManager::runExtensions(std::vector<std::unique_ptr<Device>>& devices, const char* operation) {
    if (deviceFinderExtensions_.empty()) return;
    sortByPriority(deviceFinderExtensions_);
    for (const auto& extension : deviceFinderExtensions_) {
        // Both scans run the extensions; their records carry the scan's name.
        ZELT_LOG_AS(info, operation) << "Calling device finder extension: " << extension->getName();
        extension->scan(devices);
    }
}

void DeviceManager::scan() {
    devices_.clear();
    std::vector<std::unique_ptr<Device>> found;
    for (const auto& finder : deviceFinders_) {
        ZELT_LOG(info) << "Calling device finder: " << finder->getName();
        finder->scan(found);
    }
    runExtensions(found, __func__);
    devices_.reserve(found.size());
    for (auto& device : found) devices_.emplace_back(std::move(device));
    found.clear();
    sortDevices();
    sortProductIdentifiers();
    const Attribute index = attr::Index();
    for (size_t i = 0; i < devices_.size(); ++i) {
        ZELT_LOG(info) << "Device " << i;
        devices_[i]->addAttribute(Attribute(index, int32_t(i)));
        organize(*devices_[i]);
    }
    removeDuplicateLSIDevices();
}

bool DeviceManager::scan(const std::shared_ptr<Device>& device) {
    ZELT_TRACE_SCOPE();
    auto candidate = std::make_unique<Device>(*device);
    for (const auto& finder : deviceFinders_) {
        ZELT_LOG(info) << "Calling device finder: " << finder->getName();
        if (!finder->scan(candidate)) continue;
        std::vector<std::unique_ptr<Device>> found;
        found.push_back(std::move(candidate));
        runExtensions(found, __func__);
        Devices front;
        front.reserve(found.size());
        for (auto& entry : found) front.emplace_back(std::move(entry));
        devices_.insert(devices_.begin(), front.begin(), front.end());
        sortDevices();
        sortProductIdentifiers();
        for (const auto& entry : devices_) organize(*entry);
        return true;
    }
    return false;
}

void DeviceManager::organize(Device& device) {
    if (device.getAttributes().getBooleanAttribute(attr::RAID())) {
        device.removeCommandSet("ATA");
        device.removeCommandSet("NVME");
    }
    device.getProductIdentifiers() = productIdentifiers_;
    if (identifyOnScan_) device.identify();
    if (log::isEnabled()) logDevice(device, __func__);
}

// The device records of organize, which they name.
void DeviceManager::logDevice(const Device& device, const char* operation) const {
    std::vector<const Attribute*> attributes;
    attributes.reserve(device.getAttributes().size());
    for (const auto& entry : device.getAttributes()) attributes.push_back(&entry.second);
    std::sort(attributes.begin(), attributes.end(), [](const Attribute* a, const Attribute* b) { return *a < *b; });
    for (const Attribute* attribute : attributes)
        ZELT_LOG_AS(info, operation) << attribute->getDisplayName() << " = " << attribute->toString();
    const Attribute path = attr::Path();
    for (const auto& partition : device.getPartitions())
        ZELT_LOG_AS(info, operation) << "Partition: " << partition.getStringAttribute(path);
    for (const auto& entry : device.getCommandSets())
        ZELT_LOG_AS(info, operation) << "Command Set = " << entry.first
                                     << " supported by Command Path = " << entry.second;
    for (const auto& entry : device.getCommandPaths())
        ZELT_LOG_AS(info, operation) << "Command Path: " << entry.second->getName();
}

namespace {

// The two keys of the duplicate rule, read once per device.
struct DuplicateKeys {
    std::string path;
    std::string serial;
    bool lsi;
};

// The documented walk over the snapshot, with its records: d is marked at the first entry whose
// path differs and whose serial number is the same (both ignoring case) when d's path holds "LSI".
bool walkMarks(const DuplicateKeys& d, const std::vector<DuplicateKeys>& snapshot, const char* operation) {
    for (const DuplicateKeys& e : snapshot) {
        if (Strings::equals(d.path, e.path, true)) {
            ZELT_LOG_AS(info, operation) << "DevicePath A = " << e.path;
            ZELT_LOG_AS(info, operation) << "DevicePath B = " << d.path;
            continue;
        }
        if (!Strings::equals(d.serial, e.serial, true)) continue;
        ZELT_LOG_AS(info, operation) << "Serial Number A: " << e.serial;
        ZELT_LOG_AS(info, operation) << "Serial Number B: " << d.serial;
        if (d.lsi) {
            ZELT_LOG_AS(info, operation) << "LSI DevicePath = " << d.path;
            ZELT_LOG_AS(info, operation) << "LSI Serial Number: " << d.serial;
            return true;
        }
    }
    return false;
}

// The same decisions without records, in linear time: the walk marks d exactly when d's path
// holds "LSI" and some device of the same serial number has another path.
std::vector<bool> groupMarks(const std::vector<DuplicateKeys>& keys) {
    struct Group {
        std::string firstPath;
        bool severalPaths = false;
    };
    std::unordered_map<std::string, Group> groups;
    groups.reserve(keys.size());
    std::vector<std::string> serials;
    serials.reserve(keys.size());
    for (const DuplicateKeys& k : keys) {
        std::string path = Strings::toUpper(k.path);
        auto [group, inserted] = groups.try_emplace(Strings::toUpper(k.serial));
        if (inserted) group->second.firstPath = std::move(path);
        else if (group->second.firstPath != path) group->second.severalPaths = true;
        serials.push_back(group->first);
    }
    std::vector<bool> marks(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) marks[i] = keys[i].lsi && groups.at(serials[i]).severalPaths;
    return marks;
}

} // namespace

void DeviceManager::removeDuplicateLSIDevices() {
    const Attribute pathKey = attr::DevicePath();
    const Attribute serialKey = attr::SerialNumber();
    std::vector<DuplicateKeys> snapshot;
    snapshot.reserve(devices_.size());
    bool anyLSI = false;
    for (const auto& device : devices_) {
        std::string path = device->getAttributes().getStringAttribute(pathKey);
        bool lsi = Strings::contains(path, "LSI", true);
        anyLSI = anyLSI || lsi;
        snapshot.push_back({std::move(path), device->getAttributes().getStringAttribute(serialKey), lsi});
    }
    if (!anyLSI) return;
    std::vector<bool> marks;
    if (log::isEnabled()) {
        marks.reserve(snapshot.size());
        for (const DuplicateKeys& d : snapshot) marks.push_back(walkMarks(d, snapshot, __func__));
    } else {
        marks = groupMarks(snapshot);
    }
    Devices kept;
    kept.reserve(devices_.size());
    for (size_t i = 0; i < devices_.size(); ++i)
        if (!marks[i]) kept.push_back(std::move(devices_[i]));
    bool removed = kept.size() != devices_.size();
    devices_ = std::move(kept);
    if (!removed) return;
    const Attribute index = attr::Index();
    for (size_t i = 0; i < devices_.size(); ++i) {
        ZELT_LOG(info) << "Device " << i;
        if (identifyOnScan_) devices_[i]->identify();
        devices_[i]->addAttribute(Attribute(index, int32_t(i)));
    }
}

} // namespace zelt::core
