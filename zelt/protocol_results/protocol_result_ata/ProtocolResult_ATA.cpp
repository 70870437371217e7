/*
 * Keeps the registers that an ATA command returned and reports on them as a status, as text and as
 * XML. The setters fill the two task files and the flag; checkErrorResult, toString and
 * toXmlObject then read them and change nothing. Success or failure is worked out on each
 * checkErrorResult call and is not stored in the result.
 */
#include "zelt/protocol_results/protocol_result_ata/ProtocolResult_ATA.h"

#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/XmlConverter.h"

namespace zelt::protocol_results::ata {

const std::string ProtocolResult::protocolName = "ATA";

namespace {
// The other six bits do not count: 0x51 & 0x81 is 0x01, an error, while 0x7E & 0x81 is 0.
constexpr uint8_t errorMask = 0x81; // ERR and BSY
}

ProtocolResult::ProtocolResult() : zelt::core::ProtocolResult(protocolName) {}

std::unique_ptr<zelt::core::ProtocolResult> ProtocolResult::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::ProtocolResult>(*this);
}

// A field added to the class needs a line here too, or a copy made this way lacks it.
void ProtocolResult::copyFrom(const ProtocolResult& other) {
    currentTaskFile_ = other.getCurrentTaskFile();
    previousTaskFile_ = other.getPreviousTaskFile();
    registersReturned_ = other.getRegistersReturned();
    zelt::core::ProtocolResult::copyFrom(other);
}

zelt::core::Status ProtocolResult::checkErrorResult() const {
    if (currentTaskFile_.Command & errorMask) {
        ZELT_LOG(error) << "Task file reported an error (bit 0 or 7)";
        return zelt::core::Status::ataCommandReportedAProblem();
    }
    ZELT_LOG(debug) << "Task file did not report an error";
    return zelt::core::Status();
}

std::string ProtocolResult::toString() const {
    std::string text;
    text.reserve(2 * 8 * 40 + 64);
    text += "Response\n";
    if (!registersReturned_) text += "No registers returned (a GOOD answer without them)\n\n";
    text += "Current Task File:\n";
    zelt::commands::ata::TaskFile::appendTo(text, currentTaskFile_);
    text += "\n";
    text += "Previous Task File:\n";
    zelt::commands::ata::TaskFile::appendTo(text, previousTaskFile_);
    text += "\n";
    return text;
}

std::unique_ptr<zelt::core::xml::XmlObject> ProtocolResult::toXmlObject() const {
    auto object = newXmlObject();
    // Written only when false, so a missing attribute means that registers came back.
    if (!registersReturned_) object->setAttribute("registersReturned", "false");
    // The bytes go out as they lie in memory, so the member order and size of TaskFile decide the
    // XML value.
    auto current = zelt::core::XmlConverter::bytesToXml(&currentTaskFile_, sizeof currentTaskFile_);
    current->setAttribute("name", "currentTaskFile");
    object->addProperty(std::move(current));
    auto previous = zelt::core::XmlConverter::bytesToXml(&previousTaskFile_, sizeof previousTaskFile_);
    previous->setAttribute("name", "previousTaskFile");
    object->addProperty(std::move(previous));
    return object;
}

} // namespace zelt::protocol_results::ata
