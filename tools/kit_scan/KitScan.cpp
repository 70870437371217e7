// kit_scan [--logical] [--products] [--log FILE]: one full scan with identification, printed as JSON
// (with --products the maker's product identifier runs after the protocol identifiers):
//   [{"attributes": {"DevicePath": "...", ...}, "commandPaths": ["ata::scsi_sg"],
//     "commandSets": {"ATA": "ata::scsi_sg"}, "partitions": ["/dev/disks/...:1"]}, ...]
// Strings stay strings, booleans are true/false, integers numbers; other values their text form.
// kit_scan --identify INDEX CNS NSID | --log-page INDEX LOG BYTES: after the scan, sends one NVMe
// Identify or Get Log Page through the device at INDEX of the list and prints its record instead:
//   {"status": {...}, "completion": "<hex>", "data": "<hex>", "record": "<the record's text report>"}
// kit_scan --front INDEX [CNS NSID] [Key=Value ...] | --log-feature INDEX effects|marketing [Key=Value ...]:
// after the scan, sets each Key=Value as an attribute of the device at INDEX (a key of the device
// attribute catalogue, the value in its type's text form), then runs the identify front (ATA, or
// NVMe with the request's defaults, or the CNS and NSID given) or one log feature on it:
//   {"status": {...}, "data": "<hex>", "tree": {"tag": "Object", "attributes": {...},
//    "properties": [...], "lists": [...], "objects": [...]}}
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>
#include <string>

#include <boost/json.hpp>

#include "zelt/core/ByteReader.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"
#include "zelt/features/identify/Identify.h"
#include "zelt/features/nvme_get_log/NVMeGetLog.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"
#ifdef VRK_KIT_SCAN_NVME
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"
#endif

namespace {

// A device node must never be given descriptor 0, 1 or 2: a closed one is taken by /dev/null.
void holdStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) >= 0) continue;
        int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

boost::json::value valueOf(const zelt::core::Attribute& attribute) {
    const zelt::core::Payload& value = attribute.getValue();
    const std::string type = attribute.getTypeName();
    const auto bytes = zelt::core::bytesOf(value);
    if (type == "string")
        return boost::json::string(
            value.size() ? std::string(reinterpret_cast<const char*>(value.data()), value.size() - 1) : "");
    if (type == "boolean") return value.size() > 0 && value[0] == 1;
    if ((type == "uint8" || type == "uint16" || type == "uint32" || type == "uint64") && value.size() > 0 &&
        value.size() <= 8)
        return zelt::core::leBytes(bytes, 0, value.size());
    if ((type == "sint8" || type == "sint16" || type == "sint32" || type == "sint64") && value.size() > 0 &&
        value.size() <= 8) {
        const unsigned shift = unsigned(64 - 8 * value.size());
        return int64_t(zelt::core::leBytes(bytes, 0, value.size()) << shift) >> shift;
    }
    return boost::json::string(attribute.toString());
}

// A whole unsigned number in decimal or 0x hexadecimal; a sign, trailing text or an overflow is
// refused instead of wrapping or ending the program with an exception.
bool parseNumber(const char* text, uint64_t& value) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0') return false;
    value = parsed;
    return true;
}

#ifdef VRK_KIT_SCAN_NVME
// One NVMe command through a scanned device, its record as JSON.
struct OneCommand {
    bool logPage = false;
    uint64_t index = 0, first = 0, second = 0; // CNS and NSID, or log id and bytes
};

boost::json::object sendOne(zelt::core::Device& device, const OneCommand& one) {
    std::unique_ptr<zelt::commands::nvme::Command> command;
    if (one.logPage) {
        auto log = std::make_unique<zelt::commands::nvme::GetLogPage>();
        log->setLogId(uint8_t(one.first));
        log->setNumberOfDwords(uint32_t(one.second / 4 == 0 ? 0 : one.second / 4 - 1));
        log->setNamespaceId(0xFFFFFFFF);
        command = std::move(log);
    } else {
        auto identify = std::make_unique<zelt::commands::nvme::Identify>();
        identify->setCNS(uint8_t(one.first));
        identify->setNamespaceId(uint32_t(one.second));
        command = std::move(identify);
    }
    zelt::core::CommandResult record = device.execute(*command);
    const zelt::core::Status& status = record.getStatus();
    boost::json::object out;
    out["status"] = {{"category", status.getCategory()}, {"code", status.getCode()}, {"message", status.getMessage()}};
    const auto* result =
        dynamic_cast<const zelt::protocol_results::nvme::ProtocolResult*>(record.getProtocolResult().get());
    const zelt::core::Payload& data = record.getOutputPayload();
    out["completion"] = result ? zelt::core::Strings::toHexString(result->getCompletionEntry().data(),
                                                                  unsigned(result->getCompletionEntry().size()))
                               : "";
    out["data"] = zelt::core::Strings::toHexString(data.data(), unsigned(data.size()));
    out["record"] = record.toString();
    return out;
}
#endif

