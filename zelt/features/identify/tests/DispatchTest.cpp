/*
 * Checks that a CNS value reaches the right renderer, first by calling renderIdentifyData in
 * process and then by running the program that RENDER_IDENTIFY names. The in-process tests compare
 * the dispatched tree with what the renderer gives when called directly, so they prove the routing
 * and the titles, not the rendered content. The program tests go through run(), which returns the
 * exit code together with standard output, and hold that output against golden files or literal
 * text. They need the program built and the fixtures present under IDENTIFY_TEST_DATA.
 */
#include <cstdio>
#include <fstream>
#include <set>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "zelt/features/identify/NVMeIdentifyController.h"
#include "zelt/features/identify/NVMeIdentifyNamespace.h"
#include "zelt/features/identify/NVMeIdentifyRendering.h"
#include "zelt/features/identify/NVMeLists.h"
#include "zelt/features/identify/NVMe_NamespaceIdentification.h"
#include "zelt/features/identify/NVMe_UUIDList.h"

namespace {

using namespace identify_test;
using namespace zelt::features::identify::nvme;

TEST(RenderIdentifyData, EachCnsReachesItsRendererAndTitle) {
    // Read as 16-bit little-endian words the page starts 1, 3, 2; read as 32-bit values it starts
    // 0x00030001, 2. The controller lists and the namespace lists therefore see different numbers
    // in the same bytes.
    Payload data = bytes(4096, {{0, 1}, {2, 3}, {4, 2}, {20, 1}});
    const AttributeCollection attributes = gates(G12 | G13 | G14);
    struct Case {
        uint8_t cns;
        // Left empty for the titled cases: the dispatch changes name and key there, so the text
        // can't equal the renderer's own. Two of those trees are compared by property values after
        // the loop instead.
        std::string expected; // the renderer's own text form
        const char* title; // set afterwards, or null
    };
    const Case cases[] = {
        {0x00, IdentifyNamespace::toXmlObject(data, attributes)->write(), nullptr},
        {0x11, IdentifyNamespace::toXmlObject(data, attributes)->write(), nullptr},
        {0x01, IdentifyController::toXmlObject(data, attributes)->write(), nullptr},
        {0x02, "", "Attached Namespace IDs"},
        {0x03, NamespaceIdentification::toXmlObject(data)->write(), nullptr},
        {0x10, "", "Allocated Namespace IDs"},
        {0x12, "", "Attached Controllers"},
        {0x13, "", "All Controllers"},
        {0x14, PrimaryControllerCapabilities::toXmlObject(data)->write(), nullptr},
        {0x15, SecondaryControllerList::toXmlObject(data)->write(), nullptr},
        {0x16, NamespaceGranularityList::toXmlObject(data)->write(), nullptr},
        {0x17, UUIDList::toXmlObject(data)->write(), nullptr},
        {0x1A, NamespaceIdList::toXmlObject(data)->write(), nullptr},
        {0x1C, IOCommandSetVector::toXmlObject(data)->write(), nullptr},
    };
    // Collects the values tested here so that the last loop can demand an empty root for the
    // remaining ones; a newly supported CNS fails there until it gets a case.
    std::set<int> handled;
    for (const auto& c : cases) {
        handled.insert(c.cns);
        auto root = renderIdentifyData(c.cns, data, attributes);
        ASSERT_NE(root, nullptr);
        if (c.title == nullptr) {
            EXPECT_EQ(root->write(), c.expected) << int(c.cns);
        } else {
            EXPECT_EQ(attr(*root, "name"), c.title) << int(c.cns);
            EXPECT_EQ(attr(*root, "key"), c.title) << int(c.cns);
        }
    }
    // The titled lists are the renderers' trees.
    EXPECT_EQ(propertyValues(*renderIdentifyData(0x02, data, attributes)),
              propertyValues(*NamespaceIdList::toXmlObject(data)));
    EXPECT_EQ(propertyValues(*renderIdentifyData(0x12, data, attributes)),
              propertyValues(*ControllerList::toXmlObject(data)));
    EXPECT_EQ(attr(*renderIdentifyData(0x1A, data, attributes), "name"),
              "I/O Command Set specific Allocated Namespace ID list");
    // The written text doesn't reveal the dynamic type, so the cast checks that 0x11 hands back
    // the namespace-specific object class.
    EXPECT_NE(dynamic_cast<namespaceData::XmlObject*>(renderIdentifyData(0x11, data, attributes).get()), nullptr);
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int cns = 0; cns <= 0xFF; ++cns) {
        if (handled.count(cns)) continue;
        auto root = renderIdentifyData(uint8_t(cns), data, attributes);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->isEmpty()) << cns;
        EXPECT_EQ(root->getTag(), "Object");
    }
}

