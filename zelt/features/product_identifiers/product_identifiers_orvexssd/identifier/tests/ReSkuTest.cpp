/*
 * Checks how a drive's marketing string is replaced when its PCI subsystem identifier, read from
 * sysfs, matches one of two table rows. A private folder takes the place of the sysfs class folder
 * by way of an overridden open call, which also records the paths asked for. Each case writes the
 * controller's file, sets the admin path, calls the function and compares the attribute, the
 * caller's string, the log records and the number of opens. The last test runs the whole
 * identifier to show that the replaced string survives its later steps.
 */
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifierTestSupport.h"
#include "TableTestSupport.h"
#include "zelt/connections/linux/connection_path/testsupport/LogCapture.h"
#include "zelt/core/PosixCalls.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/UpdateMarketingStringForReSKU.h"

namespace {

using namespace zelt::features::product_identifiers::korvanta_ssd;
using namespace zelt::features::product_identifiers::korvanta_ssd::identifier_testing;
namespace support = zelt::features::product_identifiers::korvanta_ssd::model_tables::testing;
using zelt::core::Device;

// The closing slash matters: what follows the prefix is a relative name that can be appended to
// the root, which ends in a slash itself.
constexpr std::string_view sysfsClass = "/sys/class/nvme/";

// A private tree stands in for "/sys/class/nvme/": opens below it are redirected there, and
// every path asked for is recorded. Anything else is refused.
struct FakeClassTree {
    // Static because the open call is a plain function pointer with no object behind it. Two trees
    // must therefore not exist at the same time.
    static inline std::string root;
    static inline std::vector<std::string> opened;

    static int open64(const char* path, int flags, mode_t mode) {
        const std::string asked(path);
        // Recorded before the prefix check, so refused paths count as opens too.
        opened.push_back(asked);
        if (asked.rfind(sysfsClass, 0) != 0) {
            // Sets errno and returns -1 as a failing system call does, so the caller takes its
            // normal error path.
            errno = EACCES;
            return -1;
        }
        // Goes to the real call table, not the overridden one, which would lead back here.
        // "/sys/class/nvme/nvme0/device/subsystem_device" becomes the root plus
        // "nvme0/device/subsystem_device".
        return zelt::core::systemPosixCalls().open64((root + asked.substr(sysfsClass.size())).c_str(), flags, mode);
    }

    // Starts as a copy of the real calls, so everything except open64 keeps working as usual.
    zelt::core::PosixCalls calls = zelt::core::systemPosixCalls();
    std::unique_ptr<zelt::core::PosixCallsOverride> guard;

