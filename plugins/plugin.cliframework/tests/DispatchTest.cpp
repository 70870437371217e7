#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/CommandExecution.h"
#include "plugins/plugin.cliframework/FeatureRegistry.h"
#include "plugins/plugin.cliframework/HelpResult.h"
#include "plugins/plugin.cliframework/StatusResult.h"
#include "plugins/plugin.cliframework/tests/TestFeatures.h"
#include "zelt/core/device/Device.h"

namespace plugin::cli {
namespace {

using testing::makeSpec;
using testing::RecordingFeature;

// Counts the managers made and records each selector as "Name=value" pieces; finds a drive for
// any selector but an empty one (as the adapter) and the serial "NOSUCH".
struct Managers {
    int made = 0;
    std::vector<std::string> selectors;
    std::shared_ptr<zelt::core::Device> drive = std::make_shared<zelt::core::Device>();
};

class CountingManager : public IDeviceManager {
public:
    explicit CountingManager(Managers& managers) : managers(managers) { ++managers.made; }
    void scan() override {}
    const Devices& getDevices() override { return devices; }
    std::shared_ptr<zelt::core::Device> getDevice(const zelt::core::AttributeCollection& selector) override {
        std::string text;
        for (const auto& [name, attribute] : selector)
            text += (text.empty() ? "" : " ") + name + "=" + attribute.toString();
        managers.selectors.push_back(text);
        if (text.empty() || text.find("SerialNumber=NOSUCH") != std::string::npos) return nullptr;
        return managers.drive;
    }

private:
    Managers& managers;
    Devices devices;
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        previous = setDeviceManagerFactory([this] { return std::make_unique<CountingManager>(managers); });
        auto alpha = makeSpec(1, "Alpha", "show", {"-alpha"});
        alpha->addOption(standard::OUTPUT);
        auto drive = makeSpec(2, "Drive", "show", {"-drive"});
        drive->addOption(standard::OUTPUT);
        drive->addTarget(standard::SSD);
        drive->addTarget(standard::NAMESPACE);
        plain = std::make_unique<RecordingFeature>(CommandSpecList{alpha, drive});
        twins = std::make_unique<RecordingFeature>(
            CommandSpecList{makeSpec(3, "Twin", "show", {"-twin"}), makeSpec(4, "Twin", "show", {"-twin"})});
        registry.registerFeature(plain.get());
        registry.registerFeature(twins.get());
    }
    void TearDown() override { setDeviceManagerFactory(previous); }

    std::shared_ptr<ResultBase> run(const std::vector<std::string>& words) {
        registry.tokenize(words);
        return registry.execute();
    }

