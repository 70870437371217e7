#include "standins/features_library/Refusals.h"

#include <algorithm>

#include "standins/features_library/DriveState.h"
#include "standins/features_library/FirmwareImage.h"
#include "standins/features_library/IdentifyData.h"
#include "zelt/core/Strings.h"

namespace standin::features {

namespace {

using zelt::core::Status;
using zelt::core::Strings;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool isHexNumber(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

using u128 = unsigned __int128;

// A number as a range bound or a value reads it: signed, decimal or after 0x; in a range written in
// 0x, hexadecimal with or without the 0x ("4 Byte hex pattern" values).
bool readBound(std::string_view text, bool hexRange, __int128& number) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    uint64_t magnitude = 0;
    const bool read =
        hexRange && !isHexNumber(text) ? readNumber("0x" + std::string(text), magnitude) : readNumber(text, magnitude);
    number = negative ? -__int128(magnitude) : __int128(magnitude);
    return read;
}

// A bound of a range: a number, or "{Name}" of the drive's and the request's bounds.
bool readLimit(std::string_view text, const ValueBounds* bounds, __int128& number) {
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return readBound(text, false, number);
    if (bounds == nullptr) return false;
    const std::string_view name = text.substr(1, text.size() - 2);
    const std::optional<u128>* bound = name == "MaxLBA"          ? &bounds->maximumLBA
                                       : name == "Blocks"        ? &bounds->blocks
                                       : name == "Capacity"      ? &bounds->gigabytes
                                       : name == "NumLBAFormats" ? &bounds->lbaFormats
                                       : name == "Size"          ? &bounds->size
                                                                 : nullptr;
    if (bound == nullptr || !bound->has_value()) return false;
    number = __int128(**bound);
    return true;
}

bool endsWith(std::string_view text, std::string_view end, bool ignoreCase) {
    return text.size() >= end.size() &&
           Strings::equals(std::string(text.substr(text.size() - end.size())), std::string(end), ignoreCase);
}

// "<n> bit" and "<n> bit hex": a number that fits in n bits.
bool fitsWidth(std::string_view term, const std::string& value, bool& isWidth) {
    const bool hex = endsWith(term, " bit hex", false);
    isWidth = hex || endsWith(term, " bit", false);
    if (!isWidth) return false;
    uint64_t bits = 0, number = 0;
    if (!readNumber(term.substr(0, term.find(' ')), bits) || bits == 0 || bits > 64) return false;
    if (!(hex && !isHexNumber(value) ? readNumber("0x" + value, number) : readNumber(value, number))) return false;
    return bits == 64 || number < (uint64_t(1) << bits);
}

bool fitsTerm(std::string_view term, const std::string& value, const ValueBounds* bounds) {
    term = trimmed(term);
    // A quote may close a word list on its last word and open it on its first ("'1|2|3'").
    if (!term.empty() && term.front() == '\'') term.remove_prefix(1);
    if (!term.empty() && term.back() == '\'') term.remove_suffix(1);
    bool isWidth = false;
    if (const bool fits = fitsWidth(term, value, isWidth); isWidth) return fits;
    if (term == "number") {
        uint64_t number = 0;
        return readNumber(value, number, Overflow::Largest);
    }
    // The unit a range asks after its number: a percentage, gigabytes.
    std::string_view number = value;
    for (const std::string_view unit : {std::string_view("%"), std::string_view("GB")}) {
        if (!endsWith(term, unit, false)) continue;
        if (!endsWith(number, unit, true)) return false;
        term.remove_suffix(unit.size());
        number.remove_suffix(unit.size());
        break;
    }
    // The dash of a range, after a low bound that may be negative ("-273-80").
    const size_t dash = term.find('-', 1);
    if (dash != std::string_view::npos) {
        const std::string_view lowText = trimmed(term.substr(0, dash)), highText = trimmed(term.substr(dash + 1));
        __int128 low = 0, high = 0, read = 0;
        if (readLimit(lowText, bounds, low) && readLimit(highText, bounds, high)) {
            return readBound(number, isHexNumber(lowText), read) && read >= low && read <= high;
        }
        if (!highText.empty() && highText.front() == '{') return false; // a bound that the drive does not give
    }
    // A boolean as the kit reads one: 1 and 0 are true and false.
    if (Strings::equals(std::string(term), "true", true) && value == "1") return true;
    if (Strings::equals(std::string(term), "false", true) && value == "0") return true;
    return Strings::equals(std::string(term), value, true);
}

bool fitsTerms(std::string_view terms, const std::string& value, const ValueBounds* bounds) {
    if (terms.size() >= 2 && terms.front() == '(' && terms.back() == ')') terms = terms.substr(1, terms.size() - 2);
    size_t at = 0;
    while (at <= terms.size()) {
        const size_t bar = std::min(terms.find('|', at), terms.size());
        if (fitsTerm(terms.substr(at, bar - at), value, bounds)) return true;
        at = bar + 1;
    }
    return false;
}

// The blocks of the drive: of its namespace as its controller holds it, else MaximumLBA + 1 (the
// size a controller's namespaces have as shipped).
std::optional<u128> driveBlocks(const Drive& drive) {
    uint64_t id = 0, last = 0;
    if (isOf(drive, Protocol::NVMe) && readNumber(drive.text("NamespaceId"), id)) {
        for (const NamespaceState& each : controllerNamespaces(drive)) {
            if (each.id == id) return u128(each.blocks);
        }
    }
    if (!readNumber(drive.text("MaximumLBA"), last)) return std::nullopt;
    return u128(last) + 1;
}

// NLBAF of the drive's Identify Namespace data (byte 25, a 0's based count: the highest format
// index); a namespace made later has namespace 1's data.
std::optional<u128> lbaFormats(const Drive& drive) {
    constexpr size_t numberOfLBAFormatsOffset = 25;
    std::span<const uint8_t> data = fixtureBytes("nvme_id_ns" + drive.text("NamespaceId"));
    if (data.empty()) data = fixtureBytes("nvme_id_ns1");
    if (data.size() <= numberOfLBAFormatsOffset) return std::nullopt;
    return u128(data[numberOfLBAFormatsOffset]);
}

// The extent of a trim or a write-same: a start and a count (the defaults where the request leaves
// them out) that are numbers, and an end within the drive (start + count <= its blocks).
Status extentRefusal(const Request& request, const ValueBounds& bounds, const char* startKey, const char* countKey,
                     const char* defaultStart, const char* defaultCount) {
    std::string start = request.value(startKey), count = request.value(countKey);
    if (start.empty() && defaultStart != nullptr) start = defaultStart;
    if (count.empty() && defaultCount != nullptr) count = defaultCount;
    uint64_t first = 0, number = 0;
    if (!readNumber(start, first) || !readNumber(count, number) || !bounds.blocks) return Status::invalidInput();
    // In 128 bits: at the top of the block numbers, the blocks and start + count do not fit in 64.
    if (u128(first) + number > *bounds.blocks) return Status::invalidInput();
    return Status::completedSuccessfully();
}

bool fitsRow(const PropertyRow& row, const std::string& value, const ValueBounds& bounds) {
    if (row.words == nullptr && row.form == nullptr) return true;
    return (row.words != nullptr && fitsTerms(row.words, value, nullptr)) ||
           (row.form != nullptr && fitsTerms(row.form, value, &bounds));
}

Status propertyRefusal(const std::string& request, const std::string& key, const std::string& value, const Drive& drive,
                       const ValueBounds& bounds) {
    for (const PropertyRow& row : propertyRows()) {
        if (request != row.request || !Strings::equals(row.key, key, true)) continue;
        // A key sent without a value names nothing of either protocol.
        if (!value.empty() && !isOf(drive, row.protocol)) return Status::theSelectedDriveDoesNotSupportThisFeature();
        if (!fitsRow(row, value, bounds)) return Status::invalidInput();
        break;
    }
    return Status::completedSuccessfully();
}

} // namespace

// Every property of every command whose value words are a closed set, whose help text gives a
// value form (a number, a range, a percentage, a hexadecimal of a width) or names a protocol, as
// the command table gives them, and the targets and options that vrk sends as properties
// (-dataarea, -getfeature, -timestamp, -gpl, -mode, -namespace); a test compares each row with
// the commands that send its request. Where a help text asks for a number and gives no range, the
// width of the drive's field bounds it. The protocol is the one the property's help text names
// ("(NVMe only)"), else the one its command's help text names ("the SATA device's", "Issue an NVMe
// format") unless the command marks its properties one by one (the sanitize's). A property that
// several requests carry has a row for each.
// clang-format off
const std::vector<PropertyRow>& propertyRows() {
    static constexpr const char trueOrFalse[] = "'true'|'false'";
    static constexpr const char select[] = "'current'|'default'|'saved'|'capabilities'";
    static const std::vector<PropertyRow> rows = {
        // request                  key                                       words                  form                   protocol
        {"FirmwareUpdate",          "FirmwareSlot",                           "'1|2|3|4|5|6|7'",     nullptr,               Protocol::NVMe},
        {"FirmwareUpdate",          "CommitAction",                           "0|1|2|3",             nullptr,               Protocol::NVMe},
        {"FirmwareActivate",        "FirmwareSlot",                           "'1|2|3|4|5|6|7'",     nullptr,               Protocol::NVMe},
        {"FirmwareActivate",        "CommitAction",                           "2|3",                 nullptr,               Protocol::NVMe},
        // The controller's unallocated capacity bounds the size (DriveState.h).
        {"NamespaceManagement",     "Size",                                   nullptr,               "number",              Protocol::NVMe},
        {"NamespaceManagement",     "Capacity",                               nullptr,               "1-{Size}",            Protocol::NVMe},
        {"NamespaceManagement",     "LBAFormat",                              nullptr,               "0-{NumLBAFormats}",   Protocol::NVMe},
        {"NamespaceManagement",     "ProtectionInformation",                  "0|1|2|3",             nullptr,               Protocol::NVMe},
        {"NamespaceManagement",     "MultiPathIoCapabilities",                "0|1",                 nullptr,               Protocol::NVMe},
        // READ LOG EXT: a 16-bit page number and count, an 8-bit log address.
        {"GPL",                     "PageNum",                                nullptr,               "16 bit",              Protocol::ATA},
        {"GPL",                     "SectorCount",                            nullptr,               "16 bit",              Protocol::ATA},
        {"GPL",                     "LogAddress",                             nullptr,               "8 bit",               Protocol::ATA},
        {"NVMeFeatures",            "AggregationThreshold",                   nullptr,               "0-255",               Protocol::Any},
        {"NVMeFeatures",            "AggregationTime",                        nullptr,               "0-255",               Protocol::Any},
        // The OCP features: the PLP health check interval has 16 bits of minutes, the DSSD power state 8 of watts.
        {"OCPPLPCheck",             "PLPCheckInterval",                       nullptr,               "16 bit",              Protocol::Any},
        {"OCPDSSDPowerState",       "DSSDPowerState",                         nullptr,               "8 bit",               Protocol::Any},
        {"OCPPLPCheck",             "Select",                                 select,                "0-3",                 Protocol::Any},
        {"OCPDSSDPowerState",       "Select",                                 select,                "0-3",                 Protocol::Any},
        {"OCPReadOnlyWriteMode",    "Select",                                 select,                "0-3",                 Protocol::Any},
        {"OCPIEEESilo",             "Select",                                 select,                "0-3",                 Protocol::Any},
        {"OCPLatencyMonitor",       "Save",                                   "(true|false)",        nullptr,               Protocol::Any},
        {"OCPLatencyMonitor",       "ActiveBucketTimerThreshold",             nullptr,               "16 bit hex",          Protocol::Any},
        {"OCPLatencyMonitor",       "ActiveThresholdA",                       nullptr,               "8 bit hex",           Protocol::Any},
        {"OCPLatencyMonitor",       "ActiveThresholdB",                       nullptr,               "8 bit hex",           Protocol::Any},
        {"OCPLatencyMonitor",       "ActiveThresholdC",                       nullptr,               "8 bit hex",           Protocol::Any},
        {"OCPLatencyMonitor",       "ActiveThresholdD",                       nullptr,               "8 bit hex",           Protocol::Any},
        {"OCPLatencyMonitor",       "ActiveLatencyConfiguration",             nullptr,               "16 bit hex",          Protocol::Any},
        {"OCPLatencyMonitor",       "ActiveLatencyMinimumWindow",             nullptr,               "8 bit hex",           Protocol::Any},
        {"OCPLatencyMonitor",       "DebugLogTriggerEnable",                  nullptr,               "16 bit hex",          Protocol::Any},
        {"OCPLatencyMonitor",       "DiscardDebugLog",                        nullptr,               "8 bit hex",           Protocol::Any},
        {"OCPLatencyMonitor",       "LatencyMonitorFeatureEnable",            nullptr,               "8 bit hex",           Protocol::Any},
        {"OCPReadOnlyWriteMode",    "Mode",                                   "1|2|3",               nullptr,               Protocol::Any},
        {"LedActivity",             "IdleState",                              "on|off",              nullptr,               Protocol::Any},
        {"LedActivity",             "DurationBase",                           "25|50",               nullptr,               Protocol::Any},
        {"LedActivity",             "FormatOnMultiplier",                     "0-15",                nullptr,               Protocol::Any},
        {"LedActivity",             "FormatOffMultiplier",                    "0-15",                nullptr,               Protocol::Any},
        {"LedActivity",             "IoOffMultiplier",                        "0-15",                nullptr,               Protocol::Any},
        {"LedActivity",             "IoOnMultiplier",                         "0-15",                nullptr,               Protocol::Any},
        // Gigabytes, a percentage of the capacity, an LBA, or the native maximum.
        {"MaxAddress",              "MaximumLBA",                             nullptr,               "1-{Capacity}GB|1-100%|0-{MaxLBA}|'native'", Protocol::Any},
        {"PhyConfig",               "PhyConfig",                              "0|1|2|3",             nullptr,               Protocol::ATA},
        {"SCTFeatureControl",       "PhysicalSectorSize",                     "512|4096",            nullptr,               Protocol::ATA},
        // 8 to 15 are for the D7310 Odezuz only, which the simulated SATA drive is not.
        {"SCTFeatureControl",       "PLITestTimeInterval",                    nullptr,               "0-6",                 Protocol::ATA},
        {"PowerGovernor",           "PowerGovernorMode",                      "0|1|2",               nullptr,               Protocol::Any},
        {"ErrorRecoveryControl",    "ReadErrorRecoveryTimer",                 nullptr,               "0-65535",             Protocol::ATA},
        {"PhySpeed",                "PhySpeed",                               "1.5|3|6",             nullptr,               Protocol::ATA},
        {"SpreadSpectrumClocking",  "SSCEnabled",                             trueOrFalse,           nullptr,               Protocol::Any},
        {"HostMemoryCache",         "HMCEnabled",                             trueOrFalse,           nullptr,               Protocol::Any},
        {"SCTFeatureControl",       "TemperatureLoggingInterval",             nullptr,               "0-65535",             Protocol::ATA},
        // Degrees Celsius: from absolute zero up.
        {"NVMeFeatures",            "TempThreshold",                          nullptr,               "-273-80",             Protocol::NVMe},
        {"ErrorRecoveryControl",    "WriteErrorRecoveryTimer",                nullptr,               "0-65535",             Protocol::ATA},
        {"WriteCache",              "WriteCacheState",                        "1|2|3",               nullptr,               Protocol::ATA},
        {"WriteCache",              "WriteCacheReorderingStateEnabled",       trueOrFalse,           nullptr,               Protocol::ATA},
        {"WriteCache",              "WriteCacheEnabled",                      trueOrFalse,           nullptr,               Protocol::ATA},
        {"DIPM",                    "DIPMEnabled",                            trueOrFalse,           nullptr,               Protocol::ATA},
        {"SMBusAddress",            "SMBusAddress",                           nullptr,               "1-255",               Protocol::NVMe},
        {"SMBusAddress",            "SMBusSelector",                          nullptr,               "0-2",                 Protocol::NVMe},
        {"LatencyTracking",         "LatencyTrackingEnabled",                 trueOrFalse,           nullptr,               Protocol::Any},
        {"NCQSupport",              "IsEnabled",                              trueOrFalse,           nullptr,               Protocol::Any},
        {"EnableEdrive",            "EDriveSupported",                        "'true'",              nullptr,               Protocol::Any},
        // The Identify namespace structures are NVMe's.
        {"Identify",                "NamespaceId",                            nullptr,               nullptr,               Protocol::NVMe},
        {"NVMeLog",                 "LogSpecificField",                       nullptr,               "7 bit",               Protocol::Any},
        {"NVMeLog",                 "LogSpecificId",                          nullptr,               "16 bit",              Protocol::Any},
        {"NVMeLog",                 "LogPageOffset",                          nullptr,               "64 bit",              Protocol::Any},
        {"NVMeLog",                 "NumDWORDs",                              nullptr,               "32 bit",              Protocol::Any},
        {"NVMeFeatures",            "TransferBytes",                          nullptr,               "32 bit",              Protocol::Any},
        {"NVMeFeatures",            "DWORD11",                                nullptr,               "32 bit hex",          Protocol::Any},
        {"NVMeFeatures",            "DWORD12",                                nullptr,               "32 bit hex",          Protocol::Any},
        {"NVMeFeatures",            "DWORD13",                                nullptr,               "32 bit hex",          Protocol::Any},
        // The Feature Identifier of a get or set features command has 8 bits; the timestamp 48.
        {"NVMeFeatures",            "FeatureId",                              nullptr,               "8 bit",               Protocol::Any},
        {"Timestamp",               "Timestamp",                              nullptr,               "48 bit",              Protocol::Any},
        {"SMART",                   "IncludeNVMeSmartHealthLog",              "true|false",          nullptr,               Protocol::NVMe},
        {"LatencyTracking",         "Type",                                   "0-3",                 nullptr,               Protocol::NVMe},
        // The captive mode is ATA's; a self-test of a namespace NVMe's.
        {"DriveSelfTest",           "Mode",                                   "captive|offline",     nullptr,               Protocol::ATA},
        {"DriveSelfTest",           "NamespaceId",                            nullptr,               nullptr,               Protocol::NVMe},
        // The NVMe format and the sanitize are both "Format" requests.
        {"Format",                  "LBAFormat",                              nullptr,               "0-{NumLBAFormats}",   Protocol::NVMe},
        {"Format",                  "SecureEraseSetting",                     "0|1|2",               nullptr,               Protocol::NVMe},
        {"Format",                  "ProtectionInformation",                  "0|1|2|3",             nullptr,               Protocol::NVMe},
        {"Format",                  "ProtectionInformationLocation",          "0|1",                 nullptr,               Protocol::NVMe},
        {"Format",                  "MetadataSettings",                       "0|1",                 nullptr,               Protocol::NVMe},
        {"Format",                  "NamespaceId",                            nullptr,               nullptr,               Protocol::NVMe},
        {"Format",                  "NoDeallocateAfterSanitize",              "true|false",          nullptr,               Protocol::NVMe},
        {"Format",                  "OverwriteInvertPattern",                 "true|false",          nullptr,               Protocol::NVMe},
        // The Overwrite Pass Count field has 4 bits (0 is 16 passes).
        {"Format",                  "OverwritePassCount",                     nullptr,               "4 bit",               Protocol::NVMe},
        {"Format",                  "AllowUnrestrictedExit",                  "true|false",          nullptr,               Protocol::NVMe},
        {"Format",                  "OverwritePattern",                       nullptr,               "32 bit hex",          Protocol::NVMe},
        {"Format",                  "ReturnImmediately",                      "true|false",          nullptr,               Protocol::Any},
        // The extent as a whole is checked against the drive too (extentRefusal).
        {"WriteSame",               "Count",                                  nullptr,               "0-{Blocks}",          Protocol::ATA},
        {"WriteSame",               "HexPattern",                             "0x00 - 0xFFFFFFFF",   nullptr,               Protocol::ATA},
        {"WriteSame",               "LBA",                                    nullptr,               "0-{MaxLBA}",          Protocol::ATA},
        {"Trim",                    "StartLBA",                               nullptr,               "0-{MaxLBA}",          Protocol::Any},
        {"Trim",                    "Count",                                  nullptr,               "0-{Blocks}",          Protocol::Any},
        {"TelemetryLog",            "DataArea",                               "1-4",                 nullptr,               Protocol::Any},
        {"TelemetryLog",            "HostInitiated",                          "true|false",          nullptr,               Protocol::Any},
        {"TelemetryLog",            "RetainAsynchronousEvent",                "(true|false)",        nullptr,               Protocol::Any},
        {"NVMeFeatures",            "SMARTHealthCriticalWarningsConfiguration", nullptr,             "0-255",               Protocol::Any},
        {"NVMeFeatures",            "TelemetryLogNoticesConfiguration",       trueOrFalse,           nullptr,               Protocol::Any},
        {"NVMeFeatures",            "FirmwareActivationNoticesConfiguration", trueOrFalse,           nullptr,               Protocol::Any},
        {"NVMeFeatures",            "NamespaceAttributeNoticesConfiguration", trueOrFalse,           nullptr,               Protocol::Any},
        {"NVMeFeatures",            "ClearHistory",                           "(true)",              nullptr,               Protocol::Any},
        {"NVMeFeatures",            "ClearCounter",                           "(true)",              nullptr,               Protocol::Any},
        {"OCPIEEESilo",             "Enable",                                 trueOrFalse,           nullptr,               Protocol::Any},
        {"HealthScan",              "IncludeOS",                              "true|false",          nullptr,               Protocol::Any},
        {"HealthScan",              "FullScan",                               "true|false",          nullptr,               Protocol::Any},
        {"HealthScan",              "IncludeSystemInfo",                      "true|false",          nullptr,               Protocol::Any},
        // The workload tracker: a control dword, a threshold in percent, its log's times in seconds.
        {"NVMeFeatures",            "WorkloadTrackerControl",                 nullptr,               "32 bit",              Protocol::Any},
        {"NVMeFeatures",            "WorkloadTrackerEnable",                  nullptr,               "true|false",          Protocol::Any},
        {"NVMeFeatures",            "LogGroup",                               nullptr,               "0-6",                 Protocol::Any},
        // The help text says 1 to 15 and lists 0 as the default.
        {"NVMeFeatures",            "SampleTime",                             nullptr,               "0-15",                Protocol::Any},
        {"NVMeFeatures",            "WorkloadTrackerThreshold",               nullptr,               "0-100",               Protocol::Any},
        {"WorkloadTrackerTimedLog", "WorkloadLogTime",                        nullptr,               "32 bit",              Protocol::Any},
        {"WorkloadTrackerTimedLog", "WorkloadLogInterval",                    nullptr,               "32 bit",              Protocol::Any},
        {"NVMeFeatures",            "AdvancedCommandRetryEnable",             "true|false",          nullptr,               Protocol::Any},
        {"NVMeFeatures",            "ExtendedTelemetryDataArea4Supported",    "true|false",          nullptr,               Protocol::Any},
        {"NVMeFeatures",            "LbaFormatExtensionEnable",               "true|false",          nullptr,               Protocol::Any},
        {"NVMeLog",                 "NamespaceSpecific",                      "(true|false)",        nullptr,               Protocol::Any},
        {"NVMeLog",                 "UUIDIndex",                              "(0-127)",             nullptr,               Protocol::Any},
        {"NVMeLog",                 "RetainAsynchronousEvent",                "(true|false)",        nullptr,               Protocol::Any},
        // The generic get and set feature commands.
        {"NVMeFeatures",            "UUIDIndex",                              "(0-127)",             nullptr,               Protocol::Any},
        {"NVMeFeatures",            "Select",                                 select,                "0-3",                 Protocol::Any},
        {"NVMeFeatures",            "Save",                                   "(true|false)",        nullptr,               Protocol::Any},
    };
    return rows;
}
// clang-format on

bool fitsValueWords(std::string_view words, const std::string& value) { return fitsTerms(words, value, nullptr); }

bool fitsValueForm(std::string_view form, const std::string& value, const ValueBounds& bounds) {
    return fitsTerms(form, value, &bounds);
}

ValueBounds valueBounds(const Request& request, const Drive& drive) {
    ValueBounds bounds;
    bounds.blocks = driveBlocks(drive);
    if (bounds.blocks && *bounds.blocks > 0) {
        bounds.maximumLBA = *bounds.blocks - 1;
        uint64_t sectorSize = 0;
        if (!readNumber(drive.text("SectorDataSize"), sectorSize) || sectorSize == 0) sectorSize = 512;
        bounds.gigabytes = *bounds.blocks * sectorSize / 1000000000u;
    }
    if (isOf(drive, Protocol::NVMe)) bounds.lbaFormats = lbaFormats(drive);
    uint64_t size = 0;
    if (readNumber(request.value("Size"), size, Overflow::Largest)) bounds.size = size;
    return bounds;
}

const std::vector<KindRow>& kindRows() {
    // The sanitize actions: 1 exit failure mode and 3 overwrite, the words "(NVMe only)" marks.
    static const std::vector<KindRow> rows = {
        {"Format", "Type", "NVMeFormat", Protocol::NVMe},
        {"Format", "SanitizeAction", "1", Protocol::NVMe},
        {"Format", "SanitizeAction", "3", Protocol::NVMe},
    };
    return rows;
}

Status refusal(const Request& request, Protocol protocol, const Drive& drive) {
    if (!isOf(drive, protocol)) return Status::theSelectedDriveDoesNotSupportThisFeature();
    for (const KindRow& row : kindRows()) {
        if (request.name == row.request && request.value(row.key) == row.value && !isOf(drive, row.protocol)) {
            return Status::theSelectedDriveDoesNotSupportThisFeature();
        }
    }
    const ValueBounds bounds = valueBounds(request, drive);
    for (const auto& [key, value] : request.values) {
        const Status refused = propertyRefusal(request.name, key, value, drive, bounds);
        if (refused != Status::completedSuccessfully()) return refused;
    }
    // A property query's "Properties" object names what to show, not values.
    if (request.type != "GetProperties") {
        for (size_t i = 0; i < request.requestedKeys.size(); ++i) {
            const Status refused =
                propertyRefusal(request.name, request.requestedKeys[i], request.requestedValues[i], drive, bounds);
            if (refused != Status::completedSuccessfully()) return refused;
        }
    }
    if (request.type != "Method") return Status::completedSuccessfully();
    if (request.name == "Trim") return extentRefusal(request, bounds, "StartLBA", "Count", nullptr, nullptr);
    // The help text's defaults: from LBA 0, one sector.
    if (request.name == "WriteSame") return extentRefusal(request, bounds, "LBA", "Count", "0", "1");
    if (request.name == "FirmwareUpdate") {
        const std::string file = request.value("FirmwareFile");
        if (!file.empty()) return firmwareFileRefusal(file, drive);
    }
    if (request.name == "NVMeLog" && !hasLogPage(request)) return Status::theSelectedDriveDoesNotSupportThisFeature();
    if (request.name == "NVMeLog") return logPartRefusal(request, drive);
    // The NVMe Identify structure on a drive of the other protocol (a namespace id has its row).
    if (request.name == "Identify" && !isOf(drive, Protocol::NVMe) &&
        !request.value("ControllerNamespaceStructure").empty()) {
        return Status::theSelectedDriveDoesNotSupportThisFeature();
    }
    return Status::completedSuccessfully();
}

} // namespace standin::features
