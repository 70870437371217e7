#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/core/Payload.h"
#include "zelt/core/device/Command.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::commands::scsi {

// Direction of the data transfer; the category bases set at most one.
struct CommandFlags {
    bool DataIn = false;
    bool DataOut = false;
    bool DataNone = false;
};
static_assert(sizeof(CommandFlags) == 3, "the flags are three one-byte values");

class Command : public zelt::core::Command {
public:
    explicit Command(std::string name);
    ~Command() override = default;

    // An object of this class itself, whatever the source's class, sharing the source's CDB bytes.
    std::unique_ptr<zelt::core::Command> clone() const override;
    std::string toString() const override;
    std::unique_ptr<zelt::core::xml::XmlObject> toXmlObject() const override;
    using zelt::core::Command::copyFrom;
    // Shares the other's CDB, copies flags, LBA and both lengths, then the two names.
    virtual void copyFrom(const Command& other);

    zelt::core::Payload& getCdb() { return cdb_; }
    const zelt::core::Payload& getCdb() const { return cdb_; }
    CommandFlags& getFlags() { return flags_; }
    const CommandFlags& getFlags() const { return flags_; }
    uint32_t getTransferBlocks() const { return transferBlocks_; }
    void setTransferBlocks(uint32_t blocks) { transferBlocks_ = blocks; }
    uint64_t getTransferBytes() const { return transferBytes_; }
    uint64_t getLBA() const { return lba_; }

    // The text form appended to out (toString reserves once and calls this).
    void appendTo(std::string& out) const;

protected:
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;

private:
    friend struct CdbPlacement;

    zelt::core::Payload cdb_;
    CommandFlags flags_;
    uint32_t transferBlocks_ = 0;
    uint64_t transferBytes_ = 0;
    uint64_t lba_ = 0;
};

// Category bases: each only sets its direction.
class GenericCommand : public Command {
public:
    GenericCommand() : Command("GenericCommand") {}
};

class NonDataCommand : public Command {
public:
    explicit NonDataCommand(std::string name) : Command(std::move(name)) {
        getFlags().DataNone = true;
        setTransferBlocks(0);
    }
};

class ReadCommand : public Command {
public:
    explicit ReadCommand(std::string name) : Command(std::move(name)) { getFlags().DataIn = true; }
};

class WriteCommand : public Command {
public:
    explicit WriteCommand(std::string name) : Command(std::move(name)) { getFlags().DataOut = true; }
};

// The ATA command carried as ATA PASS-THROUGH (16) when it is a 48-bit command, else (12); the
// caller has checked that it is an ATA command. Empty (with a warning record) when the command's
// blocks go in the COUNT field and exceed what that field can carry: 256 blocks in the 12-byte
// form, 65536 in the 16-byte form. Cut to its low bits, the count would tell the drive to move
// fewer sectors than the buffer holds.
// The count's unit and the bytes moved agree: a command that counts logical sectors
// (ata::countsLogicalSectors) on a drive whose logicalSectorSize is not 512 goes with T_TYPE set
// (the count in logical sectors), every other one in 512-byte blocks; the result carries no
// blocks, only the bytes of its whole transfer (count times unit), for the buffer.
std::unique_ptr<Command> createFromATA(const zelt::commands::ata::Command& command, uint32_t logicalSectorSize = 512);

// What a setter also stores in the base besides its CDB field: its whole argument.
enum class Also { nothing, blocks, bytes, lba };

struct FixedByte {
    uint8_t index;
    uint8_t value;
};

inline constexpr size_t maxCdbLength = 32;

