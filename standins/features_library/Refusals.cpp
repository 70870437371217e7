#include "standins/features_library/Refusals.h"

#include <algorithm>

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

bool fitsWord(std::string_view word, const std::string& value) {
    word = trimmed(word);
    // A quote may close a word list on its last word and open it on its first ("'1|2|3'").
    if (!word.empty() && word.front() == '\'') word.remove_prefix(1);
    if (!word.empty() && word.back() == '\'') word.remove_suffix(1);
    // The dash of a range, after a low bound that may be negative ("-273-80").
    const size_t dash = word.find('-', 1);
    if (dash != std::string_view::npos) {
        const std::string_view lowText = trimmed(word.substr(0, dash)), highText = trimmed(word.substr(dash + 1));
        const bool hexRange = isHexNumber(lowText);
        __int128 low = 0, high = 0, number = 0;
        if (readBound(lowText, false, low) && readBound(highText, false, high)) {
            return readBound(value, hexRange, number) && number >= low && number <= high;
        }
    }
    // A boolean as the kit reads one: 1 and 0 are true and false.
    if (Strings::equals(std::string(word), "true", true) && value == "1") return true;
    if (Strings::equals(std::string(word), "false", true) && value == "0") return true;
    return Strings::equals(std::string(word), value, true);
}

// The extent of a trim or a write-same: a start and a count (the defaults where the request leaves
// them out) that are numbers, and an end within the drive (start + count <= MaximumLBA + 1).
Status extentRefusal(const Request& request, const Drive& drive, const char* startKey, const char* countKey,
                     const char* defaultStart, const char* defaultCount) {
    std::string start = request.value(startKey), count = request.value(countKey);
    if (start.empty() && defaultStart != nullptr) start = defaultStart;
    if (count.empty() && defaultCount != nullptr) count = defaultCount;
    uint64_t first = 0, blocks = 0, last = 0;
    if (!readNumber(start, first) || !readNumber(count, blocks) || !readNumber(drive.text("MaximumLBA"), last)) {
        return Status::invalidInput();
    }
    // In 128 bits: at the top of the block numbers, MaximumLBA + 1 and start + count do not fit in 64.
    using u128 = unsigned __int128;
    if (u128(first) + blocks > u128(last) + 1) return Status::invalidInput();
    return Status::completedSuccessfully();
}

bool fitsRow(const PropertyRow& row, const std::string& value) {
    if (row.words == nullptr && row.range == nullptr) return true;
    return (row.words != nullptr && fitsValueWords(row.words, value)) ||
           (row.range != nullptr && fitsValueWords(row.range, value));
}

Status propertyRefusal(const std::string& request, const std::string& key, const std::string& value,
                       const Drive& drive) {
    for (const PropertyRow& row : propertyRows()) {
        if (request != row.request || !Strings::equals(row.key, key, true)) continue;
        if (!isOf(drive, row.protocol)) return Status::theSelectedDriveDoesNotSupportThisFeature();
        if (!fitsRow(row, value)) return Status::invalidInput();
        break;
    }
    return Status::completedSuccessfully();
}

} // namespace