TEST(RenderIdentifyData, ShortDataGivesEachRenderersEmptyRoot) {
    // Titled lists still get their titles from the dispatch; the namespace and descriptor lists
    // keep their own.
    const std::pair<uint8_t, size_t> shorts[] = {{0x00, 4095}, {0x01, 4095}, {0x14, 4095}, {0x15, 4095},
                                                 {0x16, 287},  {0x17, 4095}, {0x1C, 4095}};
    // The sizes are one byte under what the renderer needs: 4095 of 4096, and 287 of 288 for 0x16.
    for (auto [cns, size] : shorts) {
        EXPECT_TRUE(renderIdentifyData(cns, bytes(size), gates(31))->isEmpty()) << int(cns);
    }
    EXPECT_EQ(attr(*renderIdentifyData(0x1A, bytes(4095), gates(31)), "name"),
              "I/O Command Set specific Allocated Namespace ID list");
    EXPECT_EQ(attr(*renderIdentifyData(0x03, bytes(4095), gates(31)), "name"), "Namespace Identification Descriptors");
    EXPECT_EQ(attr(*renderIdentifyData(0x13, Payload(), gates(31)), "name"), "All Controllers");
}

} // namespace

namespace {

// A code of -1 means that the pipe could not be opened or the process did not exit normally, so it
// can't be mistaken for an exit status, which is 0 to 255.
struct ToolRun {
    int code;
    std::string out;
};
ToolRun run(const std::string& arguments) {
    ToolRun result{-1, ""};
    // The command goes through the shell, which splits the arguments at spaces. Standard error is
    // dropped, so messages for refused input do not reach out.
    FILE* pipe = ::popen((std::string(RENDER_IDENTIFY) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    // Reads to the end before pclose, so the program can finish writing. Appending by length keeps
    // zero bytes that a C string append would cut off.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(RenderIdentifyTool, RendersWithAttributesAndRefusesBadInput) {
    const std::string data = IDENTIFY_TEST_DATA;
    const ToolRun ata =
        run("ata " + data + "/ata_identify.bin SerialNumber=SATASERIAL01 Firmware=2.5+ ModelNumber=TESTSATA-SSD");
    EXPECT_EQ(ata.code, 0);
    EXPECT_EQ(ata.out, fixtureText("ata_identify.golden.xml") + "\n");
    // The flags up to 1.4 are on and 2.0 is explicitly 0, which must give the same golden file
    // that the controller tests compare with a direct call.
    const ToolRun ctrl = run("01 " + data +
                             "/nvme_id_ctrl.bin NVMe1Point1OrGreater=1 NVMe1Point2OrGreater=1 "
                             "NVMe1Point3OrGreater=1 NVMe1Point4OrGreater=1 NVMe2Point0OrGreater=0");
    EXPECT_EQ(ctrl.code, 0);
    EXPECT_EQ(ctrl.out, fixtureText("nvme_id_ctrl.v14.golden.xml") + "\n");
    EXPECT_EQ(run("0x04 " + data + "/nvme_id_ctrl.bin").out, "<Object></Object>\n");
    EXPECT_EQ(run("03 " + data + "/no-such-file").code, 2);
    EXPECT_EQ(run("zz " + data + "/nvme_id_ctrl.bin").code, 1);
    // Read as hexadecimal, 100 is 256 and does not fit a CNS byte; as a decimal number it would
    // fit. Bad arguments exit with 1, an absent file with 2.
    EXPECT_EQ(run("100 " + data + "/nvme_id_ctrl.bin").code, 1);
    EXPECT_EQ(run("01 " + data + "/nvme_id_ctrl.bin KorvantaNVMe=yes").code, 1);
    EXPECT_EQ(run("01").code, 1);

    const ToolRun effects = run("effects " + data + "/nvme_effects_log.bin NVMe1Point4OrGreater=1");
    EXPECT_EQ(effects.code, 0);
    EXPECT_EQ(effects.out, fixtureText("nvme_effects_log.golden.xml") + "\n");
    const ToolRun scopes = run("effects " + data + "/nvme_effects_log.bin SupportCommandEffectsLogEnhancements=1");
    EXPECT_NE(scopes.out.find("\"NVM Subsystem Scope\""), std::string::npos);
    // The enhancements flag alone brings the scope texts but not the UUID selection text.
    EXPECT_EQ(scopes.out.find("UUID Selection Supported"), std::string::npos);
    EXPECT_EQ(run("effects " + data + "/nvme_effects_log.bin SupportCommandEffectsLogEnhancements=2").code, 1);
    const std::string page = testing::TempDir() + "marketing_page.bin";
    {
        std::ofstream out(page, std::ios::binary);
        // The explicit 19 keeps the embedded zero, the four letters after it and the literal's own
        // terminator; 19 + 493 makes a 512-byte page. The expected value ends at the first zero,
        // so "rest" must not appear. The surrounding block closes the stream, and so flushes it,
        // before the program opens the file.
        out << std::string("Korvanta <X9>\0rest", 19) << std::string(493, '\0');
    }
    EXPECT_EQ(run("marketing " + page).out,
              "<Object key=\"Marketing Description Log\" name=\"Marketing Description Log\">"
              "<Property name=\"Marketing String\" value=\"Korvanta &lt;X9&gt;\"/></Object>\n");
    std::remove(page.c_str());
}

} // namespace
