#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

#include "zelt/core/device/Command.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::commands::ata {

// The eight ATA registers, in the byte order that the XML value and the pass-through copies use.
// The same record holds what the drive returns, hence Error in Feature and Status in Command.
struct TaskFile {
    uint8_t Feature = 0;
    uint8_t SectorCount = 0;
    uint8_t LBALow = 0;
    uint8_t LBAMid = 0;
    uint8_t LBAHigh = 0;
    uint8_t Device = 0;
    uint8_t Command = 0;
    uint8_t Unused = 0;

    // Eight lines "<label>0x<2 hex digits> (<decimal>)\n", Feature first.
    static std::string toString(const TaskFile& taskFile);
    static void appendTo(std::string& out, const TaskFile& taskFile);
};
static_assert(sizeof(TaskFile) == 8, "a task file is copied as eight bytes");
static_assert(offsetof(TaskFile, Feature) == 0 && offsetof(TaskFile, SectorCount) == 1 &&
              offsetof(TaskFile, LBALow) == 2 && offsetof(TaskFile, LBAMid) == 3 && offsetof(TaskFile, LBAHigh) == 4 &&
              offsetof(TaskFile, Device) == 5 && offsetof(TaskFile, Command) == 6 && offsetof(TaskFile, Unused) == 7);

struct CommandFlags {
    bool DataIn = false;
    bool DataOut = false;
    bool DataNone = false;
    bool DeviceDiagnostic = false;
    bool DMA = false;
    bool Extended = false;
    bool IgnoreDriverLimitations = false;
    bool ClearPriorStickyAbort = true;
};
static_assert(sizeof(CommandFlags) == 8, "the flags are eight one-byte values");
static_assert(offsetof(CommandFlags, DataIn) == 0 && offsetof(CommandFlags, Extended) == 5 &&
              offsetof(CommandFlags, ClearPriorStickyAbort) == 7);

// A register of either task file: the eight current ones in task-file order, then the five
// previous ones that carry the upper bytes of 48-bit fields.
enum class Reg : uint8_t {
    Feature,
    SectorCount,
    LBALow,
    LBAMid,
    LBAHigh,
    Device,
    Command,
    Unused,
    PreviousFeature,
    PreviousSectorCount,
    PreviousLBALow,
    PreviousLBAMid,
    PreviousLBAHigh,
};
inline constexpr size_t registerCount = 13;

class Command : public zelt::core::Command {
public:
    explicit Command(std::string name);
    ~Command() override = default;

    // An object of this class itself, whatever the source's class, with every field equal.
    std::unique_ptr<zelt::core::Command> clone() const override;
    std::string toString() const override;
    std::unique_ptr<zelt::core::xml::XmlObject> toXmlObject() const override;
    using zelt::core::Command::copyFrom;
    virtual void copyFrom(const Command& other);

    TaskFile& getCurrentTaskFile() { return currentTaskFile_; }
    const TaskFile& getCurrentTaskFile() const { return currentTaskFile_; }
    TaskFile& getPreviousTaskFile() { return previousTaskFile_; }
    const TaskFile& getPreviousTaskFile() const { return previousTaskFile_; }
    CommandFlags& getFlags() { return flags_; }
    const CommandFlags& getFlags() const { return flags_; }
    uint32_t getTransferBlocks() const { return transferBlocks_; }
    void setTransferBlocks(uint32_t blocks) { transferBlocks_ = blocks; }
    uint64_t getLBA() const { return lba_; }

    // The text form appended to out (toString reserves once and calls this).
    void appendTo(std::string& out) const;

protected:
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;

private:
    friend struct Placement;

    TaskFile currentTaskFile_{.Device = 0x40};
    TaskFile previousTaskFile_;
    CommandFlags flags_;
    uint32_t transferBlocks_ = 0;
    uint64_t lba_ = 0;
};

// Whether the command's count (transferBlocks) is in the drive's logical sectors, as the reads
// and writes of the medium count, rather than in 512-byte blocks, as identify, logs, SMART,
// microcode, trusted and data set management data are counted. By the command register.
bool countsLogicalSectors(const Command& command);

// What a count setter does to transferBlocks: nothing, copy the value, or copy it with 0 standing
// for the largest count (256 or 65536).
enum class Blocks { registersOnly, copy, zeroIsMax };

// One fixed register value of a class row.
struct Fixed {
    Reg reg;
    uint8_t value;
};

