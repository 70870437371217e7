#include "zelt/protocol_results/protocol_result_scsi/ProtocolResult_SCSI.h"

#include "zelt/core/Clone.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseDumps.h"

namespace zelt::protocol_results::scsi {

const std::string ProtocolResult::protocolName = "SCSI";

ProtocolResult::ProtocolResult() : zelt::core::ProtocolResult(protocolName) {}

std::unique_ptr<zelt::core::ProtocolResult> ProtocolResult::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::ProtocolResult>(*this);
}

void ProtocolResult::copyFrom(const ProtocolResult& other) {
    senseData_ = other.getSenseData();
    zelt::core::ProtocolResult::copyFrom(other);
}

std::string ProtocolResult::toString() const { return "Sense Data\n" + senseToString(senseData_) + "\n"; }

std::unique_ptr<zelt::core::xml::XmlObject> ProtocolResult::toXmlObject() const {
    auto object = newXmlObject();
    auto sense = zelt::core::XmlConverter::payloadToXml(senseData_);
    sense->setAttribute("name", "sense");
    object->addProperty(std::move(sense));
    return object;
}

} // namespace zelt::protocol_results::scsi
