// The identify data commands: one "Identify" method request per command, naming the NVMe Identify
// data structure by its CNS value (none for the drive's own identify data). The show and dump
// forms share a handler; the dump form's destination goes to the library as "File".

#include <cstdint>

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "CLI/OrvexSSDFeature/Sending.h"
#include "CLI/ReplyConversion.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/FeatureProperties.h"

namespace cli::ssd {

namespace {

using zelt::core::Strings;
using zelt::interfaces::zelti::Request;
using ResultPointer = std::unique_ptr<framework::ResultBase>;
namespace properties = zelt::features::properties;

constexpr const char IDENTIFY_REQUEST[] = "Identify";
constexpr const char NAMESPACE_TARGET[] = "-namespace";
constexpr const char CSI_TARGET[] = "-csi";
constexpr const char DESTINATION_OPTION[] = "-destination";
constexpr const char ALL_NAMESPACES[] = "0"; // the namespace identifier of controller-wide structures
constexpr const char INVALID_NAMESPACE[] =
    "Invalid value for -namespace target. The value must be a valid namespace ID.";
constexpr const char NAMESPACE_REQUIRED[] = "Must specify -namespace target.";

// Controller or Namespace Structure values of the NVMe Identify command.
enum Cns : uint8_t {
    CNS_NAMESPACE = 0x00,
    CNS_CONTROLLER = 0x01,
    CNS_ACTIVE_NAMESPACE_LIST = 0x02,
    CNS_NAMESPACE_DESCRIPTORS = 0x03,
    CNS_ALLOCATED_NAMESPACE_LIST = 0x10,
    CNS_NAMESPACE_CONTROLLER_LIST = 0x12,
    CNS_CONTROLLER_LIST = 0x13,
    CNS_GRANULARITY_LIST = 0x16,
    CNS_UUID_LIST = 0x17,
    CNS_IO_ALLOCATED_NAMESPACE_LIST = 0x1A,
    CNS_IO_COMMAND_SET = 0x1C,
};

const std::string* given(const std::map<std::string, std::string>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

void addStructure(Request& request, uint8_t cns) {
    addPropertyValue(request, properties::ControllerNamespaceStructure(), Strings::toString(cns));
}
void addNamespace(Request& request, const std::string& namespaceId) {
    addPropertyValue(request, properties::NamespaceId5(), namespaceId);
}

// The handler's own properties: null when they are in the request, else the error (code 8).
using Properties = ResultPointer (*)(Request& request, const framework::ParsedCommand& parsed);

template <uint8_t cns>
ResultPointer controllerWide(Request& request, const framework::ParsedCommand&) {
    addStructure(request, cns);
    addNamespace(request, ALL_NAMESPACES);
    return nullptr;
}

ResultPointer noProperties(Request&, const framework::ParsedCommand&) { return nullptr; }

ResultPointer controllerList(Request& request, const framework::ParsedCommand& parsed) {
    const std::string* namespaceId = given(parsed.targets, NAMESPACE_TARGET);
    if (!namespaceId) {
        return controllerWide<CNS_CONTROLLER_LIST>(request, parsed);
    }
    // Decimal digits only, unlike the other namespace targets of these commands.
    if (!Strings::isNumber(*namespaceId)) {
        return makeErrorResult(8, INVALID_NAMESPACE);
    }
    addStructure(request, CNS_NAMESPACE_CONTROLLER_LIST);
    addNamespace(request, *namespaceId);
    return nullptr;
}

bool isNamespaceId(const std::string& text) { return Strings::isNumber(text) || Strings::isHex(text); }

ResultPointer identifyNamespace(Request& request, const framework::ParsedCommand& parsed) {
    const std::string* namespaceId = given(parsed.targets, NAMESPACE_TARGET);
    if (!namespaceId) {
        return makeErrorResult(8, NAMESPACE_REQUIRED);
    }
    if (!isNamespaceId(*namespaceId)) {
        return makeErrorResult(8, INVALID_NAMESPACE);
    }
    addStructure(request, CNS_NAMESPACE);
    addNamespace(request, *namespaceId);
    return nullptr;
}

ResultPointer namespaceDescriptors(Request& request, const framework::ParsedCommand& parsed) {
    addStructure(request, CNS_NAMESPACE_DESCRIPTORS);
    if (const std::string* namespaceId = given(parsed.targets, NAMESPACE_TARGET)) {
        if (!isNamespaceId(*namespaceId)) {
            return makeErrorResult(8, INVALID_NAMESPACE);
        }
        addNamespace(request, *namespaceId);
    }
    return nullptr;
}

ResultPointer namespaceList(Request& request, const framework::ParsedCommand& parsed) {
    const std::string* kind = given(parsed.targets, NAMESPACE_TARGET);
    if (!kind) {
        return makeErrorResult(8, NAMESPACE_REQUIRED);
    }
    if (Strings::equals(*kind, "allocated", true)) {
        return controllerWide<CNS_ALLOCATED_NAMESPACE_LIST>(request, parsed);
    }
    if (Strings::equals(*kind, "attached", true)) {
        return controllerWide<CNS_ACTIVE_NAMESPACE_LIST>(request, parsed);
    }
    if (Strings::equals(*kind, "IOAllocated", true)) {
        controllerWide<CNS_IO_ALLOCATED_NAMESPACE_LIST>(request, parsed);
        const std::string* csi = given(parsed.targets, CSI_TARGET);
        if (!csi) {
            return makeErrorResult(8, "Must specify 'csi' for IOAllocated namespace list.");
        }
        addPropertyValue(request, properties::CSI(), *csi);
        return nullptr;
    }
    return makeErrorResult(8, "Must specify 'allocated' or 'attached' for -namespace target.");
}

// The common frame of the nine handlers.
ResultPointer identify(const std::vector<std::string>& excluded, const framework::ParsedCommand& parsed,
                       Properties addProperties) {
    std::string selection;
    if (ResultPointer failed = getDriveSelection(parsed, selection, optionalDriveTarget)) {
        return failed;
    }
    Request request = zelt::interfaces::zelti::createMethodRequest(IDENTIFY_REQUEST, REQUEST_METHOD, true, selection);
    if (ResultPointer failed = addProperties(request, parsed)) {
        return failed;
    }
    const std::string* destination = given(parsed.options, DESTINATION_OPTION);
    if (destination) {
        addPropertyValue(request, properties::File(), *destination);
    }
    ParsedReply reply;
    if (ResultPointer failed =
            destination ? sendRequestWritingFile(request, reply, *destination) : sendRequest(request, reply)) {
        return failed;
    }
    return responseToObjectResult(excluded, std::move(reply));
}

} // namespace

ResultPointer SSDFeature::showIdentifyDevice(const DriveCommand&, framework::ParsedCommand& parsed) {
    return identify(excludedProperties, parsed, &noProperties);
}
ResultPointer SSDFeature::showIdentifyController(const DriveCommand&, framework::ParsedCommand& parsed) {
    return identify(excludedProperties, parsed, &controllerWide<CNS_CONTROLLER>);
}
ResultPointer SSDFeature::showIdentifyControllerList(const DriveCommand&, framework::ParsedCommand& parsed) {
    return identify(excludedProperties, parsed, &controllerList);
}
ResultPointer SSDFeature::showIdentifyNamespace(const DriveCommand&, framework::ParsedCommand& parsed) {
    return identify(excludedProperties, parsed, &identifyNamespace);
}
ResultPointer SSDFeature::showIdentifyNamespaceIdDescriptorList(const DriveCommand&, framework::ParsedCommand& parsed) {
    return identify(excludedProperties, parsed, &namespaceDescriptors);
}
ResultPointer SSDFeature::showIdentifyNamespaceList(const DriveCommand&, framework::ParsedCommand& parsed) {
    return identify(excludedProperties, parsed, &namespaceList);
}
ResultPointer SSDFeature::showIdentifyNamespaceGranularityList(const DriveCommand&, framework::ParsedCommand& parsed) {
    return identify(excludedProperties, parsed, &controllerWide<CNS_GRANULARITY_LIST>);
}
ResultPointer SSDFeature::showIdentifyUUIDList(const DriveCommand&, framework::ParsedCommand& parsed) {
    return identify(excludedProperties, parsed, &controllerWide<CNS_UUID_LIST>);
}
ResultPointer SSDFeature::showIdentifyIOCommandSet(const DriveCommand&, framework::ParsedCommand& parsed) {
    return identify(excludedProperties, parsed, &controllerWide<CNS_IO_COMMAND_SET>);
}

} // namespace cli::ssd