// Options of a class row.
namespace table {
inline constexpr unsigned no = 0;
inline constexpr unsigned ext = 1; // 48-bit command: Extended set
inline constexpr unsigned diag = 2; // DeviceDiagnostic set
inline constexpr unsigned noSticky = 4; // ClearPriorStickyAbort cleared
} // namespace table

// The one place that reaches into a command's registers, for the constructors and rules below.
struct Placement {
    static uint8_t& at(Command& command, Reg reg) {
        static constexpr uint8_t TaskFile::*fields[8] = {&TaskFile::Feature, &TaskFile::SectorCount, &TaskFile::LBALow,
                                                         &TaskFile::LBAMid,  &TaskFile::LBAHigh,     &TaskFile::Device,
                                                         &TaskFile::Command, &TaskFile::Unused};
        size_t index = size_t(reg);
        return index < 8 ? command.currentTaskFile_.*fields[index] : command.previousTaskFile_.*fields[index - 8];
    }
    static void rememberLBA(Command& command, uint64_t lba) { command.lba_ = lba; }
    // What a class row fixes: the opcode, its options, the transfer blocks, further registers.
    static void fix(Command& command, uint8_t opcode, unsigned options, uint32_t blocks,
                    std::initializer_list<Fixed> fixed) {
        command.currentTaskFile_.Command = opcode;
        if (options & table::ext) command.flags_.Extended = true;
        if (options & table::diag) command.flags_.DeviceDiagnostic = true;
        if (options & table::noSticky) command.flags_.ClearPriorStickyAbort = false;
        command.transferBlocks_ = blocks;
        for (const Fixed& entry : fixed) at(command, entry.reg) = entry.value;
    }
};