// Every property of every command whose value words are a closed set, whose help text gives a
// range, or whose help text names a protocol, as the command table gives them; a test
// compares each row with the commands that send its request. The protocol is the one the
// property's help text names ("(NVMe only)"), else the one its command's help text names ("the
// SATA device's", "Issue an NVMe format"). A property that several requests carry has a row for each.
// clang-format off
const std::vector<PropertyRow>& propertyRows() {
    static constexpr const char trueOrFalse[] = "'true'|'false'";
    static constexpr const char select[] = "'current'|'default'|'saved'|'capabilities'";
    static const std::vector<PropertyRow> rows = {
        // request                  key                                       words                  range          protocol
        {"FirmwareUpdate",          "FirmwareSlot",                           "'1|2|3|4|5|6|7'",     nullptr,       Protocol::NVMe},
        {"FirmwareUpdate",          "CommitAction",                           "0|1|2|3",             nullptr,       Protocol::NVMe},
        {"FirmwareActivate",        "FirmwareSlot",                           "'1|2|3|4|5|6|7'",     nullptr,       Protocol::NVMe},
        {"FirmwareActivate",        "CommitAction",                           "2|3",                 nullptr,       Protocol::NVMe},
        {"NamespaceManagement",     "Size",                                   nullptr,               nullptr,       Protocol::NVMe},
        {"NamespaceManagement",     "Capacity",                               nullptr,               nullptr,       Protocol::NVMe},
        {"NamespaceManagement",     "LBAFormat",                              nullptr,               nullptr,       Protocol::NVMe},
        {"NamespaceManagement",     "ProtectionInformation",                  "0|1|2|3",             nullptr,       Protocol::NVMe},
        {"NamespaceManagement",     "MultiPathIoCapabilities",                "0|1",                 nullptr,       Protocol::NVMe},
        {"GPL",                     "PageNum",                                nullptr,               nullptr,       Protocol::ATA},
        {"GPL",                     "SectorCount",                            nullptr,               nullptr,       Protocol::ATA},
        {"NVMeFeatures",            "AggregationThreshold",                   nullptr,               "0-255",       Protocol::Any},
        {"NVMeFeatures",            "AggregationTime",                        nullptr,               "0-255",       Protocol::Any},
        {"OCPPLPCheck",             "Select",                                 select,                "0-3",         Protocol::Any},
        {"OCPDSSDPowerState",       "Select",                                 select,                "0-3",         Protocol::Any},
        {"OCPReadOnlyWriteMode",    "Select",                                 select,                "0-3",         Protocol::Any},
        {"OCPIEEESilo",             "Select",                                 select,                "0-3",         Protocol::Any},
        {"OCPLatencyMonitor",       "Save",                                   "(true|false)",        nullptr,       Protocol::Any},
        {"OCPReadOnlyWriteMode",    "Mode",                                   "1|2|3",               nullptr,       Protocol::Any},
        {"LedActivity",             "IdleState",                              "on|off",              nullptr,       Protocol::Any},
        {"LedActivity",             "DurationBase",                           "25|50",               nullptr,       Protocol::Any},
        {"LedActivity",             "FormatOnMultiplier",                     "0-15",                nullptr,       Protocol::Any},
        {"LedActivity",             "FormatOffMultiplier",                    "0-15",                nullptr,       Protocol::Any},
        {"LedActivity",             "IoOffMultiplier",                        "0-15",                nullptr,       Protocol::Any},
        {"LedActivity",             "IoOnMultiplier",                         "0-15",                nullptr,       Protocol::Any},
        {"PhyConfig",               "PhyConfig",                              "0|1|2|3",             nullptr,       Protocol::ATA},
        {"SCTFeatureControl",       "PhysicalSectorSize",                     "512|4096",            nullptr,       Protocol::ATA},
        // 8 to 15 are for the D7310 Odezuz only, which the simulated SATA drive is not.
        {"SCTFeatureControl",       "PLITestTimeInterval",                    nullptr,               "0-6",         Protocol::ATA},
        {"PowerGovernor",           "PowerGovernorMode",                      "0|1|2",               nullptr,       Protocol::Any},
        {"ErrorRecoveryControl",    "ReadErrorRecoveryTimer",                 nullptr,               "0-65535",     Protocol::ATA},
        {"PhySpeed",                "PhySpeed",                               "1.5|3|6",             nullptr,       Protocol::ATA},
        {"SpreadSpectrumClocking",  "SSCEnabled",                             trueOrFalse,           nullptr,       Protocol::Any},
        {"HostMemoryCache",         "HMCEnabled",                             trueOrFalse,           nullptr,       Protocol::Any},
        {"SCTFeatureControl",       "TemperatureLoggingInterval",             nullptr,               "0-65535",     Protocol::ATA},
        // Degrees Celsius: from absolute zero up.
        {"NVMeFeatures",            "TempThreshold",                          nullptr,               "-273-80",     Protocol::NVMe},
        {"ErrorRecoveryControl",    "WriteErrorRecoveryTimer",                nullptr,               "0-65535",     Protocol::ATA},
        {"WriteCache",              "WriteCacheState",                        "1|2|3",               nullptr,       Protocol::ATA},
        {"WriteCache",              "WriteCacheReorderingStateEnabled",       trueOrFalse,           nullptr,       Protocol::ATA},
        {"WriteCache",              "WriteCacheEnabled",                      trueOrFalse,           nullptr,       Protocol::ATA},
        {"DIPM",                    "DIPMEnabled",                            trueOrFalse,           nullptr,       Protocol::ATA},
        {"SMBusAddress",            "SMBusAddress",                           nullptr,               "1-255",       Protocol::NVMe},
        {"SMBusAddress",            "SMBusSelector",                          nullptr,               "0-2",         Protocol::NVMe},
        {"LatencyTracking",         "LatencyTrackingEnabled",                 trueOrFalse,           nullptr,       Protocol::Any},
        {"NCQSupport",              "IsEnabled",                              trueOrFalse,           nullptr,       Protocol::Any},
        {"EnableEdrive",            "EDriveSupported",                        "'true'",              nullptr,       Protocol::Any},
        {"SMART",                   "IncludeNVMeSmartHealthLog",              "true|false",          nullptr,       Protocol::NVMe},
        {"LatencyTracking",         "Type",                                   "0-3",                 nullptr,       Protocol::NVMe},
        // The NVMe format and the sanitize are both "Format" requests.
        {"Format",                  "LBAFormat",                              nullptr,               nullptr,       Protocol::NVMe},
        {"Format",                  "SecureEraseSetting",                     "0|1|2",               nullptr,       Protocol::NVMe},
        {"Format",                  "ProtectionInformation",                  "0|1|2|3",             nullptr,       Protocol::NVMe},
        {"Format",                  "ProtectionInformationLocation",          "0|1",                 nullptr,       Protocol::NVMe},
        {"Format",                  "MetadataSettings",                       "0|1",                 nullptr,       Protocol::NVMe},
        {"Format",                  "NoDeallocateAfterSanitize",              "true|false",          nullptr,       Protocol::NVMe},
        {"Format",                  "OverwriteInvertPattern",                 "true|false",          nullptr,       Protocol::NVMe},
        {"Format",                  "OverwritePassCount",                     nullptr,               nullptr,       Protocol::NVMe},
        {"Format",                  "AllowUnrestrictedExit",                  "true|false",          nullptr,       Protocol::NVMe},
        {"Format",                  "OverwritePattern",                       nullptr,               nullptr,       Protocol::NVMe},
        {"Format",                  "ReturnImmediately",                      "true|false",          nullptr,       Protocol::NVMe},
        // LBA and Count are checked against the drive as a whole (extentRefusal).
        {"WriteSame",               "Count",                                  nullptr,               nullptr,       Protocol::ATA},
        {"WriteSame",               "HexPattern",                             "0x00 - 0xFFFFFFFF",   nullptr,       Protocol::ATA},
        {"WriteSame",               "LBA",                                    nullptr,               nullptr,       Protocol::ATA},
        {"TelemetryLog",            "HostInitiated",                          "true|false",          nullptr,       Protocol::Any},
        {"TelemetryLog",            "RetainAsynchronousEvent",                "(true|false)",        nullptr,       Protocol::Any},
        {"NVMeFeatures",            "SMARTHealthCriticalWarningsConfiguration", nullptr,             "0-255",       Protocol::Any},
        {"NVMeFeatures",            "TelemetryLogNoticesConfiguration",       trueOrFalse,           nullptr,       Protocol::Any},
        {"NVMeFeatures",            "FirmwareActivationNoticesConfiguration", trueOrFalse,           nullptr,       Protocol::Any},
        {"NVMeFeatures",            "NamespaceAttributeNoticesConfiguration", trueOrFalse,           nullptr,       Protocol::Any},
        {"NVMeFeatures",            "ClearHistory",                           "(true)",              nullptr,       Protocol::Any},
        {"NVMeFeatures",            "ClearCounter",                           "(true)",              nullptr,       Protocol::Any},
        {"OCPIEEESilo",             "Enable",                                 trueOrFalse,           nullptr,       Protocol::Any},
        {"HealthScan",              "IncludeOS",                              "true|false",          nullptr,       Protocol::Any},
        {"HealthScan",              "FullScan",                               "true|false",          nullptr,       Protocol::Any},
        {"HealthScan",              "IncludeSystemInfo",                      "true|false",          nullptr,       Protocol::Any},
        {"NVMeFeatures",            "LogGroup",                               nullptr,               "0-6",         Protocol::Any},
        // The help text says 1 to 15 and lists 0 as the default.
        {"NVMeFeatures",            "SampleTime",                             nullptr,               "0-15",        Protocol::Any},
        {"NVMeFeatures",            "AdvancedCommandRetryEnable",             "true|false",          nullptr,       Protocol::Any},
        {"NVMeFeatures",            "ExtendedTelemetryDataArea4Supported",    "true|false",          nullptr,       Protocol::Any},
        {"NVMeFeatures",            "LbaFormatExtensionEnable",               "true|false",          nullptr,       Protocol::Any},
        {"NVMeLog",                 "NamespaceSpecific",                      "(true|false)",        nullptr,       Protocol::Any},
        {"NVMeLog",                 "UUIDIndex",                              "(0-127)",             nullptr,       Protocol::Any},
        {"NVMeLog",                 "RetainAsynchronousEvent",                "(true|false)",        nullptr,       Protocol::Any},
        // The generic get and set feature commands.
        {"NVMeFeatures",            "UUIDIndex",                              "(0-127)",             nullptr,       Protocol::Any},
        {"NVMeFeatures",            "Select",                                 select,                "0-3",         Protocol::Any},
        {"NVMeFeatures",            "Save",                                   "(true|false)",        nullptr,       Protocol::Any},
    };
    return rows;
}
// clang-format on

