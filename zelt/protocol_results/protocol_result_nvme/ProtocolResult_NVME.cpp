/*
 * Stores the completion queue entry of an NVMe command and turns it into a status, text or XML.
 * The object keeps the raw bytes, and the fields are split out again whenever they are needed:
 * fromBytes reads them, and decodeStatus looks up the status code type and status code in an index
 * built once from statusTable. Completion::bytes goes the other way, so a result set from fields
 * is stored in the same form as one built from a raw entry.
 */
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "zelt/commands/commands_ata/CommandText.h"
#include "zelt/core/ByteReader.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"

namespace zelt::protocol_results::nvme {

const std::string ProtocolResult::protocolName = "NVME";

namespace {

// Both markers are negative, so they cannot be taken for a row position.
constexpr int16_t noRow = -1;
constexpr int16_t vendorSpecificRow = -2;

// Row index per (SCT 0-3, SC), built once from the status table: the decoder looks up one cell and
// builds only the Status it returns.
struct DecodeIndex {
    std::array<std::array<int16_t, 256>, 4> cells;
    DecodeIndex() {
        for (auto& type : cells) type.fill(noRow);
        auto rows = status::statusTable();
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            // The zone codes of type 1 have builders, but the decoder stops at 29h.
            if (row.statusCodeType == 1 && row.statusCode > 0x29) continue;
            // The cell holds the position in the table, so the order of the rows is free; of two
            // rows with the same type and code the later one would win.
            cells[row.statusCodeType][row.statusCode] = int16_t(i);
        }
        // The counter is wider than a byte on purpose: a uint8_t is at most FFh, so the loop would
        // never end.
        for (unsigned sc = 0xC0; sc <= 0xFF; ++sc) cells[1][sc] = vendorSpecificRow;
    }
};

const DecodeIndex& decodeIndex() {
    // Built on the first call; C++ runs this initialisation once even when several threads arrive
    // together.
    static const DecodeIndex index;
    return index;
}

// One breakdown line: label (25 characters, ending "0x"), the hex digits, blanks up to column 34,
// "(", the decimal value, ")\n".
void appendLine(std::string& out, std::string_view label, uint32_t value, int digits) {
    constexpr size_t openColumn = 34;
    char buffer[64];
    size_t n = 0;
    // Highest digit first. With more than 8 digits the shift would reach past the 32 bits of the
    // value.
    for (int i = digits; i-- > 0;) buffer[n++] = commands::text::hexDigits[(value >> (4 * i)) & 0xF];
    size_t column = label.size() + n;
    // At least one blank is written: after a 25-character label, eight digits end at column 33 and
    // get one blank, two digits end at 27 and get seven.
    do buffer[n++] = ' ';
    while (++column < openColumn);
    buffer[n++] = '(';
    out.append(label);
    out.append(buffer, n);
    commands::text::appendDecimal(out, value);
    out.append(")\n");
}

} // namespace

std::array<uint8_t, 16> Completion::bytes() const {
    // Each word is written low byte first: sqHead 5 and sqId 1 make 0x00010005, stored as 05 00 01
    // 00 from byte 8 on.
    const uint32_t words[4] = {dw0, dw1, uint32_t(sqHead) | uint32_t(sqId) << 16,
                               uint32_t(commandId) | uint32_t(status) << 16};
    std::array<uint8_t, 16> out{};
    for (size_t w = 0; w < 4; ++w)
        for (size_t i = 0; i < 4; ++i) out[4 * w + i] = uint8_t(words[w] >> (8 * i));
    return out;
}

Completion Completion::fromBytes(std::span<const uint8_t> entry) {
    std::array<uint8_t, ProtocolResult::entrySize> bytes{};
    // A short entry is followed by zeros and a long one is cut off. The test for empty keeps a
    // possible null pointer away from memcpy.
    if (!entry.empty()) std::memcpy(bytes.data(), entry.data(), std::min(entry.size(), bytes.size()));
    std::span<const uint8_t> padded(bytes);
    Completion c;
    c.dw0 = core::le32(padded, 0);
    c.dw1 = core::le32(padded, 4);
    c.sqHead = core::le16(padded, 8);
    c.sqId = core::le16(padded, 10);
    c.commandId = core::le16(padded, 12);
    c.status = core::le16(padded, 14);
    return c;
}

ProtocolResult::ProtocolResult() : zelt::core::ProtocolResult(protocolName) {}

void ProtocolResult::setCompletion(const Completion& completion) {
    const std::array<uint8_t, 16> bytes = completion.bytes();
    completionEntry_ = core::Payload(bytes.data(), bytes.size());
}

