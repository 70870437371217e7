#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/Command.h"
#include "zelt/core/device/CommandHistory.h"
#include "zelt/core/device/CommandPath.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/core/device/ProductIdentifier.h"
#include "zelt/core/device/ProtocolIdentifier.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::core {

// One drive, or one NVMe namespace of a drive: its attributes, the paths that reach it and the
// path per command set, its identifiers, sub-devices, partitions and command history. Copies
// share paths and identifiers but own their sub-devices and history records.
class Device {
public:
    using CommandPaths = std::map<std::string, std::shared_ptr<CommandPath>>;
    using CommandSets = std::map<std::string, std::string>;
    using ProtocolIdentifiers = std::unordered_map<std::type_index, std::shared_ptr<ProtocolIdentifier>>;
    using ProductIdentifiers = std::vector<std::shared_ptr<ProductIdentifier>>;
    using SubDevices = std::vector<std::shared_ptr<Device>>;
    using Partitions = std::vector<AttributeCollection>;
    // Keyed by the path object itself, so ordered by object identity.
    using TimeoutTable = std::map<std::shared_ptr<CommandPath>, uint32_t>;

    static constexpr uint32_t timeoutWithoutPath = 60;
    static constexpr uint32_t timeoutOfDeviceWithoutPaths = 4'294'967'295U;

    Device() = default;
    Device(const Device& other);
    Device& operator=(const Device& other);
    virtual ~Device() = default;

    // Whether the command-set map holds exactly that name; the path named there need not exist.
    virtual bool supports(const std::string& commandSet) const;
    virtual CommandResult execute(const Command& command);
    // Sends through the path that serves the command's set and keeps a copy of the record.
    virtual CommandResult execute(const Command& command, Payload& buffer);

    // Attributes: lookups ignore case, add replaces only an entry of exactly the same name.
    AttributeCollection& getAttributes() { return attributes_; }
    const AttributeCollection& getAttributes() const { return attributes_; }
    void setAttributes(const AttributeCollection& attributes) { attributes_ = attributes; }
    void addAttribute(const Attribute& attribute) { attributes_.add(attribute); }
    bool hasAttribute(const Attribute& definition) const { return attributes_.contains(definition); }
    // The stored attribute, or the definition itself when there is none.
    Attribute getAttribute(const Attribute& definition) const;
    void removeAttribute(const Attribute& definition) { attributes_.remove(definition); }
    // A copy of the definition holding the text.
    void setStringAttribute(const Attribute& definition, const std::string& value);

    CommandPaths& getCommandPaths() { return commandPaths_; }
    const CommandPaths& getCommandPaths() const { return commandPaths_; }
    CommandSets& getCommandSets() { return commandSets_; }
    const CommandSets& getCommandSets() const { return commandSets_; }
    ProtocolIdentifiers& getProtocolIdentifiers() { return protocolIdentifiers_; }
    const ProtocolIdentifiers& getProtocolIdentifiers() const { return protocolIdentifiers_; }
    ProductIdentifiers& getProductIdentifiers() { return productIdentifiers_; }
    const ProductIdentifiers& getProductIdentifiers() const { return productIdentifiers_; }

    std::shared_ptr<CommandPath> getCommandPath(const std::string& name) const;
    // Stored under the path's own name, replacing a path of that name; an empty pointer is ignored.
    void addCommandPath(const std::shared_ptr<CommandPath>& path);
    void removeCommandPath(const std::string& name) { commandPaths_.erase(name); }
    void addCommandSet(const std::string& commandSet, const std::string& pathName) {
        commandSets_[commandSet] = pathName;
    }
    void removeCommandSet(const std::string& commandSet) { commandSets_.erase(commandSet); }
    // Keeps a clone, at most one per concrete class: the first one given stays.
    void addProtocolIdentifier(const ProtocolIdentifier& identifier);
    // Appends a clone; duplicates are kept.
    void addProductIdentifier(const ProductIdentifier& identifier);

    SubDevices& getSubDevices() { return subDevices_; }
    const SubDevices& getSubDevices() const { return subDevices_; }
    // Appends a copy that this device owns.
    void addSubDevice(const Device& device);
    Partitions& getPartitions() { return partitions_; }
    const Partitions& getPartitions() const { return partitions_; }
    void addPartition(const AttributeCollection& partition) { partitions_.push_back(partition); }
    CommandHistory& getCommandHistory() { return commandHistory_; }
    const CommandHistory& getCommandHistory() const { return commandHistory_; }
    void setCommandHistorySize(int32_t size) { commandHistory_.setMaxSize(size); }

    // The path that serves the set: the one stored under the name the set is mapped to.
    std::shared_ptr<CommandPath> getCommandPathForSet(const std::string& commandSet) const;

    void setTimeoutNanoseconds(uint64_t nanoseconds);
    // Widened with the sign, then multiplied by 1,000,000,000, for every path.
    void setTimeout(int32_t seconds);
    void setTimeout(uint32_t seconds, const std::string& commandSet);
    // Whole seconds of the path that serves the set; 60 when none does.
    int64_t getTimeout(const std::string& commandSet) const;
    // 0 when no path serves the set.
    uint64_t getTimeoutNanoseconds(const std::string& commandSet) const;
    TimeoutTable getTimeouts() const;
    // The seconds of the first entry of getTimeouts(); 4,294,967,295 without paths.
    uint32_t getTimeout() const;
    static void setTimeouts(const TimeoutTable& timeouts);

    Status checkPartitions() const;
    bool test() const;
    uint32_t getSectorSize() const;
    // "Drive Information" with ModelNumber, SerialNumber, Firmware and ErrorString.
    std::unique_ptr<xml::XmlObject> toXmlObject() const;
    // Runs sub-devices, protocol identifiers and product identifiers in their fixed order and
    // derives "DeviceStatus" and "PhysicalSize"; always answers success.
    Status identify();

private:
    AttributeCollection attributes_;
    CommandPaths commandPaths_;
    CommandSets commandSets_;
    ProtocolIdentifiers protocolIdentifiers_;
    ProductIdentifiers productIdentifiers_;
    SubDevices subDevices_;
    Partitions partitions_;
    CommandHistory commandHistory_;
};

} // namespace zelt::core
