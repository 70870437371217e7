// Whole request texts: the request format is the contract with the features library, so these
// compare every byte against hand-written golden files.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "zelt/core/Strings.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/interfaces/zelti/interface/Job.h"

namespace {

using namespace zelt::interfaces::zelti;
namespace properties = zelt::features::properties;
using zelt::core::Attribute;
using zelt::core::Strings;

// The golden file holds the request text and one final line feed.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(ZELTI_TEST_DATA) + "/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << name;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

Attribute withValue(Attribute definition, const std::string& text) {
    EXPECT_EQ(definition.setValueFromString(text), zelt::core::Status::completedSuccessfully()) << text;
    return definition;
}

TEST(RequestBuilder, PropertiesOfOneDrive) {
    std::string selector = "1";
    Request request = createMethodRequest("KorvantaSSD", "GetProperties", true, selector);
    EXPECT_EQ(Strings::toString(*request), golden("properties_of_drive_1.xml"));
    EXPECT_EQ(selector, "1");
}

// Arguments added in mixed order: direct properties first, then the Devices lists in order of
// addition, then the one Properties object; reserved characters escaped; a property without a value.
TEST(RequestBuilder, MixedArgumentsKeepTheFormatOrder) {
    std::string selector = "SN<&>\"'1";
    Request request = createMethodRequest("KorvantaSSD", "SetProperty", false, selector);
    addRequestProperty(request, withValue(properties::Temperature(), "70"));
    addRequestPropertyValue(request, properties::LogId(), "0x02");
    addDeviceSelector(request, "3", "Index");
    addDeviceSelector(request, "", "Index"); // adds nothing
    addRequestProperty(request, properties::Force());
    addRequestPropertyValue(request, properties::SetGetType(), "a<b & \"c\" 'd'");
    addRequestProperty(request, withValue(properties::FeatureId(), "197"));
    EXPECT_EQ(Strings::toString(*request), golden("mixed_arguments.xml"));
    EXPECT_EQ(request->getObjects().size(), 1u);
}

TEST(RequestBuilder, SelectorGivenAsItIs) {
    Request request = createMethodRequestForSelector("NVMeFeatures", "Method", true, "PhysicalDrive/dev/1", "Path");
    EXPECT_EQ(Strings::toString(*request), golden("selector_as_given.xml"));
    Request none = createMethodRequestForSelector("NVMeFeatures", "Method", false, "", "Path");
    EXPECT_EQ(Strings::toString(*none),
              R"(<?xml version="1.0" encoding="utf-8"?><Object name="NVMeFeatures" type="Method"></Object>)");
}

// The selector kind each drive text names, and what the caller's text becomes.
TEST(RequestBuilder, SelectorKinds) {
    struct Case {
        std::string text, kind, value;
    };
    const Case cases[] = {
        {"007", "Index", "007"},
        {"-1", "SerialNumber", "-1"},
        {"1 ", "SerialNumber", "1 "},
        {"0x1", "SerialNumber", "0x1"},
        {"BootDrive", "BootDrive", "BootDrive"},
        {"BOOTDRIVE", "BootDrive", "BOOTDRIVE"},
        {"bootdrive0", "SerialNumber", "bootdrive0"},
        {"/dev/disks/t10.NVMe____1", "Path", "/dev/disks/t10.NVMe____1"},
        {"nvmeMgmt-nvmhba2", "Path", "nvmeMgmt-nvmhba2"},
        {"S3LsI9XK", "Path", "S3LsI9XK"}, // "lsi" in any case, even inside a serial number
        {"PhysicalDrive/dev/1", "Path", "\\\\.\\PhysicalDrive/dev/1"},
        {"PHYSICALDRIVE1", "SerialNumber", "PHYSICALDRIVE1"},
        {"NVMESERIAL0001", "SerialNumber", "NVMESERIAL0001"},
    };
    for (const Case& c : cases) {
        std::string selector = c.text;
        Request request = createMethodRequest("KorvantaSSD", "GetProperties", false, selector);
        ASSERT_EQ(request->getLists().size(), 1u) << c.text;
        const auto& devices = request->getLists()[0];
        ASSERT_EQ(devices->getObjects().size(), 1u);
        const auto& device = devices->getObjects()[0];
        ASSERT_EQ(device->getProperties().size(), 1u);
        const auto& property = device->getProperties()[0];
        EXPECT_EQ(property->getAttribute("name"), c.kind) << c.text;
        EXPECT_EQ(property->getAttribute("value"), c.value) << c.text;
        EXPECT_EQ(selector, c.value) << "caller's text for " << c.text;
    }
    std::string empty;
    Request request = createMethodRequest("KorvantaSSD", "GetProperties", true, empty);
    EXPECT_TRUE(request->getLists().empty());
    EXPECT_TRUE(empty.empty());
}

} // namespace