ProtocolResult::ProtocolResult(const core::Payload& completionEntry)
    : zelt::core::ProtocolResult(protocolName), completionEntry_(completionEntry) {}

std::unique_ptr<zelt::core::ProtocolResult> ProtocolResult::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::ProtocolResult>(*this);
}

void ProtocolResult::copyFrom(const ProtocolResult& other) {
    completionEntry_ = other.getCompletionEntry();
    zelt::core::ProtocolResult::copyFrom(other);
}

// Decoded anew on each call, so it follows a changed entry without an update step.
core::Status ProtocolResult::getStatus() const { return decodeStatus(completionEntry_); }

core::Status ProtocolResult::decodeStatus(const core::Payload& entry) { return decodeStatus(core::bytesOf(entry)); }

core::Status ProtocolResult::decodeStatus(std::span<const uint8_t> entry) {
    // fromBytes would pad a short entry with zeros, and type 0 with code 0 reads as success, so
    // the length has to be checked first.
    if (entry.size() < entrySize) return core::Status::nvmeCommandReportedAProblem();
    const Completion completion = Completion::fromBytes(entry);
    unsigned sc = completion.statusCode();
    unsigned sct = completion.statusCodeType();
    if (sct == 0 && sc == 0) return core::Status::completedSuccessfully();
    // Must come before the lookup, as the index has cells for types 0 to 3 only.
    if (sct > 3) return core::Status::nvmeCommandReportedAProblem();
    int16_t cell = decodeIndex().cells[sct][sc];
    if (cell == vendorSpecificRow) return status::makeCommandSpecific(int32_t(sc), "Vendor Specific");
    if (cell == noRow) return core::Status::nvmeCommandReportedAProblem();
    // Type 1 with code 02h ends here as category 22, code 2, "Invalid Queue Size."
    const auto& row = status::statusTable()[size_t(cell)];
    return core::Status(status::categoryOf(sct), int32_t(sc), row.message);
}

void ProtocolResult::appendCompletion(std::string& out, std::span<const uint8_t> entry) {
    const Completion f = Completion::fromBytes(entry);
    appendLine(out, "  DWord 0:             0x", f.dw0, 8);
    appendLine(out, "  DWord 1:             0x", f.dw1, 8);
    appendLine(out, "  SQ Head Pointer:     0x", f.sqHead, 4);
    appendLine(out, "  SQ Identifier:       0x", f.sqId, 4);
    appendLine(out, "  Command Identifier:  0x", f.commandId, 4);
    appendLine(out, "  Phase Tag:           0x", f.phase(), 1);
    appendLine(out, "  Status Code:         0x", f.statusCode(), 2);
    appendLine(out, "  Status Code Type:    0x", f.statusCodeType(), 1);
    // Works on the entry as passed, not on the padded fields: a short one shows zeros for its
    // absent bytes and still gets the problem message.
    core::Status decoded = decodeStatus(entry);
    if (decoded != core::Status::completedSuccessfully()) {
        out.append("  Status Message:     ");
        out.append(decoded.getMessage());
        out.append("\n");
    }
    appendLine(out, "  Command Retry Delay: 0x", f.retryDelay(), 1);
    appendLine(out, "  More:                0x", f.more(), 1);
    appendLine(out, "  Do Not Retry:        0x", f.doNotRetry(), 1);
}

std::string ProtocolResult::completionToString(std::span<const uint8_t> entry) {
    std::string out;
    out.reserve(12 * 40 + 80);
    appendCompletion(out, entry);
    return out;
}

std::string ProtocolResult::completionToString(const core::Payload& entry) {
    return completionToString(core::bytesOf(entry));
}

std::string ProtocolResult::toString() const {
    std::string out;
    out.reserve(12 * 40 + 200);
    out.append("Completion Queue\n");
    // A shorter entry gets no breakdown and appears only in the raw dump below.
    if (completionEntry_.size() > 15) {
        out.append("Completion Queue Breakdown:\n");
        appendCompletion(out, core::bytesOf(completionEntry_));
    }
    out.append("\n");
    out.append("Raw:\n");
    out.append(core::Strings::toHexDump(completionEntry_, int(completionEntry_.size())));
    out.append("\n");
    return out;
}

std::unique_ptr<zelt::core::xml::XmlObject> ProtocolResult::toXmlObject() const {
    auto object = newXmlObject();
    // Only the raw bytes go into the XML; the split fields and the status message appear in the
    // text form.
    auto entry = core::XmlConverter::payloadToXml(completionEntry_);
    entry->setAttribute("name", "completionQueue");
    object->addProperty(std::move(entry));
    return object;
}

} // namespace zelt::protocol_results::nvme
