#pragma once

#include <memory>
#include <string>

#include "zelt/core/Payload.h"
#include "zelt/core/device/ProtocolResult.h"

namespace zelt::protocol_results::scsi {

// The sense bytes the SCSI generic driver returned for one command. The payload is shared, not
// copied, by setSenseData, copyFrom and clone.
class ProtocolResult : public zelt::core::ProtocolResult {
public:
    static const std::string protocolName; // "SCSI"

    ProtocolResult();
    std::unique_ptr<zelt::core::ProtocolResult> clone() const override;
    // "Sense Data\n", the sense dump, "\n".
    std::string toString() const override;
    std::unique_ptr<zelt::core::xml::XmlObject> toXmlObject() const override;
    using zelt::core::ProtocolResult::copyFrom;
    virtual void copyFrom(const ProtocolResult& other);

    zelt::core::Payload& getSenseData() { return senseData_; }
    const zelt::core::Payload& getSenseData() const { return senseData_; }
    void setSenseData(const zelt::core::Payload& senseData) { senseData_ = senseData; }

protected:
    ProtocolResult(const ProtocolResult&) = default;
    ProtocolResult& operator=(const ProtocolResult&) = default;

private:
    zelt::core::Payload senseData_;
};

} // namespace zelt::protocol_results::scsi