// The one place that reaches into a command's CDB and lengths, for the constructors and rules.
// Every byte goes through the Payload's bounds-checked access.
struct CdbPlacement {
    static uint8_t& at(Command& command, size_t index) { return command.cdb_.at(index); }
    static void store(Command& command, Also also, uint64_t value) {
        switch (also) {
        case Also::nothing:
            break;
        case Also::blocks:
            command.transferBlocks_ = uint32_t(value);
            break;
        case Also::bytes:
            command.transferBytes_ = value;
            break;
        case Also::lba:
            command.lba_ = value;
            break;
        }
    }
    // What a class row fixes: a zero-filled CDB of its length, its fixed bytes and lengths.
    static void fix(Command& command, size_t length, uint32_t blocks, uint64_t bytes,
                    std::initializer_list<FixedByte> fixed) {
        command.cdb_ = zelt::core::Payload(length);
        for (const FixedByte& entry : fixed) command.cdb_.at(entry.index) = entry.value;
        if (blocks != 0) command.transferBlocks_ = blocks;
        if (bytes != 0) command.transferBytes_ = bytes;
    }
    // Big-endian: the value's least significant byte at the field's highest index.
    static void writeBigEndian(Command& command, size_t first, size_t width, uint64_t value) {
        for (size_t i = width; i-- > 0;) {
            command.cdb_.at(first + i) = uint8_t(value);
            value >>= 8;
        }
    }
};

// The five setter rules of the CDB fields. Each names its argument type, the bits its argument
// fills (field) and the bits it may change (touched), which the setter sweep of the tests checks.
namespace rules {

struct Mask {
    std::array<uint8_t, maxCdbLength> field{};
    std::array<uint8_t, maxCdbLength> touched{};
    Also also = Also::nothing;
};

constexpr Mask fieldMask(size_t first, size_t width, uint8_t bits, Also also = Also::nothing) {
    Mask mask;
    for (size_t i = first; i < first + width; ++i) mask.field[i] = mask.touched[i] = bits;
    mask.also = also;
    return mask;
}

template <int byte, int bit>
struct Bit {
    static_assert(byte >= 0 && byte < int(maxCdbLength) && bit >= 0 && bit < 8);
    using Arg = bool;
    static void apply(Command& c, Arg value) {
        uint8_t& target = CdbPlacement::at(c, byte);
        target = value ? uint8_t(target | (1u << bit)) : uint8_t(target & ~(1u << bit));
    }
    static constexpr Mask mask() { return fieldMask(byte, 1, uint8_t(1u << bit)); }
};

// Bits high..low of a byte take the low bits of the value; the other bits are kept.
template <int byte, int high, int low>
struct Field {
    static_assert(byte >= 0 && byte < int(maxCdbLength) && low >= 0 && low <= high && high < 8);
    static constexpr uint8_t bits = uint8_t(((1u << (high - low + 1)) - 1) << low);
    using Arg = uint8_t;
    static void apply(Command& c, Arg value) {
        uint8_t& target = CdbPlacement::at(c, byte);
        target = uint8_t((target & ~bits) | ((unsigned(value) << low) & bits));
    }
    static constexpr Mask mask() { return fieldMask(byte, 1, bits); }
};

template <int byte>
struct Byte {
    using Arg = uint8_t;
    static void apply(Command& c, Arg value) { CdbPlacement::at(c, byte) = value; }
    static constexpr Mask mask() { return fieldMask(byte, 1, 0xFF); }
};

// A field of width bytes from first, big-endian; value bits beyond it are dropped from the CDB
// but the whole value is what also goes to the base.
template <int first, int width, Also also = Also::nothing>
struct BigEndian {
    static_assert(width >= 1 && width <= 8 && width != 5 && width != 6 && width != 7);
    static_assert(first >= 0 && first + width <= int(maxCdbLength));
    using Arg = std::conditional_t<
        width == 1, uint8_t,
        std::conditional_t<width == 2, uint16_t, std::conditional_t<width <= 4, uint32_t, uint64_t>>>;
    static void apply(Command& c, Arg value) {
        CdbPlacement::writeBigEndian(c, first, width, value);
        CdbPlacement::store(c, also, value);
    }
    static constexpr Mask mask() { return fieldMask(first, width, 0xFF, also); }
};

// One past the highest CDB index that a rule may change.
constexpr size_t extent(const Mask& mask) {
    size_t end = 0;
    for (size_t i = 0; i < maxCdbLength; ++i)
        if (mask.touched[i] != 0) end = i + 1;
    return end;
}

// The 21-bit LBA of the 6-byte CDBs: bits 20-16 in byte 1 bits 4-0, then bytes 2 and 3.
struct Lba21 {
    using Arg = uint32_t;
    static void apply(Command& c, Arg value) {
        uint8_t& misc = CdbPlacement::at(c, 1);
        misc = uint8_t((misc & 0xE0) | ((value >> 16) & 0x1F));
        CdbPlacement::at(c, 2) = uint8_t(value >> 8);
        CdbPlacement::at(c, 3) = uint8_t(value);
        CdbPlacement::store(c, Also::lba, value);
    }
    static constexpr Mask mask() {
        Mask mask = fieldMask(2, 2, 0xFF, Also::lba);
        mask.field[1] = mask.touched[1] = 0x1F;
        return mask;
    }
};

// SECURITY PROTOCOL IN / OUT: the length in bytes 6-9 counts bytes, or 512-byte units while
// INC_512 (byte 4 bit 7) is set. The units are rounded up and their byte count is formed in 64
// bits, so a length near 4 GiB never wraps to a buffer smaller than what the drive moves.
struct Inc512Length {
    using Arg = uint32_t;
    static void apply(Command& c, Arg value) {
        if (CdbPlacement::at(c, 4) & 0x80) {
            const uint64_t units = (uint64_t(value) + 511) / 512;
            CdbPlacement::writeBigEndian(c, 6, 4, units);
            CdbPlacement::store(c, Also::bytes, units * 512);
        } else {
            CdbPlacement::writeBigEndian(c, 6, 4, value);
            CdbPlacement::store(c, Also::bytes, value);
        }
    }
    static constexpr Mask mask() { return fieldMask(6, 4, 0xFF, Also::bytes); }
};

// Sets or clears INC_512, then applies the current length again so the CDB matches it. A byte
// count beyond 32 bits (only a rounded-up INC_512 length gives one) is taken as FFFFFFFFh, the
// length that was asked for, rather than its low 32 bits, which would be 0.
struct Inc512Flag {
    using Arg = bool;
    static void apply(Command& c, Arg value) {
        Bit<4, 7>::apply(c, value);
        Inc512Length::apply(c, uint32_t(std::min<uint64_t>(c.getTransferBytes(), 0xFFFFFFFFu)));
    }
    static constexpr Mask mask() {
        Mask mask = Inc512Length::mask();
        mask.field = {};
        mask.field[4] = 0x80;
        mask.touched[4] = 0x80;
        return mask;
    }
};

} // namespace rules

