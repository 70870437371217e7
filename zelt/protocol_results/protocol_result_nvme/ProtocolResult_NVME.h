#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/ProtocolResult.h"

namespace zelt::protocol_results::nvme {

// One completion queue entry, field by field, as a command path receives it from its driver.
// Its byte form (DW0 to DW3, little-endian) is what a result keeps and shows.
struct Completion {
    uint32_t dw0 = 0; // command specific
    uint32_t dw1 = 0; // command specific
    uint16_t sqHead = 0; // DW2 15:0
    uint16_t sqId = 0; // DW2 31:16
    uint16_t commandId = 0; // DW3 15:0
    uint16_t status = 0; // DW3 31:16: phase, status code, type, retry delay, more, do not retry

    uint8_t phase() const { return uint8_t(status & 1); }
    uint8_t statusCode() const { return uint8_t((status >> 1) & 0xFF); }
    uint8_t statusCodeType() const { return uint8_t((status >> 9) & 7); }
    uint8_t retryDelay() const { return uint8_t((status >> 12) & 3); }
    uint8_t more() const { return uint8_t((status >> 14) & 1); }
    uint8_t doNotRetry() const { return uint8_t((status >> 15) & 1); }

    std::array<uint8_t, 16> bytes() const;
    // The fields of an entry's bytes; bytes missing from a short entry read as zero.
    static Completion fromBytes(std::span<const uint8_t> entry);
};

// The completion queue entry a driver reported for one NVMe command (16 bytes, DW0 to DW3,
// little-endian). Copies share the entry's bytes.
class ProtocolResult : public zelt::core::ProtocolResult {
public:
    static const std::string protocolName; // "NVME"
    static constexpr size_t entrySize = 16;

    ProtocolResult();
    explicit ProtocolResult(const core::Payload& completionEntry);

    std::unique_ptr<zelt::core::ProtocolResult> clone() const override;
    std::string toString() const override;
    std::unique_ptr<zelt::core::xml::XmlObject> toXmlObject() const override;
    // The decoded status; an entry shorter than 16 bytes is a problem, never a success.
    core::Status getStatus() const override;
    using zelt::core::ProtocolResult::copyFrom;
    virtual void copyFrom(const ProtocolResult& other);

    core::Payload& getCompletionEntry() { return completionEntry_; }
    const core::Payload& getCompletionEntry() const { return completionEntry_; }
    void setCompletionEntry(const core::Payload& entry) { completionEntry_ = entry; }
    // Keeps the completion's 16 bytes.
    void setCompletion(const Completion& completion);

    // Status from bytes 14 and 15 (SC and SCT); phase, retry delay, more and do-not-retry bits
    // change nothing. Fewer than 16 bytes give Status::nvmeCommandReportedAProblem().
    static core::Status decodeStatus(std::span<const uint8_t> entry);
    static core::Status decodeStatus(const core::Payload& entry);
    // The field breakdown, one line per field, the "(" of every numeric line in column 34.
    // Bytes missing from a short entry read as 0; its status line says it is a problem.
    static std::string completionToString(std::span<const uint8_t> entry);
    static std::string completionToString(const core::Payload& entry);
    static void appendCompletion(std::string& out, std::span<const uint8_t> entry);

protected:
    ProtocolResult(const ProtocolResult&) = default;
    ProtocolResult& operator=(const ProtocolResult&) = default;

private:
    core::Payload completionEntry_;
};

} // namespace zelt::protocol_results::nvme
