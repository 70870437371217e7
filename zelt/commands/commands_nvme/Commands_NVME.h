#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "zelt/commands/commands_nvme/SubmissionQueueEntry.h"
#include "zelt/core/device/QueueableCommand.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::commands::nvme {

// How a catalogue setter writes its value into the entry (see CommandTable.h).
enum class FieldRule : uint8_t { Bits, Dword, Qword, Spill, OnlyOne, CountMinusOne, NoField, Extension };
// What a catalogue setter derives for the transfer lengths (see CommandTable.h).
enum class LengthRule : uint8_t { Keep, Bytes, Dwords, ZeroBasedDwords, ZeroBasedRanges, ZeroBasedBlocks, NoneWhenOne };
// The direction a catalogue class sets after its base's constructor.
enum class Direction : uint8_t { Inherited, In, Out, None, Bi };

// One catalogue class: what its constructor fixes after the base's constructor.
struct CommandRow {
    const char* className;
    const char* name; // the command name; the class name except for FirmwareCommit
    Direction direction;
    uint8_t opcode;
    bool admin;
    bool asynchronous;
    uint32_t cdw10;
    uint32_t cdw12;
    uint32_t transferBytes;
};

// One catalogue setter: the field it writes and the length it derives.
struct SetterRow {
    const char* className;
    const char* setterName;
    FieldRule rule;
    uint8_t dword; // 10 to 15
    uint8_t low; // lowest bit of the field
    uint8_t width; // bits of the field
    LengthRule length;
};

// Every row of the catalogue, in table order (for checks over the whole table).
std::span<const CommandRow> commandTable();
std::span<const SetterRow> setterTable();

// The base of every NVMe command: the whole state of a command lives here, so every object of the
// family has one size and layout and a clone of the base carries all of it.
class Command : public core::QueueableCommand {
public:
    explicit Command(const std::string& name);
    ~Command() override = default;

    std::unique_ptr<core::Command> clone() const override;
    std::string toString() const override;
    std::unique_ptr<core::xml::XmlObject> toXmlObject() const override;
    using QueueableCommand::copyFrom;
    virtual void copyFrom(const Command& other);

    SubmissionQueueEntry& getSubmissionQueueEntry() { return entry_; }
    const SubmissionQueueEntry& getSubmissionQueueEntry() const { return entry_; }
    uint8_t getOpcode() const { return entry_.opcode; }
    CommandFlags& getFlags() { return flags_; }
    const CommandFlags& getFlags() const { return flags_; }
    uint32_t getTransferBlocks() const { return transferBlocks_; }
    uint64_t getTransferBytes() const { return transferBytes_; }
    uint16_t getSubmissionQueueId() const { return submissionQueueId_; }

    void setNamespaceId(uint32_t namespaceId) { entry_.namespaceId = namespaceId; }
    void setTransferBytes(uint32_t bytes) { transferBytes_ = bytes; }

    // Admin commands from opcode C0h, I/O commands from 80h.
    bool isVendorSpecific() const;
    // Bytes to move as a 32-bit number: block size (512 for 0) x transfer blocks when there are
    // blocks, else the transfer bytes cut to 32 bits (with a warning). Size no buffer from it: a
    // transfer above 4 GiB is chopped here; use the transfer lengths themselves.
    uint32_t getDataLength(uint32_t blockSize) const;

    // The text form appended to out (toString reserves once and calls it).
    void appendTo(std::string& out) const;

protected:
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;

    // The rule helpers of the catalogue: a constructor's fixed values and a setter's field.
    void construct(const CommandRow& row);
    void apply(const SetterRow& row, uint64_t value, uint64_t second = 0);

    void setDirection(Direction direction);

private:
    SubmissionQueueEntry entry_{};
    CommandFlags flags_{};
    uint32_t transferBlocks_ = 0;
    uint64_t transferBytes_ = 0;
    uint16_t submissionQueueId_ = 0;
};

// A command put together by its caller: opcode, direction and dwords through the setters below.
class GenericCommand : public Command {
public:
    explicit GenericCommand(const std::string& name);

    void setDataIn() { setDirection(Direction::In); }
    void setDataOut() { setDirection(Direction::Out); }
    void setDataNone() { setDirection(Direction::None); }
    void setDataBi() { setDirection(Direction::Bi); }
    void setOpcode(uint8_t opcode) { getSubmissionQueueEntry().opcode = opcode; }
    // The pointer is taken as 32 bits; the upper half of the entry field is zero.
    void setMetadataPointer(uint32_t pointer) { getSubmissionQueueEntry().metadataPointer = pointer; }
    void setCdw10(uint32_t value) { getSubmissionQueueEntry().cdw10 = value; }
    void setCdw11(uint32_t value) { getSubmissionQueueEntry().cdw11 = value; }
    void setCdw12(uint32_t value) { getSubmissionQueueEntry().cdw12 = value; }
    void setCdw13(uint32_t value) { getSubmissionQueueEntry().cdw13 = value; }
    void setCdw14(uint32_t value) { getSubmissionQueueEntry().cdw14 = value; }
    void setCdw15(uint32_t value) { getSubmissionQueueEntry().cdw15 = value; }
    bool isDataIn() const { return getFlags().DataIn; }
    bool isDataBi() const { return getFlags().DataBi; }
};

class AdminCommand : public GenericCommand {
public:
    AdminCommand();
};

class IoCommand : public GenericCommand {
public:
    IoCommand();
};

// The maker's admin commands; its subclasses set their direction.
class VendorSpecific : public Command {
public:
    VendorSpecific();
    explicit VendorSpecific(const std::string& name);
};

class NonDataCommand : public Command {
public:
    explicit NonDataCommand(const std::string& name);
};

class ReadCommand : public Command {
public:
    explicit ReadCommand(const std::string& name);
};

class WriteCommand : public Command {
public:
    explicit WriteCommand(const std::string& name);
};

class BiDirectionalCommand : public Command {
public:
    explicit BiDirectionalCommand(const std::string& name);
};

// The catalogue: one named class per row of CommandTable.h, one member per setter row.
#define NVME_COMMAND(Class, Name, Base, Dir, Opcode, Admin, Async, Cdw10, Cdw12, Bytes) \
    class Class : public Base {                                                         \
    public:                                                                             \
        Class();
#define NVME_SETTER(Class, Setter, Arg, Rule, Dword, Low, Width, Length) void Setter(Arg value);
#define NVME_SLOT(Class, Setter, Arg, Rule, Dword, Low, Width, Length) virtual void Setter(Arg value);
#define NVME_SETTER2(Class, Setter, Arg, Arg2, Rule, Dword, Low, Width, Length) void Setter(Arg value, Arg2 second);
#define NVME_END(Class) \
    }                   \
    ;
#include "zelt/commands/commands_nvme/CommandTable.h"

} // namespace zelt::commands::nvme
