// Whole-table checks of the drive command specifications and of run's dispatch table.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "standins/features_library/Refusals.h"
#include "standins/features_library/Replies.h"
#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"

namespace {

using cli::framework::CommandSpec;
using cli::framework::CommandSpecPart;

struct IndexRow {
    int id;
    const char* verb;
    const char* name;
    int driveForm; // 1 required+value, 2 optional, 3 required without value, 4 optional+value
};

// The commands in the order in which the framework receives them.
const IndexRow INDEX[] = {
    {35, "attach", "AttachNamespace", 1},
    {33, "create", "CreateNamespace", 1},
    {34, "delete", "DeleteNamespace", 1},
    {36, "detach", "DetachNamespace", 1},
    {55, "dump", "Nlog", 2},
    {56, "dump", "BridgeNlog", 2},
    {57, "dump", "EventLog", 2},
    {58, "dump", "AssertLog", 2},
    {60, "dump", "PersistentEventLog", 1},
    {61, "show", "ParsePersistentEventLog", 1},
    {59, "dump", "SATAGeneralPurposeLog", 2},
    {30, "delete", "Delete", 1},
    {20, "load", "FirmwareUpdate", 1},
    {21, "load", "FirmwareActivate", 1},
    {1, "set", "AggregationThreshold", 1},
    {99, "show", "ShowErrorInjection", 1},
    {98, "set", "SetErrorInjection", 1},
    {107, "set", "SetPLPCheck", 1},
    {106, "show", "ShowPLPCheck", 1},
    {110, "set", "SetLatencyMonitor", 1},
    {109, "set", "SetDSSDPowerState", 1},
    {108, "show", "ShowDSSDPowerState", 1},
    {92, "set", "SetReadonlyWriteThroughMode", 1},
    {93, "show", "ShowReadonlyWriteThroughMode", 1},
    {2, "set", "AggregationTime", 1},
    {74, "set", "SetLED", 1},
    {73, "show", "ShowLED", 2},
    {4, "set", "MaximumLBA", 1},
    {86, "reset", "EnduranceAnalyzer", 1},
    {3, "show", "ShowEnduranceAnalyzer", 1},
    {5, "set", "PhyConfig", 1},
    {6, "set", "PhysicalSectorSize", 1},
    {7, "set", "PLITestTimeInterval", 1},
    {8, "show", "ShowPLITestTimeInterval", 1},
    {9, "set", "PowerGovernorMode", 1},
    {10, "set", "ReadErrorRecoveryTime", 1},
    {11, "set", "PhySpeed", 1},
    {12, "set", "SSCEnabled", 1},
    {113, "set", "HMCEnabled", 1},
    {13, "set", "TemperatureLoggingInterval", 1},
    {14, "set", "TempThreshold", 1},
    {18, "set", "WriteErrorRecoveryTime", 1},
    {15, "set", "WriteCacheState", 1},
    {16, "set", "WriteCacheReorderingState", 1},
    {19, "set", "WriteCache", 1},
    {17, "set", "DIPM", 1},
    {31, "set", "SMBusAddress", 1},
    {32, "set", "LatencyTrackingEnabled", 1},
    {84, "set", "NcqSupport", 1},
    {71, "set", "eDriveEnabled", 1},
    {0, "show", "KorvantaSSD", 3},
    {37, "show", "IdentifyDevice", 2},
    {37, "dump", "DumpIdentifyDevice", 4},
    {41, "show", "IdentifyNamespace", 2},
    {41, "dump", "DumpIdentifyNamespace", 4},
    {44, "show", "ShowIdentifyNamespaceList", 2},
    {44, "dump", "DumpIdentifyNamespaceList", 4},
    {38, "show", "ShowIdentifyController", 2},
    {38, "dump", "DumpIdentifyController", 4},
    {40, "show", "ShowIdentifyControllerList", 2},
    {40, "dump", "DumpIdentifyControllerList", 4},
    {43, "show", "ShowIdentifyNamespaceIdDescriptorList", 2},
    {43, "dump", "DumpIdentifyNamespaceIdDescriptorList", 4},
    {45, "show", "ShowIdentifyNSGranularityList", 2},
    {45, "dump", "DumpIdentifyNSGranularityList", 4},
    {46, "show", "ShowIdentifyUUIDList", 2},
    {46, "dump", "DumpIdentifyUUIDList", 4},
    {47, "show", "ShowIdentifyIOCommandSet", 2},
    {47, "dump", "DumpIdentifyIOCommandSet", 4},
    {111, "dump", "DumpNVMeLog", 2},
    {62, "show", "ShowNVMeLog", 2},
    {76, "show", "GetFeature", 1},
    {77, "set", "SetFeature", 1},
    {23, "show", "Sensors", 2},
    {24, "show", "Performance", 2},
    {22, "show", "SMART", 2},
    {52, "show", "LatencyStatistics", 2},
    {50, "show", "HDATemperature", 2},
    {51, "show", "PhyCounters", 2},
    {26, "start", "DriveSelfTestStart", 1},
    {28, "stop", "DriveSelfTestStop", 1},
    {27, "show", "DriveSelfTestShow", 1},
    {29, "start", "Standby", 1},
    {48, "start", "NVMeFormat", 1},
    {49, "start", "Sanitize", 1},
    {75, "start", "WriteSame", 1},
    {68, "start", "Trim", 1},
    {69, "start", "PSIDRevert", 1},
    {53, "dump", "TelemetryLogDump", 2},
    {78, "set", "HealthCriticalWarnings", 1},
    {79, "set", "TelemetryLogNotices", 1},
    {80, "set", "FirmwareActivationNotices", 1},
    {81, "set", "NamespaceAttributeNotices", 1},
    {82, "start", "PerformanceBoosterStart", 1},
    {82, "stop", "PerformanceBoosterStop", 1},
    {83, "show", "PerformanceBoosterShow", 1},
    {85, "reset", "NVMeReset", 1},
    {87, "show", "ShowTimestamp", 1},
    {88, "set", "SetTimestamp", 1},
    {89, "show", "BackgroundProcessing", 1},
    {96, "set", "ClearHistory", 1},
    {97, "set", "ClearCounter", 1},
    {100, "set", "SetIEEESilo", 1},
    {101, "show", "ShowIEEESilo", 1},
    {102, "dump", "DumpSystemSnapshot", 1},
    {72, "start", "Scan", 2},
    {105, "show", "ShowPartitionInfo", 3},
    {112, "start", "ATASecureErase", 4},
    {116, "set", "WorkloadTrackerDirect", 1},
    {114, "set", "WorkloadTracker", 1},
    {115, "set", "Threshold for Workload Tracker(Percentage)", 1},
    {117, "dump", "WorkloadTrackerTimedLog", 2},
    {118, "set", "HostBehaviorSupport", 1},
};

std::vector<CommandSpec> paths() {
    std::vector<CommandSpec> specs;
    cli::ssd::feature().getPaths(specs);
    return specs;
}

int driveForm(const CommandSpecPart& ssd) {
    if (ssd.required) {
        return ssd.valueRequired ? 1 : 3;
    }
    return ssd.valueRequired ? 4 : 2;
}

const CommandSpecPart* findPart(const std::vector<CommandSpecPart>& parts, const std::string& name) {
    const auto found =
        std::find_if(parts.begin(), parts.end(), [&](const CommandSpecPart& p) { return p.name == name; });
    return found == parts.end() ? nullptr : &*found;
}

TEST(SSDSpecifications, IdsVerbsNamesAndDriveFormsInOrder) {
    const std::vector<CommandSpec> specs = paths();
    ASSERT_EQ(specs.size(), std::size(INDEX));
    for (size_t i = 0; i < specs.size(); ++i) {
        SCOPED_TRACE(specs[i].name);
        EXPECT_EQ(specs[i].id, INDEX[i].id);
        EXPECT_EQ(specs[i].verb, INDEX[i].verb);
        EXPECT_EQ(specs[i].name, INDEX[i].name);
        const CommandSpecPart* ssd = findPart(specs[i].targets, "-ssd");
        ASSERT_NE(ssd, nullptr);
        EXPECT_EQ(driveForm(*ssd), INDEX[i].driveForm);
        EXPECT_EQ(ssd->values, "Index|SerialNumber|PhysicalPath");
    }
}

TEST(SSDSpecifications, ListRules) {
    const std::vector<CommandSpec> specs = paths();
    std::set<std::string> names;
    std::set<int> ids;
    std::map<std::string, int> verbs;
    std::set<std::string> propertyKeys;
    size_t options = 0, targets = 0, properties = 0, requiredProperties = 0;
    for (const CommandSpec& spec : specs) {
        SCOPED_TRACE(spec.name);
        EXPECT_TRUE(names.insert(spec.name).second) << "duplicate name";
        ids.insert(spec.id);
        ++verbs[spec.verb];
        ASSERT_FALSE(spec.options.empty());
        EXPECT_EQ(spec.options.front().name, "-help");
        EXPECT_EQ(spec.options.front().shortName, "-h");
        const size_t ssdCount = std::count_if(spec.targets.begin(), spec.targets.end(),
                                              [](const CommandSpecPart& p) { return p.name == "-ssd"; });
        EXPECT_EQ(ssdCount, 1u);
        const size_t ssdPosition = (spec.id == 72 || spec.id == 105) ? 1 : 0;
        ASSERT_GT(spec.targets.size(), ssdPosition);
        EXPECT_EQ(spec.targets[ssdPosition].name, "-ssd");
        for (const auto* list : {&spec.options, &spec.targets, &spec.properties}) {
            std::set<std::string> partNames;
            for (const CommandSpecPart& part : *list) {
                EXPECT_TRUE(partNames.insert(part.name).second) << part.name;
                EXPECT_FALSE(part.given);
                EXPECT_FALSE(part.valueRequired && part.noValue) << part.name;
            }
        }
        for (const CommandSpecPart& part : spec.targets) {
            EXPECT_EQ(part.shortName, "") << part.name;
        }
        for (const CommandSpecPart& part : spec.properties) {
            EXPECT_EQ(part.shortName, "");
            EXPECT_FALSE(part.noValue);
            const bool valueOptional = spec.id == 59 && (part.name == "PageNum" || part.name == "SectorCount");
            EXPECT_EQ(part.valueRequired, !valueOptional) << part.name;
            propertyKeys.insert(part.name);
            requiredProperties += part.required ? 1 : 0;
        }
        options += spec.options.size();
        targets += spec.targets.size();
        properties += spec.properties.size();
    }
    EXPECT_EQ(specs.size(), 113u);
    EXPECT_EQ(ids.size(), 103u);
    EXPECT_EQ(options, 159u);
    EXPECT_EQ(targets, 219u);
    EXPECT_EQ(properties, 123u);
    EXPECT_EQ(requiredProperties, 41u);
    EXPECT_EQ(propertyKeys.size(), 105u);
    const std::map<std::string, int> expectedVerbs = {{"set", 41},   {"show", 32},  {"dump", 19}, {"start", 10},
                                                      {"delete", 2}, {"load", 2},   {"reset", 2}, {"stop", 2},
                                                      {"attach", 1}, {"create", 1}, {"detach", 1}};
    EXPECT_EQ(verbs, expectedVerbs);
    for (int unused : {25, 39, 42, 54, 63, 64, 65, 66, 67, 70, 90, 91, 94, 95, 103, 104}) {
        EXPECT_EQ(ids.count(unused), 0u) << unused;
    }
    EXPECT_LE(*ids.rbegin(), 118);
}

// Which commands carry the shared options (show forms only for -output; -destination by form).
TEST(SSDSpecifications, SharedOptionsOnTheirCommands) {
    std::map<std::string, std::set<int>> carriers;
    for (const CommandSpec& spec : paths()) {
        for (const CommandSpecPart& option : spec.options) {
            std::string key = option.name;
            if (key == "-destination") {
                key += option.required ? " required" : " optional";
            }
            if (key != "-output" || spec.verb == "show") {
                carriers[key].insert(spec.id);
            }
        }
    }
    const std::map<std::string, std::set<int>> expected = {
        {"-force", {20, 30, 34, 48, 49, 68, 69, 71, 75}},
        {"-display", {0, 22, 23, 24, 73, 76}},
        {"-all", {0, 22, 23, 24, 73, 76}},
        {"-output", {22, 37, 38, 41}},
        {"-destination required", {37, 38, 40, 41, 43, 44, 45, 46, 47}},
        {"-destination optional", {53, 55, 56, 57, 58, 59, 60, 102, 111, 117}},
        {"-source", {20}},
        {"-dataarea", {53}},
    };
    for (const auto& [option, ids] : expected) {
        EXPECT_EQ(carriers[option], ids) << option;
    }
    std::set<std::string> names;
    for (const auto& [option, ids] : carriers) {
        names.insert(option);
    }
    EXPECT_EQ(names.size(), expected.size() + 1); // and -help
}

// The two forms of one id differ only in the drive form, -output and -destination.
TEST(SSDSpecifications, TwoFormsOfOneId) {
    std::map<int, std::vector<CommandSpec>> byId;
    for (const CommandSpec& spec : paths()) {
        byId[spec.id].push_back(spec);
    }
    for (int id : {37, 38, 40, 41, 43, 44, 45, 46, 47}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(byId[id].size(), 2u);
        const CommandSpec& show = byId[id][0];
        const CommandSpec& dump = byId[id][1];
        EXPECT_EQ(show.verb, "show");
        EXPECT_EQ(dump.verb, "dump");
        EXPECT_EQ(driveForm(*findPart(show.targets, "-ssd")), 2);
        EXPECT_EQ(driveForm(*findPart(dump.targets, "-ssd")), 4);
        const CommandSpecPart* destination = findPart(dump.options, "-destination");
        ASSERT_NE(destination, nullptr);
        EXPECT_TRUE(destination->required);
        EXPECT_EQ(findPart(show.options, "-output") != nullptr, id == 37 || id == 38 || id == 41);
        ASSERT_EQ(show.targets.size(), dump.targets.size());
        for (size_t i = 1; i < show.targets.size(); ++i) {
            EXPECT_EQ(show.targets[i].name, dump.targets[i].name);
            EXPECT_EQ(show.targets[i].description, dump.targets[i].description);
        }
        EXPECT_EQ(show.description.substr(0, 4), "Show");
        EXPECT_EQ(dump.description.substr(0, 4), "Dump");
    }
    ASSERT_EQ(byId[82].size(), 2u);
    EXPECT_EQ(byId[82][0].verb, "start");
    EXPECT_EQ(byId[82][1].verb, "stop");
}

TEST(SSDSpecifications, TextsBuiltFromDefinitionsAndConstants) {
    std::map<std::string, CommandSpec> byName;
    for (const CommandSpec& spec : paths()) {
        byName.emplace(spec.name, spec);
    }
    EXPECT_EQ(byName.at("ClearHistory").properties.at(0).name, "ClearHistory");
    EXPECT_EQ(byName.at("ClearCounter").properties.at(0).name, "ClearCounter");
    EXPECT_EQ(findPart(byName.at("Trim").properties, "StartLBA")->description,
              "The LBA to start the trim at. Must be a valid LBA value and not exceed the devices maximum LBA. "
              "Use 'show -d MaximumLBA -ssd' to query for maximum LBA.");
    EXPECT_EQ(findPart(byName.at("SetErrorInjection").properties, "File")->description,
              cli::ssd::errorInjectionFileHelp);
    EXPECT_EQ(findPart(byName.at("SetLatencyMonitor").properties, "File")->description,
              cli::ssd::latencyMonitorFileHelp);
    const std::string pli = findPart(byName.at("PLITestTimeInterval").properties, "PLITestTimeInterval")->description;
    EXPECT_NE(pli.find("14 days, \r\nValues 8 - 15"), std::string::npos);
    EXPECT_NE(byName.at("LatencyStatistics").description.find("respectively) \t\t\tbased on"), std::string::npos);
    EXPECT_EQ(byName.at("WorkloadTrackerTimedLog").description.back(), ' ');
    // The multi-line help texts: line counts and endings.
    const std::string errorInjection = cli::ssd::errorInjectionFileHelp;
    EXPECT_EQ(std::count(errorInjection.begin(), errorInjection.end(), '\n'), 14);
    EXPECT_NE(errorInjection.back(), '\n');
    const std::string latency = cli::ssd::latencyMonitorFileHelp;
    EXPECT_EQ(std::count(latency.begin(), latency.end(), '\n'), 17);
    EXPECT_EQ(latency.substr(latency.size() - 3), "}\n\n");
    const std::string sampleTime = findPart(byName.at("WorkloadTracker").properties, "SampleTime")->description;
    EXPECT_EQ(std::count(sampleTime.begin(), sampleTime.end(), '\r'), 15);
    EXPECT_EQ(sampleTime.find("\t5 = "), std::string::npos);
}

TEST(SSDSpecifications, SecondCallAppendsTheSameListAgain) {
    std::vector<CommandSpec> specs;
    cli::ssd::feature().getPaths(specs);
    cli::ssd::feature().getPaths(specs);
    ASSERT_EQ(specs.size(), 226u);
    for (size_t i = 0; i < 113; ++i) {
        EXPECT_EQ(specs[i].name, specs[i + 113].name);
        EXPECT_EQ(specs[i].asStr(), specs[i + 113].asStr());
    }
}

TEST(SSDDispatch, RowsAreSoundAndUnhandledIdsAreNotSupported) {
    EXPECT_TRUE(cli::ssd::dispatchConflicts().empty());
    cli::framework::ParsedCommand parsed;
    for (int id : {25, 39, 42, 63, 119, 126, 127, 128, 200, -1}) {
        if (cli::ssd::findDispatchEntry(id)) {
            continue; // a handler file has claimed it
        }
        CommandSpec spec(id, "Any", "show", "");
        std::unique_ptr<cli::framework::ResultBase> result = cli::ssd::feature().dispatch(spec, parsed);
        auto* notImplemented = dynamic_cast<cli::framework::NotImplementedErrorResult*>(result.get());
        ASSERT_NE(notImplemented, nullptr) << id;
        EXPECT_EQ(result->getErrorCode(), 3);
        EXPECT_EQ(result->outputText(), "Error: CommandSpecId " + std::to_string(id) +
                                            " of Feature KorvantaSSD is not supported in the current context.");
    }
}

} // namespace

