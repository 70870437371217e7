// The plug-in road end to end: vrk with the drive library beside it and plug-ins in its plugins
// folder, the stand-in management library answering for the drives.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CLI/tests/EndToEnd.h"
#include "plugins/plugin.cliframework/FeatureRegistry.h"
#include "plugins/plugin.cliframework/IDeviceManager.h"
#include "zelt/core/device/DeviceManager.h"
#ifdef VRK_DRIVE_PRODUCT_IDENTIFIER
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#endif

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string fixture(const std::string& variant) {
    return std::string(PLUGIN_FIXTURE_DIR) + "/libplugin_fixture_" + variant + ".so";
}

class PluginEndToEnd : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        if (!work.empty()) installPlugins({{VRK_SAMPLE_PLUGIN, "libplugin_sample.so"}});
    }
};

TEST_F(PluginEndToEnd, StatusesBecomeExitCodes) {
    const struct {
        std::string line;
        int code;
        std::string out;
    } cases[] = {
        {"vrk start -sampleecho Status=0", 0, "Result: Success.\n\n"},
        {"vrk start -sampleecho Status=2", 2, "Result: Feature failed.\n\n"},
        {"vrk start -sampleecho Status=202", 202, "Result: Out of memory.\n\n"},
        {"vrk start -sampleecho Status=7", 7, "Result: Unknown.\n\n"},
        // A status whose low eight bits are 0 must not read as success.
        {"vrk start -sampleecho Status=256 Text=wide", 1, "Result: wide\n\n"},
        {"vrk create -samplenumber Value=42", 0, "Number: 42\n\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = script(c.line);
        EXPECT_EQ(run.code, c.code) << c.line;
        EXPECT_EQ(run.out, c.out) << c.line;
    }
}

TEST_F(PluginEndToEnd, EveryFormIsReadByAStandardReader) {
    if (std::system("python3 -c 'import json, csv, xml.dom.minidom' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
    const Outcome run = script("mkdir forms\n"
                               "for form in json xml csv; do\n"
                               "  vrk create -sampletext -output $form 'Value=<a \"b\" & c; d>' > forms/text.$form\n"
                               "  vrk create -sampleflag -output $form Value=true > forms/flag.$form\n"
                               "  vrk start -sampleecho -output $form Status=7 > forms/status.$form\n"
                               "  vrk show -sample -output $form -ssd 0 > forms/drive.$form\n"
                               "done\n"
                               "python3 '" PLUGIN_CHECK_READERS "' forms && cat forms/text.json");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("<a \\\"b\\\" & c; d>"));
}

TEST_F(PluginEndToEnd, BuiltInLinesStayTheSame) {
    // The built-in answers with the sample installed as without it, help listing the sample too.
    const Outcome with =
        script("for line in version 'show -system' help 'show -ssd' -help ''; do vrk $line; echo \"code=$?\"; done");
    // A line that asks a plug-in command for help gets the built-in help of its converted command specification.
    const Outcome converted = script("vrk show -sample -help -ssd 0");
    EXPECT_EQ(converted.code, 0);
    EXPECT_EQ(converted.out.rfind("Name: SampleDrive\nDescription:\n    Identifies one drive.\n", 0), 0u)
        << converted.out;
    const Outcome bare =
        script("rm -r \"$BIN/plugins\" \"$BIN/libvrk_devicemanager.so\"\n"
               "for line in version 'show -system' help 'show -ssd' -help ''; do vrk $line; echo \"code=$?\"; done");
    EXPECT_EQ(errors(), "");
    std::string withoutSample;
    std::istringstream lines(with.out);
    for (std::string line, usage; std::getline(lines, line);) {
        if (line.rfind("Sample", 0) == 0) {
            std::getline(lines, usage); // the usage line under the command's name
            continue;
        }
        withoutSample += line + "\n";
    }
    EXPECT_EQ(withoutSample, bare.out);
    EXPECT_THAT(with.out,
                HasSubstr("SampleDrive:\n    show -sample [-output (text|json)] [-help|-h] -ssd [(SSD identifier)]"));
}

TEST_F(PluginEndToEnd, ShadowingAndFailures) {
    const auto file = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    addPlugin(fixture("SHOW_HEALTH"), "libplugin_health.so", file);
    addPlugin(fixture("RUN_THROWS"), "libplugin_throws.so", file);
    addPlugin(fixture("RESULT_THROWS"), "libplugin_writer.so", file);
    addPlugin(fixture("ok"), "libplugin_open.so", file | fs::perms::group_write);
    const struct {
        std::string line;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        // A plug-in command without a part of its own takes the built-in line it fits.
        {"vrk show -ssd 0", 0, "Result: Fixture ran.\n\n", ""},
        // Where it does not fit (its "-ssd" needs a value), the built-in answers as ever, though the
        // converted command specification in the built-in help fits that line too.
        {"vrk show -ssd", 1, "Error: Failed to find or load valid library: ", ""},
        {"vrk show -help -ssd", 0, "", ""},
        // The feature may have done part of its work: no built-in line runs after it.
        {"vrk show -run_throws -output json", 2,
         "{\n  \"Result\": {\n    \"Description\": \"Feature failed.\",\n    \"Type\": 2\n  }\n}\n",
         "vrk: plug-in error: fixture run failed\n"},
        // A result whose writer throws prints nothing.
        {"vrk show -result_throws", 2, "", "vrk: plug-in error: fixture writer failed\n"},
        // A plug-in others may change is refused every run; the rest goes on.
        {"vrk show -ok", 201, "", ""},
    };
    for (const auto& c : cases) {
        const Outcome run = script(c.line);
        EXPECT_EQ(run.code, c.code) << c.line;
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.line;
        if (c.line == "vrk show -result_throws") {
            EXPECT_EQ(run.out, "") << c.line;
        }
        const std::string refused =
            "vrk: plug-in " + bin + "/plugins/libplugin_open.so not loaded: file is writable by group or others\n";
        EXPECT_EQ(errors(), refused + c.err) << c.line;
    }
}

TEST_F(PluginEndToEnd, DriveCommandOnTheStandIn) {
    const std::string scenarios = std::string(VRK_STANDIN_SCENARIOS);
    const struct {
        std::string line;
        int code;
        std::string path, serial, ns; // empty path: no drive
        std::string unopened = ""; // an adapter the journal must not show opened
    } cases[] = {
        {"vrk show -sample -ssd 0", 0, "nvmeMgmt-nvmhba0", "NVMESERIAL0001", "1"},
        {"vrk show -sample -ssd nvmeserial0001-2", 0, "nvmeMgmt-nvmhba1", "NVMESERIAL0001-2", "1"},
        {"vrk show -sample -ssd NVMESERIAL0001 -namespace 2", 0, "nvmeMgmt-nvmhba0", "NVMESERIAL0001", "2"},
        // A path is found by a one-device scan: the other adapter is never opened.
        {"vrk show -sample -ssd nvmeMgmt-nvmhba1", 0, "nvmeMgmt-nvmhba1", "NVMESERIAL0001-2", "4294967295",
         "nvmeMgmt-nvmhba0"},
        {"vrk show -sample -ssd 2", 0, "nvmeMgmt-nvmhba1", "NVMESERIAL0001-2", "1"},
        // No drive: the line, then the built-in answer (which knows no "-sample").
        {"vrk show -sample -ssd 9", 201, "", "", ""},
        {"vrk show -sample -ssd 4294967296", 201, "", "", ""},
        {"VRK_VMKMGMT_SCENARIO='" + scenarios + "/no_drivers.json' vrk show -sample -ssd 0", 201, "", "", ""},
    };
    for (const auto& c : cases) {
        const Outcome run =
            script("rm -f journal; export VRK_VMKMGMT_JOURNAL=\"$PWD/journal\"\n" + c.line + "\ncode=$?\n" +
                   // Every handle opened is destroyed exactly once.
                   "[ ! -f journal ] || python3 -c 'import json,sys,collections\n"
                   "events=[json.loads(l) for l in open(\"journal\")]\n"
                   "opened=[e[\"handle\"] for e in events if e[\"event\"]==\"init\" and \"handle\" in e]\n"
                   "closed=collections.Counter(e[\"handle\"] for e in events if e[\"event\"]==\"destroy\")\n"
                   "sys.exit(0 if all(closed[h]==1 for h in opened) and len(closed)==len(opened) else 3)' || exit 3\n" +
                   (c.unopened.empty() ? std::string()
                                       : "! grep -q '\"init\".*\"name\":\"" + c.unopened + "\"' journal || exit 4\n") +
                   "exit $code");
        EXPECT_EQ(run.code, c.code) << c.line << "\n" << run.out;
        if (c.path.empty()) {
            EXPECT_EQ(run.out.rfind("\nInvalid drive identifier\n", 0), 0u) << c.line << run.out;
            continue;
        }
        EXPECT_THAT(run.out, HasSubstr("DevicePath: " + c.path + "\nSerialNumber: " + c.serial + "\n")) << c.line;
        EXPECT_THAT(run.out,
                    HasSubstr("NamespaceId: " + c.ns + "\nIdentify: ok\nIdentifySerialNumber: " + c.serial + "\n"))
            << c.line;
        EXPECT_EQ(errors(), "") << c.line;
    }
#ifdef VRK_DRIVE_PRODUCT_IDENTIFIER
    // The drive library identifies the product: a controller whose model a product table knows.
    const Outcome product = script(
        "cat > scenario.json <<'JSON'\n"
        "{\"description\": \"a model of the first family's table\",\n"
        " \"inbox\": {\"adapters\": [{\"name\": \"nvmeMgmt-nvmhba0\", \"controller\": {\"serial\": \"PRODSERIAL01\",\n"
        "   \"model\": \"HK8641PM8919CP 960GB\", \"firmware\": \"F1\", \"pciVendorId\": \"0x1E5A\"}}]}}\n"
        "JSON\n"
        "VRK_VMKMGMT_SCENARIO=\"$PWD/scenario.json\" vrk show -sample -ssd PRODSERIAL01");
    EXPECT_EQ(product.code, 0) << product.out;
    EXPECT_THAT(
        product.out,
        HasSubstr("\nProduct: " +
                  std::string(zelt::features::product_identifiers::korvanta_ssd::ProductStrings::familyCodeName[0]) +
                  "\n"));
#endif
    const Outcome devices = script("vrk show -sampledevices");
    EXPECT_EQ(devices.code, 0);
    EXPECT_EQ(devices.out, "Drive0: nvmeMgmt-nvmhba0 namespace 1 serial NVMESERIAL0001\n"
                           "Drive1: nvmeMgmt-nvmhba0 namespace 2 serial NVMESERIAL0001\n"
                           "Drive2: nvmeMgmt-nvmhba1 namespace 1 serial NVMESERIAL0001-2\n\n");
}

TEST_F(PluginEndToEnd, APluginBindsToTheAdaptersNamesTheProgramExports) {
    // It links no drive library: immediate binding finds scan and the deleting destructor in vrk,
    // whose forwarders reach the drive library that the drive's resolution opened.
    addPlugin(fixture("ADAPTER_NAMES"), "libplugin_names.so",
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const struct {
        std::string line, out;
    } cases[] = {
        {"vrk show -adapter_names -ssd 0", "Drive: nvmeMgmt-nvmhba0 serial NVMESERIAL0001; scanned 3\n\n"},
        {"vrk show -adapter_names -ssd nvmeMgmt-nvmhba1",
         "Drive: nvmeMgmt-nvmhba1 serial NVMESERIAL0001-2; scanned 3\n\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = script(c.line);
        EXPECT_EQ(run.code, 0) << c.line << "\n" << run.out;
        EXPECT_EQ(run.out, c.out) << c.line;
        EXPECT_EQ(errors(), "") << c.line;
    }
    // The other plug-ins' commands run beside it, and without a drive command the kit stays out.
    const Outcome other = script("vrk create -samplenumber Value=7 && vrk version >/dev/null");
    EXPECT_EQ(other.code, 0) << other.out;
    EXPECT_EQ(errors(), "");
}

TEST_F(PluginEndToEnd, TheSampleIsToldTheLogAndKeepsTheProgramsRecords) {
    const Outcome run = script(
        "vrk set -system EnableLog=true LogFile=\"$PWD/debug.log\" >/dev/null || exit 1\n"
        "vrk version -sample\n"
        "grep -c 'Tool Version' \"$PWD/debug.log\"; grep -c 'sample plug-in follows the log' \"$PWD/debug.log\"");
    EXPECT_EQ(run.code, 0);
    EXPECT_THAT(run.out,
                HasSubstr("Sample: logger on " + work + "/debug.log; order register_features initialize_logger; "));
    // The sizes of the types that cross, as the sample saw them, are the program's.
    const std::string sizes =
        "sizes FeatureRegistry " + std::to_string(sizeof(plugin::cli::FeatureRegistry)) + " FeatureBase " +
        std::to_string(sizeof(plugin::cli::FeatureBase)) + " Command " + std::to_string(sizeof(plugin::cli::Command)) +
        " CommandSpec " + std::to_string(sizeof(plugin::cli::CommandSpec)) + " ResultBase " +
        std::to_string(sizeof(plugin::cli::ResultBase)) + " IDeviceManager " +
        std::to_string(sizeof(plugin::cli::IDeviceManager)) + " Device " + std::to_string(sizeof(zelt::core::Device)) +
        " DeviceManager " + std::to_string(sizeof(zelt::core::DeviceManager)) + " AttributeCollection " +
        std::to_string(sizeof(zelt::core::AttributeCollection));
    EXPECT_THAT(run.out, HasSubstr(sizes));
    // The program's records stay; the sample's is written once.
    EXPECT_THAT(run.out, ::testing::EndsWith("\n1\n1\n"));
}

// A refused debug log ends every plug-in command with the refusal, in the form the line names, before
// anything of it runs (the drive is not even looked for); its help page, and the built-in tool's own
// commands, still answer.
TEST_F(PluginEndToEnd, ARefusedLogEndsEveryPluginCommand) {
    const std::string path = work + "/log.fifo";
    const std::string first = "Invalid debug log file given: " + path + ": it is a FIFO";
    const std::string refusal =
        "Error: " + first + "\nPlease use show -system and set -system to correct log file path.\n";
    const struct {
        std::string line;
        int code;
        std::string out; // its start
    } cases[] = {
        {"start -sampleecho Status=0", 4, refusal},
        {"show -sample -ssd 0", 4, refusal},
        {"version -sample", 4, refusal},
        {"start -sampleecho -output json Status=0", 4, "{\n\t\"Error_Type\":4,\n"},
        {"show -sample -help -ssd 0", 0, "Name: SampleDrive\n"},
        {"version", 0, "- Version Information -\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = script("rm -f journal log.fifo; vrk set -system EnableLog=true LogFile=\"$PWD/log.fifo\" "
                                   ">/dev/null || exit 1; mkfifo log.fifo\n"
                                   "export VRK_VMKMGMT_JOURNAL=\"$PWD/journal\"\n"
                                   "timeout 10 bash -c 'exec -a vrk \"$0\" \"$@\" </dev/null' \"$VRK\" " +
                                   c.line + "; code=$?\n[ -e journal ] && echo 'a drive was looked for'\nexit $code");
        EXPECT_EQ(run.code, c.code) << c.line;
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.line << "\n" << run.out;
        if (c.code != 0) {
            EXPECT_EQ(run.out.find("a drive was looked for"), std::string::npos) << c.line;
            EXPECT_THAT(run.out, HasSubstr("log.fifo: it is a FIFO")) << c.line;
        }
        EXPECT_EQ(errors(), "The debug log is off: " + first + "\n") << c.line;
    }
}

// Every entry of a plug-in's name that is not loaded says why, one line each, at once (a FIFO is
// never opened); names that do not match the pattern are passed over in silence. The plug-in beside
// them runs.
TEST_F(PluginEndToEnd, PluginEntriesNotLoadedSayWhy) {
    const std::string as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const std::string plugins = bin + "/plugins/";
    const Outcome run =
        script("mkdir -m 1777 shared; " + as +
               "mkfifo -m 666 shared/theirs.fifo\n"
               "cd \"$BIN/plugins\"\n"
               "mkfifo libplugin_f.so; ln -s \"$OLDPWD/shared/theirs.fifo\" libplugin_link.so\n"
               "mkdir libplugin_folder.so; ln -s missing libplugin_dangling.so\n"
               "cp libplugin_sample.so xlibplugin_a.so; cp libplugin_sample.so libplugin_a.so.bak\n"
               "cd \"$OLDPWD\"\n"
               "timeout 10 bash -c 'exec -a vrk \"$0\" \"$@\" </dev/null' \"$VRK\" create -samplenumber "
               "Value=5");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "Number: 5\n\n");
    std::vector<std::string> lines;
    std::istringstream err(errors());
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "vrk: plug-in " + plugins + "libplugin_dangling.so not loaded: No such file or directory",
                         "vrk: plug-in " + plugins + "libplugin_f.so not loaded: not a regular file",
                         "vrk: plug-in " + plugins + "libplugin_folder.so not loaded: not a regular file",
                         "vrk: plug-in " + plugins + "libplugin_link.so not loaded: not a regular file",
                     }))
        << errors();
}

// The drive library beside the program is opened by the path its check resolved, not through the
// link named: the dynamic loader's own account shows the name it was given.
TEST_F(PluginEndToEnd, TheDriveLibraryIsOpenedByThePathChecked) {
    addPlugin(fixture("ADAPTER_NAMES"), "libplugin_names.so",
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const Outcome run = script("rm -r \"$BIN/plugins/libplugin_sample.so\"; mkdir -m 755 real\n"
                               "mv \"$BIN/libvrk_devicemanager.so\" real/drive.so\n"
                               "ln -s \"$PWD/real/drive.so\" \"$BIN/libvrk_devicemanager.so\"\n"
                               "LD_DEBUG=files vrk show -adapter_names -ssd 0 2>loader.txt || exit 1\n"
                               "grep -o 'file=[^ ]*drive[^ ]*.so' loader.txt | sort -u\n"
                               "grep -o 'file=[^ ]*libvrk_devicemanager.so' loader.txt | sort -u");
    EXPECT_EQ(run.code, 0) << run.out << errors();
    EXPECT_EQ(run.out, "Drive: nvmeMgmt-nvmhba0 serial NVMESERIAL0001; scanned 3\n\nfile=" + work + "/real/drive.so\n")
        << run.out;
}

} // namespace