// The register placement rules that every setter follows. Each rule names its argument type and
// the register bits it may write (mask), which the setter sweep of the tests checks.
namespace rules {

struct Mask {
    uint8_t bits[registerCount] = {};
    bool blocks = false; // may write transferBlocks
    bool lba = false; // may write lba
    bool direction = false; // may write the direction flags
};

constexpr Mask maskOf(std::initializer_list<Fixed> bits, bool blocks = false, bool lba = false) {
    Mask mask;
    for (const Fixed& entry : bits) mask.bits[size_t(entry.reg)] |= entry.value;
    mask.blocks = blocks;
    mask.lba = lba;
    return mask;
}

// LBA bits 27:0 into the address registers and Device bits 3:0; bits 31:28 reach only lba.
struct Address28 {
    using Arg = uint32_t;
    static void apply(Command& c, Arg value) {
        Placement::at(c, Reg::LBALow) = uint8_t(value);
        Placement::at(c, Reg::LBAMid) = uint8_t(value >> 8);
        Placement::at(c, Reg::LBAHigh) = uint8_t(value >> 16);
        uint8_t& device = Placement::at(c, Reg::Device);
        device = uint8_t((device & 0xF0) | ((value >> 24) & 0x0F));
        Placement::rememberLBA(c, value);
    }
    static constexpr Mask mask() {
        return maskOf({{Reg::LBALow, 0xFF}, {Reg::LBAMid, 0xFF}, {Reg::LBAHigh, 0xFF}, {Reg::Device, 0x0F}}, false,
                      true);
    }
};

// LBA bits 47:0 into the current and previous address registers; Device untouched.
struct Address48 {
    using Arg = uint64_t;
    static void apply(Command& c, Arg value) {
        Placement::at(c, Reg::LBALow) = uint8_t(value);
        Placement::at(c, Reg::LBAMid) = uint8_t(value >> 8);
        Placement::at(c, Reg::LBAHigh) = uint8_t(value >> 16);
        Placement::at(c, Reg::PreviousLBALow) = uint8_t(value >> 24);
        Placement::at(c, Reg::PreviousLBAMid) = uint8_t(value >> 32);
        Placement::at(c, Reg::PreviousLBAHigh) = uint8_t(value >> 40);
        Placement::rememberLBA(c, value);
    }
    static constexpr Mask mask() {
        return maskOf({{Reg::LBALow, 0xFF},
                       {Reg::LBAMid, 0xFF},
                       {Reg::LBAHigh, 0xFF},
                       {Reg::PreviousLBALow, 0xFF},
                       {Reg::PreviousLBAMid, 0xFF},
                       {Reg::PreviousLBAHigh, 0xFF}},
                      false, true);
    }
};

inline uint32_t countBlocks(uint32_t value, uint32_t max) { return value == 0 ? max : value; }

// SectorCount (and, for two bytes, previous SectorCount) from the value.
template <size_t bytes, Blocks effect>
struct Count {
    static_assert(bytes == 1 || bytes == 2);
    using Arg = std::conditional_t<bytes == 1, uint8_t, uint16_t>;
    static void apply(Command& c, Arg value) {
        Placement::at(c, Reg::SectorCount) = uint8_t(value);
        if constexpr (bytes == 2) Placement::at(c, Reg::PreviousSectorCount) = uint8_t(value >> 8);
        if constexpr (effect == Blocks::copy) c.setTransferBlocks(value);
        if constexpr (effect == Blocks::zeroIsMax) c.setTransferBlocks(countBlocks(value, bytes == 1 ? 256 : 65536));
    }
    static constexpr Mask mask() {
        Mask mask = maskOf({{Reg::SectorCount, 0xFF}}, effect != Blocks::registersOnly);
        if (bytes == 2) mask.bits[size_t(Reg::PreviousSectorCount)] = 0xFF;
        return mask;
    }
};
template <Blocks effect>
using Count8 = Count<1, effect>;
template <Blocks effect>
using Count16 = Count<2, effect>;

// The block count of the queued commands lives in the feature registers; 0 stands for 65536.
struct QueuedCount {
    using Arg = uint16_t;
    static void apply(Command& c, Arg value) {
        Placement::at(c, Reg::Feature) = uint8_t(value);
        Placement::at(c, Reg::PreviousFeature) = uint8_t(value >> 8);
        c.setTransferBlocks(countBlocks(value, 65536));
    }
    static constexpr Mask mask() { return maskOf({{Reg::Feature, 0xFF}, {Reg::PreviousFeature, 0xFF}}, true); }
};

struct Feature8 {
    using Arg = uint8_t;
    static void apply(Command& c, Arg value) { Placement::at(c, Reg::Feature) = value; }
    static constexpr Mask mask() { return maskOf({{Reg::Feature, 0xFF}}); }
};

struct Feature16 {
    using Arg = uint16_t;
    static void apply(Command& c, Arg value) {
        Placement::at(c, Reg::Feature) = uint8_t(value);
        Placement::at(c, Reg::PreviousFeature) = uint8_t(value >> 8);
    }
    static constexpr Mask mask() { return maskOf({{Reg::Feature, 0xFF}, {Reg::PreviousFeature, 0xFF}}); }
};

template <Reg reg>
struct Register {
    using Arg = uint8_t;
    static void apply(Command& c, Arg value) { Placement::at(c, reg) = value; }
    static constexpr Mask mask() { return maskOf({{reg, 0xFF}}); }
};

template <Reg reg, int bit>
struct FlagBit {
    static_assert(bit >= 0 && bit < 8);
    using Arg = bool;
    static void apply(Command& c, Arg value) {
        uint8_t& target = Placement::at(c, reg);
        target = value ? uint8_t(target | (1u << bit)) : uint8_t(target & ~(1u << bit));
    }
    static constexpr Mask mask() { return maskOf({{reg, uint8_t(1u << bit)}}); }
};

// Bits high:low of a register take the low bits of the value; the other bits are kept.
template <Reg reg, int high, int low>
struct BitField {
    static_assert(low >= 0 && low <= high && high < 8);
    static constexpr uint8_t field = uint8_t(((1u << (high - low + 1)) - 1) << low);
    using Arg = uint8_t;
    static void apply(Command& c, Arg value) {
        uint8_t& target = Placement::at(c, reg);
        target = uint8_t((target & ~field) | ((unsigned(value) << low) & field));
    }
    static constexpr Mask mask() { return maskOf({{reg, field}}); }
};

// The bytes of the value, low byte first, into the registers named; with Blocks::copy the value
// also becomes transferBlocks.
template <Blocks effect, Reg... regs>
struct Split {
    static constexpr size_t width = sizeof...(regs);
    static_assert(width == 2 || width == 4 || width == 6);
    static_assert(effect != Blocks::zeroIsMax);
    using Arg = std::conditional_t<width == 2, uint16_t, std::conditional_t<width == 4, uint32_t, uint64_t>>;
    static void apply(Command& c, Arg value) {
        int shift = 0;
        ((Placement::at(c, regs) = uint8_t(uint64_t(value) >> shift), shift += 8), ...);
        if constexpr (effect == Blocks::copy) c.setTransferBlocks(uint32_t(value));
    }
    static constexpr Mask mask() { return maskOf({{regs, 0xFF}...}, effect == Blocks::copy); }
};

// Generic48's previous count: the register and bits 15:8 of transferBlocks, the rest kept.
struct PreviousCountHigh {
    using Arg = uint8_t;
    static void apply(Command& c, Arg value) {
        Placement::at(c, Reg::PreviousSectorCount) = value;
        c.setTransferBlocks((c.getTransferBlocks() & ~uint32_t(0xFF00)) | (uint32_t(value) << 8));
    }
    static constexpr Mask mask() { return maskOf({{Reg::PreviousSectorCount, 0xFF}}, true); }
};

// Setters without an argument.
template <Reg reg, uint8_t value>
struct Assign {
    static void apply(Command& c) { Placement::at(c, reg) = value; }
    static constexpr Mask mask() { return maskOf({{reg, 0xFF}}); }
};

template <bool in, bool out, bool none>
struct Direction {
    static void apply(Command& c) {
        c.getFlags().DataIn = in;
        c.getFlags().DataOut = out;
        c.getFlags().DataNone = none;
    }
    static constexpr Mask mask() {
        Mask mask;
        mask.direction = true;
        return mask;
    }
};

} // namespace rules