namespace {

// The request that the features library receives for a command: the drive command table's, or, where
// the handler names its own or the table names the request's action, the request it sends.
std::string requestOf(const CommandSpec& spec) {
    static const std::map<int, std::string> ownRequests = {
        {33, "NamespaceManagement"},
        {34, "NamespaceManagement"},
        {35, "NamespaceManagement"},
        {36, "NamespaceManagement"},
        {48, "Format"},
        {49, "Format"},
        {72, "HealthScan"},
        {74, "LedActivity"},
        {88, "Timestamp"},
        {118, "NVMeFeatures"},
        // The identify commands (their own handlers).
        {37, "Identify"},
        {38, "Identify"},
        {40, "Identify"},
        {41, "Identify"},
        {43, "Identify"},
        {44, "Identify"},
        {45, "Identify"},
        {46, "Identify"},
        {47, "Identify"},
    };
    if (const auto own = ownRequests.find(spec.id); own != ownRequests.end()) return own->second;
    const cli::ssd::DriveCommand* command = cli::ssd::findDispatchEntry(spec.id);
    return command != nullptr ? command->requestName : "";
}

using standin::features::Protocol;

const char* nameOf(Protocol protocol) {
    return protocol == Protocol::NVMe ? "NVMe" : protocol == Protocol::ATA ? "ATA" : "any";
}

// The protocol that a help text names: one of the two, or none (also when it names both).
Protocol protocolNamed(const std::string& help) {
    static const std::regex nvme("\\(NVMe only\\)|NVMe Only|NVMe device's|Issue an NVMe|Supported on NVMe");
    static const std::regex ata("SATA device's|Only supported on SATA devices|Issue an ATA|ATA only");
    const bool isNVMe = std::regex_search(help, nvme), isATA = std::regex_search(help, ata);
    return isNVMe == isATA ? Protocol::Any : isNVMe ? Protocol::NVMe : Protocol::ATA;
}

// The targets and options that vrk sends as properties of the request (of the value words given,
// where a name has several forms): their keys, and the protocol that a target's concept names where
// its help text names none (namespaces are NVMe's).
struct SentPart {
    const char* name;
    const char* values;
    const char* key;
    Protocol protocol;
};
const SentPart SENT_PARTS[] = {
    {"-dataarea", nullptr, "DataArea", Protocol::Any},
    {"-getfeature", nullptr, "FeatureId", Protocol::Any},
    {"-setfeature", nullptr, "FeatureId", Protocol::Any},
    {"-timestamp", nullptr, "Timestamp", Protocol::Any},
    {"-gpl", nullptr, "LogAddress", Protocol::Any},
    {"-mode", nullptr, "Mode", Protocol::Any},
    {"-namespace", "namespace id", "NamespaceId", Protocol::NVMe},
};

// A part's protocol: the one its own help text names; else, unless the command marks its
// properties one by one (some of them name a protocol), the one its command's help text names.
Protocol protocolOf(const CommandSpec& spec, const CommandSpecPart& part, Protocol conceptProtocol) {
    const Protocol own = protocolNamed(part.description);
    if (own != Protocol::Any) return own;
    if (conceptProtocol != Protocol::Any) return conceptProtocol;
    const bool markedOneByOne = std::any_of(spec.properties.begin(), spec.properties.end(), [](const auto& each) {
        return protocolNamed(each.description) != Protocol::Any;
    });
    return markedOneByOne ? Protocol::Any : protocolNamed(spec.description);
}

// The range that a help text gives, as "low-high" over every form it uses: "Max value = 255." (from
// 0, or from absolute zero for degrees Celsius), "between 1 and 255", "0-65535", "(1-15)", the values
// it lists ("0 = NVMe-MI Basic, 1 = ..., 2 = ..."), a percentage; "" where it gives none.
std::string rangeInHelp(const std::string& help) {
    static const std::regex maximum("Max value = (-?[0-9]+)");
    static const std::regex between("between (-?[0-9]+) and (-?[0-9]+)");
    static const std::regex dash("([0-9]+) ?- ?([0-9]+)");
    static const std::regex listed("(^|[^0-9A-Za-z])([0-9]+) = ");
    static const std::regex percentage("[Pp]ercentage");
    bool found = false;
    long long low = 0, high = 0;
    const auto add = [&](long long a, long long b) {
        low = found ? std::min(low, a) : a;
        high = found ? std::max(high, b) : b;
        found = true;
    };
    const auto each = [&](const std::regex& pattern, auto&& use) {
        for (auto at = std::sregex_iterator(help.begin(), help.end(), pattern); at != std::sregex_iterator(); ++at) {
            use(*at);
        }
    };
    each(maximum, [&](const std::smatch& m) {
        add(help.find("Celsius") != std::string::npos ? -273 : 0, std::stoll(m[1].str()));
    });
    each(between, [&](const std::smatch& m) { add(std::stoll(m[1].str()), std::stoll(m[2].str())); });
    each(dash, [&](const std::smatch& m) { add(std::stoll(m[1].str()), std::stoll(m[2].str())); });
    each(listed, [&](const std::smatch& m) { add(std::stoll(m[2].str()), std::stoll(m[2].str())); });
    each(percentage, [&](const std::smatch&) { add(0, 100); });
    return found ? std::to_string(low) + "-" + std::to_string(high) : "";
}

// What a row's form must be where a help text asks for a number and gives no bound: the width of
// the drive's field ("16 bit").
const std::string kWidth = "<n> bit";

// The form that the library must read for a part whose value words are no closed set, as its
// value words and help text give it: "" for free text (a path, a list of entries) and for the
// namespace ids that the drive's state judges, kWidth for a number without bounds. False for value
// words that no form reads.
bool formInHelp(const std::string& values, const std::string& help, std::string& form) {
    static const std::set<std::string> numbers = {"value",    "interval value", "Watts",      "integer",    "(int)",
                                                  "blocks",   "sectors",        "page #",     "(sec)",      "address",
                                                  "selector", "time",           "feature id", "log address"};
    static const std::set<std::string> texts = {"(tilde separated entry list)",
                                                "path to input file",
                                                "filename",
                                                "(drive letter)",
                                                "(file path)",
                                                "namespace id"};
    // Bounds that the drive or the request gives, as the help texts name them.
    static const std::pair<const char*, const char*> driveBounds[] = {
        {"LBA + Count cannot exceed", "0-{Blocks}"},
        {"total number of sectors", "0-{Blocks}"},
        {"maximum LBA", "0-{MaxLBA}"},
        {"set equal to the size of the namespace", "1-{Size}"},
        // The controller's unallocated capacity bounds it.
        {"size in blocks of the new Namespace", "number"},
    };
    static const std::map<std::string, std::string> boundWords = {{"numGB", "1-{Capacity}GB"},
                                                                  {"LBA", "0-{MaxLBA}"},
                                                                  {"0-Max LBA", "0-{MaxLBA}"},
                                                                  {"0-NumLBAFormats", "0-{NumLBAFormats}"}};
    static const std::regex hex("([0-9]+)[- ]bit hex( pattern)?");
    static const std::regex forOthers(".*, ([0-9]+-[0-9]+) for all other .*");
    static const std::regex percentOrWord("[0-9]+-[0-9]+%|'[a-z]+'");
    std::smatch match;
    form.clear();
    if (texts.count(values) != 0) return true;
    if (std::regex_match(values, match, hex)) {
        form = match[1].str() + " bit hex";
        return true;
    }
    // The range for the drives other than the one model the help text names.
    if (std::regex_match(values, match, forOthers)) {
        form = match[1].str();
        return true;
    }
    if (numbers.count(values) != 0) {
        for (const auto& [phrase, bound] : driveBounds) {
            if (help.find(phrase) != std::string::npos) {
                form = bound;
                return true;
            }
        }
        if (help.find("(true)") != std::string::npos && help.find("(false)") != std::string::npos) {
            form = "true|false";
            return true;
        }
        form = rangeInHelp(help);
        if (form.empty()) form = kWidth;
        return true;
    }
    // Terms of several forms ("numGB|1-100%|LBA|'native'").
    size_t at = 0;
    while (at <= values.size()) {
        const size_t bar = std::min(values.find('|', at), values.size());
        const std::string term = values.substr(at, bar - at);
        const auto bound = boundWords.find(term);
        if (bound != boundWords.end()) {
            form += (form.empty() ? "" : "|") + bound->second;
        } else if (std::regex_match(term, percentOrWord)) {
            form += (form.empty() ? "" : "|") + term;
        } else {
            return false;
        }
        at = bar + 1;
    }
    return true;
}

// The width of every field that a row reads as "<n> bit" (or "<n> bit hex"), from the field's own
// definition, so that a row of another width fails: NVMe Get Log Page (LSP CDW10 bits 14:8, LSI
// CDW11 bits 31:16, the offset CDW12 and CDW13, NUMD NUMDL and NUMDU), Get and Set Features (the
// Feature Identifier CDW10 bits 7:0, the command dwords, a data transfer's byte count), the
// Timestamp feature (6 bytes), Sanitize (OWPASS CDW10 bits 7:4, OVRPAT CDW11); ATA READ LOG EXT
// (LOG ADDRESS 8 bits, PAGE NUMBER and COUNT 16 each); the OCP features (the PLP health check
// interval, the DSSD power state, the latency monitoring data structure's fields); the maker's
// workload tracker (its control dword, its log's times in seconds, 32 bits each).
const std::map<std::pair<std::string, std::string>, std::string> kFieldWidths = {
    {{"NVMeLog", "LogSpecificField"}, "7 bit"},
    {{"NVMeLog", "LogSpecificId"}, "16 bit"},
    {{"NVMeLog", "LogPageOffset"}, "64 bit"},
    {{"NVMeLog", "NumDWORDs"}, "32 bit"},
    {{"NVMeFeatures", "FeatureId"}, "8 bit"},
    {{"NVMeFeatures", "DWORD11"}, "32 bit hex"},
    {{"NVMeFeatures", "DWORD12"}, "32 bit hex"},
    {{"NVMeFeatures", "DWORD13"}, "32 bit hex"},
    {{"NVMeFeatures", "TransferBytes"}, "32 bit"},
    {{"NVMeFeatures", "WorkloadTrackerControl"}, "32 bit"},
    {{"Timestamp", "Timestamp"}, "48 bit"},
    {{"Format", "OverwritePassCount"}, "4 bit"},
    {{"Format", "OverwritePattern"}, "32 bit hex"},
    {{"GPL", "LogAddress"}, "8 bit"},
    {{"GPL", "PageNum"}, "16 bit"},
    {{"GPL", "SectorCount"}, "16 bit"},
    {{"OCPPLPCheck", "PLPCheckInterval"}, "16 bit"},
    {{"OCPDSSDPowerState", "DSSDPowerState"}, "8 bit"},
    {{"OCPLatencyMonitor", "ActiveBucketTimerThreshold"}, "16 bit hex"},
    {{"OCPLatencyMonitor", "ActiveThresholdA"}, "8 bit hex"},
    {{"OCPLatencyMonitor", "ActiveThresholdB"}, "8 bit hex"},
    {{"OCPLatencyMonitor", "ActiveThresholdC"}, "8 bit hex"},
    {{"OCPLatencyMonitor", "ActiveThresholdD"}, "8 bit hex"},
    {{"OCPLatencyMonitor", "ActiveLatencyConfiguration"}, "16 bit hex"},
    {{"OCPLatencyMonitor", "ActiveLatencyMinimumWindow"}, "8 bit hex"},
    {{"OCPLatencyMonitor", "DebugLogTriggerEnable"}, "16 bit hex"},
    {{"OCPLatencyMonitor", "DiscardDebugLog"}, "8 bit hex"},
    {{"OCPLatencyMonitor", "LatencyMonitorFeatureEnable"}, "8 bit hex"},
    {{"WorkloadTrackerTimedLog", "WorkloadLogTime"}, "32 bit"},
    {{"WorkloadTrackerTimedLog", "WorkloadLogInterval"}, "32 bit"},
};

} // namespace

