// Drive selection and the argument checks: the error (code and text) or the request properties
// added, in order.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "CLI/OrvexSSDFeature.h"
#include "zelt/core/attributes/FeatureProperties.h"

namespace {

using cli::framework::ParsedCommand;
using zelt::interfaces::zelti::Request;
using Check = std::function<std::unique_ptr<cli::framework::ErrorResult>(Request&, const ParsedCommand&)>;

// "code: text" of an error, or the request's own properties as "Key=value ..." (empty: none).
std::string outcome(const Check& check, const ParsedCommand& parsed) {
    std::string selector;
    Request request = zelt::interfaces::zelti::createMethodRequest("Test", "Method", false, selector);
    std::unique_ptr<cli::framework::ErrorResult> error = check(request, parsed);
    std::string added;
    for (const auto& property : request->getProperties()) {
        added += (added.empty() ? "" : " ") + property->getAttribute("name") + "=" + property->getAttribute("value");
    }
    if (error) {
        return std::to_string(error->getErrorCode()) + ": " + error->outputText() + " [" + added + "]";
    }
    return added;
}

ParsedCommand command(std::map<std::string, std::string> properties, std::map<std::string, std::string> targets = {},
                      std::map<std::string, std::string> options = {}) {
    ParsedCommand parsed;
    parsed.verb = "set";
    parsed.properties = std::move(properties);
    parsed.targets = std::move(targets);
    parsed.options = std::move(options);
    return parsed;
}

TEST(SSDDriveSelection, FourPolicyForms) {
    struct Case {
        const cli::framework::CommandSpecPartConstant* policy;
        std::map<std::string, std::string> targets;
        const char* expected; // "=<drive text>" or the error
    };
    const auto& required = cli::ssd::requiredDriveTarget;
    const auto& optional = cli::ssd::optionalDriveTarget;
    const auto& present = cli::ssd::presentDriveTarget;
    const auto& valued = cli::ssd::valuedDriveTarget;
    const Case cases[] = {
        {&required, {}, "8: Error: -ssd target not found."},
        {&required, {{"-ssd", ""}}, "8: Error: Must specify an ssd index."},
        {&required, {{"-ssd", "1"}}, "=1"},
        {&optional, {}, "=preset"},
        {&optional, {{"-ssd", ""}}, "="},
        {&optional, {{"-ssd", "SN123"}}, "=SN123"},
        {&present, {}, "8: Error: -ssd target not found."},
        {&present, {{"-ssd", ""}}, "="},
        {&present, {{"-ssd", "/vmfs/devices/disks/x"}}, "=/vmfs/devices/disks/x"},
        {&valued, {}, "=preset"},
        {&valued, {{"-ssd", ""}}, "8: Error: Must specify an ssd index."},
        {&valued, {{"-ssd", "2"}}, "=2"},
        // Only the exact name counts.
        {&required, {{"-SSD", "1"}}, "8: Error: -ssd target not found."},
    };
    for (const Case& c : cases) {
        ParsedCommand parsed = command({}, c.targets);
        std::string drive = "preset"; // callers start empty; kept here to show when it stays
        auto error = cli::ssd::getDriveSelection(parsed, drive, *c.policy);
        const std::string actual =
            error ? std::to_string(error->getErrorCode()) + ": " + error->outputText() : "=" + drive;
        EXPECT_EQ(actual, c.expected) << c.policy->description << " " << c.targets.size();
    }
}

TEST(SSDArgumentChecks, BooleanProperty) {
    const Check check = [](Request& request, const ParsedCommand& parsed) {
        return cli::ssd::parseBooleanProperty(parsed, request,
                                              zelt::features::properties::AdvancedCommandRetryEnable());
    };
    const std::pair<std::map<std::string, std::string>, const char*> cases[] = {
        {{{"AdvancedCommandRetryEnable", "TRUE"}}, "AdvancedCommandRetryEnable=TRUE"},
        {{{"AdvancedCommandRetryEnable", "false"}}, "AdvancedCommandRetryEnable=false"},
        {{{"AdvancedCommandRetryEnable", "1"}},
         "8: Error: Must specify true or false for the given property: AdvancedCommandRetryEnable []"},
        {{{"AdvancedCommandRetryEnable", ""}},
         "8: Error: Must specify true or false for the given property: AdvancedCommandRetryEnable []"},
        {{}, ""},
    };
    for (const auto& [properties, expected] : cases) {
        EXPECT_EQ(outcome(check, command(properties)), expected);
    }
}

TEST(SSDArgumentChecks, SelectValue) {
    const Check check = [](Request& request, const ParsedCommand& parsed) {
        return cli::ssd::parseSelectValue(request, parsed);
    };
    const char* const refused = "8: Error: select value must be 'current', 'default', 'saved' or 'capabilites'. []";
    const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
        {{{"Select", "current"}}, "Select=0"},
        {{{"Select", "DEFAULT"}}, "Select=1"},
        {{{"Select", "Saved"}}, "Select=2"},
        {{{"Select", "Capabilities"}}, "Select=3"},
        {{{"Select", "capabilites"}}, refused},
        {{{"Select", "0"}}, refused},
        {{{"Select", ""}}, ""},
        {{}, ""},
    };
    for (const auto& [properties, expected] : cases) {
        EXPECT_EQ(outcome(check, command(properties)), expected);
    }
}

