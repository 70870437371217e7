#include "zelt/commands/commands_nvme/SubmissionQueueEntry.h"

#include <iterator>
#include <string_view>

#include "zelt/commands/commands_ata/CommandText.h"
#include "zelt/core/Status.h"

namespace zelt::commands::nvme {

namespace {
constexpr uint32_t SubmissionQueueEntry::*commandDwords[] = {
    &SubmissionQueueEntry::cdw10, &SubmissionQueueEntry::cdw11, &SubmissionQueueEntry::cdw12,
    &SubmissionQueueEntry::cdw13, &SubmissionQueueEntry::cdw14, &SubmissionQueueEntry::cdw15,
};

// One line per value of the entry text; every label is 23 characters and ends in "0x".
constexpr std::string_view entryLabels[] = {
    "  DWord 0:           0x", "    OPC:             0x", "    FUSE:            0x", "    Reserved:        0x",
    "    PSDT:            0x", "    CID:             0x", "  DWord 1 (NSID):    0x", "  Reserved:          0x",
    "    DWord 2 (RSVD):  0x", "    DWord 3 (RSVD):  0x", "  Metadata Pointer:  0x", "    DWord 4 (MPTR):  0x",
    "    DWord 5 (MPTR):  0x", "  PRP Entry 1:       0x", "    DWord 6 (PRP1):  0x", "    DWord 7 (PRP1):  0x",
    "  PRP Entry 2:       0x", "    DWord 8 (PRP2):  0x", "    DWord 9 (PRP2):  0x", "  DWord 10 (NDP):    0x",
    "  DWord 11 (NDM):    0x", "  DWord 12:          0x", "  DWord 13:          0x", "  DWord 14:          0x",
    "  DWord 15:          0x",
};
constexpr bool entryLabelsAreSound() {
    for (auto label : entryLabels)
        if (label.size() != 23 || !label.ends_with("0x")) return false;
    return true;
}
static_assert(entryLabelsAreSound());

} // namespace

uint32_t& SubmissionQueueEntry::commandDword(unsigned n) {
    if (n < 10 || n > 15) throw core::Status::requestIsOutOfBounds();
    return this->*commandDwords[n - 10];
}

uint32_t SubmissionQueueEntry::commandDword(unsigned n) const {
    return const_cast<SubmissionQueueEntry&>(*this).commandDword(n);
}

void SubmissionQueueEntry::appendTo(std::string& out) const {
    // The heading is the same for admin and I/O commands.
    out.append("NVMe Admin Command:\n");
    const uint64_t values[std::size(entryLabels)] = {
        uint32_t(opcode) | uint32_t(fusePsdt) << 8 | uint32_t(commandIdentifier) << 16,
        opcode,
        fusePsdt & 0x03u,
        (fusePsdt >> 2) & 0x0Fu,
        (fusePsdt >> 6) & 0x03u,
        commandIdentifier,
        namespaceId,
        uint64_t(cdw3) << 32 | cdw2,
        cdw2,
        cdw3,
        metadataPointer,
        uint32_t(metadataPointer),
        uint32_t(metadataPointer >> 32),
        prpEntry1,
        uint32_t(prpEntry1),
        uint32_t(prpEntry1 >> 32),
        prpEntry2,
        uint32_t(prpEntry2),
        uint32_t(prpEntry2 >> 32),
        cdw10,
        cdw11,
        cdw12,
        cdw13,
        cdw14,
        cdw15,
    };
    for (size_t i = 0; i < std::size(entryLabels); ++i) text::appendField(out, entryLabels[i], values[i], 8);
}

std::string SubmissionQueueEntry::toString() const {
    std::string out;
    out.reserve(1100); // 26 lines of at most 42 characters
    appendTo(out);
    return out;
}

} // namespace zelt::commands::nvme