// The simulated features library checks every property against the command table: its table
// holds, by request and key, the value words as the commands give them, the value form a help text
// gives and the protocol a help text names; every property of every command (and every target or
// option that vrk sends as a property) whose words are a closed set (quoted words, numbers,
// ranges, true and false, on and off, in parentheses or not), whose help text gives a value form
// or names a protocol, has its row, and each row agrees with every command that sends its request
// with its key: the same words, the same form (both bounds of a range, a width where the help
// gives none), the same protocol. Value words that no form reads fail the walk.
TEST(SSDSpecifications, TheSimulatedLibraryChecksPropertiesByTheirCommandSpecifications) {
    const std::string token =
        "('[^']*'|[0-9]+(\\.[0-9]+)?(-[0-9]+)?|0x[0-9A-Fa-f]+ - 0x[0-9A-Fa-f]+|true|false|on|off)";
    const std::regex closed("\\(?" + token + "(\\|" + token + ")*\\)?");
    // A list of bare words ("captive|offline"); one bare word alone names what to give ("value").
    const std::regex wordList("\\(?[a-z_]+(\\|[a-z_]+)+\\)?");
    const std::regex width("[0-9]+ bit");
    const auto& rows = standin::features::propertyRows();
    const auto rowOf = [&](const std::string& request, const std::string& key) {
        return std::find_if(rows.begin(), rows.end(), [&](const standin::features::PropertyRow& row) {
            return row.request == request && row.key == key;
        });
    };
    // Every reply row of the request is for the protocol: the drives of the other are refused already.
    const auto requestIsOf = [](const std::string& request, Protocol protocol) {
        bool any = false;
        for (const standin::features::ReplyRow& row : standin::features::replyRows()) {
            if (row.name != request) continue;
            if (row.protocol != protocol) return false;
            any = true;
        }
        return any;
    };
    std::vector<size_t> uses(rows.size(), 0);
    size_t checked = 0;
    for (const CommandSpec& spec : paths()) {
        const std::string request = requestOf(spec);
        std::vector<std::tuple<const CommandSpecPart*, std::string, Protocol>> parts;
        for (const CommandSpecPart& property : spec.properties)
            parts.emplace_back(&property, property.name, Protocol::Any);
        for (const auto* list : {&spec.targets, &spec.options}) {
            for (const CommandSpecPart& part : *list) {
                for (const SentPart& sent : SENT_PARTS) {
                    if (part.name == sent.name && !part.noValue &&
                        (sent.values == nullptr || part.values == sent.values))
                        parts.emplace_back(&part, sent.key, sent.protocol);
                }
            }
        }
        for (const auto& [part, key, ownConcept] : parts) {
            SCOPED_TRACE(spec.verb + " " + spec.name + " " + part->name + " = " + part->values);
            ASSERT_FALSE(request.empty()) << "a command with properties and no request of its own";
            const auto row = rowOf(request, key);
            const bool isClosed = std::regex_match(part->values, closed) || std::regex_match(part->values, wordList);
            std::string form;
            if (!isClosed) {
                EXPECT_TRUE(formInHelp(part->values, part->description, form)) << "a value form that no check reads";
            }
            const Protocol protocol = protocolOf(spec, *part, ownConcept);
            if (row == rows.end()) {
                EXPECT_FALSE(isClosed) << "no row for " << request << " " << key;
                EXPECT_EQ(form, "") << "no row for " << request << " " << key;
                EXPECT_TRUE(protocol == Protocol::Any || requestIsOf(request, protocol))
                    << "no row for " << request << " " << key << " of " << nameOf(protocol);
                continue;
            }
            ++checked;
            ++uses[size_t(row - rows.begin())];
            EXPECT_EQ(row->words != nullptr ? row->words : "", isClosed ? part->values : "");
            EXPECT_STREQ(nameOf(row->protocol), nameOf(protocol));
            const std::string rowForm = row->form != nullptr ? row->form : "";
            if (isClosed) {
                // Words that vrk sends by their position (the Select words go as 0 to 3), else none.
                const size_t words = size_t(std::count(part->values.begin(), part->values.end(), '|')) + 1;
                EXPECT_TRUE(rowForm.empty() || rowForm == "0-" + std::to_string(words - 1)) << rowForm;
            } else if (form == kWidth) {
                EXPECT_TRUE(std::regex_match(rowForm, width)) << rowForm << ": a number of the drive's field width";
            } else {
                EXPECT_EQ(rowForm, form);
            }
        }
    }
    EXPECT_GT(checked, 0u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_GT(uses[i], 0u) << rows[i].request << " " << rows[i].key;
    // Every width a row reads is the field's own; a row of a width has its field in the table, and
    // the table names no field that no row has.
    const std::regex anyWidth("[0-9]+ bit( hex)?");
    for (const standin::features::PropertyRow& row : rows) {
        const std::string rowForm = row.form != nullptr ? row.form : "";
        const auto field = kFieldWidths.find({row.request, row.key});
        if (field == kFieldWidths.end()) {
            EXPECT_FALSE(std::regex_search(rowForm, std::regex("[0-9]+ bit")))
                << row.request << " " << row.key << ": " << rowForm << ", a width the field table does not state";
            continue;
        }
        EXPECT_TRUE(std::regex_match(rowForm, anyWidth)) << row.request << " " << row.key << ": " << rowForm;
        EXPECT_EQ(rowForm, field->second) << row.request << " " << row.key;
    }
    for (const auto& [field, form] : kFieldWidths) {
        EXPECT_NE(rowOf(field.first, field.second), rows.end()) << field.first << " " << field.second << ": no row";
    }
}

// Every command whose help text names one protocol is refused on a drive of the other: each reply row
// of its request names that protocol or, for a request that both protocols take (the erases are
// Format requests), the kind the command sends does. The sanitize's help text names NVMe, but its
// target's words give the finer rule ("'overwrite' and 'exit_failure' options for NVMe only"): the
// kinds of those two actions.
TEST(SSDSpecifications, TheSimulatedLibraryRefusesCommandsOfTheOtherProtocol) {
    const auto kindProtocol = [](const std::string& request, const std::string& key, const std::string& value) {
        for (const standin::features::KindRow& row : standin::features::kindRows()) {
            if (row.request == request && row.key == key && row.value == value) return row.protocol;
        }
        return Protocol::Any;
    };
    size_t checked = 0;
    for (const CommandSpec& spec : paths()) {
        const Protocol protocol = protocolNamed(spec.description);
        if (protocol == Protocol::Any) continue;
        SCOPED_TRACE(spec.verb + " " + spec.name + ": " + spec.description);
        const std::string request = requestOf(spec);
        ASSERT_FALSE(request.empty());
        ++checked;
        if (spec.name == "Sanitize") {
            for (const char* action : {"1", "3"}) {
                EXPECT_STREQ(nameOf(kindProtocol(request, "SanitizeAction", action)), "NVMe") << action;
            }
            EXPECT_STREQ(nameOf(kindProtocol(request, "SanitizeAction", "4")), "any") << "crypto erase";
            continue;
        }
        if (request == "Format") {
            const cli::ssd::DriveCommand* command = cli::ssd::findDispatchEntry(spec.id);
            ASSERT_NE(command, nullptr);
            EXPECT_STREQ(nameOf(kindProtocol(request, "Type", command->requestName)), nameOf(protocol));
            continue;
        }
        size_t rows = 0;
        for (const standin::features::ReplyRow& row : standin::features::replyRows()) {
            if (row.name != request) continue;
            ++rows;
            EXPECT_STREQ(nameOf(row.protocol), nameOf(protocol)) << row.name << " " << row.type;
        }
        EXPECT_GT(rows, 0u) << "no reply row for " << request;
    }
    EXPECT_GT(checked, 0u);
}
