#include "zelt/core/testsupport/TestDoubles.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "zelt/core/Clone.h"
#include "zelt/core/attributes/DeviceAttributes.h"

namespace zelt::testsupport {

using core::Status;

namespace {

std::unique_ptr<core::xml::XmlObject> commandObject(const core::Command& command) {
    auto object = std::make_unique<core::xml::XmlObject>();
    object->setAttribute("category", "command");
    object->setAttribute("name", command.getName());
    object->addProperty("commandSet", command.getCommandSet());
    return object;
}

void record(const CallLog& log, const std::string& entry) {
    if (log) log->push_back(entry);
}

} // namespace

std::unique_ptr<core::Command> TestCommand::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::Command>(*this, getCommandSet(), getName());
}

std::unique_ptr<core::xml::XmlObject> TestCommand::toXmlObject() const { return commandObject(*this); }

std::unique_ptr<core::Command> TestQueueableCommand::clone() const {
    auto copy = std::make_unique<TestQueueableCommand>(getCommandSet(), getName());
    copy->copyFrom(static_cast<const core::QueueableCommand&>(*this));
    return copy;
}

std::unique_ptr<core::xml::XmlObject> TestQueueableCommand::toXmlObject() const { return commandObject(*this); }

std::unique_ptr<core::ProtocolResult> TestProtocolResult::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::ProtocolResult>(*this);
}

std::unique_ptr<core::xml::XmlObject> TestProtocolResult::toXmlObject() const {
    auto object = newXmlObject();
    object->addProperty("text", text_);
    return object;
}

void TestProtocolResult::copyFrom(const TestProtocolResult& other) {
    text_ = other.text_;
    ProtocolResult::copyFrom(other);
}

Status TestConnection::open() {
    ++counters_->opens;
    if (counters_->openStatus == Status()) counters_->open = true;
    return counters_->openStatus;
}

Status TestConnection::close() {
    ++counters_->closes;
    counters_->open = false;
    return counters_->closeStatus;
}

std::unique_ptr<core::Connection> TestConnection::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::Connection>(*this);
}

void TestConnection::copyFrom(const TestConnection& other) {
    Connection::copyFrom(other);
    counters_ = other.counters_;
}

TestCommandPath::TestCommandPath(std::string name, std::shared_ptr<core::Connection> connection)
    : CommandPath(std::move(connection), std::move(name)), script_(std::make_shared<Script>()) {}

std::unique_ptr<core::CommandPath> TestCommandPath::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::CommandPath>(*this, getName(), getConnection());
}

void TestCommandPath::copyFrom(const TestCommandPath& other) {
    CommandPath::copyFrom(other);
    script_ = other.script_;
}

core::CommandResult TestCommandPath::sendCommand(const core::Command& command, core::Payload& buffer,
                                                 const core::AttributeCollection&) {
    Script& script = *script_;
    script.sent.push_back({command.getCommandSet(), command.getName(), command.toString(), buffer.size()});
    if (script.onSend) script.onSend(command, buffer);
    core::CommandResult result;
    result.setCommand(command);
    result.setStatus(script.status);
    result.setInputPayload(buffer);
    result.setOutputPayload(script.output);
    if (script.protocolResult) result.setProtocolResult(*script.protocolResult);
    return result;
}

bool TestCommandPath::test(const core::AttributeCollection&) {
    ++script_->tests;
    return script_->testAnswer;
}

TestDeviceFinder::TestDeviceFinder(std::string name, std::vector<core::AttributeCollection> rows, CallLog log,
                                   bool acceptRescan)
    : DeviceFinder(std::move(name)), rows_(std::move(rows)), log_(std::move(log)), acceptRescan_(acceptRescan) {}

void TestDeviceFinder::scan(std::vector<std::unique_ptr<core::Device>>& devices) {
    record(log_, "scan " + getName());
    for (const auto& row : rows_) devices.push_back(makeDevice(row));
}

bool TestDeviceFinder::scan(std::unique_ptr<core::Device>& device) {
    record(log_, "rescan " + getName());
    if (!acceptRescan_) return false;
    core::Attribute rescanned("Rescanned", "Rescanned", core::Attribute::booleanType());
    rescanned.setDescription(getName());
    device->addAttribute(core::Attribute(rescanned, true));
    return true;
}

std::unique_ptr<core::DeviceFinder> TestDeviceFinder::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::DeviceFinder>(*this, getName());
}

void TestDeviceFinder::copyFrom(const TestDeviceFinder& other) {
    DeviceFinder::copyFrom(other);
    rows_ = other.rows_;
    log_ = other.log_;
    acceptRescan_ = other.acceptRescan_;
}

TestDeviceFinderExtension::TestDeviceFinderExtension(std::string name, uint8_t priority, CallLog log, Action action)
    : DeviceFinderExtension(std::move(name), priority), log_(std::move(log)), action_(std::move(action)) {}

void TestDeviceFinderExtension::scan(std::vector<std::unique_ptr<core::Device>>& devices) {
    record(log_, "extension " + getName());
    if (action_) action_(devices);
}

std::unique_ptr<core::DeviceFinderExtension> TestDeviceFinderExtension::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::DeviceFinderExtension>(*this, getName(), getPriority());
}

void TestDeviceFinderExtension::copyFrom(const TestDeviceFinderExtension& other) {
    DeviceFinderExtension::copyFrom(other);
    log_ = other.log_;
    action_ = other.action_;
}

void IdentifierRun::run(core::Device& device) const {
    record(log, label);
    for (const auto& entry : stores) device.addAttribute(entry.second);
}

TestProtocolIdentifier::TestProtocolIdentifier(uint8_t priority, std::string label, CallLog log,
                                               core::AttributeCollection stores)
    : ProtocolIdentifier(priority), run_{std::move(label), std::move(log), std::move(stores)} {}

Status TestProtocolIdentifier::identify(core::Device& device) {
    run_.run(device);
    return Status::notRun();
}

std::unique_ptr<core::ProtocolIdentifier> TestProtocolIdentifier::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::ProtocolIdentifier>(*this, getPriority(), run_.label, run_.log);
}

void TestProtocolIdentifier::copyFrom(const TestProtocolIdentifier& other) {
    ProtocolIdentifier::copyFrom(other);
    run_ = other.run_;
}

std::unique_ptr<core::ProtocolIdentifier> OtherTestProtocolIdentifier::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::ProtocolIdentifier>(*this, getPriority(), getLabel(), nullptr);
}

TestProductIdentifier::TestProductIdentifier(uint8_t priority, std::string label, CallLog log,
                                             core::AttributeCollection stores)
    : ProductIdentifier(priority), run_{std::move(label), std::move(log), std::move(stores)} {}

Status TestProductIdentifier::identify(core::Device& device) const {
    run_.run(device);
    return Status::notRun();
}

std::unique_ptr<core::ProductIdentifier> TestProductIdentifier::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::ProductIdentifier>(*this, getPriority(), run_.label, run_.log);
}

void TestProductIdentifier::copyFrom(const TestProductIdentifier& other) {
    ProductIdentifier::copyFrom(other);
    run_ = other.run_;
}

std::unique_ptr<core::Device> makeDevice(const core::AttributeCollection& attributes) {
    auto device = std::make_unique<core::Device>();
    device->setAttributes(attributes);
    return device;
}

} // namespace zelt::testsupport