TEST(SSDArgumentChecks, PassThroughArguments) {
    const Check check = [](Request& request, const ParsedCommand& parsed) {
        return cli::ssd::parsePassThroughArguments(request, parsed);
    };
    struct Case {
        ParsedCommand parsed;
        const char* expected;
    };
    const Case cases[] = {
        {command({{"DWORD10", "1"}, {"Timeout", "5"}}, {{"-AdminPassthrough", "read"}}),
         "7: Error: No Opcode specified. []"},
        {command({{"Opcode", "0x1F"}}), "Opcode=0x1F"},
        {command({{"Opcode", "1f"}}), "Opcode=1f"},
        {command({{"Opcode", "0xG1"}}), "7: Error: Opcode must be a hexidecimal value. []"},
        {command({{"Opcode", "1g"}}), "7: Error: Opcode must be a hexidecimal value. []"},
        {command({{"Opcode", "6"},
                  {"Metadata", "m"},
                  {"DWORD15", "f"},
                  {"DWORD10", "a"},
                  {"Timeout", "9"},
                  {"TransferBytes", "512"}},
                 {{"-namespace", "1"}}),
         "Opcode=6 NamespaceId=1 Metadata=m DWORD10=a DWORD15=f Timeout=9 TransferBytes=512"},
        {command({{"Opcode", "6"}}, {{"-AdminPassthrough", "rw"}},
                 {{"-source", "in.bin"}, {"-destination", "out.bin"}}),
         "Opcode=6 DataIn=true OutputFile=out.bin DataOut=true InputFile=in.bin"},
        {command({{"Opcode", "6"}, {"TransferBytes", "4"}}, {{"-AdminPassthrough", "write"}}),
         "8: Error: Specify -source when 'write' option selected .. [Opcode=6 DataOut=true]"},
        {command({{"Opcode", "6"}}, {{"-AdminPassthrough", "READ"}, {"-IoPassthrough", "write"}}),
         "Opcode=6 DataIn=true"},
        {command({{"Opcode", "6"}}, {{"-IoPassthrough", "write"}}, {{"-source", "in.bin"}}),
         "Opcode=6 DataOut=true InputFile=in.bin"},
        {command({{"Opcode", "6"}}, {{"-IoPassthrough", ""}}), "Opcode=6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(check, c.parsed), c.expected);
    }
}

TEST(SSDArgumentChecks, HexProperties) {
    const Check hexProperty = [](Request& request, const ParsedCommand& parsed) {
        return cli::ssd::parseHexProperty(request, parsed);
    };
    const std::pair<std::map<std::string, std::string>, const char*> cases[] = {
        {{{"errorinfo", "0x10"}, {"DWORD12", "ff"}, {"DWORD13", ""}}, "errorinfo=0x10 DWORD12=ff DWORD13="},
        {{{"errorinfo", "zz"}, {"DWORD12", "nothex"}}, "8: Error: errorinfo must be a hexidecimal value. []"},
        {{{"DWORD12", "12"}, {"DWORD13", "0xq"}}, "8: Error: DWORD13 must be a hexidecimal value. [DWORD12=12]"},
        {{}, ""},
    };
    for (const auto& [properties, expected] : cases) {
        EXPECT_EQ(outcome(hexProperty, command(properties)), expected);
    }
    const Check hexValue = [](Request& request, const ParsedCommand& parsed) {
        return cli::ssd::parseHexValue(request, zelt::features::properties::DWORD12(), parsed);
    };
    EXPECT_EQ(outcome(hexValue, command({{"DWORD12", "0X1a"}})), "DWORD12=0X1a");
    EXPECT_EQ(outcome(hexValue, command({{"DWORD13", "zz"}})), "");
}

TEST(SSDArgumentChecks, LatencyMonitorArguments) {
    const Check check = [](Request& request, const ParsedCommand& parsed) {
        return cli::ssd::parseSetFeatureArguments(request, parsed);
    };
    const char* const FIELDS[] = {"ActiveBucketTimerThreshold", "ActiveThresholdA",      "ActiveThresholdB",
                                  "ActiveThresholdC",           "ActiveThresholdD",      "ActiveLatencyConfiguration",
                                  "ActiveLatencyMinimumWindow", "DebugLogTriggerEnable", "DiscardDebugLog",
                                  "LatencyMonitorFeatureEnable"};
    std::map<std::string, std::string> all;
    std::string allAdded = "Save=TRUE";
    for (const char* field : FIELDS) {
        all[field] = "0x1";
        allAdded += std::string(" ") + field + "=0x1";
    }
    all["Save"] = "TRUE";
    std::map<std::string, std::string> notHex = all;
    notHex["ActiveThresholdC"] = "0x1Z";
    const char* const eitherOr = "8: Error: specify either -file or -individual properties value, not both.";

    const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
        {all, allAdded},
        {{{"Save", "1"}}, std::string(eitherOr) + " [Save=1]"},
        {{{"File", "x"}, {"ActiveThresholdA", "0"}}, std::string(eitherOr) + " []"},
        {{{"File", "lm.json"}, {"Save", "0"}}, "Save=0 File=lm.json"},
        {{{"File", ""}}, "8: Error: File property cannot be given an empty string. []"},
        {{{"ActiveThresholdA", "1"}}, "8: Error: ActiveBucketTimerThreshold mandatory value not specified. []"},
        {{{"Save", "yes"}, {"File", "x"}}, "8: Error: Save must be true or false.. []"},
        {notHex, "8: Error: ActiveThresholdC must be a hexidecimal value. [Save=TRUE ActiveBucketTimerThreshold=0x1 "
                 "ActiveThresholdA=0x1 ActiveThresholdB=0x1]"},
    };
    for (const auto& [properties, expected] : cases) {
        EXPECT_EQ(outcome(check, command(properties)), expected);
    }
}

TEST(SSDArgumentChecks, AddPropertyValueKeepsTheTextAsTyped) {
    std::string selector;
    Request request = zelt::interfaces::zelti::createMethodRequest("Test", "Method", false, selector);
    const std::string value = " 0x1F ";
    cli::ssd::addPropertyValue(request, zelt::features::properties::Opcode(), value);
    ASSERT_EQ(request->getProperties().size(), 1u);
    EXPECT_EQ(request->getProperties()[0]->getAttribute("name"), "Opcode");
    EXPECT_EQ(request->getProperties()[0]->getAttribute("value"), " 0x1F ");
}

} // namespace
