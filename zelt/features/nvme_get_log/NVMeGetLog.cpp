/*
 * Turns a set of request attributes into one Get Log Page command and keeps the bytes that come
 * back. Construction completes the attributes with the namespace and gives the UUID manager its
 * candidates; canRun settles the UUID index and checks the request, and sendCommand calls canRun
 * before it reads the attributes back into the command's fields. Rendering and file writing use
 * the kept payload, so they have content only after a successful sendCommand. The two derived logs
 * supply fixed request values and their own rendering, and their factories enter a map by name
 * before main.
 */
#include "zelt/features/nvme_get_log/NVMeGetLog.h"

#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/File.h"
#include "zelt/core/Log.h"
#include "zelt/core/Memory.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/features/identify/NVMeLogRendering.h"
#include "zelt/core/device/ProtocolResult.h"

namespace zelt::features::nvme_get_log {

namespace {

namespace attr = core::attributes;
namespace props = properties;
using core::Attribute;
using core::AttributeCollection;
using core::Status;

// A numeric attribute of width bytes: its first min(width, size) bytes, little-endian; 0 when it
// is absent or empty.
uint64_t number(const AttributeCollection& attributes, const Attribute& definition, unsigned width) {
    const uint64_t value = attributes.getIntegerAttribute(definition);
    // Shifting a 64-bit value by 64 is undefined, so widths from 8 up skip the mask. With width 1
    // the mask is 0xFF, and 0x1DD becomes 0xDD.
    return width >= 8 ? value : value & ((uint64_t(1) << (8 * width)) - 1);
}

// The definitions, made once: the request is read on every call.
struct Definitions {
    Attribute logId = props::LogId();
    Attribute logName = props::LogName();
    Attribute numDwords = props::NumDWORDs();
    Attribute namespaceSpecific = props::NamespaceSpecific();
    Attribute namespaceId = props::NamespaceId();
    Attribute logPageOffset = props::LogPageOffset();
    Attribute logSpecificField = props::LogSpecificField();
    Attribute logSpecificId = props::LogSpecificId();
    Attribute retainAsynchronousEvent = props::RetainAsynchronousEvent();
    Attribute uuidIndex = props::UUIDIndex();
    Attribute file = props::File();
    Attribute uuidSupported = attr::UUIDSupported();
    Attribute korvanta = attr::Korvanta();
    Attribute maximumDataTransferSize = attr::MaximumDataTransferSize();
};
const Definitions& definitions() {
    static const Definitions d;
    return d;
}

// The 0-based dword counts of the two logs, computed once at start-up.
const uint16_t marketingDescriptionDwords = uint16_t(core::toZeroBasedDwordCount(512));
// 4096 bytes are 1024 dwords, so the 0-based count is 1023; the 512 bytes above give 127.
const uint16_t commandsEffectsDwords = uint16_t(core::toZeroBasedDwordCount(4096));

constexpr uint8_t marketingDescriptionLogId = 0xDD;
constexpr uint8_t commandsEffectsLogId = 0x05;

// The key is upper-cased here, so a lookup in the map must use the upper-cased name. The value is
// held as exactly LogFactory, and boost::any_cast to another function type throws.
void registerLog(const std::string& name, LogFactory factory) {
    logFactories()[core::Strings::toUpper(name)] = factory; // replaces an earlier holder
}

// Before main, the Marketing Description log first: both in this unit, in this order.
const bool registered = [] {
    registerLog("MarketingDescription", &NVMeGetLogMarketingDescription::create);
    registerLog("CommandEffectsLog", &NVMeGetLog_CommandsEffects::create);
    return true;
}();

} // namespace

std::map<std::string, boost::any>& logFactories() {
    // A function-local static is built on the first call, so the registration before main finds
    // the map ready whatever order the units are initialised in.
    static std::map<std::string, boost::any> factories;
    return factories;
}

// Adds the log's fixed values to the caller's attributes first and calls initialize last, because
// initialize reads the log id and the namespace flag back from them.
NVMeGetLog::NVMeGetLog(const std::shared_ptr<core::Device>& device, uint8_t logId, uint32_t numberOfDwords,
                       const std::string& logName, bool namespaceSpecific, const AttributeCollection& attributes)
    : Feature(attributes, std::make_shared<core::System>()), device(device),
      uuidManager(std::make_shared<uuid::UUIDManager>(device)) {
    const Definitions& d = definitions();
    inputAttributes_.add(Attribute(d.logId, logId));
    inputAttributes_.add(Attribute(d.logName, logName));
    inputAttributes_.add(Attribute(d.numDwords, numberOfDwords));
    inputAttributes_.add(Attribute(d.namespaceSpecific, namespaceSpecific));
    initialize();
}

// A request without NumDWORDs can still be constructed; it is canRun that turns it down.
NVMeGetLog::NVMeGetLog(const std::shared_ptr<core::Device>& device, const AttributeCollection& attributes)
    : Feature(attributes, std::make_shared<core::System>()), device(device),
      uuidManager(std::make_shared<uuid::UUIDManager>(device)) {
    initialize();
}

NVMeGetLog::~NVMeGetLog() = default;

// The namespace id follows the flag: 0xFFFFFFFF without it, the device's own id with it, or 0 when
// there is no device. LogId must already be among the attributes, since the UUID candidates are
// chosen by it.
void NVMeGetLog::initialize() {
    const Definitions& d = definitions();
    uint32_t namespaceId = 0xFFFFFFFF; // every namespace: the log is not namespace-specific
    if (inputAttributes_.getBooleanAttribute(d.namespaceSpecific))
        namespaceId = device != nullptr ? uint32_t(number(device->getAttributes(), d.namespaceId, 4)) : 0;
    inputAttributes_.add(Attribute(d.namespaceId, namespaceId));
    uuidManager->addCandidatesForLogId(getLogId());
}

// This does more than check: an index it resolves stays in the input attributes, so a second call
// finds it there and does not ask the manager again. When several conditions fail, the first in
// the chain gives the status.
Status NVMeGetLog::canRun() {
    ZELT_TRACE_SCOPE();
    const Definitions& d = definitions();
    // A null device is read as an empty attribute set, so the lookups below need no null test of
    // their own.
    const AttributeCollection none;
    const AttributeCollection& deviceAttributes = device != nullptr ? device->getAttributes() : none;
    const bool uuidSupported = deviceAttributes.getBooleanAttribute(d.uuidSupported);
    // With a File attribute present, the index is neither resolved nor compared with the
    // candidates.
    const bool file = inputAttributes_.contains(d.file);
    // Resolved before the checks, and kept whatever they find.
    if (uuidSupported && !inputAttributes_.contains(d.uuidIndex) && !file)
        inputAttributes_.add(Attribute(d.uuidIndex, uint8_t(uuidManager->getIndex())));
    // Looked up after the step above, which may just have added the entry. The pointer is used
    // while nothing more is added to the collection.
    const Attribute* index = inputAttributes_.find(d.uuidIndex.getName());

    Status status = Status::completedSuccessfully();
    // The order matters: the null test comes before the call to supports, and an index of 0xFF
    // gets its own status before the candidate test can see it. A missing dword count is reported
    // only when the rest has passed.
    if (!deviceAttributes.getBooleanAttribute(d.korvanta)) status = Status::driveIsNotAKorvantaSSD();
    else if (device == nullptr || !device->supports("NVME")) status = Status::deviceDoesNotSupportThisCommandSet();
    else if (!uuidSupported && index != nullptr) status = Status::uuidNotSupportedButUUIDIndexSpecified();
    else if (uuidSupported && !file && index != nullptr && index->getValueSize() > 0 && index->getValue()[0] == 0xFF)
        status = Status::unableToRetrieveUUIDIndex();
    else if (uuidSupported && !file &&
             !uuidManager->hasCandidateWithIndex(uint8_t(number(inputAttributes_, d.uuidIndex, 1))))
        status = Status::unableToRetrieveLogDataUUIDIndexCannotBeDetermined();
    else if (!inputAttributes_.contains(d.numDwords)) status = Status::failedToSpecifyNumberOfDwords();
    setStatus(status);
    return status;
}

Status NVMeGetLog::sendCommand() {
    ZELT_TRACE_SCOPE();
    // Callers need not run the check themselves, and a failed one returns before a command is
    // built. Success also means that device is not null, which the execute call below relies on;
    // an override of canRun has to keep that.
    Status status = canRun();
    if (status != Status::completedSuccessfully()) {
        setStatus(status);
        return status;
    }
    const Definitions& d = definitions();
    const AttributeCollection& request = inputAttributes_;
    commands::nvme::GetLogPage command;
    // Each number is cut to the width of its command field. An attribute that is absent reads as
    // 0, so an offset or identifier left out of the request is sent as zero.
    command.setLogId(uint8_t(number(request, d.logId, 1)));
    command.setNamespaceId(uint32_t(number(request, d.namespaceId, 4)));
    command.setNumberOfDwords(uint32_t(number(request, d.numDwords, 4)));
    command.setLogPageOffset(number(request, d.logPageOffset, 8));
    command.setLogSpecificField(uint8_t(number(request, d.logSpecificField, 1)));
    command.setLogSpecificIdentifier(uint16_t(number(request, d.logSpecificId, 2)));
    command.setUuidIndex(uint8_t(number(request, d.uuidIndex, 1)));
    command.setRetainAsynchronousEvent(request.getBooleanAttribute(d.retainAsynchronousEvent) ? 1 : 0);
    {
        core::CommandResult result = device->execute(command);
        status = result.getStatus();
        if (status == Status::completedSuccessfully()) {
            payload = result.getOutputPayload();
            ZELT_LOG(info) << "Returned Payload of size: " << uint64_t(payload.size());
        } else if (status == Status::nvmeCommandReportedAProblem() && result.getProtocolResult() != nullptr) {
            // The general status says only that the command reported a problem. The protocol
            // result carries the specific one, which replaces it; without a protocol result the
            // general status stands.
            status = result.getProtocolResult()->getStatus();
        }
    }
    setStatus(status);
    return status;
}

core::Payload& NVMeGetLog::getPayload() { return payload; }

std::unique_ptr<core::xml::XmlObject> NVMeGetLog::toXmlObject() {
    ZELT_TRACE_SCOPE();
    auto root = std::make_unique<core::xml::XmlObject>();
    // The tree returned for an empty payload is not null, but it carries neither name nor key.
    if (payload.size() == 0) return root;
    root->setAttribute(core::xml::attributeKeys::name, "NVMeGetLog");
    root->setAttribute(core::xml::attributeKeys::key, "NVMeGetLog");
    root->addProperty(core::XmlConverter::payloadToXml(payload));
    return root;
}

Status NVMeGetLog::unsupportedOperation() { return Status::notImplemented(); }

// An empty payload and a failed write return the same status, so a caller cannot tell them apart
// by it.
Status NVMeGetLog::writePayloadToFile(const std::string& path) {
    ZELT_TRACE_SCOPE();
    // Nothing to write: opening the file would already empty it.
    if (payload.size() == 0) return Status::failedToWriteToFile();
    // Written whole or not at all, never through a link, and readable by its writer alone: a drive's log.
    return core::File::writeAtomically(path, payload.data(), payload.size(), 0600) ? Status::completedSuccessfully()
                                                                                   : Status::failedToWriteToFile();
}

uint8_t NVMeGetLog::getLogId() const { return uint8_t(number(inputAttributes_, definitions().logId, 1)); }

std::string NVMeGetLog::getLogName() const { return inputAttributes_.getStringAttribute(definitions().logName); }

uint8_t NVMeGetLog::getLogSpecificField() const {
    return uint8_t(number(inputAttributes_, definitions().logSpecificField, 1));
}

uint16_t NVMeGetLog::getLogSpecificId() const {
    return uint16_t(number(inputAttributes_, definitions().logSpecificId, 2));
}

uint32_t NVMeGetLog::getMaximumTransferSize(const std::shared_ptr<core::Device>& device) {
    static const uint32_t minimumPageSize = 4096;
    const core::System system;
    // When the first version test holds and the second does not, the answer is one 4096-byte page
    // and the device is not consulted.
    if (system.isWindowsPE("10.0.14393.0") && !system.isWindowsPE("10.0.20348.169")) return minimumPageSize;
    uint32_t exponent =
        device != nullptr ? uint32_t(number(device->getAttributes(), definitions().maximumDataTransferSize, 1)) : 0;
    // Zero also covers a missing device. It becomes 5, giving 4096 << 5 = 131072 bytes; a reported
    // 8 would give 1048576.
    if (exponent == 0) exponent = 5;
    // 4096 x 2^19 is the largest that 32 bits hold; a larger exponent gets that.
    return exponent >= 20 ? minimumPageSize << 19 : minimumPageSize << exponent;
}

NVMeGetLogMarketingDescription::NVMeGetLogMarketingDescription(const std::shared_ptr<core::Device>& device,
                                                               const AttributeCollection& attributes)
    : NVMeGetLog(device, marketingDescriptionLogId, marketingDescriptionDwords, "MarketingDescription", false,
                 attributes) {
    // The base constructor has already added the candidates for the log id. The vendor ones must
    // join them before canRun asks the manager for an index.
    uuidManager->addVendorCandidates();
}

NVMeGetLogMarketingDescription::~NVMeGetLogMarketingDescription() = default;

std::unique_ptr<NVMeGetLog> NVMeGetLogMarketingDescription::create(const std::shared_ptr<core::Device>& device,
                                                                   const AttributeCollection& attributes) {
    // The caller owns the log through its base type; the base destructor is virtual, so deleting
    // it there also runs the derived one.
    return std::make_unique<NVMeGetLogMarketingDescription>(device, attributes);
}

std::unique_ptr<core::xml::XmlObject> NVMeGetLogMarketingDescription::toXmlObject() {
    ZELT_TRACE_SCOPE();
    // The renderer gets the payload as it is, even when empty: the early return of the base
    // version does not apply here.
    return identify::nvme::renderMarketingDescriptionLog(payload);
}

// Unlike the marketing log, this constructor adds no vendor candidates, which leaves those that
// initialize added for the log id.
NVMeGetLog_CommandsEffects::NVMeGetLog_CommandsEffects(const std::shared_ptr<core::Device>& device,
                                                       const AttributeCollection& attributes)
    : NVMeGetLog(device, commandsEffectsLogId, commandsEffectsDwords, "CommandEffectsLog", false, attributes) {}

NVMeGetLog_CommandsEffects::~NVMeGetLog_CommandsEffects() = default;

std::unique_ptr<NVMeGetLog> NVMeGetLog_CommandsEffects::create(const std::shared_ptr<core::Device>& device,
                                                               const AttributeCollection& attributes) {
    return std::make_unique<NVMeGetLog_CommandsEffects>(device, attributes);
}

std::unique_ptr<core::xml::XmlObject> NVMeGetLog_CommandsEffects::toXmlObject() {
    ZELT_TRACE_SCOPE();
    // Without a device the renderer is still called, with this empty set as the device's
    // attributes.
    static const AttributeCollection none;
    return identify::nvme::renderCommandsEffectsLog(payload, device != nullptr ? device->getAttributes() : none);
}

} // namespace zelt::features::nvme_get_log