// The device attribute catalogue's keys and types, for the Key=Value settings.
struct KnownKey {
    std::string_view key;
    std::string (*type)();
};
#define ZELT_DEFINITION(function, type, key, ...) {key, &zelt::core::Attribute::type##Type},
#define ZELT_ALIAS(function, target)
const KnownKey knownKeys[] = {
#include "zelt/core/attributes/DeviceAttributeRows.inc"
};
#undef ZELT_DEFINITION
#undef ZELT_ALIAS

// "Key=Value" as a device attribute of the catalogue; false for an unknown key or a value its type refuses.
bool parseSetting(const std::string& setting, zelt::core::Attribute& attribute) {
    const size_t equals = setting.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    const std::string key = setting.substr(0, equals);
    for (const KnownKey& known : knownKeys) {
        if (known.key != key) continue;
        attribute = zelt::core::Attribute(key, key, known.type());
        return attribute.setValueFromString(setting.substr(equals + 1)) == zelt::core::Status::completedSuccessfully();
    }
    return false;
}

boost::json::object statusJson(const zelt::core::Status& status) {
    return {{"category", status.getCategory()}, {"code", status.getCode()}, {"message", status.getMessage()}};
}

boost::json::object treeJson(const zelt::core::xml::XmlElement& element) {
    boost::json::object out;
    out["tag"] = element.getTag();
    boost::json::object attributes;
    for (const auto& [key, value] : element.getAttributes()) attributes[key] = value;
    out["attributes"] = std::move(attributes);
    const auto children = [](const auto& list) {
        boost::json::array array;
        for (const auto& child : list) array.emplace_back(treeJson(*child));
        return array;
    };
    if (const auto* object = dynamic_cast<const zelt::core::xml::XmlObject*>(&element)) {
        out["properties"] = children(object->getProperties());
        out["lists"] = children(object->getLists());
        out["objects"] = children(object->getObjects());
    } else if (const auto* list = dynamic_cast<const zelt::core::xml::XmlList*>(&element)) {
        out["objects"] = children(list->getObjects());
    }
    return out;
}

// One feature job on a scanned device: the identify front or a log feature.
struct Job {
    bool log = false;
    bool marketing = false;
    bool request = false; // the front gets a CNS and an NSID
    uint64_t index = 0, cns = 0, nsid = 0;
    std::vector<zelt::core::Attribute> settings;
};

boost::json::object runJob(const std::shared_ptr<zelt::core::Device>& device, const Job& job) {
    for (const auto& setting : job.settings) device->getAttributes().add(setting);
    zelt::core::Status status;
    zelt::core::Payload data;
    std::unique_ptr<zelt::core::xml::XmlObject> tree;
    if (job.log) {
        std::unique_ptr<zelt::features::nvme_get_log::NVMeGetLog> feature;
        if (job.marketing)
            feature = std::make_unique<zelt::features::nvme_get_log::NVMeGetLogMarketingDescription>(
                device, zelt::core::AttributeCollection());
        else
            feature = std::make_unique<zelt::features::nvme_get_log::NVMeGetLog_CommandsEffects>(
                device, zelt::core::AttributeCollection());
        status = feature->sendCommand();
        data = feature->getPayload();
        tree = feature->toXmlObject();
    } else {
        zelt::core::AttributeCollection request;
        if (job.request) {
            request.add(
                zelt::core::Attribute(zelt::features::properties::ControllerNamespaceStructure(), uint8_t(job.cns)));
            request.add(zelt::core::Attribute(zelt::features::properties::NamespaceId(), uint32_t(job.nsid)));
        }
        zelt::features::identify::Identify front(device, request);
        status = front.identify();
        data = front.getIdentifyData();
        tree = front.toXmlObject();
    }
    boost::json::object out;
    out["status"] = statusJson(status);
    out["data"] = zelt::core::Strings::toHexString(data.data(), unsigned(data.size()));
    out["tree"] = treeJson(*tree);
    return out;
}

