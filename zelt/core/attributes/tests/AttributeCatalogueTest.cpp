#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "zelt/core/Attribute.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"

namespace {

namespace attributes = zelt::core::attributes;
namespace properties = zelt::features::properties;
using zelt::core::Attribute;
using Definition = Attribute (*)();

// One row of the catalogue as the row files state it, with the function the build made of it.
struct Row {
    const char* function;
    Definition call;
    Definition target; // aliases only
    const char* type;
    const char* key;
    const char* displayName;
    const char* unit;
    std::string_view keyConstant; // the header's <function>Key

    bool isAlias() const { return target != nullptr; }
};

#define ZELT_DEFINITION(function, type, key, displayName, unit)                     \
    {#function, &ZELT_ROW_NAMESPACE::function,    nullptr, #type, key, displayName, \
     unit,      ZELT_ROW_NAMESPACE::function##Key},
#define ZELT_ALIAS(function, target) \
    {#function, &ZELT_ROW_NAMESPACE::function, &target, "", "", "", "", ZELT_ROW_NAMESPACE::function##Key},

const std::vector<Row> deviceRows = {
#define ZELT_ROW_NAMESPACE ::zelt::core::attributes
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_ROW_NAMESPACE
};

const std::vector<Row> featureRows = {
#define ZELT_ROW_NAMESPACE ::zelt::features::properties
#include "zelt/core/attributes/FeaturePropertyRows.inc"
#undef ZELT_ROW_NAMESPACE
};

#undef ZELT_DEFINITION
#undef ZELT_ALIAS

size_t countAliases(const std::vector<Row>& rows) {
    size_t count = 0;
    for (const Row& row : rows) {
        count += row.isAlias() ? 1 : 0;
    }
    return count;
}

void expectSameFields(const Attribute& actual, const Attribute& expected, const std::string& context) {
    EXPECT_EQ(actual.getName(), expected.getName()) << context;
    EXPECT_EQ(actual.getDisplayName(), expected.getDisplayName()) << context;
    EXPECT_EQ(actual.getTypeName(), expected.getTypeName()) << context;
    EXPECT_EQ(actual.getDescription(), expected.getDescription()) << context;
    EXPECT_EQ(actual.getValueSize(), expected.getValueSize()) << context;
}

TEST(AttributeCatalogue, CountsPerNamespace) {
    EXPECT_EQ(deviceRows.size(), 218u);
    EXPECT_EQ(countAliases(deviceRows), 0u);
    EXPECT_EQ(featureRows.size() - countAliases(featureRows), 367u);
    EXPECT_EQ(countAliases(featureRows), 52u);
    EXPECT_EQ(deviceRows.size() + featureRows.size(), 637u);
}

// Counting the types of what the functions return catches a row that was given the wrong type.
TEST(AttributeCatalogue, CountsPerValueType) {
    struct Expected {
        int device;
        int feature;
    };
    const std::map<std::string, Expected> expected = {
        {"boolean", {96, 79}},        {"string", {37, 78}},        {"uint32", {17, 78}},    {"uint16", {31, 38}},
        {"uint8", {12, 43}},          {"uint64", {6, 26}},         {"sint32", {10, 3}},     {"hexValue", {0, 10}},
        {"bytepointer", {6, 2}},      {"vectorOfStrings", {0, 4}}, {"list_uint64", {0, 3}}, {"double", {1, 0}},
        {"uint128", {1, 0}},          {"sint64", {1, 0}},          {"sint8", {0, 1}},       {"sint16", {0, 1}},
        {"vectorOfPayloads", {0, 1}}, {"ulong", {0, 0}},
    };
    std::map<std::string, Expected> actual;
    for (const Row& row : deviceRows) {
        ++actual[row.call().getTypeName()].device;
    }
    for (const Row& row : featureRows) {
        if (!row.isAlias()) {
            ++actual[row.call().getTypeName()].feature;
        }
    }
    for (const auto& [type, counts] : actual) {
        EXPECT_TRUE(expected.count(type)) << "unknown type name " << type;
    }
    for (const auto& [type, counts] : expected) {
        EXPECT_EQ(actual[type].device, counts.device) << type;
        EXPECT_EQ(actual[type].feature, counts.feature) << type;
    }
}

// Guards the one engine: a swapped argument or a lost unit would show in every row.
TEST(AttributeCatalogue, EveryDefinitionReturnsItsRowWithAnEmptyValue) {
    for (const auto* rows : {&deviceRows, &featureRows}) {
        for (const Row& row : *rows) {
            if (row.isAlias()) {
                continue;
            }
            const Attribute attribute = row.call();
            EXPECT_EQ(attribute.getName(), row.key) << row.function;
            EXPECT_EQ(attribute.getDisplayName(), row.displayName) << row.function;
            EXPECT_EQ(attribute.getTypeName(), row.type) << row.function;
            EXPECT_EQ(attribute.getDescription(), row.unit) << row.function;
            EXPECT_EQ(attribute.getValueSize(), 0u) << row.function;
        }
    }
}

// Tables that need only a name read the key constant instead of building the attribute.
TEST(AttributeCatalogue, KeyConstantsAreTheDefinitionsKeys) {
    for (const auto* rows : {&deviceRows, &featureRows}) {
        for (const Row& row : *rows) {
            EXPECT_EQ(row.keyConstant, row.call().getName()) << row.function;
        }
    }
}

TEST(AttributeCatalogue, AliasesReturnAnEarlierDefinitionUnchanged) {
    std::set<Definition> earlierDefinitions;
    for (const Row& row : deviceRows) {
        earlierDefinitions.insert(row.call);
    }
    int deviceTargets = 0;
    int namespaceIdAliases = 0;
    for (const Row& row : featureRows) {
        if (!row.isAlias()) {
            earlierDefinitions.insert(row.call);
            continue;
        }
        EXPECT_TRUE(earlierDefinitions.count(row.target)) << row.function << " must return an earlier definition";
        expectSameFields(row.call(), row.target(), row.function);
        for (const Row& device : deviceRows) {
            deviceTargets += device.call == row.target ? 1 : 0;
        }
        namespaceIdAliases += row.target == &attributes::NamespaceId ? 1 : 0;
    }
    EXPECT_EQ(deviceTargets, 20);
    EXPECT_EQ(namespaceIdAliases, 8);
}

// The name is the key without characters other than ASCII letters and digits, numbered from 2 on for each
// later function of the same namespace with that base name.
TEST(AttributeCatalogue, FunctionNamesFollowTheNamingRule) {
    for (const auto* rows : {&deviceRows, &featureRows}) {
        std::map<std::string, int> seen;
        for (const Row& row : *rows) {
            std::string base;
            for (char c : row.call().getName()) {
                if (std::isalnum(static_cast<unsigned char>(c))) {
                    base += c;
                }
            }
            const int number = ++seen[base];
            const std::string expected = number == 1 ? base : base + std::to_string(number);
            EXPECT_EQ(row.function, expected);
        }
    }
}

TEST(AttributeCatalogue, RepeatedKeysAndUnits) {
    std::map<std::string, int> definitionsPerKey;
    std::set<std::string> deviceKeys;
    for (const Row& row : deviceRows) {
        EXPECT_TRUE(deviceKeys.insert(row.key).second) << "device key repeats: " << row.key;
        ++definitionsPerKey[row.key];
    }
    std::set<std::string> withUnit;
    for (const Row& row : featureRows) {
        if (!row.isAlias()) {
            ++definitionsPerKey[row.key];
        }
        if (!row.call().getDescription().empty()) {
            withUnit.insert(row.function);
        }
    }
    int repeated = 0;
    for (const auto& [key, count] : definitionsPerKey) {
        repeated += count > 1 ? 1 : 0;
    }
    EXPECT_EQ(repeated, 27);
    EXPECT_EQ(withUnit, (std::set<std::string>{"DurationBase", "Temperature", "Temperature2"}));
}

// The rows most likely to be "corrected" by mistake, written out here independently of the row files.
TEST(AttributeCatalogue, TrickyRows) {
    struct Case {
        const char* name;
        Definition call;
        const char* key;
        const char* displayName;
        const char* type;
        const char* unit;
    };
    const Case cases[] = {
        {"OutputOption", &properties::OutputOption, "OutputOption", "Output Option ", "string", ""},
        {"EnduranceGroupsSupported", &attributes::EnduranceGroupsSupported, "EnduranceGroupsSupported",
         "EnduranceGroupsSupported Supported", "boolean", ""},
        {"JQRPCIeIdSwitchSupport", &attributes::JQRPCIeIdSwitchSupport, "JQRPCIeIdSwitchSupport",
         "JQR PCIe Id Switch Support.", "boolean", ""},
        {"EnduranceGroupAvailSpareCapacityThresholdWarning",
         &properties::EnduranceGroupAvailSpareCapacityThresholdWarning,
         "EnduranceGroupAvailSpareCapacityThresholdWarning",
         "The available spare capacity of one or more Endurance Groups has fallen below the threshold.", "boolean", ""},
        {"attributes::EDriveSupported", &attributes::EDriveSupported, "EDriveSupported", "eDrive Supported", "boolean",
         ""},
        {"properties::EDriveSupported (alias)", &properties::EDriveSupported, "EDriveSupported", "eDrive Supported",
         "boolean", ""},
        {"EDriveSupported2", &properties::EDriveSupported2, "EDriveSupported", "EDrive Supported", "boolean", ""},
        {"EstimatedOverwriteTime", &properties::EstimatedOverwriteTime, "EstimatedOverwriteTime",
         "Estimated Overwrite time (seconds)", "uint32", ""},
        {"FirmwareUpdateGranularityRequirements", &attributes::FirmwareUpdateGranularityRequirements,
         "FirmwareUpdateGranularityRequirements", "Firmware Update Granularity Requirements (bytes)", "uint64", ""},
        {"Progress", &properties::Progress, "Progress", "Sanitize Operation Progress (X/65535)", "uint16", ""},
        {"Temperature", &properties::Temperature, "Temperature", "Temperature", "uint16", "Celsius"},
        {"Temperature2", &properties::Temperature2, "Temperature", "Temperature", "sint32", "Celsius"},
        {"DurationBase", &properties::DurationBase, "DurationBase", "Duration Base", "uint32", "Milliseconds"},
        {"WindowsServicePack", &properties::WindowsServicePack, "Windows Service Pack", "Windows Service Pack",
         "string", ""},
        {"NamespaceId5", &properties::NamespaceId5, "NamespaceId", "NamespaceId", "uint32", ""},
        {"WorkloadTrackerEnable2", &properties::WorkloadTrackerEnable2, "WorkloadTrackerEnable",
         "Workload Tracker Enable", "boolean", ""},
        {"WorkloadTrackerEnable4", &properties::WorkloadTrackerEnable4, "WorkloadTrackerEnable",
         "Workload Tracker Enable", "uint32", ""},
        {"SampleTime2", &properties::SampleTime2, "SampleTime", "Workload Tracker Sample Time (mins)", "uint8", ""},
        {"SampleTime4", &properties::SampleTime4, "SampleTime", "Workload Tracker SampleTime", "uint32", ""},
        {"SampleTime5", &properties::SampleTime5, "SampleTime", "Workload Tracker SampleTime", "string", ""},
        {"file", &properties::file, "file", "file", "string", ""},
        {"File", &properties::File, "File", "File", "string", ""},
        {"DWORD0", &properties::DWORD0, "DWORD0", "DWORD 0", "string", ""},
        {"DWORD02", &properties::DWORD02, "DWORD0", "DWORD0", "string", ""},
        {"ProductFamily", &attributes::ProductFamily, "ProductFamily", "Marketing String", "string", ""},
        {"EUI64", &attributes::EUI64, "EUI64", "IEEE Extended Unique Identifier", "uint64", ""},
        {"attributes::Capacity", &attributes::Capacity, "Capacity", "Capacity", "string", ""},
        {"properties::Capacity", &properties::Capacity, "Capacity", "Capacity", "uint64", ""},
        {"NativeMaxLBA", &attributes::NativeMaxLBA, "NativeMaxLBA", "Native Maximum LBA", "uint64", ""},
        {"properties::NativeMaxLBA", &properties::NativeMaxLBA, "NativeMaxLBA", "Native Max LBA", "uint64", ""},
        {"InputConfiguration", &properties::InputConfiguration, "InputConfiguration", "InputConfiguratio=file_name",
         "string", ""},
        {"NumDescriptors", &properties::NumDescriptors, "NumDescriptors", "Numbor of descriptors", "uint32", ""},
        {"Status", &properties::Status, "Status", "Sanitize Operation Status", "string", ""},
        {"Status2", &properties::Status2, "Status", "Status", "uint64", ""},
        {"AvailableSpare", &properties::AvailableSpare, "AvailableSpare",
         "Available Spare Normalized percentage of the remaining spare capacity available", "uint8", ""},
        {"AvailableSpare2", &properties::AvailableSpare2, "AvailableSpare", "Available Spare", "uint8", ""},
        {"EnduranceAnalyzer2", &properties::EnduranceAnalyzer2, "EnduranceAnalyzer", "Endurance Analyzer", "string",
         ""},
        {"NGUID", &attributes::NGUID, "NGUID", "Namespace Globally Unique Identifier", "uint128", ""},
        {"MCTPPacketTimeout", &attributes::MCTPPacketTimeout, "MCTPPacketTimeout", "MCTP Packet Timeout", "double", ""},
        {"PhysicalSize", &attributes::PhysicalSize, "PhysicalSize", "Physical Size", "sint64", ""},
        {"FreeSpacePercentage", &properties::FreeSpacePercentage, "FreeSpacePercentage", "Free Space Percentage",
         "sint8", ""},
        {"Offset", &properties::Offset, "Offset", "Offset", "sint16", ""},
        {"LBA2", &properties::LBA2, "LBA", "LBA", "list_uint64", ""},
        {"FirmwareBinaryPayloads", &properties::FirmwareBinaryPayloads, "FirmwareBinaryPayloads",
         "Firmware Binary Payloads", "vectorOfPayloads", ""},
        {"SiloEnabled", &properties::SiloEnabled, "SiloEnabled", "SiloEnabled", "uint8", ""},
    };
    for (const Case& c : cases) {
        const Attribute attribute = c.call();
        EXPECT_EQ(attribute.getName(), c.key) << c.name;
        EXPECT_EQ(attribute.getDisplayName(), c.displayName) << c.name;
        EXPECT_EQ(attribute.getTypeName(), c.type) << c.name;
        EXPECT_EQ(attribute.getDescription(), c.unit) << c.name;
    }
}

TEST(AttributeCatalogue, EqualityFollowsKeyWithoutCaseAndType) {
    EXPECT_TRUE(properties::file() == properties::File());
    EXPECT_FALSE(attributes::Capacity() == properties::Capacity());
    EXPECT_FALSE(properties::Temperature() == properties::Temperature2());
    EXPECT_TRUE(properties::Path3() == attributes::Path());
}

TEST(AttributeCatalogue, EachCallReturnsAnIndependentAttribute) {
    Attribute first = attributes::ModelNumber();
    const Attribute second = attributes::ModelNumber();
    ASSERT_TRUE(first.setValueFromString("KZB-1").getCode() == 0);
    first.setDescription("changed");
    EXPECT_GT(first.getValueSize(), 0u);
    expectSameFields(second, Attribute("ModelNumber", "Model Number", "string"), "second call");
    expectSameFields(attributes::ModelNumber(), Attribute("ModelNumber", "Model Number", "string"), "later call");

    Attribute alias = properties::NamespaceId5();
    ASSERT_TRUE(alias.setValueFromString("7").getCode() == 0);
    EXPECT_EQ(attributes::NamespaceId().getValueSize(), 0u);
    EXPECT_EQ(properties::NamespaceId5().getValueSize(), 0u);
}

// The property text is what reaches the features library, so it is compared whole.
TEST(AttributeCatalogue, PropertyTextOfDefinitions) {
    struct Case {
        const char* name;
        Definition call;
        const char* text;
    };
    const Case cases[] = {
        {"trailing blank kept", &properties::OutputOption,
         R"(<Property category="attribute" displayName="Output Option " name="OutputOption" size="0" type="string" value=""/>)"},
        {"unit as description", &properties::Temperature,
         R"(<Property category="attribute" description="Celsius" displayName="Temperature" name="Temperature" size="0" type="uint16" value=""/>)"},
        {"alias of a device attribute", &properties::NamespaceId5,
         R"(<Property category="attribute" displayName="NamespaceId" name="NamespaceId" size="0" type="uint32" value=""/>)"},
        {"list of texts", &properties::AdditionalModuleDirs,
         R"(<Property category="attribute" displayName="Additional Module Directories" name="AdditionalModuleDirs" size="0" type="vectorOfStrings" value=""/>)"},
        {"key with blanks", &properties::WindowsServicePack,
         R"(<Property category="attribute" displayName="Windows Service Pack" name="Windows Service Pack" size="0" type="string" value=""/>)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelt::core::XmlConverter::attributeToXml(c.call())->write(), c.text) << c.name;
    }
}

} // namespace
