/*
 * Checks how the adapter lists of the two NVMe drivers are turned into names, first by handing
 * hand-built byte arrays to the static parser, then by running both list requests against a
 * simulated driver library set up from JSON scenarios. The vectors start with a name in them, so
 * the tests show that names are appended and not replaced. The second test also reads the
 * library's journal of calls to see what the finder sent.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "zelt/connections/esxi/connection_path_esxi/tests/JournalView.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"

using zelt::device_finders::nvme::DeviceFinder;
using zelt::testsupport::vmk::Journal;

namespace {

using List = std::array<uint8_t, DeviceFinder::adapterListSize>;

// A list with the given names written into their entries (no NUL when a name fills its field).
List listOf(const DeviceFinder::AdapterListLayout& layout, const std::vector<std::string>& names) {
    // The zero fill matters: an entry that gets no name reads as an empty name, and a name shorter
    // than its field is followed by a NUL.
    List list{};
    // Stops at the first entry that would pass the end of the array: with 80-byte inbox entries
    // the 64th ends at 64 * 80 = 5120, and a 65th would need 5200 bytes, so it is left out.
    for (size_t i = 0; i < names.size() && (i + 1) * layout.entrySize <= list.size(); ++i) {
        uint8_t* at = list.data() + i * layout.entrySize + layout.nameOffset;
        // Cut to the rest of the entry, which is 80 - 32 = 48 bytes for the inbox layout and 20 -
        // 0 = 20 for TAVO; a longer name would spill into the next entry.
        std::memcpy(at, names[i].data(), std::min(names[i].size(), layout.entrySize - layout.nameOffset));
    }
    return list;
}

} // namespace

TEST(NVMeAdapterLists, ParsingTable) {
    const auto& inbox = DeviceFinder::inboxList;
    const auto& tavo = DeviceFinder::tavoList;
    struct Case {
        const char* name;
        const DeviceFinder::AdapterListLayout& layout;
        std::vector<std::string> written;
        int32_t count;
        std::vector<std::string> expected; // after the name already in the vector
    };
    // One name more than the inbox capacity; only the first 64 are expected back.
    std::vector<std::string> sixtyFive;
    for (int i = 0; i < 65; ++i) sixtyFive.push_back("vmhba" + std::to_string(i));
    std::vector<std::string> sixtyFour(sixtyFive.begin(), sixtyFive.end() - 1);
    const Case cases[] = {
        {"count 0", inbox, {"vmhba0"}, 0, {}},
        {"negative count", tavo, {"orvex-nvme0"}, int32_t(0x80000000u), {}},
        {"count below the list", inbox, {"vmhba0", "vmhba1"}, 1, {"vmhba0"}},
        {"inbox names sit at byte 32",
         inbox,
         {"nvmeMgmt-nvmhba0", "nvmeMgmt-nvmhba1"},
         2,
         {"nvmeMgmt-nvmhba0", "nvmeMgmt-nvmhba1"}},
        {"inbox count above 64", inbox, sixtyFive, 65, sixtyFour},
        {"TAVO count above 256",
         tavo,
         {"a", "b"},
         1000,
         [] {
             // The count of 1000 is cut to 256, the entries that fit in 256 * 20 = 5120 bytes;
             // past the two written names the zero entries come back as 254 empty names.
             std::vector<std::string> names(256);
             names[0] = "a", names[1] = "b";
             return names;
         }()},
        {"inbox name without NUL ends with its entry",
         inbox,
         {std::string(48, 'x'), "next"},
         2,
         {std::string(48, 'x'), "next"}},
        {"TAVO name without NUL ends with its entry",
         tavo,
         {std::string(20, 'y'), "z"},
         2,
         {std::string(20, 'y'), "z"}},
        {"blank and non-printable names stay as empty names", tavo, {"   ", "\x01\x7f\t", " ok "}, 3, {"", "", "ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List list = listOf(c.layout, c.written);
        std::vector<std::string> names{"already there"};
        auto lines =
            zelt::testsupport::vmk::logLines([&] { DeviceFinder::appendAdapterNames(list, c.count, c.layout, names); });
        // The cast keeps the comparison signed. Compared with a size_t, the negative count would
        // turn into a huge number and a warning would be expected for it.
        bool cut = c.count > int32_t(c.layout.capacity);
        EXPECT_EQ(zelt::testsupport::vmk::linesWith(lines, "[warning]"), cut ? 1u : 0u);
        if (cut) {
            EXPECT_EQ(zelt::testsupport::vmk::linesWith(lines, "its list holds " + std::to_string(c.layout.capacity)),
                      1u);
        }
        std::vector<std::string> expected{"already there"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(names, expected);
    }
}

TEST(NVMeAdapterLists, FromTheDrivers) {
    using zelt::testsupport::vmk::expectedSignature;
    struct Case {
        const char* name;
        std::string scenario;
        // What the two requests return. True with no names is a driver that answered an empty
        // list; false is a list that could not be had.
        bool tavoListed, inboxListed;
        std::vector<std::string> tavoNames, inboxNames;
    };
    const Case cases[] = {
        {"default inventory: inbox only", "", false, true, {}, {"nvmeMgmt-nvmhba0", "nvmeMgmt-nvmhba1"}},
        {"no drivers", R"({})", false, false, {}, {}},
        {"both, in the drivers' order",
         R"({"inbox": {"adapters": [{"name": "b"}, {"name": "a"}]},
                                          "tavo": {"adapters": [{"name": "orvex-nvme1"}, {"name": "orvex-nvme0"}]}})",
         true,
         true,
         {"orvex-nvme1", "orvex-nvme0"},
         {"b", "a"}},
        {"TAVO with an empty list", R"({"tavo": {"adapters": []}})", true, false, {}, {}},
        {"list callbacks failing",
         R"({"inbox": {"adapters": [{"name": "a"}]}, "tavo": {"adapters": [{"name": "b"}]},
                                     "failures": [{"callback": 16, "driver": "inbox", "result": 5},
                                                  {"callback": 17, "driver": "tavo", "result": 5}]})",
         false,
         false,
         {},
         {}},
        {"a count above what the inbox list holds",
         R"({"inbox": {"adapters": [{"name": "a"}], "count": 70}})",
         false,
         true,
         {},
         [] {
             // The reported count of 70 is cut to 64, so the one adapter is followed by 63 empty
             // names.
             std::vector<std::string> names(64);
             names[0] = "a";
             return names;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vmkmgmt_standin::standinLoadScenario(c.scenario);
        DeviceFinder finder;
        std::vector<std::string> tavoNames{"kept"}, inboxNames{"kept"};
        // TAVO is asked first here, which fixes the order of the two journal entries examined
        // below.
        EXPECT_EQ(finder.getNVMeAdaptersTAVO(tavoNames), c.tavoListed);
        EXPECT_EQ(finder.getNVMeAdaptersESXi(inboxNames), c.inboxListed);
        std::vector<std::string> expectedTavo{"kept"}, expectedInbox{"kept"};
        expectedTavo.insert(expectedTavo.end(), c.tavoNames.begin(), c.tavoNames.end());
        expectedInbox.insert(expectedInbox.end(), c.inboxNames.begin(), c.inboxNames.end());
        EXPECT_EQ(tavoNames, expectedTavo);
        EXPECT_EQ(inboxNames, expectedInbox);
        // Byte-exact signatures, and no handle left behind whatever happened.
        auto inits = Journal::read().of("init");
        ASSERT_EQ(inits.size(), 2u);
        // The library shows the descriptors only of an interface it knows.
        auto same = [](const boost::json::object& init, std::string expected) {
            // For an init the library refused, the expected text is cut before its first colon,
            // which leaves out the descriptors.
            if (!init.at("accepted").as_bool()) expected = expected.substr(0, expected.find(':'));
            EXPECT_EQ(zelt::testsupport::vmk::signatureWithoutAddress(init), expected);
        };
        // Both list callbacks take a 4-byte count and the 5120-byte list; their numbers differ, 17
        // for TAVO and 16 for the inbox driver.
        same(inits[0], expectedSignature("orvex-nvme", "orvex-nvme", {{17, {4, 5120}, {1, 1}}}));
        same(inits[1], expectedSignature("nvmeMgmt", "VMware", {{16, {4, 5120}, {1, 1}}, {17, {4, 4}, {0, 0}}}));
        EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
        // The count goes in as 0.
        for (const auto& invoke : Journal::read().of("invoke"))
            EXPECT_EQ(std::string(invoke.at("before").as_array().at(0).as_string()), "00000000");
    }
}
