// The feature object, its registration and the unit's start-up data.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CLI/OrvexSSDFeature.h"
#include "CLI/ReplyConversion.h"
#include "CLI/ZeltInterface.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/interfaces/zelti/InstallLayout.h"

namespace ssd_static_probe {
extern const std::string nameSeen;
extern const cli::ssd::SSDFeature* const featureSeen;
extern const cli::framework::CommandSpecPart driveTargetCopy;
} // namespace ssd_static_probe

namespace {

uint64_t ZeltInterfaceMaximum() { return cli::ZeltInterface::maximumReplySize + 1; }

TEST(SSDFeature, RegisteredOnceAsKorvantaSSDBeforeMain) {
    cli::framework::Framework& framework = cli::framework::Framework::getInstance();
    EXPECT_EQ(&cli::ssd::featureFramework(), &framework);
    size_t driveCommands = 0;
    for (const cli::framework::CommandEntry& entry : framework.buildCommands()) {
        if (entry.feature == &cli::ssd::feature()) {
            ++driveCommands;
        }
    }
    EXPECT_EQ(driveCommands, 113u);
    // A second feature under the taken name is refused and the drive feature stays.
    cli::ssd::SSDFeature other;
    EXPECT_FALSE(framework.addFeature("KorvantaSSD", &other));
    for (const cli::framework::CommandEntry& entry : framework.buildCommands()) {
        EXPECT_NE(entry.feature, &other);
    }
}

TEST(SSDFeature, ReachableFromAnotherUnitsStaticInitialisation) {
    EXPECT_EQ(ssd_static_probe::nameSeen, "KorvantaSSD");
    EXPECT_EQ(ssd_static_probe::featureSeen, &cli::ssd::feature());
    EXPECT_EQ(ssd_static_probe::driveTargetCopy.name, "-ssd");
    EXPECT_TRUE(ssd_static_probe::driveTargetCopy.required);
    EXPECT_TRUE(ssd_static_probe::driveTargetCopy.valueRequired);
    EXPECT_EQ(ssd_static_probe::driveTargetCopy.description,
              "Device index or serial number or physical path is required.");
}

TEST(SSDFeature, ObjectAndStartUpData) {
    const cli::ssd::SSDFeature& feature = cli::ssd::feature();
    EXPECT_EQ(feature.name, "KorvantaSSD");
    EXPECT_EQ(feature.receiveEntry, nullptr);
    EXPECT_EQ(feature.excludedProperties, std::vector<std::string>{"VendorUniqueIdentifyPayload"});
    EXPECT_EQ(&feature.excludedProperties, &cli::ssd::excludedProperties);
    EXPECT_EQ(feature.excludedProperties.front(), zelt::core::attributes::VendorUniqueIdentifyPayload().getName());

    const std::vector<std::string> display = {"ModelNumber",    "SerialNumber", "Firmware",
                                              "ProductFamily",  "Index",        "NamespaceId",
                                              "DevicePath",     "Bootloader",   "FirmwareUpdateAvailable",
                                              "DeviceStatus",   "MaximumLBA",   "SMARTEnabled",
                                              "SectorDataSize", "Capacity",     "PercentOverProvisioned"};
    EXPECT_EQ(cli::ssd::defaultDisplayProperties, display);

    ASSERT_EQ(cli::ssd::confirmPrompts.size(), 1u);
    const cli::framework::ConfirmPrompt& prompt = cli::ssd::confirmPrompts.at("EDriveSupported");
    EXPECT_EQ(prompt.getMessage(), "Warning: Once eDrive support is enabled it cannot be disabled.");
    EXPECT_TRUE(prompt.getFlag());

    ASSERT_FALSE(cli::ssd::firmwareModuleDirectories.empty());
#if VRK_INSTALL_LAYOUT == 1
    EXPECT_EQ(cli::ssd::firmwareModuleDirectories.front(),
              std::string(cli::layout::installDirectory) + cli::ssd::FIRMWARE_MODULES);
    EXPECT_EQ(cli::ssd::firmwareModuleDirectories.front(), "/opt/korvanta/vrk/FirmwareModules");
#else
    EXPECT_EQ(cli::ssd::firmwareModuleDirectories.front(), "/opt/korvanta/data/");
#endif
}

TEST(SSDFeature, ReceiveResponseWithoutItsEntryReportsNotLoaded) {
    std::string reply = "untouched";
    zelt::core::Status status;
    for (uint64_t handle : {0ull, 7ull, ~0ull}) {
        std::unique_ptr<cli::framework::ErrorResult> result =
            cli::ssd::feature().receiveResponse(handle, reply, status);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getErrorCode(), 1);
        EXPECT_EQ(result->outputText(), "Error: ZELT Interface not loaded");
    }
    EXPECT_EQ(reply, "untouched");
    EXPECT_EQ(status, zelt::core::Status());
}

