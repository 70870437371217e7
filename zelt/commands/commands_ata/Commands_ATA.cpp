#include "zelt/commands/commands_ata/Commands_ATA.h"

#include <string_view>

#include "zelt/commands/commands_ata/CommandText.h"
#include "zelt/commands/commands_ata/CommandXml.h"
#include "zelt/core/Clone.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlNames.h"

namespace zelt::commands::ata {

namespace {

// Every label is 23 characters and ends in "0x"; two carry the name of what the drive returns.
constexpr std::string_view registerLabels[8] = {
    "  Feature / Error  : 0x", "  Sector Count     : 0x", "  LBA Low          : 0x", "  LBA Mid          : 0x",
    "  LBA High         : 0x", "  Device           : 0x", "  Command / Status : 0x", "  Unused           : 0x",
};
static_assert([] {
    for (auto label : registerLabels)
        if (label.size() != 23 || !label.ends_with("0x")) return false;
    return true;
}());

constexpr std::string_view flagLabels[8] = {
    "  Data In   (From Drive)    : ", "  Data Out    (To Drive)    : ", "  Data None                 : ",
    "  Device Diagnostic         : ", "  DMA                       : ", "  Extended                  : ",
    "  Ignore Driver Limitations : ", "  Clear Prior Sticky Abort  : ",
};
static_assert([] {
    for (auto label : flagLabels)
        if (label.size() != 30) return false;
    return true;
}());

// Line length of a register (label, two digits, " (", up to three digits, ")\n") and of a flag.
constexpr size_t taskFileTextSize = 8 * (23 + 2 + 2 + 3 + 2);
constexpr size_t flagsTextSize = 8 * (30 + 6);

// A literal, not a namespace-scope string: commands may be built during static initialisation.
constexpr const char* commandSetName = "ATA";

} // namespace

void TaskFile::appendTo(std::string& out, const TaskFile& taskFile) {
    const uint8_t registers[8] = {taskFile.Feature, taskFile.SectorCount, taskFile.LBALow,  taskFile.LBAMid,
                                  taskFile.LBAHigh, taskFile.Device,      taskFile.Command, taskFile.Unused};
    for (size_t i = 0; i < 8; ++i) text::appendField(out, registerLabels[i], registers[i], 2);
}

std::string TaskFile::toString(const TaskFile& taskFile) {
    std::string out;
    out.reserve(taskFileTextSize);
    appendTo(out, taskFile);
    return out;
}

Command::Command(std::string name) : zelt::core::Command(commandSetName, std::move(name)) {}

std::unique_ptr<zelt::core::Command> Command::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::Command>(*this, getName());
}

void Command::copyFrom(const Command& other) {
    currentTaskFile_ = other.currentTaskFile_;
    flags_ = other.flags_;
    lba_ = other.lba_;
    previousTaskFile_ = other.previousTaskFile_;
    transferBlocks_ = other.transferBlocks_;
    zelt::core::Command::copyFrom(other);
}

void Command::appendTo(std::string& out) const {
    out.append(getName());
    out.append("\nCurrent Task File:\n");
    TaskFile::appendTo(out, currentTaskFile_);
    out.push_back('\n');
    if (flags_.Extended) {
        out.append("Previous Task File:\n");
        TaskFile::appendTo(out, previousTaskFile_);
        out.push_back('\n');
    }
    out.append("Flags:\n");
    const bool values[8] = {flags_.DataIn,
                            flags_.DataOut,
                            flags_.DataNone,
                            flags_.DeviceDiagnostic,
                            flags_.DMA,
                            flags_.Extended,
                            flags_.IgnoreDriverLimitations,
                            flags_.ClearPriorStickyAbort};
    for (size_t i = 0; i < 8; ++i) text::appendFlag(out, flagLabels[i], values[i]);
}

std::string Command::toString() const {
    std::string out;
    out.reserve(getName().size() + 64 + 2 * taskFileTextSize + flagsTextSize);
    appendTo(out);
    return out;
}

std::unique_ptr<zelt::core::xml::XmlObject> Command::toXmlObject() const {
    namespace keys = zelt::core::xml::attributeKeys;
    auto object = xml::commandObject(*this);

    auto current = zelt::core::XmlConverter::bytesToXml(&currentTaskFile_, sizeof(TaskFile));
    current->setAttribute(keys::name, "currentTaskFile");
    auto previous = zelt::core::XmlConverter::bytesToXml(&previousTaskFile_, sizeof(TaskFile));
    previous->setAttribute(keys::name, "previousTaskFile");
    auto blocks = xml::numberProperty("transferBlocks", "uint32", 4, transferBlocks_);

    object->addProperty(std::move(current));
    object->addProperty(std::move(previous));
    object->addProperty(std::move(blocks));
    return object;
}

bool countsLogicalSectors(const Command& command) {
    switch (command.getCurrentTaskFile().Command) {
    case 0x20:
    case 0x24:
    case 0x25:
    case 0x29:
    case 0xC4:
    case 0xC8: // READ SECTORS/DMA/MULTIPLE (EXT)
    case 0x30:
    case 0x34:
    case 0x35:
    case 0x39:
    case 0xC5:
    case 0xCA: // WRITE SECTORS/DMA/MULTIPLE (EXT)
    case 0x3D:
    case 0xCE: // WRITE DMA/MULTIPLE FUA EXT
    case 0x60:
    case 0x61: // READ/WRITE FPDMA QUEUED
        return true;
    default:
        return false;
    }
}

} // namespace zelt::commands::ata
