#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelt::commands::nvme {

// The 64-byte submission queue entry, exactly as the drive receives it (common command format,
// little-endian). The command paths copy these bytes into their driver request.
struct SubmissionQueueEntry {
    uint8_t opcode; // CDW0 bits 7:0
    uint8_t fusePsdt; // FUSE bits 1:0, reserved bits 5:2, PSDT bits 7:6
    uint16_t commandIdentifier; // CDW0 bits 31:16
    uint32_t namespaceId; // CDW1
    uint32_t cdw2;
    uint32_t cdw3;
    uint64_t metadataPointer; // CDW4, CDW5
    uint64_t prpEntry1; // CDW6, CDW7
    uint64_t prpEntry2; // CDW8, CDW9
    uint32_t cdw10;
    uint32_t cdw11;
    uint32_t cdw12;
    uint32_t cdw13;
    uint32_t cdw14;
    uint32_t cdw15;

    // Command dword n (10 to 15; any other n throws Status::requestIsOutOfBounds()), for the rule
    // helpers, which address the dwords by number.
    uint32_t& commandDword(unsigned n);
    uint32_t commandDword(unsigned n) const;

    // "NVMe Admin Command:" and one line per field: label, hex (at least 8 digits), decimal.
    std::string toString() const;
    void appendTo(std::string& out) const;
};

static_assert(sizeof(SubmissionQueueEntry) == 64);
static_assert(offsetof(SubmissionQueueEntry, namespaceId) == 4);
static_assert(offsetof(SubmissionQueueEntry, metadataPointer) == 16);
static_assert(offsetof(SubmissionQueueEntry, prpEntry1) == 24);
static_assert(offsetof(SubmissionQueueEntry, prpEntry2) == 32);
static_assert(offsetof(SubmissionQueueEntry, cdw10) == 40);
static_assert(offsetof(SubmissionQueueEntry, cdw15) == 60);

// Which way the data moves and which queue the command goes to; one byte each.
struct CommandFlags {
    bool DataIn = false; // from the drive to the host
    bool DataOut = false; // from the host to the drive
    bool DataNone = false;
    bool DataBi = false; // both directions
    bool Admin = false; // false: an I/O command
    bool Asynchronous = false; // true only for AsynchronousEventRequest
};

static_assert(sizeof(CommandFlags) == 6);
static_assert(offsetof(CommandFlags, Asynchronous) == 5);

} // namespace zelt::commands::nvme