bool fitsValueWords(std::string_view words, const std::string& value) {
    if (words.size() >= 2 && words.front() == '(' && words.back() == ')') words = words.substr(1, words.size() - 2);
    size_t at = 0;
    while (at <= words.size()) {
        const size_t bar = std::min(words.find('|', at), words.size());
        if (fitsWord(words.substr(at, bar - at), value)) return true;
        at = bar + 1;
    }
    return false;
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
    for (const auto& [key, value] : request.values) {
        const Status refused = propertyRefusal(request.name, key, value, drive);
        if (refused != Status::completedSuccessfully()) return refused;
    }
    // A property query's "Properties" object names what to show, not values.
    if (request.type != "GetProperties") {
        for (size_t i = 0; i < request.requestedKeys.size(); ++i) {
            const Status refused =
                propertyRefusal(request.name, request.requestedKeys[i], request.requestedValues[i], drive);
            if (refused != Status::completedSuccessfully()) return refused;
        }
    }
    if (request.type != "Method") return Status::completedSuccessfully();
    if (request.name == "Trim") return extentRefusal(request, drive, "StartLBA", "Count", nullptr, nullptr);
    // The help text's defaults: from LBA 0, one sector.
    if (request.name == "WriteSame") return extentRefusal(request, drive, "LBA", "Count", "0", "1");
    if (request.name == "FirmwareUpdate") {
        const std::string file = request.value("FirmwareFile");
        if (!file.empty()) return firmwareFileRefusal(file, drive);
    }
    if (request.name == "NVMeLog" && !hasLogPage(request)) return Status::theSelectedDriveDoesNotSupportThisFeature();
    // The NVMe Identify parameters on a drive of the other protocol.
    if (request.name == "Identify" && !isOf(drive, Protocol::NVMe) &&
        (!request.value("ControllerNamespaceStructure").empty() || !request.value("NamespaceId").empty())) {
        return Status::theSelectedDriveDoesNotSupportThisFeature();
    }
    return Status::completedSuccessfully();
}

} // namespace standin::features
