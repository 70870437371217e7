#include "zelt/commands/commands_scsi/Commands_SCSI.h"

#include <string_view>

#include "zelt/commands/commands_ata/CommandText.h"
#include "zelt/commands/commands_ata/CommandXml.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlNames.h"

namespace zelt::commands::scsi {

namespace {

// A literal, not a namespace-scope string: commands may be built during static initialisation.
constexpr const char* commandSetName = "SCSI";

// One line of the CDB dump: the big-endian value of width bytes from first, shifted right and
// masked (mask 0: no mask), shown with digits hex digits behind a 25-character label.
struct Line {
    std::string_view label;
    uint8_t first;
    uint8_t width;
    uint8_t shift;
    uint64_t mask;
    uint8_t digits;
};

constexpr Line byteLine(std::string_view label, uint8_t index) { return {label, index, 1, 0, 0, 2}; }

// The labels are fixed per CDB length whatever the operation code.
constexpr Line headLines[] = {
    byteLine("  CDB 0 (Op Code):     0x", 0),
    {"    Command Code:      0x", 0, 1, 0, 0x1F, 2},
    {"    Group Code:        0x", 0, 1, 5, 0, 1},
};

constexpr Line miscSerActLine = byteLine("  CDB 1 (Misc/SerAct): 0x", 1);

constexpr Line lines6[] = {
    byteLine("  CDB 1 (Misc/LBA):    0x", 1),
    {"    Misc CDB Info:     0x", 1, 1, 5, 0, 1},
    byteLine("  CDB 2 (LBA):         0x", 2),
    byteLine("  CDB 3 (LBA):         0x", 3),
    {"    Log Block Addr:    0x", 1, 3, 0, 0x1FFFFF, 6},
    byteLine("  CDB 4 (Alloc Len):   0x", 4),
    byteLine("  CDB 5 (Control):     0x", 5),
};

// Shared by the 10- and 12-byte layouts, after the "Misc/SerAct" line.
constexpr Line lines10and12[] = {
    {"    Misc CDB Info:     0x", 1, 1, 5, 0, 1}, {"    Serv Action:       0x", 1, 1, 0, 0x1F, 2},
    byteLine("  CDB 2 (LBA):         0x", 2),     byteLine("  CDB 3 (LBA):         0x", 3),
    byteLine("  CDB 4 (LBA):         0x", 4),     byteLine("  CDB 5 (LBA):         0x", 5),
    {"    Log Block Addr:    0x", 2, 4, 0, 0, 8},
};

constexpr Line lines10[] = {
    byteLine("  CDB 6 (Misc Info):   0x", 6), byteLine("  CDB 7 (Alloc Len):   0x", 7),
    byteLine("  CDB 8 (Alloc Len):   0x", 8), {"    Alloc Length:      0x", 7, 2, 0, 0, 4},
    byteLine("  CDB 9 (Control):     0x", 9),
};

constexpr Line lines12[] = {
    byteLine("  CDB 6 (Alloc Len):   0x", 6),     byteLine("  CDB 7 (Alloc Len):   0x", 7),
    byteLine("  CDB 8 (Alloc Len):   0x", 8),     byteLine("  CDB 9 (Alloc Len):   0x", 9),
    {"    Alloc Length:      0x", 6, 4, 0, 0, 8}, byteLine("  CDB 10 (Misc Info):  0x", 10),
    byteLine("  CDB 11 (Control):    0x", 11),
};

constexpr Line lines16[] = {
    byteLine("    Misc CDB Info:     0x", 1),      byteLine("  CDB 2 (LBA):         0x", 2),
    byteLine("  CDB 3 (LBA):         0x", 3),      byteLine("  CDB 4 (LBA):         0x", 4),
    byteLine("  CDB 5 (LBA):         0x", 5),      byteLine("  CDB 6 (LBA):         0x", 6),
    byteLine("  CDB 7 (LBA):         0x", 7),      byteLine("  CDB 8 (LBA):         0x", 8),
    byteLine("  CDB 9 (LBA):         0x", 9),      {"    Log Block Addr:    0x", 2, 8, 0, 0, 16},
    byteLine("  CDB 10 (Alloc Len):  0x", 10),     byteLine("  CDB 11 (Alloc Len):  0x", 11),
    byteLine("  CDB 12 (Alloc Len):  0x", 12),     byteLine("  CDB 13 (Alloc Len):  0x", 13),
    {"    Alloc Length:      0x", 10, 4, 0, 0, 8}, byteLine("  CDB 14 (Misc Info):  0x", 14),
    byteLine("  CDB 15 (Control):    0x", 15),
};

constexpr Line lines32[] = {
    byteLine("  CDB 1 (Control):     0x", 1),         byteLine("  CDB 2 (CDB Info):    0x", 2),
    byteLine("  CDB 3 (CDB Info):    0x", 3),         byteLine("  CDB 4 (CDB Info):    0x", 4),
    byteLine("  CDB 5 (CDB Info):    0x", 5),         byteLine("  CDB 6 (CDB Info):    0x", 6),
    byteLine("  CDB 7 (Add CDB Len): 0x", 7),         byteLine("  CDB 8 (Serv Action): 0x", 8),
    byteLine("  CDB 9 (Serv Action): 0x", 9),         {"    Service Action:    0x", 8, 2, 0, 0, 4},
    byteLine("  CDB 10:              0x", 10),        {"    Misc Info (Low):   0x", 10, 1, 0, 0x07, 1},
    {"    Forced Unit Acc:   0x", 10, 1, 3, 0x01, 1}, {"    Disable Page Out:  0x", 10, 1, 4, 0x01, 1},
    {"    Misc Info (high):  0x", 10, 1, 5, 0, 1},    byteLine("  CDB 11 (Misc Info):  0x", 11),
    byteLine("  CDB 12 (LBA):        0x", 12),        byteLine("  CDB 13 (LBA):        0x", 13),
    byteLine("  CDB 14 (LBA):        0x", 14),        byteLine("  CDB 15 (LBA):        0x", 15),
    byteLine("  CDB 16 (LBA):        0x", 16),        byteLine("  CDB 17 (LBA):        0x", 17),
    byteLine("  CDB 18 (LBA):        0x", 18),        byteLine("  CDB 19 (LBA):        0x", 19),
    {"    Log Block Addr:    0x", 12, 8, 0, 0, 16},   byteLine("  CDB 20 (Misc Info):  0x", 20),
    byteLine("  CDB 21 (Misc Info):  0x", 21),        byteLine("  CDB 22 (Misc Info):  0x", 22),
    byteLine("  CDB 23 (Misc Info):  0x", 23),        byteLine("  CDB 24 (Misc Info):  0x", 24),
    byteLine("  CDB 25 (Misc Info):  0x", 25),        byteLine("  CDB 26 (Misc Info):  0x", 26),
    byteLine("  CDB 27 (Misc Info):  0x", 27),        {"    Misc CDB Info:     0x", 20, 8, 0, 0, 16},
    byteLine("  CDB 28 (Alloc Len):  0x", 28),        byteLine("  CDB 29 (Alloc Len):  0x", 29),
    byteLine("  CDB 30 (Alloc Len):  0x", 30),        byteLine("  CDB 31 (Alloc Len):  0x", 31),
    {"    Alloc Length:      0x", 28, 4, 0, 0, 8},
};

// Each layout reads only below the length that selects it, so the dump reads the CDB's raw
// bytes without a check per byte; these asserts keep it that way.
template <size_t N>
constexpr bool fits(const Line (&lines)[N], size_t length) {
    for (const Line& line : lines)
        if (line.label.size() != 25 || !line.label.ends_with("0x") || line.first + line.width > length ||
            line.width == 0 || line.width > 8)
            return false;
    return true;
}
static_assert(fits(headLines, 6) && fits(lines6, 6) && fits(lines10and12, 10) && fits(lines10, 10) &&
              fits(lines12, 12) && fits(lines16, 16) && fits(lines32, 32));
static_assert(miscSerActLine.label.size() == 25 && miscSerActLine.first == 1);

void appendLine(std::string& out, const uint8_t* cdb, const Line& line) {
    uint64_t value = 0;
    for (size_t i = 0; i < line.width; ++i) value = (value << 8) | cdb[line.first + i];
    value >>= line.shift;
    if (line.mask != 0) value &= line.mask;
    text::appendField(out, line.label, value, line.digits);
}

template <size_t N>
void appendLines(std::string& out, const uint8_t* cdb, const Line (&lines)[N]) {
    for (const Line& line : lines) appendLine(out, cdb, line);
}

// Fields are at most 16 digits and 20 decimal digits: 25 + 16 + 2 + 20 + 2 bytes a line.
constexpr size_t maxLineSize = 65;

} // namespace

Command::Command(std::string name) : zelt::core::Command(commandSetName, std::move(name)) {}

std::unique_ptr<zelt::core::Command> Command::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::Command>(*this, getName());
}

