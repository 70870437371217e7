// The SCSI text and XML forms: goldens, the layout chosen by each CDB length, derived lines.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/core/Strings.h"

using namespace zelt::commands::scsi;
using zelt::core::Payload;

namespace {

std::string golden(const std::string& name) {
    std::ifstream in(std::string(VRK_SCSI_GOLDEN_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string xmlOf(const Command& command) { return command.toXmlObject()->write() + "\n"; }

GenericCommand withCdb(const std::vector<uint8_t>& bytes) {
    GenericCommand command;
    command.getCdb() = Payload(bytes.data(), bytes.size());
    return command;
}

size_t fieldLines(const std::string& text) {
    size_t count = 0;
    for (const auto& line : zelt::core::Strings::split(text, "\n"))
        if (line.size() > 25 && line.compare(23, 2, "0x") == 0) ++count;
    return count;
}

} // namespace

TEST(ScsiTextForm, Goldens) {
    Inquiry inquiry;
    inquiry.setAllocationLength(0x24);
    EXPECT_EQ(inquiry.toString(), golden("inquiry.txt"));
    EXPECT_EQ(xmlOf(inquiry), golden("inquiry.xml"));

    Read32 read;
    read.setControl(0x80);
    read.setGroupNumber(0x1F);
    read.setRdProtect(3);
    read.setDPO(true);
    read.setFUA(true);
    read.setLBA(0x0102030405060708ull);
    read.setExpectedInitialLogicalBlockReferenceTag(0xAABBCCDD);
    read.setExpectedLogicalBlockApplicationTag(0x1122);
    read.setLogicalBlockApplicationTagMask(0xFFFF);
    read.setTransferLength(0x10);
    EXPECT_EQ(read.toString(), golden("read32.txt"));
    EXPECT_EQ(xmlOf(read), golden("read32.xml"));

    // The 10-, 12- and 16-byte layouts, on CDBs whose bytes differ.
    EXPECT_EQ(withCdb({0x28, 0xA5, 0, 0, 0, 0x10, 0x03, 0, 0x08, 0x44}).toString(), golden("cdb10.txt"));
    EXPECT_EQ(withCdb({0xA8, 0x3F, 1, 2, 3, 4, 0, 0, 1, 0, 0x11, 0x22}).toString(), golden("cdb12.txt"));
    EXPECT_EQ(withCdb({0x88, 0xA5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 8, 0x19, 0x80}).toString(),
              golden("cdb16.txt"));

    // An empty CDB still has its "cdb" property, of size 0 and an empty value.
    EXPECT_EQ(xmlOf(GenericCommand()), golden("generic_empty.xml"));
}

TEST(ScsiTextForm, EmptyCdb) {
    EXPECT_EQ(GenericCommand().toString(), "GenericCommand\n\n\nSCSI Command Descriptor Block (Typical 0-byte CDB):\n"
                                           "\nFlags:\n"
                                           "  Data In   (From Drive)    : False\n"
                                           "  Data Out    (To Drive)    : False\n"
                                           "  Data None                 : False\n");
}

// Which head and layout lines each CDB length shows; the labels do not depend on the opcode.
TEST(ScsiTextForm, LayoutByLength) {
    enum Layout { none, head, six, ten, twelve, sixteen, thirtyTwo };
    auto layoutOf = [](size_t length) {
        switch (length) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            return none;
        case 6:
            return six;
        case 10:
            return ten;
        case 12:
            return twelve;
        case 16:
            return sixteen;
        case 32:
            return thirtyTwo;
        default:
            return head;
        }
    };
    // Field lines: 3 in the head, then 7 (6-byte), 1 + 12 (10), 1 + 14 (12), 1 + 17 (16), 39
    // (32) or the one "Misc/SerAct" line.
    const std::map<Layout, size_t> lineCounts = {{none, 0},    {head, 4},     {six, 10},      {ten, 16},
                                                 {twelve, 18}, {sixteen, 21}, {thirtyTwo, 42}};
    const std::map<Layout, std::string> marker = {
        {six, "  CDB 1 (Misc/LBA):    0x"},       {ten, "  CDB 9 (Control):     0x"},
        {twelve, "  CDB 11 (Control):    0x"},    {sixteen, "  CDB 15 (Control):    0x"},
        {thirtyTwo, "  CDB 1 (Control):     0x"},
    };
    for (size_t length = 0; length <= 33; ++length) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(length, 0xFF); // all ones: any read past a field shows
        const std::string text = withCdb(bytes).toString();
        const Layout layout = layoutOf(length);
        EXPECT_NE(text.find("\nSCSI Command Descriptor Block (Typical " + std::to_string(length) + "-byte CDB):\n"),
                  std::string::npos);
        EXPECT_EQ(fieldLines(text), lineCounts.at(layout));
        EXPECT_EQ(text.find("  CDB 0 (Op Code):     0xFF (255)\n") != std::string::npos, layout != none);
        const bool serAct = layout == head || layout == ten || layout == twelve || layout == sixteen;
        EXPECT_EQ(text.find("  CDB 1 (Misc/SerAct): 0xFF (255)\n") != std::string::npos, serAct);
        EXPECT_EQ(text.find("    Serv Action:       0x") != std::string::npos, layout == ten || layout == twelve);
        for (const auto& [other, label] : marker)
            EXPECT_EQ(text.find(label) != std::string::npos, other == layout) << label;
        EXPECT_TRUE(text.ends_with("  Data None                 : False\n"));
    }
}

TEST(ScsiTextForm, DerivedLines) {
    struct Row {
        std::vector<uint8_t> cdb;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {{0x28, 0, 0, 0, 0, 0x10, 0, 0, 0x08, 0},
         {"    Log Block Addr:    0x00000010 (16)\n", "    Alloc Length:      0x0008 (8)\n"}},
        {{0x7F, 0, 0, 0, 0, 0, 0}, {"    Command Code:      0x1F (31)\n", "    Group Code:        0x3 (3)\n"}},
        {{0x88, 0xA5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0},
         {"    Misc CDB Info:     0xA5 (165)\n", "    Log Block Addr:    0xFFFFFFFFFFFFFFFF (18446744073709551615)\n"}},
        {{0x28, 0xA5, 0, 0, 0, 0, 0, 0, 0, 0},
         {"    Misc CDB Info:     0x5 (5)\n", "    Serv Action:       0x05 (5)\n"}},
        {{0x08, 0xFF, 0x12, 0x34, 0x01, 0x02},
         {"    Misc CDB Info:     0x7 (7)\n", "    Log Block Addr:    0x1F1234 (2036276)\n"}},
        {{0xA8, 0, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04, 0, 0},
         {"    Alloc Length:      0x01020304 (16909060)\n", "  CDB 10 (Misc Info):  0x00 (0)\n"}},
    };
    for (const Row& row : rows) {
        const std::string text = withCdb(row.cdb).toString();
        for (const auto& line : row.lines) EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
    std::vector<uint8_t> cdb32(32, 0);
    cdb32[10] = 0xFF;
    for (int i = 20; i < 28; ++i) cdb32[i] = uint8_t(i);
    const std::string text = withCdb(cdb32).toString();
    for (const char* line :
         {"    Misc Info (Low):   0x7 (7)\n", "    Forced Unit Acc:   0x1 (1)\n", "    Disable Page Out:  0x1 (1)\n",
          "    Misc Info (high):  0x7 (7)\n", "    Misc CDB Info:     0x1415161718191A1B (1447087143713839643)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}