int usage() {
    std::cerr
        << "usage: kit_scan [--logical] [--products] [--log FILE] [--identify INDEX CNS NSID | --log-page INDEX LOG BYTES |\n"
           "                --front INDEX [CNS NSID] [Key=Value ...] | --log-feature INDEX effects|marketing [Key=Value ...]]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    holdStandardDescriptors();
    bool logical = false;
    bool products = false;
#ifdef VRK_KIT_SCAN_NVME
    std::optional<OneCommand> one;
#endif
    std::optional<Job> job;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if ((argument == "--front" || argument == "--log-feature") && i + 1 < argc) {
            job.emplace();
            job->log = argument == "--log-feature";
            if (!parseNumber(argv[++i], job->index)) {
                std::cerr << "kit_scan: " << argument << " takes a device index first\n";
                return usage();
            }
            if (job->log) {
                const std::string which = i + 1 < argc ? argv[++i] : "";
                if (which != "effects" && which != "marketing") {
                    std::cerr << "kit_scan: --log-feature takes \"effects\" or \"marketing\"\n";
                    return usage();
                }
                job->marketing = which == "marketing";
            } else if (i + 1 < argc && std::isdigit(static_cast<unsigned char>(argv[i + 1][0])) &&
                       std::string(argv[i + 1]).find('=') == std::string::npos) { // a CNS, not an option
                job->request = true;
                if (i + 2 >= argc || !parseNumber(argv[i + 1], job->cns) || !parseNumber(argv[i + 2], job->nsid) ||
                    job->cns > 0xFF || job->nsid > 0xFFFFFFFF) {
                    std::cerr << "kit_scan: --front takes a CNS of at most 0xFF and an NSID of at most 0xFFFFFFFF\n";
                    return usage();
                }
                i += 2;
            }
            for (; i + 1 < argc && std::string(argv[i + 1]).find('=') != std::string::npos; ++i) {
                zelt::core::Attribute setting("", "", zelt::core::Attribute::stringType());
                if (!parseSetting(argv[i + 1], setting)) {
                    std::cerr << "kit_scan: \"" << argv[i + 1] << "\" is not Key=Value of a device attribute\n";
                    return usage();
                }
                job->settings.push_back(std::move(setting));
            }
        } else if (argument == "--logical") {
            logical = true;
        } else if (argument == "--products") {
            products = true;
        } else if (argument == "--log" && i + 1 < argc) {
            zelt::core::log::initialize();
            if (!zelt::core::log::enable(argv[++i])) std::cerr << "kit_scan: cannot write the log file\n";
#ifdef VRK_KIT_SCAN_NVME
        } else if ((argument == "--identify" || argument == "--log-page") && i + 3 < argc) {
            one.emplace();
            one->logPage = argument == "--log-page";
            if (!parseNumber(argv[i + 1], one->index) || !parseNumber(argv[i + 2], one->first) ||
                !parseNumber(argv[i + 3], one->second) || one->first > 0xFF || one->second > 0xFFFFFFFF) {
                // CNS and log id are one byte, NSID and the byte count 32 bits: nothing is cut silently.
                std::cerr << "kit_scan: " << argument
                          << " takes three unsigned numbers (the second at most 0xFF, the third at most 0xFFFFFFFF)\n";
                return 2;
            }
            i += 3;
#endif
        } else {
            return usage();
        }
    }

    zelt::core::DeviceManager manager;
    zelt::device_finders::sg::DeviceFinder sg;
    sg.setIncludeLogicalDevices(logical);
    manager.addDeviceFinder(sg);
#ifdef VRK_KIT_SCAN_NVME
    manager.addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
#endif
    if (products) manager.addProductIdentifier(zelt::features::product_identifiers::korvanta_ssd::ProductIdentifier());
    manager.setIdentifyOnScan(true);
    manager.scan();
    if (job) {
        if (job->index >= manager.getDevices().size()) {
            std::cerr << "kit_scan: no device " << job->index << "\n";
            return 1;
        }
        std::cout << boost::json::serialize(runJob(manager.getDevices()[job->index], *job)) << "\n";
        return 0;
    }
#ifdef VRK_KIT_SCAN_NVME
    if (one) {
        if (one->index >= manager.getDevices().size()) {
            std::cerr << "kit_scan: no device " << one->index << "\n";
            return 1;
        }
        std::cout << boost::json::serialize(sendOne(*manager.getDevices()[one->index], *one)) << "\n";
        return 0;
    }
#endif

    boost::json::array devices;
    for (const auto& device : manager.getDevices()) {
        boost::json::object entry;
        boost::json::object attributes;
        for (const auto& [key, attribute] : device->getAttributes()) attributes[key] = valueOf(attribute);
        entry["attributes"] = std::move(attributes);
        boost::json::array paths;
        for (const auto& [name, path] : device->getCommandPaths()) paths.emplace_back(name);
        entry["commandPaths"] = std::move(paths);
        boost::json::object sets;
        for (const auto& [set, path] : device->getCommandSets()) sets[set] = path;
        entry["commandSets"] = std::move(sets);
        boost::json::array partitions;
        for (const auto& partition : device->getPartitions())
            partitions.emplace_back(partition.getStringAttribute(zelt::core::attributes::Path()));
        entry["partitions"] = std::move(partitions);
        devices.emplace_back(std::move(entry));
    }
    std::cout << boost::json::serialize(devices) << "\n";
    return 0;
}