// Category bases: each sets only its flags (and NonDataCommand its zero blocks).
class NonDataCommand : public Command {
public:
    explicit NonDataCommand(std::string name) : Command(std::move(name)) {
        getFlags().DataNone = true;
        setTransferBlocks(0);
    }
};

class PIOReadCommand : public Command {
public:
    explicit PIOReadCommand(std::string name) : Command(std::move(name)) { getFlags().DataIn = true; }
};

class PIOWriteCommand : public Command {
public:
    explicit PIOWriteCommand(std::string name) : Command(std::move(name)) { getFlags().DataOut = true; }
};

class DMAReadCommand : public Command {
public:
    explicit DMAReadCommand(std::string name) : Command(std::move(name)) {
        getFlags().DataIn = true;
        getFlags().DMA = true;
    }
};

class DMAWriteCommand : public Command {
public:
    explicit DMAWriteCommand(std::string name) : Command(std::move(name)) {
        getFlags().DataOut = true;
        getFlags().DMA = true;
    }
};

// The rows of the command table become classes: a row opens a class whose constructor writes the
// row's fixed values, each setter row adds one setter that calls its rule, and END closes it.
// A setter row names its class again; the static_assert catches a row filed under another class.
#define VRK_ATA_CLASS(Class, Base, opcode, options, blocks, ...) \
    VRK_ATA_CLASS_NAMED(Class, #Class, Base, opcode, options, blocks __VA_OPT__(, ) __VA_ARGS__)
#define VRK_ATA_CLASS_NAMED(Class, Name, Base, opcode, options, blocks, ...)  \
    class Class : public Base {                                               \
        using Self = Class;                                                   \
                                                                              \
    public:                                                                   \
        Class() : Base(Name) {                                                \
            [](auto& self) {                                                  \
                using namespace table;                                        \
                using enum Reg;                                               \
                Placement::fix(self, opcode, options, blocks, {__VA_ARGS__}); \
            }(*this);                                                         \
        }
#define VRK_ATA_BASE(Class, Base, ...)                                \
    class Class : public Base {                                       \
        using Self = Class;                                           \
                                                                      \
    public:                                                           \
        explicit Class(std::string name) : Base(std::move(name)) {    \
            [](auto& self) {                                          \
                using enum Reg;                                       \
                Placement::fix(self, 0, table::no, 0, {__VA_ARGS__}); \
            }(*this);                                                 \
        }
#define VRK_ATA_SETTER(Class, setter, ...)                                          \
    static_assert(std::is_same_v<Self, Class>, "setter row under the wrong class"); \
    void setter(rules::__VA_ARGS__::Arg value) { rules::__VA_ARGS__::apply(*this, value); }
#define VRK_ATA_ACTION(Class, setter, ...)                                          \
    static_assert(std::is_same_v<Self, Class>, "setter row under the wrong class"); \
    void setter() { rules::__VA_ARGS__::apply(*this); }
#define VRK_ATA_END \
    }               \
    ;

#include "zelt/commands/commands_ata/CommandTable_ATA.inc"

#undef VRK_ATA_CLASS
#undef VRK_ATA_CLASS_NAMED
#undef VRK_ATA_BASE
#undef VRK_ATA_SETTER
#undef VRK_ATA_ACTION
#undef VRK_ATA_END

} // namespace zelt::commands::ata