    FakeClassTree() {
        // A writable array, because mkdtemp replaces the six X characters in place.
        char name[] = "/tmp/vrk-resku-XXXXXX";
        root = std::string(::mkdtemp(name)) + "/";
        // The list is static and would otherwise still hold the paths of the case before.
        opened.clear();
        calls.open64 = &FakeClassTree::open64;
        guard = std::make_unique<zelt::core::PosixCallsOverride>(calls);
    }
    ~FakeClassTree() {
        // The real calls come back first, so no open can be redirected into a folder that is being
        // deleted.
        guard.reset();
        std::filesystem::remove_all(root);
    }
    // The subsystem_device file of a controller (a name with slashes makes the folders between).
    void controller(const std::string& name, const std::string& content) const {
        const std::filesystem::path folder = std::filesystem::path(root) / name / "device";
        std::filesystem::create_directories(folder);
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the function reads it. Binary mode keeps line ends exactly as given.
        std::ofstream(folder / "subsystem_device", std::ios::binary) << content;
    }
};

// Counts from 0, while the case names count from 1: row(0) belongs to "row 1".
std::string row(int index) { return std::string(re_sku::rows()[std::size_t(index)].subsystemId); }
std::string series(int index) { return std::string(re_sku::rows()[std::size_t(index)].marketingString); }

void adminPath(Device& device, const std::string& path) { setText(device, attr::AdminPath(), path); }

struct ReSkuCase {
    const char* name;
    std::string adminPath; // empty: no attribute
    std::string controller, content;
    std::string expectedFamily; // empty: unchanged
    // Each text is looked for behind the function's name in the log. Further records are allowed,
    // and a text without a line feed need only match the beginning of one.
    std::vector<std::string> records;
    // True means exactly one open was tried, even if it failed, as for the controller that does
    // not exist.
    bool opens;
};

std::vector<ReSkuCase> reSkuCases() {
    // The first line must equal a row exactly once its line feed is gone. A trailing blank, a
    // carriage return, "0X" or a missing "0x" each prevent a match. The NUL case gives its length,
    // 11, because the text would otherwise end at the NUL.
    const std::string one = row(0), two = row(1);
    return {
        {"no AdminPath", "", "", "", "", {"AdminPath = \n", "Could not rfind nvme in AdminPath : \n"}, false},
        {"only NVMe in upper case",
         "/dev/NVMe0",
         "",
         "",
         "",
         {"Could not rfind nvme in AdminPath : /dev/NVMe0\n"},
         false},
        {"row 1 with a line feed",
         "/vmfs/devices/nvme0",
         "nvme0",
         one + "\n",
         series(0),
         {"AdminPath = /vmfs/devices/nvme0\n", "SubSystemFileName = /sys/class/nvme/nvme0/device/subsystem_device\n",
          "SSID = " + one + "\n"},
         true},
        {"row 2 without a line feed", "/x/nvme3", "nvme3", two, series(1), {"SSID = " + two + "\n"}, true},
        {"nvme twice: the last one and all behind it",
         "/a/nvme1/b/nvme2/q",
         "nvme2/q",
         one + "\n0x0000\n",
         series(0),
         {"SubSystemFileName = /sys/class/nvme/nvme2/q/device/subsystem_device\n"},
         true},
        {"upper-case X", "/x/nvme0", "nvme0", "0X" + one.substr(2) + "\n", "", {"SSID = 0X"}, true},
        {"without 0x", "/x/nvme0", "nvme0", one.substr(2) + "\n", "", {}, true},
        {"a trailing blank", "/x/nvme0", "nvme0", one + " \n", "", {"SSID = " + one + " \n"}, true},
        {"a carriage return", "/x/nvme0", "nvme0", one + "\r\n", "", {}, true},
        {"on the second line", "/x/nvme0", "nvme0", "0x0000\n" + one + "\n", "", {"SSID = 0x0000\n"}, true},
        {"an empty file", "/x/nvme0", "nvme0", "", "", {"SSID = \n"}, true},
        {"another identifier", "/x/nvme0", "nvme0", "0x1100\n", "", {"SSID = 0x1100\n"}, true},
        {"no such controller",
         "/x/nvme9",
         "nvme0",
         one,
         "",
         {"Can't open file node for SSID/sys/class/nvme/nvme9/device/subsystem_device\n"},
         true},
        {"a .. component is not opened",
         "/x/nvme0/../../../../etc/x",
         "",
         "",
         "",
         {"SubSystemFileName = /sys/class/nvme/nvme0/../../../../etc/x/device/subsystem_device\n",
          "Can't open file node for SSID/sys/class/nvme/nvme0/../../../../etc/x/device/subsystem_device\n"},
         false},
        {"a final .. component", "/x/nvme0/..", "", "", "", {"Can't open file node for SSID"}, false},
        {"dots inside a name are no component", "/x/nvme..0", "nvme..0", one, series(0), {}, true},
        {"a NUL is not opened",
         std::string("/x/nvme0\0/y", 11),
         "nvme0",
         one,
         "",
         {"Can't open file node for SSID"},
         false},
    };
}

TEST(ReSku, SubsystemIdentifierDecides) {
    for (const ReSkuCase& c : reSkuCases()) {
        SCOPED_TRACE(c.name);
        FakeClassTree tree;
        if (!c.controller.empty()) tree.controller(c.controller, c.content);
        Device device;
        if (!c.adminPath.empty()) adminPath(device, c.adminPath);
        setText(device, attr::ProductFamily(), "Korvanta Table Family");
        // A recognisable text, so the cases without a match can show that the caller's string is
        // left untouched and not cleared.
        std::string marketing = "caller's text";
        // Starts after the device is set up, so the log holds the records of the call under test.
        zelt::testsupport::sg::LogCapture log;

        UpdateMarketingStringForReSKU(device, marketing);

        const std::string records = log.text();
        for (const std::string& record : c.records)
            EXPECT_NE(records.find("UpdateMarketingStringForReSKU: " + record), std::string::npos) << record << "\n"
                                                                                                   << records;
        if (c.expectedFamily.empty()) {
            EXPECT_EQ(support::text(device, "ProductFamily"), "Korvanta Table Family");
            EXPECT_EQ(marketing, "caller's text");
        } else {
            EXPECT_EQ(support::text(device, "ProductFamily"), c.expectedFamily);
            EXPECT_EQ(marketing, c.expectedFamily);
        }
        EXPECT_EQ(tree.opened.size(), c.opens ? 1u : 0u);
        // Looks for a slash followed by two dots, so the name "nvme..0", which is allowed, does
        // not trip it.
        for (const std::string& path : tree.opened) EXPECT_EQ(path.find("/.."), std::string::npos) << path;
    }
}

TEST(ReSku, FirstLineReadUpToFourKibibytes) {
    FakeClassTree tree;
    tree.controller("nvme0", row(0) + std::string(5000, 'x') + "\n");
    Device device;
    adminPath(device, "/x/nvme0");
    std::string marketing;
    zelt::testsupport::sg::LogCapture log;
    UpdateMarketingStringForReSKU(device, marketing);
    // The line has 5,006 characters before its line feed and 4,096 are kept: 6 from the identifier
    // and 4,090 times x. The cut line no longer equals the row, so no string is set.
    EXPECT_NE(log.text().find("SSID = " + row(0) + std::string(4096 - 6, 'x') + "\n"), std::string::npos);
    EXPECT_TRUE(marketing.empty());
}

TEST(ReSku, RowsHaveTheFileForm) {
    ASSERT_EQ(re_sku::rows().size(), 2u);
    for (const auto& r : re_sku::rows()) {
        // "0x" and four digits. The 6 in the test above relies on this length, and asserting it
        // first keeps the substr calls within the text.
        ASSERT_EQ(r.subsystemId.size(), 6u);
        EXPECT_EQ(r.subsystemId.substr(0, 2), "0x");
        for (char ch : r.subsystemId.substr(2))
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(ch)) && !std::isupper(ch));
        EXPECT_EQ(r.marketingString.rfind("Korvanta ", 0), 0u);
    }
    // With equal identifiers one row could never be told from the other, and with equal strings
    // the cases above could not show which row was chosen.
    EXPECT_NE(re_sku::rows()[0].subsystemId, re_sku::rows()[1].subsystemId);
    EXPECT_NE(re_sku::rows()[0].marketingString, re_sku::rows()[1].marketingString);
}

TEST(ReSku, IdentifyTakesTheSeriesOverTheGenericString) {
    // A maker NVMe drive with the generic marketing string: the re-SKU string replaces it and
    // the later steps keep it.
    FakeClassTree tree;
    tree.controller("nvme0", row(1) + "\n");
    NvmeDevice drive;
    setText(drive.device, attr::ModelNumber(), "KORVANTA RESOLD 1");
    setText(drive.device, attr::SerialNumber(), "SN-0001");
    setFlag(drive.device, attr::Korvanta(), true);
    setText(drive.device, attr::Product(), code(1));
    // With this generic string the identifier would normally ask the drive for its own text. The
    // re-SKU string has to be in place before that, which is why nothing may be sent.
    setText(drive.device, attr::ProductFamily(), "Korvanta SSD");
    // The last "nvme" in this path leads to "nvme0", the controller whose file was written above
    // with the second row's identifier.
    adminPath(drive.device, "/vmfs/devices/nvme0");
    ProductIdentifier().identify(drive.device);
    EXPECT_EQ(support::text(drive.device, "ProductFamily"), series(1));
    EXPECT_TRUE(drive.script().sent.empty());
}

} // namespace