void Command::copyFrom(const Command& other) {
    cdb_ = other.cdb_;
    flags_ = other.flags_;
    lba_ = other.lba_;
    transferBlocks_ = other.transferBlocks_;
    transferBytes_ = other.transferBytes_;
    zelt::core::Command::copyFrom(other);
}

void Command::appendTo(std::string& out) const {
    const size_t length = cdb_.size();
    const uint8_t* cdb = cdb_.data();
    out.append(getName());
    out.push_back('\n');
    out.append(zelt::core::Strings::toHexDump(cdb_, 8));
    out.append("\n\nSCSI Command Descriptor Block (Typical ");
    text::appendDecimal(out, length);
    out.append("-byte CDB):\n");
    if (length > 5) {
        appendLines(out, cdb, headLines);
        if (length == 32) {
            appendLines(out, cdb, lines32);
        } else if (length == 6) {
            appendLines(out, cdb, lines6);
        } else {
            appendLine(out, cdb, miscSerActLine);
            if (length == 10 || length == 12) {
                appendLines(out, cdb, lines10and12);
                if (length == 10) appendLines(out, cdb, lines10);
                else appendLines(out, cdb, lines12);
            } else if (length == 16) {
                appendLines(out, cdb, lines16);
            }
        }
    }
    out.append("\nFlags:\n");
    text::appendFlag(out, "  Data In   (From Drive)    : ", flags_.DataIn);
    text::appendFlag(out, "  Data Out    (To Drive)    : ", flags_.DataOut);
    text::appendFlag(out, "  Data None                 : ", flags_.DataNone);
}

