#pragma once

// Doubles of the device model for tests: no drive, no platform library. Clones of a double share
// its script and its records, so a test keeps one handle on what the device's own copies did.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Connection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/Command.h"
#include "zelt/core/device/CommandPath.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/device/DeviceFinder.h"
#include "zelt/core/device/DeviceFinderExtension.h"
#include "zelt/core/device/ProductIdentifier.h"
#include "zelt/core/device/ProtocolIdentifier.h"
#include "zelt/core/device/ProtocolResult.h"
#include "zelt/core/device/QueueableCommand.h"

namespace zelt::testsupport {

// The order in which participants ran, shared by every clone that writes into it.
using CallLog = std::shared_ptr<std::vector<std::string>>;
inline CallLog makeCallLog() { return std::make_shared<std::vector<std::string>>(); }

// A command of any set and name; its text form is "<set>:<name>".
class TestCommand : public core::Command {
public:
    TestCommand(std::string commandSet, std::string name) : Command(std::move(commandSet), std::move(name)) {}
    std::unique_ptr<core::Command> clone() const override;
    std::string toString() const override { return getCommandSet() + ":" + getName(); }
    std::unique_ptr<core::xml::XmlObject> toXmlObject() const override;
};

// A queueable command, as the NVMe commands are.
class TestQueueableCommand : public core::QueueableCommand {
public:
    TestQueueableCommand(std::string commandSet, std::string name)
        : QueueableCommand(std::move(commandSet), std::move(name)) {}
    std::unique_ptr<core::Command> clone() const override;
    std::string toString() const override { return getCommandSet() + ":" + getName(); }
    std::unique_ptr<core::xml::XmlObject> toXmlObject() const override;
};

// A protocol result whose text form is the given text.
class TestProtocolResult : public core::ProtocolResult {
public:
    explicit TestProtocolResult(std::string text = "protocol result", std::string name = "TEST")
        : ProtocolResult(std::move(name)), text_(std::move(text)) {}
    std::unique_ptr<core::ProtocolResult> clone() const override;
    std::string toString() const override { return text_; }
    std::unique_ptr<core::xml::XmlObject> toXmlObject() const override;
    virtual void copyFrom(const TestProtocolResult& other);
    using ProtocolResult::copyFrom;
    std::string getText() const { return text_; }
    void setText(const std::string& text) { text_ = text; }

private:
    std::string text_;
};

// A connection that counts its opens and closes (over all clones) and answers a set status.
class TestConnection : public core::Connection {
public:
    struct Counters {
        int opens = 0;
        int closes = 0;
        bool open = false;
        core::Status openStatus;
        core::Status closeStatus;
        core::Status partitions = core::Status::deviceHasNoPartitions();
    };

    TestConnection() : counters_(std::make_shared<Counters>()) {}
    core::Status open() override;
    core::Status close() override;
    bool isOpen() override { return counters_->open; }
    core::Status checkPartitions() override { return counters_->partitions; }
    std::unique_ptr<core::Connection> clone() const override;
    virtual void copyFrom(const TestConnection& other);
    using Connection::copyFrom;
    Counters& counters() const { return *counters_; }

private:
    std::shared_ptr<Counters> counters_;
};

// A command path that records each command it carries and answers from a script.
class TestCommandPath : public core::CommandPath {
public:
    struct Sent {
        std::string commandSet;
        std::string commandName;
        std::string text; // the command's toString
        size_t bufferSize = 0; // the caller's buffer
    };
    struct Script {
        core::Status status;
        core::Payload output;
        std::unique_ptr<core::ProtocolResult> protocolResult; // none unless set
        bool testAnswer = true;
        std::vector<Sent> sent;
        int tests = 0;
        // Called with the caller's buffer before the record is made, to write into it.
        std::function<void(const core::Command&, core::Payload&)> onSend;
    };

    explicit TestCommandPath(std::string name = "test::path", std::shared_ptr<core::Connection> connection = nullptr);
    std::unique_ptr<core::CommandPath> clone() const override;
    core::CommandResult sendCommand(const core::Command& command, core::Payload& buffer,
                                    const core::AttributeCollection& attributes) override;
    bool test(const core::AttributeCollection& attributes) override;
    virtual void copyFrom(const TestCommandPath& other);
    using CommandPath::copyFrom;
    Script& script() const { return *script_; }

private:
    std::shared_ptr<Script> script_;
};

// A finder that creates one device per row of its table and accepts or declines a rescan.
class TestDeviceFinder : public core::DeviceFinder {
public:
    explicit TestDeviceFinder(std::string name, std::vector<core::AttributeCollection> rows = {}, CallLog log = nullptr,
                              bool acceptRescan = false);
    void scan(std::vector<std::unique_ptr<core::Device>>& devices) override;
    // Accepting, it stores the attribute "Rescanned" (boolean) with the finder's name as description.
    bool scan(std::unique_ptr<core::Device>& device) override;
    std::unique_ptr<core::DeviceFinder> clone() const override;
    virtual void copyFrom(const TestDeviceFinder& other);
    using DeviceFinder::copyFrom;

private:
    std::vector<core::AttributeCollection> rows_;
    CallLog log_;
    bool acceptRescan_;
};

// An extension that records its runs and optionally reworks the list.
class TestDeviceFinderExtension : public core::DeviceFinderExtension {
public:
    using Action = std::function<void(std::vector<std::unique_ptr<core::Device>>&)>;
    TestDeviceFinderExtension(std::string name, uint8_t priority, CallLog log = nullptr, Action action = nullptr);
    void scan(std::vector<std::unique_ptr<core::Device>>& devices) override;
    std::unique_ptr<core::DeviceFinderExtension> clone() const override;
    virtual void copyFrom(const TestDeviceFinderExtension& other);
    using DeviceFinderExtension::copyFrom;

private:
    CallLog log_;
    Action action_;
};

// What a test identifier does when it runs: notes its label and stores its attributes.
struct IdentifierRun {
    std::string label;
    CallLog log;
    core::AttributeCollection stores;
    void run(core::Device& device) const;
};

// A protocol identifier that records its run under its label and stores the given attributes.
// OtherTestProtocolIdentifier is a second concrete class, for the one-per-class rule.
class TestProtocolIdentifier : public core::ProtocolIdentifier {
public:
    TestProtocolIdentifier(uint8_t priority, std::string label, CallLog log, core::AttributeCollection stores = {});
    core::Status identify(core::Device& device) override;
    std::unique_ptr<core::ProtocolIdentifier> clone() const override;
    virtual void copyFrom(const TestProtocolIdentifier& other);
    using ProtocolIdentifier::copyFrom;
    std::string getLabel() const { return run_.label; }

private:
    IdentifierRun run_;
};

class OtherTestProtocolIdentifier : public TestProtocolIdentifier {
public:
    using TestProtocolIdentifier::TestProtocolIdentifier;
    std::unique_ptr<core::ProtocolIdentifier> clone() const override;
};

// A product identifier that records its run under its label and stores the given attributes.
class TestProductIdentifier : public core::ProductIdentifier {
public:
    TestProductIdentifier(uint8_t priority, std::string label, CallLog log, core::AttributeCollection stores = {});
    core::Status identify(core::Device& device) const override;
    std::unique_ptr<core::ProductIdentifier> clone() const override;
    virtual void copyFrom(const TestProductIdentifier& other);
    using ProductIdentifier::copyFrom;

private:
    IdentifierRun run_;
};

// A device whose attributes are the given collection.
std::unique_ptr<core::Device> makeDevice(const core::AttributeCollection& attributes);

} // namespace zelt::testsupport