// Stand-ins for a receive entry: the reply to hand out and the codes of the two calls.
struct FakeLibrary {
    std::string reply;
    int firstCode = ZELT_RECEIVE_BUFFER_TOO_SMALL;
    int secondCode = 0;
    uint64_t announced = 0; // the length the first call writes back; 0: the reply's own
    uint64_t written = 0; // the length the second call writes back; 0: the reply's own
    int calls = 0;
};
FakeLibrary fake;

int fakeReceive(uint64_t handle, char* buffer, uint64_t* length) {
    EXPECT_EQ(handle, 42u);
    ++fake.calls;
    if (!buffer) {
        *length = fake.announced ? fake.announced : fake.reply.size();
        return fake.firstCode;
    }
    const size_t copied = std::min<size_t>(fake.reply.size(), static_cast<size_t>(*length));
    std::copy_n(fake.reply.data(), copied, buffer);
    *length = fake.written ? fake.written : copied;
    return fake.secondCode;
}

TEST(SSDFeature, ReceiveResponseThroughItsEntry) {
    const std::string ok = R"(<Message><Object category="status"><Property name="Code" value="0"/>)"
                           R"(<Property name="Message" value="fine"/></Object></Message>)";
    const std::string failed = R"(<Message><Object category="status"><Property name="Code" value="5"/>)"
                               R"(<Property name="Message" value="Device busy"/></Object></Message>)";
    struct Case {
        const char* what;
        FakeLibrary library;
        const char* expected; // the error text, or "" for none
        int calls;
        const char* reply; // the reply text the caller gets
    };
    const Case cases[] = {
        {"status 0", {ok}, "", 2, ok.c_str()},
        {"status with a code", {failed}, "Error: Device busy", 2, failed.c_str()},
        {"first call fails",
         {ok, 6},
         "Out of Memory: ZELT Interface failure receiving XML Response. ZELT Interface error code = 6",
         1,
         ""},
        {"first call succeeds without a buffer",
         {ok, 0},
         "Out of Memory: ZELT Interface failure receiving XML Response. ZELT Interface error code = 0",
         1,
         ""},
        {"second call fails",
         {ok, 8, -3},
         "Out of Memory: ZELT Interface failure receiving XML Response. ZELT Interface error code = -3",
         2,
         ""},
        // A size of 0 still gets its one more call (with no buffer to fill): no reply without it.
        {"size 0 named",
         {"", 8},
         "Out of Memory: ZELT Interface failure receiving XML Response. ZELT Interface error code = 8",
         2,
         ""},
        {"announced size beyond the bound",
         {ok, 8, 0, ZeltInterfaceMaximum()},
         "Out of Memory: ZELT Interface failure receiving XML Response. ZELT Interface error code = 8",
         1,
         ""},
        {"written length beyond the buffer", {ok, 8, 0, 0, 1u << 20}, "", 2, ok.c_str()},
        {"reply that is not XML",
         {"<Message>"},
         "Error: The ZELT Interface returned a reply that is not valid XML.",
         2,
         "<Message>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake = c.library;
        cli::ssd::SSDFeature feature;
        feature.receiveEntry = &fakeReceive;
        std::string reply;
        zelt::core::Status status;
        std::unique_ptr<cli::framework::ErrorResult> result = feature.receiveResponse(42, reply, status);
        EXPECT_EQ(result ? result->outputText() : std::string(), c.expected);
        EXPECT_EQ(fake.calls, c.calls);
        EXPECT_EQ(reply, c.reply);
    }
}

// The bound on the announced size is exact: a reply of the largest size is received, one byte
// more is refused before anything is allocated (shown with a small bound; the real one is 1 GiB).
TEST(SSDFeature, TheLargestReplyIsReceivedAndOneByteMoreIsNot) {
    const std::string ok = R"(<Message><Object category="status"><Property name="Code" value="0"/></Object></Message>)";
    const uint64_t largest = ok.size() + 10;
    for (const uint64_t announced : {largest, largest + 1}) {
        SCOPED_TRACE(announced);
        fake = {ok, ZELT_RECEIVE_BUFFER_TOO_SMALL, 0, announced};
        cli::ssd::ParsedReply reply;
        zelt::core::Status status;
        const std::unique_ptr<cli::framework::ErrorResult> result =
            cli::ZeltInterface::receiveWith(&fakeReceive, 42, reply, status, largest);
        const bool received = announced <= largest;
        EXPECT_EQ(result == nullptr, received);
        EXPECT_EQ(fake.calls, received ? 2 : 1);
        EXPECT_EQ(reply.text, received ? ok : "");
    }
}

TEST(SSDFeature, MakeErrorResultBothForms) {
    for (const auto& result : {cli::ssd::makeErrorResult(8, std::string("-ssd target not found.")),
                               cli::ssd::makeErrorResult(8, "-ssd target not found.")}) {
        EXPECT_EQ(result->getErrorCode(), 8);
        EXPECT_EQ(result->outputText(), "Error: -ssd target not found.");
    }
}

} // namespace