std::string Command::toString() const {
    const size_t length = cdb_.size();
    // The hex dump takes 4 bytes per CDB byte and 8 per row; the longest layout has 43 lines.
    std::string out;
    out.reserve(getName().size() + 160 + length * 5 + 16 + (length > 5 ? 43 * maxLineSize : 0));
    appendTo(out);
    return out;
}

std::unique_ptr<zelt::core::xml::XmlObject> Command::toXmlObject() const {
    namespace keys = zelt::core::xml::attributeKeys;
    auto object = xml::commandObject(*this);
    auto cdb = zelt::core::XmlConverter::payloadToXml(cdb_);
    cdb->setAttribute(keys::name, "cdb");
    object->addProperty(std::move(cdb));
    object->addProperty(xml::numberProperty("lba", "uint64", 8, lba_));
    object->addProperty(xml::numberProperty("transferBlocks", "uint32", 4, transferBlocks_));
    object->addProperty(xml::numberProperty("transferBytes", "uint64", 8, transferBytes_));
    return object;
}

std::unique_ptr<Command> createFromATA(const zelt::commands::ata::Command& command, uint32_t logicalSectorSize) {
    const auto& current = command.getCurrentTaskFile();
    const auto& previous = command.getPreviousTaskFile();
    const auto& flags = command.getFlags();
    const uint32_t blocks = command.getTransferBlocks();
    const bool extended = flags.Extended;

    uint8_t cdb[16] = {};
    size_t length;
    if (extended) {
        // ATA PASS-THROUGH (16): EXTEND set; each field's high byte before its low byte.
        length = 16;
        const uint8_t bytes[16] = {0x85,
                                   0x01,
                                   0x00,
                                   previous.Feature,
                                   current.Feature,
                                   previous.SectorCount,
                                   current.SectorCount,
                                   previous.LBALow,
                                   current.LBALow,
                                   previous.LBAMid,
                                   current.LBAMid,
                                   previous.LBAHigh,
                                   current.LBAHigh,
                                   current.Device,
                                   current.Command,
                                   current.Unused};
        std::copy(std::begin(bytes), std::end(bytes), cdb);
    } else {
        length = 12;
        const uint8_t bytes[12] = {0xA1,
                                   0x00,
                                   0x00,
                                   current.Feature,
                                   current.SectorCount,
                                   current.LBALow,
                                   current.LBAMid,
                                   current.LBAHigh,
                                   current.Device,
                                   current.Command,
                                   0x00,
                                   current.Unused};
        std::copy(std::begin(bytes), std::end(bytes), cdb);
    }

    // A data command with zero count registers takes its count from the transfer blocks. The
    // COUNT field's 0 stands for its largest count; beyond that the count would be cut and the
    // drive would move fewer sectors than the buffer holds, so no command is built.
    if (flags.DataIn || flags.DataOut) {
        if (extended && current.SectorCount == 0 && previous.SectorCount == 0) {
            if (blocks > 0xFFFF) {
                if (blocks > 0x10000) {
                    ZELT_LOG(warning) << "The ATA-SCSI command wants to move " << blocks
                                      << " blocks, more than the 65536 that ATA PASS-THROUGH (16) can carry";
                    return nullptr;
                }
                ZELT_LOG(warning)
                    << "The ATA-SCSI command wants to send more than 0xFFFF bytes of data. Chopping it down";
            }
            cdb[6] = uint8_t(blocks & 0xFF);
            cdb[5] = uint8_t((blocks >> 8) & 0xFF);
        } else if (!extended && current.SectorCount == 0) {
            if (blocks > 0xFF) {
                if (blocks > 0x100) {
                    ZELT_LOG(warning) << "The ATA-SCSI command wants to move " << blocks
                                      << " blocks, more than the 256 that ATA PASS-THROUGH (12) can carry";
                    return nullptr;
                }
                ZELT_LOG(warning)
                    << "The ATA-SCSI command wants to send more than 0xFF bytes of data. Chopping it down";
            }
            cdb[4] = uint8_t(blocks & 0xFF);
        }
    }

    // PROTOCOL (shifted into bits 4-1): DMA, PIO Data-In, PIO Data-Out, Execute Device
    // Diagnostic, Non-data; DMA is tested before the direction.
    if (flags.DMA) cdb[1] |= 0x0C;
    else if (flags.DataIn) cdb[1] |= 0x08;
    else if (flags.DataOut) cdb[1] |= 0x0A;
    else if (flags.DeviceDiagnostic) cdb[1] |= 0x10;
    else cdb[1] |= 0x06;

    // T_DIR, BYT_BLOK and the length in COUNT; CK_COND always, so the registers come back in the
    // sense data. T_TYPE 0: 512-byte blocks; 1: the drive's logical sectors.
    const bool logicalUnits =
        logicalSectorSize != 0 && logicalSectorSize != 512 && zelt::commands::ata::countsLogicalSectors(command);
    const uint64_t unit = logicalUnits ? logicalSectorSize : 512;
    if (flags.DataOut) cdb[2] |= 0x06;
    else if (!flags.DataNone) cdb[2] |= 0x0E;
    if (logicalUnits && !flags.DataNone) cdb[2] |= 0x10;
    cdb[2] |= 0x20;

    std::unique_ptr<Command> result;
    // The buffer holds exactly what the CDB asks for, in the CDB's own unit.
    if (flags.DataIn) {
        result = std::make_unique<ReadCommand>(command.getName());
        CdbPlacement::store(*result, Also::bytes, blocks * unit);
    } else if (flags.DataOut) {
        result = std::make_unique<WriteCommand>(command.getName());
        CdbPlacement::store(*result, Also::bytes, blocks * unit);
    } else {
        result = std::make_unique<NonDataCommand>(command.getName());
    }
    result->getCdb() = zelt::core::Payload(cdb, length);
    return result;
}

} // namespace zelt::commands::scsi
