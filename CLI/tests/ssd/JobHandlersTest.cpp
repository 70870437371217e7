// The job handlers in process: each finishes a request made for its job (without sending it), asks
// where it destroys data, and answers with nothing (ready to send) or the result that ends the
// command. Also the dispatch rows of the property queries and settings against their table.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "CLI/OrvexSSDFeature/Sending.h"
#include "CLI/tests/ssd/requests/RequestShortForm.h"

namespace {

using cli::framework::ParsedCommand;
using cli::ssd::SSDFeature;
using Request = zelt::interfaces::zelti::Request;
using Handler = std::function<std::unique_ptr<cli::framework::ResultBase>(Request&, const ParsedCommand&, bool)>;

// Standard input and output swapped for one call.
class Console {
public:
    explicit Console(const std::string& input)
        : in(input), oldIn(std::cin.rdbuf(in.rdbuf())), oldOut(std::cout.rdbuf(out.rdbuf())) {}
    ~Console() {
        std::cin.rdbuf(oldIn);
        std::cout.rdbuf(oldOut);
        std::cin.clear();
    }
    std::string printed() const { return out.str(); }

private:
    std::istringstream in;
    std::ostringstream out;
    std::streambuf* oldIn;
    std::streambuf* oldOut;
};

Handler selfTest = [](Request& r, const ParsedCommand& p, bool) { return cli::ssd::feature().runDriveSelfTest(r, p); };
Handler trim = [](Request& r, const ParsedCommand& p, bool f) { return cli::ssd::feature().runTrim(r, p, f); };
Handler update = [](Request& r, const ParsedCommand& p, bool f) {
    return cli::ssd::feature().runFirmwareUpdate(r, p, f);
};
Handler activate = [](Request& r, const ParsedCommand& p, bool) {
    return cli::ssd::feature().runFirmwareActivate(r, p);
};
Handler psid = [](Request& r, const ParsedCommand& p, bool f) { return cli::ssd::feature().runPSIDRevert(r, p, f); };
Handler writeSame = [](Request& r, const ParsedCommand& p, bool f) {
    return cli::ssd::feature().runWriteSame(r, p, f);
};
Handler flush = [](Request& r, const ParsedCommand& p, bool) { return cli::ssd::feature().runForceFlush(r, p); };

const std::string kTrimPrompt =
    "WARNING! You have selected to Trim. This will make the user data on the drive inaccessible.\n"
    "Proceed with the Trim command? (Y|N): ";
const std::string kUpdatePrompt =
    "WARNING! You have selected to update the drives firmware! \nProceed with the update? (Y|N): ";
const std::string kWriteSamePrompt =
    "\nWARNING! Issuing the Write Same command will over-write your data.\nProceed with the operation? (Y|N): ";
const std::string kBadSelfTest =
    "8: Invalid self test given. Supported values are 'short', 'extended', 'conveyance' and 'abort'. If nothing is "
    "specified, a short test will be ran.";
const std::string kBadMode =
    "8: Invalid self test mode given. Supported values are 'captive', and 'offline'. If nothing is specified, a "
    "offline test will be ran.";
const std::string kBadNamespace = "8: Invalid value for -namespace target. The value must be a valid namespace ID.";

struct JobCase {
    const char* name;
    Handler* handler;
    const char* requestName;
    const char* type;
    ParsedCommand parsed; // verb, options, targets, properties
    bool force;
    std::string input; // standard input; "" is end of input at once
    std::string printed; // what the prompt wrote
    std::string result; // "none", or "<code>: <text>"
    std::string request; // the request afterwards, in its short form
};

std::string describe(const cli::framework::ResultBase* result) {
    if (result == nullptr) return "none";
    std::string text = result->outputText();
    if (text.rfind("Error: ", 0) == 0) text = text.substr(7);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return std::to_string(result->getErrorCode()) + ": " + text;
}

TEST(SSDJobHandlers, FinishTheirRequests) {
    const JobCase cases[] = {
        // Trim: asked first, then both properties are needed.
        {"trim n: cancelled before any check",
         &trim,
         "Trim",
         "Method",
         {"start", {}, {}, {}},
         false,
         "n\n",
         kTrimPrompt,
         "0: Cancelled",
         "Trim Method |"},
        {"trim closed input: cancelled",
         &trim,
         "Trim",
         "Method",
         {"start", {}, {}, {{"StartLBA", "0"}, {"Count", "8"}}},
         false,
         "",
         kTrimPrompt,
         "0: Cancelled",
         "Trim Method |"},
        {"trim y without Count",
         &trim,
         "Trim",
         "Method",
         {"start", {}, {}, {{"StartLBA", "0"}}},
         false,
         "y\n",
         kTrimPrompt,
         "8: Must provide StartLBA and Count properties.",
         "Trim Method |"},
        {"trim Y with both, as typed",
         &trim,
         "Trim",
         "Method",
         {"start", {}, {}, {{"Count", "0x10"}, {"StartLBA", "100"}}},
         false,
         "Y\n",
         kTrimPrompt,
         "none",
         "Trim Method | StartLBA=100 Count=0x10"},
        {"trim forced: no prompt",
         &trim,
         "Trim",
         "Method",
         {"start", {}, {}, {{"StartLBA", "1"}, {"Count", "2"}}},
         true,
         "",
         "",
         "none",
         "Trim Method | StartLBA=1 Count=2"},
        {"trim: another job",
         &trim,
         "WriteSame",
         "Method",
         {"start", {}, {}, {}},
         true,
         "",
         "",
         "8: Invalid Job.",
         "WriteSame Method |"},
        {"trim: the name compared with its case",
         &trim,
         "trim",
         "Method",
         {"start", {}, {}, {}},
         true,
         "",
         "",
         "8: Invalid Job.",
         "trim Method |"},
        {"trim: another type",
         &trim,
         "Trim",
         "GetProperties",
         {"start", {}, {}, {}},
         true,
         "",
         "",
         "8: Invalid Job.",
         "Trim GetProperties |"},
        // PSID revert: never on this platform, asked or not.
        {"PSID revert",
         &psid,
         "PSIDRevert",
         "Method",
         {"start", {}, {}, {}},
         false,
         "y\n",
         "",
         "3: Unsupported Operating System. This feature is only supported on Windows.",
         "PSIDRevert Method |"},
        {"PSID revert forced",
         &psid,
         "PSIDRevert",
         "Method",
         {"start", {}, {}, {}},
         true,
         "",
         "",
         "3: Unsupported Operating System. This feature is only supported on Windows.",
         "PSIDRevert Method |"},
        // Firmware activation: the last bad value wins, good ones are added as typed.
        {"activate slot and action",
         &activate,
         "FirmwareActivate",
         "Method",
         {"load", {}, {}, {{"FirmwareSlot", "2"}, {"CommitAction", "3"}}},
         false,
         "",
         "",
         "none",
         "FirmwareActivate Method | FirmwareSlot=2 CommitAction=3"},
        {"activate bad slot after the action is added",
         &activate,
         "FirmwareActivate",
         "Method",
         {"load", {}, {}, {{"FirmwareSlot", "x"}, {"CommitAction", "2"}}},
         false,
         "",
         "",
         "7: Invalid slot selection.",
         "FirmwareActivate Method | CommitAction=2"},
        {"activate both bad: the action's error",
         &activate,
         "FirmwareActivate",
         "Method",
         {"load", {}, {}, {{"FirmwareSlot", ""}, {"CommitAction", "0x1"}}},
         false,
         "",
         "",
         "7: Invalid action selection.",
         "FirmwareActivate Method |"},
        {"activate nothing given",
         &activate,
         "FirmwareActivate",
         "Method",
         {"load", {}, {}, {}},
         false,
         "",
         "",
         "none",
         "FirmwareActivate Method |"},
        // Firmware update: the values first, then the prompt.
        {"update action without slot: before any prompt",
         &update,
         "FirmwareUpdate",
         "Method",
         {"load", {}, {}, {{"CommitAction", "1"}}},
         false,
         "y\n",
         "",
         "7: Must specify slot number with activate action property.",
         "FirmwareUpdate Method | SkipMembers=true"},
        {"update with source, slot and action, then y",
         &update,
         "FirmwareUpdate",
         "Method",
         {"load", {{"-source", "/tmp/fw.bin"}}, {}, {{"FirmwareSlot", "2"}, {"CommitAction", "1"}}},
         false,
         "y\n",
         kUpdatePrompt,
         "none",
         "FirmwareUpdate Method | SkipMembers=true FirmwareSlot=2 CommitAction=1 FirmwareFile=/tmp/fw.bin"},
        {"update n: cancelled",
         &update,
         "FirmwareUpdate",
         "Method",
         {"load", {{"-source", "/tmp/fw.bin"}}, {}, {}},
         false,
         "n\n",
         kUpdatePrompt,
         "0: Cancelled",
         "FirmwareUpdate Method | SkipMembers=true FirmwareFile=/tmp/fw.bin"},
        {"update closed input: cancelled",
         &update,
         "FirmwareUpdate",
         "Method",
         {"load", {}, {}, {}},
         false,
         "",
         kUpdatePrompt,
         "0: Cancelled",
         "FirmwareUpdate Method | SkipMembers=true"},
        {"update forced",
         &update,
         "FirmwareUpdate",
         "Method",
         {"load", {}, {}, {}},
         true,
         "",
         "",
         "none",
         "FirmwareUpdate Method | SkipMembers=true"},
        // Self-test: "short" always first.
        {"self-test extended",
         &selfTest,
         "DriveSelfTest",
         "Method",
         {"start", {}, {{"-selftest", "Extended"}}, {}},
         false,
         "",
         "",
         "none",
         "DriveSelfTest Method | TestType=short TestType=extended"},
        {"self-test stopped",
         &selfTest,
         "DriveSelfTest",
         "Method",
         {"stop", {}, {}, {}},
         false,
         "",
         "",
         "none",
         "DriveSelfTest Method | TestType=short TestType=abort"},
        {"self-test stopped with abort",
         &selfTest,
         "DriveSelfTest",
         "Method",
         {"stop", {}, {{"-selftest", "abort"}}, {}},
         false,
         "",
         "",
         kBadSelfTest,
         "DriveSelfTest Method | TestType=short TestType=abort"},
        {"self-test captive mode, namespace",
         &selfTest,
         "DriveSelfTest",
         "Method",
         {"start", {}, {{"-mode", "Captive"}, {"-namespace", "0x1"}}, {}},
         false,
         "",
         "",
         "none",
         "DriveSelfTest Method | TestType=short Mode=captive NamespaceId=0x1"},
        {"self-test empty mode adds nothing",
         &selfTest,
         "DriveSelfTest",
         "Method",
         {"start", {}, {{"-mode", ""}}, {}},
         false,
         "",
         "",
         "none",
         "DriveSelfTest Method | TestType=short"},
        {"self-test bad mode replaces a bad test",
         &selfTest,
         "DriveSelfTest",
         "Method",
         {"start", {}, {{"-selftest", "long"}, {"-mode", "online"}}, {}},
         false,
         "",
         "",
         kBadMode,
         "DriveSelfTest Method | TestType=short"},
        {"self-test bad namespace wins",
         &selfTest,
         "DriveSelfTest",
         "Method",
         {"start", {}, {{"-selftest", "long"}, {"-namespace", "ns1"}}, {}},
         false,
         "",
         "",
         kBadNamespace,
         "DriveSelfTest Method | TestType=short"},
        // Write same: asked first, defaults for what is not given.
        {"write same forced, defaults",
         &writeSame,
         "WriteSame",
         "Method",
         {"start", {}, {}, {}},
         true,
         "",
         "",
         "none",
         "WriteSame Method | Count=1 HexPattern=0 LBA=0"},
        {"write same y, the largest pattern",
         &writeSame,
         "WriteSame",
         "Method",
         {"start", {}, {}, {{"HexPattern", "0xFFFFFFFF"}, {"LBA", "9"}, {"Count", "4"}}},
         false,
         "y\n",
         kWriteSamePrompt,
         "none",
         "WriteSame Method | Count=4 HexPattern=0xFFFFFFFF LBA=9"},
        {"write same pattern too large",
         &writeSame,
         "WriteSame",
         "Method",
         {"start", {}, {}, {{"HexPattern", "0x100000000"}}},
         true,
         "",
         "",
         "8: Invalid HexPattern value. HexPattern cannot exceed value of 0xFFFFFFFF.",
         "WriteSame Method | Count=1 HexPattern=0x100000000 LBA=0"},
        {"write same pattern of 2^64, which would wrap to 0 in 64 bits",
         &writeSame,
         "WriteSame",
         "Method",
         {"start", {}, {}, {{"HexPattern", "0x10000000000000000"}}},
         true,
         "",
         "",
         "8: Invalid HexPattern value. HexPattern cannot exceed value of 0xFFFFFFFF.",
         "WriteSame Method | Count=1 HexPattern=0x10000000000000000 LBA=0"},
        {"write same pattern not hexadecimal",
         &writeSame,
         "WriteSame",
         "Method",
         {"start", {}, {}, {{"HexPattern", "0xFG"}}},
         true,
         "",
         "",
         "8: Invalid HexPattern value. Must be within 0x0 - 0xFFFFFFFF.",
         "WriteSame Method | Count=1 HexPattern=0xFG LBA=0"},
        {"write same n: cancelled",
         &writeSame,
         "WriteSame",
         "Method",
         {"start", {}, {}, {}},
         false,
         "no\n",
         kWriteSamePrompt,
         "0: Cancelled",
         "WriteSame Method |"},
        // Performance booster: the verb decides.
        {"booster start",
         &flush,
         "ForceFlush",
         "Method",
         {"start", {}, {}, {}},
         false,
         "",
         "",
         "none",
         "ForceFlush Method | StartForceFlush=true"},
        {"booster stop",
         &flush,
         "ForceFlush",
         "Method",
         {"STOP", {}, {}, {}},
         false,
         "",
         "",
         "none",
         "ForceFlush Method | StartForceFlush=false"},
        {"booster method with show",
         &flush,
         "ForceFlush",
         "Method",
         {"show", {}, {}, {}},
         false,
         "",
         "",
         "8: Invalid Job.",
         "ForceFlush Method |"},
        {"booster query",
         &flush,
         "ForceFlush",
         "GetProperties",
         {"show", {}, {}, {}},
         false,
         "",
         "",
         "none",
         "ForceFlush GetProperties |"},
        {"booster query with start",
         &flush,
         "ForceFlush",
         "GetProperties",
         {"start", {}, {}, {}},
         false,
         "",
         "",
         "8: Invalid Job.",
         "ForceFlush GetProperties |"},
        {"booster setting",
         &flush,
         "ForceFlush",
         "SetProperty",
         {"set", {}, {}, {}},
         false,
         "",
         "",
         "8: Invalid Job.",
         "ForceFlush SetProperty |"},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string noDrive;
        Request request = zelt::interfaces::zelti::createMethodRequest(c.requestName, c.type, false, noDrive);
        std::unique_ptr<cli::framework::ResultBase> result;
        std::string printed;
        {
            Console console(c.input);
            result = (*c.handler)(request, c.parsed, c.force);
            printed = console.printed();
        }
        EXPECT_EQ(describe(result.get()), c.result);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(ssd_requests::shortForm(*request), c.request);
    }
}

TEST(SSDJobHandlers, EveryJobRefusesAnotherJob) {
    for (Handler* handler : {&selfTest, &trim, &update, &activate, &psid, &writeSame, &flush}) {
        std::string noDrive;
        Request request = zelt::interfaces::zelti::createMethodRequest("NVMeLog", "Method", false, noDrive);
        Console console("y\n");
        EXPECT_EQ(describe((*handler)(request, ParsedCommand{"start", {}, {}, {}}, true).get()), "8: Invalid Job.");
        EXPECT_EQ(ssd_requests::shortForm(*request), "NVMeLog Method |");
    }
}

// The query and setting rows against the command table: handler, request name and property key.
TEST(SSDDispatchRows, QueriesAndSettings) {
    using cli::ssd::findDispatchEntry;
    const struct {
        int id;
        const char* requestName;
        const char* key; // the attribute handler's key, "" for the other shapes
    } queries[] = {
        {0, "KorvantaSSD", ""},         {3, "EnduranceAnalyzer", ""},
        {8, "SCTFeatureControl", ""},   {22, "SMART", ""},
        {23, "HealthMetrics", ""},      {24, "Performance", ""},
        {27, "DriveSelfTest", ""},      {66, "CycleReport", ""},
        {73, "LedActivity", ""},        {83, "ForceFlush", ""},
        {87, "Timestamp", ""},          {93, "OCPReadOnlyWriteMode", ""},
        {95, "VoskErrorInjection", ""}, {99, "OCPErrorInjection", ""},
        {101, "OCPIEEESilo", ""},       {105, "PartitionInformation", ""},
        {106, "OCPPLPCheck", ""},       {108, "OCPDSSDPowerState", ""},
    };
    for (const auto& q : queries) {
        const cli::ssd::DriveCommand* entry = findDispatchEntry(q.id);
        ASSERT_NE(entry, nullptr) << q.id;
        EXPECT_EQ(entry->handler, &SSDFeature::showProperties) << q.id;
        EXPECT_STREQ(entry->requestName, q.requestName) << q.id;
    }
    const struct {
        int id;
        const char* requestName;
        const char* key;
        const char* type;
    } settings[] = {
        {1, "NVMeFeatures", "AggregationThreshold", "uint32"},
        {2, "NVMeFeatures", "AggregationTime", "uint32"},
        {4, "MaxAddress", "MaximumLBA", "string"},
        {6, "SCTFeatureControl", "PhysicalSectorSize", "uint16"},
        {7, "SCTFeatureControl", "PLITestTimeInterval", "uint16"},
        {9, "PowerGovernor", "PowerGovernorMode", "uint32"},
        {10, "ErrorRecoveryControl", "ReadErrorRecoveryTimer", "uint16"},
        {11, "PhySpeed", "PhySpeed", "string"},
        {12, "SpreadSpectrumClocking", "SSCEnabled", "boolean"},
        {13, "SCTFeatureControl", "TemperatureLoggingInterval", "uint16"},
        {14, "NVMeFeatures", "TempThreshold", "sint32"},
        {15, "WriteCache", "WriteCacheState", "uint16"},
        {16, "WriteCache", "WriteCacheReorderingStateEnabled", "boolean"},
        {17, "DIPM", "DIPMEnabled", "boolean"},
        {18, "ErrorRecoveryControl", "WriteErrorRecoveryTimer", "uint16"},
        {19, "WriteCache", "WriteCacheEnabled", "boolean"},
        {32, "LatencyTracking", "LatencyTrackingEnabled", "boolean"},
        {71, "EnableEdrive", "EDriveSupported", "boolean"},
        {78, "NVMeFeatures", "SMARTHealthCriticalWarningsConfiguration", "uint8"},
        {79, "NVMeFeatures", "TelemetryLogNoticesConfiguration", "boolean"},
        {80, "NVMeFeatures", "FirmwareActivationNoticesConfiguration", "boolean"},
        {81, "NVMeFeatures", "NamespaceAttributeNoticesConfiguration", "boolean"},
        {92, "OCPReadOnlyWriteMode", "Mode", "string"},
        {94, "VoskErrorInjection", "errortype", "uint32"},
        {96, "NVMeFeatures", "ClearHistory", "boolean"},
        {97, "NVMeFeatures", "ClearCounter", "boolean"},
        {100, "OCPIEEESilo", "Enable", "boolean"},
        {107, "OCPPLPCheck", "PLPCheckInterval", "string"},
        {109, "OCPDSSDPowerState", "DSSDPowerState", "string"},
        {113, "HostMemoryCache", "HMCEnabled", "boolean"},
        {115, "NVMeFeatures", "WorkloadTrackerThreshold", "uint32"},
        {116, "NVMeFeatures", "WorkloadTrackerControl", "uint32"},
        {114, "NVMeFeatures", "WorkloadTrackerEnable", "boolean"},
    };
    for (const auto& s : settings) {
        const cli::ssd::DriveCommand* entry = findDispatchEntry(s.id);
        ASSERT_NE(entry, nullptr) << s.id;
        EXPECT_EQ(entry->handler, s.id == 114 ? &SSDFeature::setWorkloadTracker : &SSDFeature::setProperty) << s.id;
        EXPECT_STREQ(entry->requestName, s.requestName) << s.id;
        ASSERT_NE(entry->definition, nullptr) << s.id;
        EXPECT_EQ(entry->definition().getName(), s.key) << s.id;
        EXPECT_EQ(entry->definition().getTypeName(), s.type) << s.id;
    }
    for (const auto& [id, handler] :
         {std::pair{74, &SSDFeature::setLedActivity}, std::pair{88, &SSDFeature::setTimestamp},
          std::pair{118, &SSDFeature::setHostBehaviorSupport}}) {
        const cli::ssd::DriveCommand* entry = findDispatchEntry(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->handler, handler) << id;
    }
    // Ids without a handler stay empty.
    for (int id : {25, 39, 42, 63, 119, 120, 121, 122, 123, 124, 125, 126}) {
        EXPECT_EQ(findDispatchEntry(id), nullptr) << id;
    }
}

// A handler that serves several commands tells them apart by the variant of their rows.
TEST(SSDDispatchRows, SharedHandlersGetTheirVariants) {
    using cli::ssd::Variant;
    const std::pair<int, Variant> cases[] = {
        {0, Variant::DriveList},
        {3, Variant::Plain},
        {83, Variant::ForceFlushStatus},
        {93, Variant::SelectedSettings},
        {105, Variant::PartitionPath},
        {30, Variant::Plain},
        {48, Variant::NVMeFormat},
        {49, Variant::Sanitize},
        {112, Variant::Plain},
        {33, Variant::Plain},
        {34, Variant::NamespaceDelete},
        {94, Variant::HexPattern},
        {29, Variant::Plain},
        {104, Variant::PassThrough},
        {127, Variant::PassThrough},
        {20, Variant::FirmwareUpdate},
        {82, Variant::ForceFlush},
        {26, Variant::DriveSelfTest},
    };
    for (const auto& [id, variant] : cases) {
        const cli::ssd::DriveCommand* entry = cli::ssd::findDispatchEntry(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->variant, variant) << id;
    }
}

// Building a table keeps the first row of an id and refuses a second one, a row outside the ids
// and a row without a handler.
TEST(SSDDispatchRows, TableRefusesASecondRowForAnId) {
    using cli::ssd::DriveCommand;
    using cli::ssd::Variant;
    const DriveCommand rows[] = {
        {5, &SSDFeature::showProperties, "First", nullptr, Variant::Plain},
        {5, &SSDFeature::runMethod, "Second", nullptr, Variant::Plain},
        {128, &SSDFeature::runMethod, "Outside", nullptr, Variant::Plain},
        {-1, &SSDFeature::runMethod, "Negative", nullptr, Variant::Plain},
        {6, nullptr, "NoHandler", nullptr, Variant::Plain},
        {7, &SSDFeature::startScan, "", nullptr, Variant::Plain},
    };
    const cli::ssd::DriveCommandTable table(rows);
    ASSERT_NE(table.find(5), nullptr);
    EXPECT_EQ(table.find(5), &rows[0]);
    EXPECT_STREQ(table.find(5)->requestName, "First");
    EXPECT_EQ(table.find(7), &rows[5]);
    EXPECT_EQ(table.find(6), nullptr);
    EXPECT_EQ(table.find(128), nullptr);
    EXPECT_EQ(table.find(-1), nullptr);
    EXPECT_EQ(table.conflicts(), (std::vector<int>{5, 128, -1, 6}));
}

TEST(SSDSending, SimpleResultAndStatusSuffix) {
    const auto result = cli::ssd::makeSimpleResult("Set X successful.");
    EXPECT_EQ(result->getErrorCode(), 0);
    EXPECT_EQ(result->outputText(), "Set X successful.");
    EXPECT_EQ(cli::ssd::statusSuffix(zelt::core::Status()), " Completed successfully.");
    EXPECT_EQ(cli::ssd::statusSuffix(zelt::core::Status(0, 0, "")), "");
}

} // namespace
