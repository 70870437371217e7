#include "zelt/core/device/Device.h"

#include <algorithm>
#include <functional>

#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/SecretCommands.h"

namespace zelt::core {

namespace attr = zelt::core::attributes;

Device::Device(const Device& other) { *this = other; }

Device& Device::operator=(const Device& other) {
    if (&other == this) return *this;
    // The copies of the other's sub-devices are made first: the other may be one of ours.
    SubDevices subDevices;
    subDevices.reserve(other.subDevices_.size());
    for (const auto& sub : other.subDevices_) subDevices.push_back(std::make_shared<Device>(*sub));
    attributes_ = other.attributes_;
    commandPaths_ = other.commandPaths_;
    commandSets_ = other.commandSets_;
    protocolIdentifiers_ = other.protocolIdentifiers_;
    productIdentifiers_ = other.productIdentifiers_;
    partitions_ = other.partitions_;
    commandHistory_ = other.commandHistory_;
    subDevices_ = std::move(subDevices);
    return *this;
}

Attribute Device::getAttribute(const Attribute& definition) const {
    const Attribute* found = attributes_.find(definition.getName());
    return found ? *found : definition;
}

void Device::setStringAttribute(const Attribute& definition, const std::string& value) {
    attributes_.store(definition, value.c_str(), value.size() + 1); // the text and its NUL
}

std::shared_ptr<CommandPath> Device::getCommandPath(const std::string& name) const {
    auto it = commandPaths_.find(name);
    return it == commandPaths_.end() ? nullptr : it->second;
}

void Device::addCommandPath(const std::shared_ptr<CommandPath>& path) {
    if (path) commandPaths_[path->getName()] = path;
}

void Device::addProtocolIdentifier(const ProtocolIdentifier& identifier) {
    std::type_index type(typeid(identifier));
    if (protocolIdentifiers_.count(type) != 0) return;
    protocolIdentifiers_.emplace(type, std::shared_ptr<ProtocolIdentifier>(identifier.clone()));
}

void Device::addProductIdentifier(const ProductIdentifier& identifier) {
    productIdentifiers_.push_back(std::shared_ptr<ProductIdentifier>(identifier.clone()));
}

void Device::addSubDevice(const Device& device) { subDevices_.push_back(std::make_shared<Device>(device)); }

std::shared_ptr<CommandPath> Device::getCommandPathForSet(const std::string& commandSet) const {
    auto set = commandSets_.find(commandSet);
    if (set == commandSets_.end()) return nullptr;
    return getCommandPath(set->second);
}

void Device::setTimeoutNanoseconds(uint64_t nanoseconds) {
    for (auto& entry : commandPaths_) entry.second->setTimeoutNanoseconds(nanoseconds);
}

void Device::setTimeout(int32_t seconds) { setTimeoutNanoseconds(uint64_t(int64_t(seconds) * 1'000'000'000LL)); }

void Device::setTimeout(uint32_t seconds, const std::string& commandSet) {
    if (auto path = getCommandPathForSet(commandSet)) path->setTimeout(seconds);
}

int64_t Device::getTimeout(const std::string& commandSet) const {
    auto path = getCommandPathForSet(commandSet);
    return path ? path->getTimeoutSeconds() : int64_t(timeoutWithoutPath);
}

uint64_t Device::getTimeoutNanoseconds(const std::string& commandSet) const {
    auto path = getCommandPathForSet(commandSet);
    return path ? path->getTimeoutNanoseconds() : 0;
}

Device::TimeoutTable Device::getTimeouts() const {
    TimeoutTable table;
    for (const auto& entry : commandPaths_) table[entry.second] = uint32_t(entry.second->getTimeoutSeconds());
    return table;
}

uint32_t Device::getTimeout() const {
    TimeoutTable table = getTimeouts();
    return table.empty() ? timeoutOfDeviceWithoutPaths : table.begin()->second;
}

void Device::setTimeouts(const TimeoutTable& timeouts) {
    for (const auto& entry : timeouts) entry.first->setTimeout(entry.second);
}

Status Device::checkPartitions() const {
    if (!partitions_.empty()) return Status::deviceHasOneOrMorePartitions();
    const Status hasPartitions = Status::deviceHasOneOrMorePartitions();
    for (const auto& entry : commandPaths_) {
        Status answer = entry.second->checkPartitions();
        if (answer == hasPartitions) return answer;
    }
    return Status::deviceHasNoPartitions();
}

bool Device::test() const {
    if (commandPaths_.empty()) return false;
    for (const auto& entry : commandPaths_)
        if (!entry.second->test(attributes_)) return false;
    return true;
}

uint32_t Device::getSectorSize() const {
    uint32_t dataSize = attributes_.getUInt32Attribute(attr::SectorDataSize());
    if (dataSize != 0) return dataSize;
    return attributes_.getUInt32Attribute(attr::SectorSize());
}

std::unique_ptr<xml::XmlObject> Device::toXmlObject() const {
    auto object = std::make_unique<xml::XmlObject>();
    object->setAttribute("name", "Drive Information");
    for (const Attribute& definition :
         {attr::ModelNumber(), attr::SerialNumber(), attr::Firmware(), attr::ErrorString()})
        object->addProperty(definition.getName(), attributes_.getStringAttribute(definition));
    return object;
}

bool Device::supports(const std::string& commandSet) const { return commandSets_.count(commandSet) != 0; }

CommandResult Device::execute(const Command& command) {
    Payload buffer;
    return execute(command, buffer);
}

CommandResult Device::execute(const Command& command, Payload& buffer) {
    CommandResult result;
    std::shared_ptr<CommandPath> path = getCommandPathForSet(command.getCommandSet());
    if (!path) {
        result.setCommand(command);
        result.setInputPayload(buffer);
        result.setStatus(Status::deviceDoesNotSupportThisCommandSet());
    } else {
        result = path->sendCommand(command, buffer, attributes_);
        result.setCommandPath(*path);
        result.setQuietToXml(attributes_.getBooleanAttribute(attr::CommandResultQuietXml()));
    }
    // Records of commands that carry secrets are always quiet.
    if (result.holdsSecret()) result.setQuietToXml(true);
    commandHistory_.add(result);
    return result;
}

Status Device::identify() {
    for (const auto& sub : subDevices_) {
        sub->productIdentifiers_ = productIdentifiers_;
        sub->identify();
    }
    attributes_.add(Attribute(attr::SectorSize(), uint32_t(512)));

    // Shared copies: an identifier may change the device's own maps while it runs.
    std::vector<std::shared_ptr<ProtocolIdentifier>> protocol;
    protocol.reserve(protocolIdentifiers_.size());
    for (const auto& entry : protocolIdentifiers_) protocol.push_back(entry.second);
    std::sort(protocol.begin(), protocol.end(), [](const auto& a, const auto& b) {
        if (a->getPriority() != b->getPriority()) return a->getPriority() < b->getPriority();
        return std::less<const ProtocolIdentifier*>()(a.get(), b.get());
    });
    for (const auto& identifier : protocol) identifier->identify(*this);
    ProductIdentifiers products = productIdentifiers_;
    for (const auto& identifier : products) identifier->identify(*this);

    std::string errorText = attributes_.getStringAttribute(attr::ErrorString());
    setStringAttribute(attr::DeviceStatus(), errorText.empty() ? std::string("Healthy") : errorText);

    if (attributes_.contains(attr::MaximumLBA())) {
        // Unsigned arithmetic: an empty "MaximumLBA" reads as 0, so it counts one block.
        uint64_t count = attributes_.getIntegerAttribute(attr::MaximumLBA()) + 1;
        uint64_t size = count * attributes_.getIntegerAttribute(attr::SectorSize());
        attributes_.add(Attribute(attr::PhysicalSize(), int64_t(size)));
    }
    return Status::completedSuccessfully();
}

} // namespace zelt::core