// The rows of the command table become classes, as in the ATA table: a class row opens a class
// whose constructor builds its CDB, each setter row adds one setter, END closes the class.
#define VRK_SCSI_CLASS(Class, Category, length, blocks, bytes, ...) \
    class Class : public Category {                                 \
        using Self = Class;                                         \
        static constexpr size_t cdbLength = length;                 \
        static_assert(cdbLength <= maxCdbLength);                   \
                                                                    \
    public:                                                         \
        Class() : Category(#Class) { CdbPlacement::fix(*this, length, blocks, bytes, {__VA_ARGS__}); }
#define VRK_SCSI_SETTER(Class, setter, ...)                                                        \
    static_assert(std::is_same_v<Self, Class>, "setter row under the wrong class");                \
    static_assert(rules::extent(rules::__VA_ARGS__::mask()) <= cdbLength, "field beyond the CDB"); \
    void setter(rules::__VA_ARGS__::Arg value) { rules::__VA_ARGS__::apply(*this, value); }
#define VRK_SCSI_END \
    }                \
    ;

#include "zelt/commands/commands_scsi/CommandTable_SCSI.inc"

#undef VRK_SCSI_CLASS
#undef VRK_SCSI_SETTER
#undef VRK_SCSI_END

} // namespace zelt::commands::scsi