    DeviceManagerFactory previous;
    Managers managers;
    std::unique_ptr<RecordingFeature> plain, twins;
    FeatureRegistry registry;
};

TEST_F(Dispatch, OutcomesOfExecute) {
    struct Row {
        std::vector<std::string> words;
        const char* kind; // "help", "syntax", "invalid", "ambiguous", "run", "none"
        size_t detail; // help: listed command specifications; syntax/invalid: potential commands; run: output type
    };
    const Row rows[] = {
        {{}, "help", 4},
        {{"show", "-alpha", "-alpha"}, "syntax", 1},
        {{"show", "-nothing"}, "invalid", 4},
        {{"set", "-alpha"}, "invalid", 4},
        {{"show", "-twin"}, "ambiguous", 0},
        {{"show", "-alpha", "-help"}, "help", 1},
        {{"show", "-alpha"}, "run", 0},
        // The host reads the type without checking it against the words the option lists.
        {{"show", "-alpha", "-output", "xml"}, "run", 1},
        {{"show", "-alpha", "-output", "JSON"}, "run", 3},
        {{"show", "-alpha", "-output", "yaml"}, "run", 0},
    };
    for (const Row& row : rows) {
        std::string line;
        for (const auto& word : row.words) line += word + " ";
        const auto result = run(row.words);
        const std::string kind = row.kind;
        if (kind == "help") {
            const auto help = std::dynamic_pointer_cast<HelpResult>(result);
            ASSERT_NE(help, nullptr) << line << (result ? result->getValue() : "null");
            EXPECT_EQ(help->getCommandSpecCount(), row.detail) << line;
        } else if (kind == "syntax" || kind == "invalid") {
            const auto syntax = std::dynamic_pointer_cast<SyntaxStatusResult>(result);
            ASSERT_NE(syntax, nullptr) << line;
            EXPECT_EQ(kind == "invalid", std::dynamic_pointer_cast<InvalidCommandStatusResult>(result) != nullptr)
                << line;
            EXPECT_EQ(syntax->getPotentialCommands().size(), row.detail) << line;
        } else if (kind == "ambiguous") {
            ASSERT_NE(result, nullptr) << line;
            EXPECT_EQ(result->getStatus(), STATUS_SYNTAX);
            EXPECT_EQ(result->getValue(), "More than one command found after filtering. This means that there might "
                                          "be more than one command with the same required syntax.");
            EXPECT_EQ(registry.matches.size(), 2u);
        } else {
            ASSERT_NE(result, nullptr) << line;
            EXPECT_EQ(result->getStatus(), STATUS_SUCCESS) << line;
            EXPECT_EQ(result->getOutputType(), int32_t(row.detail)) << line;
        }
    }
    // Only the lines without "-help" that matched reached the feature, each without a drive, and
    // validate was never called (not even for "-output yaml").
    EXPECT_EQ(plain->calls.size(), 8u);
    for (const auto& call : plain->calls) EXPECT_EQ(call.rfind("validate", 0), std::string::npos) << call;
    EXPECT_EQ(plain->calls.front(), "registerDevice none");
    EXPECT_EQ(managers.made, 0); // no "-ssd" target, no device manager
}

TEST_F(Dispatch, DriveSelection) {
    struct Row {
        std::vector<std::string> targets;
        std::string selector; // empty: no manager is made
    };
    const Row rows[] = {
        {{"-ssd", "2"}, "Index=2"},
        {{"-ssd", "/dev/disks/t10.x"}, "DevicePath=/dev/disks/t10.x"},
        {{"-ssd", "ABC123"}, "SerialNumber=ABC123"},
        {{"-ssd", "0x1"}, "SerialNumber=0x1"},
        {{"-ssd", "XLSI99"}, "DevicePath=XLSI99"},
        {{"-ssd", "1", "-namespace", "2"}, "Index=1 NamespaceId=2"},
        {{"-ssd", "2147483647"}, "Index=2147483647"},
        {{"-ssd", "7", "-namespace", "4294967295"}, "Index=7 NamespaceId=4294967295"},
        // None of these may pick another drive than the one meant.
        {{"-ssd", "2147483648"}, ""},
        {{"-ssd", "4294967296"}, ""},
        {{"-ssd", "18446744073709551617"}, ""},
        {{"-ssd", ""}, ""},
        {{"-ssd", "1", "-namespace", "xyz"}, ""},
        {{"-ssd", "1", "-namespace", "4294967297"}, ""},
        {{"-ssd", "1", "-namespace", "-1"}, ""},
    };
    for (const Row& row : rows) {
        managers = Managers();
        Command command("show");
        for (size_t i = 0; i + 1 < row.targets.size(); i += 2) command.addTarget(row.targets[i], row.targets[i + 1]);
        const auto drive = resolveDriveTarget(command);
        EXPECT_EQ(drive != nullptr, !row.selector.empty()) << row.targets[1];
        EXPECT_EQ(managers.made, row.selector.empty() ? 0 : 1) << row.targets[1];
        if (!row.selector.empty()) {
            EXPECT_EQ(managers.selectors, std::vector<std::string>{row.selector});
        }
    }
    // "-ssd" left out where it is optional: an empty selector, which the adapter answers.
    managers = Managers();
    Command none("show");
    resolveDriveTarget(none);
    EXPECT_EQ(managers.selectors, std::vector<std::string>{""});
}

TEST_F(Dispatch, DriveBeforeHelpAndFeature) {
    struct Row {
        std::vector<std::string> words;
        std::string out; // standard output of execute
        std::vector<std::string> calls; // of the feature
        const char* result; // "help", "run", "none"
    };
    const std::string notFound = "\nInvalid drive identifier\n";
    const Row rows[] = {
        {{"show", "-drive", "-ssd", "0"}, "", {"registerDevice drive", "run 2"}, "run"},
        {{"show", "-drive", "-ssd", "NOSUCH"}, notFound, {}, "none"},
        // The drive is resolved before "-help", so an unknown one ends the road even then.
        {{"show", "-drive", "-help", "-ssd", "NOSUCH"}, notFound, {}, "none"},
        {{"show", "-drive", "-help", "-ssd", "0"}, "", {}, "help"},
        // After a target "-help" is lexed as a target: it still selects help, not the feature.
        {{"show", "-drive", "-ssd", "0", "-help"}, "", {}, "help"},
        {{"show", "-drive", "-ssd", "4294967296"}, notFound, {}, "none"},
        {{"show", "-drive", "-ssd", ""}, notFound, {}, "none"},
        // "-ssd" is optional here: left out, no drive is selected, and the road ends the same way.
        {{"show", "-drive"}, notFound, {}, "none"},
    };
    for (const Row& row : rows) {
        std::string line;
        for (const auto& word : row.words) line += word + " ";
        plain->calls.clear();
        ::testing::internal::CaptureStdout();
        const auto result = run(row.words);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), row.out) << line;
        EXPECT_EQ(plain->calls, row.calls) << line;
        const std::string kind = row.result;
        if (kind == "none") {
            EXPECT_EQ(result, nullptr) << line;
        }
        if (kind == "help") {
            EXPECT_NE(std::dynamic_pointer_cast<HelpResult>(result), nullptr) << line;
        }
        if (kind == "run") {
            EXPECT_EQ(plain->device, managers.drive) << line;
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->getStatus(), STATUS_SUCCESS);
        }
    }
}

TEST_F(Dispatch, FeatureResultsPassUnchanged) {
    plain->onRun = [](int32_t, Command&) { return std::shared_ptr<ResultBase>(); };
    EXPECT_EQ(run({"show", "-alpha"}), nullptr);
    plain->onRun = [](int32_t, Command&) { return std::make_shared<SyntaxStatusResult>("mine"); };
    const auto result = run({"show", "-alpha", "-output", "csv"});
    ASSERT_NE(std::dynamic_pointer_cast<SyntaxStatusResult>(result), nullptr);
    EXPECT_EQ(result->getOutputType(), OUTPUT_TYPE_CSV);
    EXPECT_EQ(plain->lastCommand.getVerb(), "show");
    EXPECT_TRUE(plain->lastCommand.hasOption("-alpha"));
}

} // namespace
} // namespace plugin::cli
