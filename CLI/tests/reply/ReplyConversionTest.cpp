// The status check and the conversion of replies into object results, on hand-written replies.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CLI/ReplyConversion.h"
#include "CLI/tests/reply/ReplyTestSupport.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"

namespace {

using cli::ssd::excludedProperties;
using zelt::core::Status;

const std::string header = R"(<?xml version="1.0" encoding="utf-8"?>)";

std::string status(const std::string& properties) { return R"(<Object category="status">)" + properties + "</Object>"; }

TEST(ReplyStatus, ReadsTheOneStatusObject) {
    struct Case {
        const char* label;
        std::string reply;
        bool error;
        std::string message;
        int category, code;
        std::string statusMessage;
    };
    const std::string sentinel = "untouched";
    const Case cases[] = {
        {"code 0",
         "<Message>" +
             status(
                 R"(<Property name="Category" value="10"/><Property name="Code" value="0"/><Property name="Message" value="fine"/>)") +
             "</Message>",
         false, "", 10, 0, "fine"},
        {"no Code at all", "<Message>" + status(R"(<Property name="Message" value="m"/>)") + "</Message>", false, "", 0,
         0, "m"},
        {"code with a message",
         "<Message>" + status(R"(<Property name="Code" value="5"/><Property name="Message" value="Device busy"/>)") +
             "</Message>",
         true, "Device busy", 0, 5, "Device busy"},
        {"no message: the texts as received",
         "<Message>" + status(R"(<Property name="Category" value="11"/><Property name="Code" value="17"/>)") +
             "</Message>",
         true, "Category = 11 Code = 17", 11, 17, ""},
        {"hexadecimal texts kept as written",
         "<Message>" + status(R"(<Property name="Category" value="0x0A"/><Property name="Code" value="0x5"/>)") +
             "</Message>",
         true, "Category = 0x0A Code = 0x5", 10, 5, ""},
        {"code beyond 32 bits is still a failure",
         "<Message>" + status(R"(<Property name="Code" value="4294967296"/>)") + "</Message>", true,
         "Category =  Code = 4294967296", 0, 0, ""},
        {"code that reads as no number", "<Message>" + status(R"(<Property name="Code" value="xyz"/>)") + "</Message>",
         true, "Category =  Code = xyz", 0, 0, ""},
        {"a bare prefix is no number", "<Message>" + status(R"(<Property name="Code" value="0x"/>)") + "</Message>",
         true, "Category =  Code = 0x", 0, 0, ""},
        {"a bare prefix in upper case is no number either",
         "<Message>" + status(R"(<Property name="Code" value="0X"/>)") + "</Message>", true, "Category =  Code = 0X", 0,
         0, ""},
        {"zero in hexadecimal", "<Message>" + status(R"(<Property name="Code" value="0x00"/>)") + "</Message>", false,
         "", 0, 0, ""},
        {"a later property replaces",
         "<Message>" + status(R"(<Property name="Code" value="4"/><Property name="Code" value="0"/>)") + "</Message>",
         false, "", 0, 0, ""},
        {"names are case-sensitive",
         "<Message>" + status(R"(<Property name="code" value="4"/><Property name="MESSAGE" value="x"/>)") +
             "</Message>",
         false, "", 0, 0, ""},
        {"the root itself", status(R"(<Property name="Code" value="9"/><Property name="Message" value="root"/>)"), true,
         "root", 0, 9, "root"},
        {"a List root",
         "<List>" + status(R"(<Property name="Code" value="6"/><Property name="Message" value="in a list"/>)") +
             "</List>",
         true, "in a list", 0, 6, "in a list"},
        {"a Property root", R"(<Property category="status" name="Code" value="6"/>)", false, "", -1, -1, sentinel},
        {"two status objects",
         "<Message>" + status(R"(<Property name="Code" value="1"/>)") + status(R"(<Property name="Code" value="2"/>)") +
             "</Message>",
         false, "", -1, -1, sentinel},
        {"none", R"(<Message><Object category="output"/></Message>)", false, "", -1, -1, sentinel},
        {"two levels down",
         R"(<Message><Object category="output">)" + status(R"(<Property name="Code" value="3"/>)") +
             "</Object></Message>",
         false, "", -1, -1, sentinel},
        {"category in other case",
         R"(<Message><Object category="Status"><Property name="Code" value="3"/></Object></Message>)", false, "", -1,
         -1, sentinel},
    };
    for (const Case& c : cases) {
        auto root = zelt::core::XmlConverter::toXml(header + c.reply);
        ASSERT_TRUE(root) << c.label;
        Status read(-1, -1, sentinel);
        auto error = cli::ssd::responseStatusToErrorResult(excludedProperties, *root, read);
        ASSERT_EQ(error != nullptr, c.error) << c.label;
        if (error) {
            EXPECT_EQ(error->getErrorCode(), 3) << c.label;
            EXPECT_EQ(error->outputText(), "Error: " + c.message) << c.label;
        }
        EXPECT_EQ(read.getCategory(), c.category) << c.label;
        EXPECT_EQ(read.getCode(), c.code) << c.label;
        EXPECT_EQ(read.getMessage(), c.statusMessage) << c.label;
    }
}

TEST(ReplyConversion, DrivePropertiesFixture) {
    auto result = cli::ssd::responseToObjectResult(excludedProperties, readTestData("drive_properties.xml"));
    EXPECT_EQ(tree(*result), readTestData("drive_properties.expected"));
    EXPECT_EQ(result->getErrorCode(), 3);
}

// Small replies, each for one rule of the conversion.
TEST(ReplyConversion, Rules) {
    struct Case {
        const char* label;
        std::string reply;
        std::string expected;
        std::vector<std::string> excluded = excludedProperties;
    };
    const Case cases[] = {
        {"named by name and key",
         R"(<Message><Object category="status"><Property name="Code" value="0"/></Object><Object category="output" name="Drive" key="2"/></Message>)",
         "Drive 2 [0]\n"},
        {"no output object",
         R"(<Message><Object category="status"><Property name="Code" value="0"/></Object></Message>)", " [0]\n"},
        {"not XML", "<Message><Object", " [0]\n"},
        {"a List root", R"(<List><Object category="output" name="X"/></List>)", " [0]\n"},
        {"an Object root, output in capitals, the first output wins",
         R"(<Object><Object category="OUTPUT" name="First"/><Object category="output" name="Second"/></Object>)",
         "First [0]\n"},
        {"health scan code",
         R"(<Message><Object category="output" name="Scan"><Property name="HealthScanStatusCode" value="4"/></Object></Message>)",
         "Scan [4]\n"},
        {"health scan code at the top of 31 bits",
         R"(<Message><Object category="output" name="Scan"><Property name="HealthScanStatusCode" value="2147483647"/></Object></Message>)",
         "Scan [2147483647]\n"},
        {"health scan code beyond 31 bits",
         R"(<Message><Object category="output" name="Scan"><Property name="healthscanstatuscode" value="4294967296"/></Object></Message>)",
         "Scan [3]\n"},
        {"health scan code that wraps negative",
         R"(<Message><Object category="output" name="Scan"><Property name="HealthScanStatusCode" value="3000000000"/></Object></Message>)",
         "Scan [3]\n"},
        {"nested status code carried up",
         R"(<Message><Object category="output" name="O"><Object category="status" name="S"><Property name="Code" value="7"/><Property name="message" value="m"/></Object></Object></Message>)",
         "O [7]\n  S [7]\n    Status = m\n"},
        {"nested status code at the top of 31 bits",
         R"(<Message><Object category="output" name="O"><Object category="status" name="S"><Property name="Code" value="2147483647"/></Object></Object></Message>)",
         "O [2147483647]\n  S [2147483647]\n"},
        {"nested status code beyond 31 bits",
         R"(<Message><Object category="output" name="O"><Object category="status" name="S"><Property name="Code" value="2147483648"/></Object></Object></Message>)",
         "O [3]\n  S [3]\n"},
        {"the last code set wins, children after properties",
         R"(<Message><Object category="output" name="O"><Property name="HealthScanStatusCode" value="6"/><Object name="A"/><Object category="status" name="S"><Property name="Code" value="2"/></Object><Object name="B"/></Object></Message>)",
         "O [2]\n  A [0]\n  S [2]\n  B [0]\n"},
        {"only lists",
         R"(<Message><Object category="output" name="O"><Property name="P" value="v"/><List><Object name="X"/></List></Object></Message>)",
         "O [0]\n  P = v\n"},
        {"each listed name once per object",
         R"(<Message><Object category="output" name="O"><Property name="A" value="1"/><Property name="A" value="2"/><Property name="A" value="3"/><Property name="a" value="4"/></Object></Message>)",
         "O [0]\n  A = 3\n  a = 4\n",
         {"A", "A"}},
    };
    for (const Case& c : cases) {
        auto result = cli::ssd::responseToObjectResult(c.excluded, c.reply);
        EXPECT_EQ(tree(*result), c.expected) << c.label;
    }
}

// The exchange hands the reply on with its tree: the conversion takes that tree, and gives what a
// conversion of the text alone gives.
TEST(ReplyConversion, ParsedReplyIsConvertedFromItsOwnTree) {
    const std::string reply = "<Message><Object category=\"Output\"><Property name=\"A\" value=\"1\"/>"
                              "<Property name=\"VendorUniqueIdentifyPayload\" value=\"00\"/></Object></Message>";
    cli::ssd::ParsedReply parsed = cli::ssd::parseReply(reply);
    EXPECT_EQ(parsed.text, reply);
    ASSERT_NE(parsed.tree, nullptr);
    EXPECT_EQ(zelt::core::Strings::toString(*parsed.tree),
              zelt::core::Strings::toString(*zelt::core::XmlConverter::toXml(reply)));
    const auto fromTree = cli::ssd::responseToObjectResult(excludedProperties, std::move(parsed))->output();
    EXPECT_EQ(fromTree, cli::ssd::responseToObjectResult(excludedProperties, reply)->output());
    EXPECT_EQ(fromTree.find("VendorUniqueIdentifyPayload"), std::string::npos);

    EXPECT_EQ(cli::ssd::parseReply("not xml").tree, nullptr);
    EXPECT_EQ(cli::ssd::responseToObjectResult(excludedProperties, cli::ssd::parseReply("not xml"))->getCount(), 0u);
}

} // namespace
