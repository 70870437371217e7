#include "zelt/commands/commands_nvme/Commands_NVME.h"

#include <cstddef>
#include <string_view>

#include "zelt/commands/commands_ata/CommandText.h"
#include "zelt/core/Attribute.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"

namespace zelt::commands::nvme {

namespace {

// Row indices, in table order.
enum class CommandId : size_t {
#define NVME_COMMAND(Class, ...) Class,
#include "zelt/commands/commands_nvme/CommandTable.h"
};

enum class SetterId : size_t {
#define NVME_SETTER(Class, Setter, ...) Class##_##Setter,
#define NVME_SLOT(Class, Setter, ...) Class##_##Setter,
#define NVME_SETTER2(Class, Setter, ...) Class##_##Setter,
#include "zelt/commands/commands_nvme/CommandTable.h"
};

constexpr CommandRow commandRows[] = {
#define NVME_COMMAND(Class, Name, Base, Dir, Opcode, Admin, Async, Cdw10, Cdw12, Bytes) \
    {#Class, Name, Direction::Dir, Opcode, Admin, Async, Cdw10, Cdw12, Bytes},
#include "zelt/commands/commands_nvme/CommandTable.h"
};

#define NVME_SETTER_ROW(Class, Setter, Rule, Dword, Low, Width, Length) \
    {#Class, #Setter, FieldRule::Rule, Dword, Low, Width, LengthRule::Length},
constexpr SetterRow setterRows[] = {
#define NVME_SETTER(Class, Setter, Arg, ...) NVME_SETTER_ROW(Class, Setter, __VA_ARGS__)
#define NVME_SLOT(Class, Setter, Arg, ...) NVME_SETTER_ROW(Class, Setter, __VA_ARGS__)
#define NVME_SETTER2(Class, Setter, Arg, Arg2, ...) NVME_SETTER_ROW(Class, Setter, __VA_ARGS__)
#include "zelt/commands/commands_nvme/CommandTable.h"
};
#undef NVME_SETTER_ROW

// Fields lie inside their dwords; a transcription slip in the table fails the build.
constexpr bool rowsAreSound() {
    for (const SetterRow& row : setterRows) {
        if (row.dword < 10 || row.dword > 15 || row.low + row.width > 32) return false;
        const bool twoDwords =
            row.rule == FieldRule::Qword || row.rule == FieldRule::Spill || row.rule == FieldRule::Extension;
        if (twoDwords && row.dword > 14) return false;
        if (row.rule != FieldRule::NoField && row.width == 0) return false;
    }
    return true;
}
static_assert(rowsAreSound());

// In flag order; the first three are also the ATA command's labels.
constexpr std::string_view flagLabels[6] = {
    "  Data In   (From Drive)    : ", "  Data Out    (To Drive)    : ", "  Data None                 : ",
    "  Data Bi   (In and Out)    : ", "  Admin                     : ", "  Asynchronous              : ",
};
constexpr bool flagLabelsAreSound() {
    for (auto label : flagLabels)
        if (label.size() != 30) return false;
    return true;
}
static_assert(flagLabelsAreSound());

constexpr uint32_t maskOf(unsigned width) { return width >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << width) - 1u; }

void writeBits(uint32_t& dword, unsigned low, unsigned width, uint64_t value) {
    const uint32_t mask = maskOf(width) << low;
    dword = (dword & ~mask) | ((uint32_t(value) << low) & mask);
}

} // namespace

std::span<const CommandRow> commandTable() { return commandRows; }
std::span<const SetterRow> setterTable() { return setterRows; }

// ---- Command ------------------------------------------------------------------------------------

Command::Command(const std::string& name) : QueueableCommand("NVME", name) {}

std::unique_ptr<core::Command> Command::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::Command>(*this, getName());
}

void Command::copyFrom(const Command& other) {
    entry_ = other.entry_;
    flags_ = other.flags_;
    transferBlocks_ = other.transferBlocks_;
    transferBytes_ = other.transferBytes_;
    submissionQueueId_ = other.submissionQueueId_;
    QueueableCommand::copyFrom(other);
}

bool Command::isVendorSpecific() const { return entry_.opcode >= (flags_.Admin ? 0xC0 : 0x80); }

uint32_t Command::getDataLength(uint32_t blockSize) const {
    uint32_t result = 0;
    if (transferBlocks_ != 0) {
        result = (blockSize != 0 ? blockSize : 512u) * transferBlocks_; // wraps, as documented
    } else if (transferBytes_ != 0) {
        if (transferBytes_ > 0xFFFFFFFFull)
            ZELT_LOG(warning)
                << "The NVMe command wants to send more than 0xFFFFFFFFF bytes of data. Chopping it down.";
        result = uint32_t(transferBytes_);
    }
    ZELT_LOG(info) << "Transfer Bytes: " << result;
    return result;
}

void Command::setDirection(Direction direction) {
    if (direction == Direction::Inherited) return;
    flags_.DataIn = direction == Direction::In;
    flags_.DataOut = direction == Direction::Out;
    flags_.DataNone = direction == Direction::None;
    flags_.DataBi = direction == Direction::Bi;
}

void Command::construct(const CommandRow& row) {
    setDirection(row.direction);
    flags_.Admin = row.admin;
    if (row.asynchronous) flags_.Asynchronous = true;
    entry_.opcode = row.opcode;
    entry_.cdw10 = row.cdw10;
    entry_.cdw12 = row.cdw12;
    if (row.transferBytes != 0) setTransferBytes(row.transferBytes);
}

void Command::apply(const SetterRow& row, uint64_t value, uint64_t second) {
    uint32_t& dword = entry_.commandDword(row.dword);
    switch (row.rule) {
    case FieldRule::Bits:
        writeBits(dword, row.low, row.width, value);
        break;
    case FieldRule::Dword:
        dword = uint32_t(value) & maskOf(row.width);
        break;
    case FieldRule::Qword:
        dword = uint32_t(value);
        entry_.commandDword(row.dword + 1u) = uint32_t(value >> 32);
        break;
    case FieldRule::Spill:
        writeBits(dword, row.low, row.width, value);
        writeBits(entry_.commandDword(row.dword + 1u), 0, 32u - row.width, uint32_t(value) >> row.width);
        break;
    case FieldRule::OnlyOne:
        writeBits(dword, row.low, 1, value == 1 ? 1 : 0);
        break;
    case FieldRule::CountMinusOne:
        dword = uint32_t(value) - 1u;
        break;
    case FieldRule::NoField:
        break;
    case FieldRule::Extension:
        writeBits(dword, row.low, row.width, value);
        if (value == 1) writeBits(entry_.commandDword(row.dword + 1u), 0, 16, second);
        break;
    }
    switch (row.length) {
    case LengthRule::Keep:
        break;
    case LengthRule::Bytes:
        transferBytes_ = value;
        break;
    case LengthRule::Dwords:
        transferBytes_ = value * 4u;
        break;
    case LengthRule::ZeroBasedDwords:
        transferBytes_ = (value + 1u) * 4u;
        break;
    case LengthRule::ZeroBasedRanges:
        transferBytes_ = (value + 1u) * 16u;
        break;
    case LengthRule::ZeroBasedBlocks:
        transferBlocks_ = uint32_t(value) + 1u;
        break;
    case LengthRule::NoneWhenOne:
        if (value == 1) transferBytes_ = 0;
        break;
    }
}

// ---- Text and XML forms -------------------------------------------------------------------------

void Command::appendTo(std::string& out) const {
    out.append(getName());
    out.push_back('\n');
    out.append(core::Strings::toHexDump(&entry_, int(sizeof entry_), 8));
    out.append("\n\n");
    entry_.appendTo(out);
    out.append("\nFlags:\n");
    const bool values[6] = {flags_.DataIn, flags_.DataOut, flags_.DataNone,
                            flags_.DataBi, flags_.Admin,   flags_.Asynchronous};
    for (size_t i = 0; i < 6; ++i) text::appendFlag(out, flagLabels[i], values[i]);
}

std::string Command::toString() const {
    std::string out;
    out.reserve(2048); // the dump of any NVMe command is about 1.7 KB
    appendTo(out);
    return out;
}

std::unique_ptr<core::xml::XmlObject> Command::toXmlObject() const {
    auto object = std::make_unique<core::xml::XmlObject>();
    object->setAttribute("category", "command");
    object->setAttribute("name", getName());
    object->setAttribute("type", getCommandSet());

    auto entry = core::XmlConverter::bytesToXml(&entry_, sizeof entry_);
    entry->setAttribute("name", "nvmeCmd");
    object->addProperty(std::move(entry));

    const core::Attribute blocks("transferBlocks", "transferBlocks", core::Attribute::uint32Type());
    const core::Attribute bytes("transferBytes", "transferBytes", core::Attribute::uint64Type());
    const core::Attribute queue("submissionQueueId", "submissionQueueId", core::Attribute::uint16Type());
    object->addProperty(core::XmlConverter::attributeToXml(core::Attribute(blocks, transferBlocks_)));
    object->addProperty(core::XmlConverter::attributeToXml(core::Attribute(bytes, transferBytes_)));
    object->addProperty(core::XmlConverter::attributeToXml(core::Attribute(queue, submissionQueueId_)));
    return object;
}

// ---- Intermediate classes -----------------------------------------------------------------------

GenericCommand::GenericCommand(const std::string& name) : Command(name) { setDirection(Direction::None); }

AdminCommand::AdminCommand() : GenericCommand("AdminCommand") { getFlags().Admin = true; }

IoCommand::IoCommand() : GenericCommand("IoCommand") { getFlags().Admin = false; }

VendorSpecific::VendorSpecific() : VendorSpecific("VendorSpecific") {}

VendorSpecific::VendorSpecific(const std::string& name) : Command(name) { getFlags().Admin = true; }

NonDataCommand::NonDataCommand(const std::string& name) : Command(name) { setDirection(Direction::None); }

ReadCommand::ReadCommand(const std::string& name) : Command(name) { setDirection(Direction::In); }

WriteCommand::WriteCommand(const std::string& name) : Command(name) { setDirection(Direction::Out); }

BiDirectionalCommand::BiDirectionalCommand(const std::string& name) : Command(name) { setDirection(Direction::Bi); }

// ---- The catalogue: constructors and setters, each handing its row to the rule helpers ----------

#define NVME_COMMAND(Class, Name, Base, ...) \
    Class::Class() : Base(Name) { construct(commandRows[size_t(CommandId::Class)]); }
#define NVME_SETTER(Class, Setter, Arg, ...) \
    void Class::Setter(Arg value) { apply(setterRows[size_t(SetterId::Class##_##Setter)], uint64_t(value)); }
#define NVME_SLOT(Class, Setter, Arg, ...) NVME_SETTER(Class, Setter, Arg)
#define NVME_SETTER2(Class, Setter, Arg, Arg2, ...)                                               \
    void Class::Setter(Arg value, Arg2 second) {                                                  \
        apply(setterRows[size_t(SetterId::Class##_##Setter)], uint64_t(value), uint64_t(second)); \
    }
#include "zelt/commands/commands_nvme/CommandTable.h"

} // namespace zelt::commands::nvme
