#pragma once

#include <memory>
#include <string>

#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/core/device/ProtocolResult.h"

namespace zelt::protocol_results::ata {

// The registers an ATA device returned for one command: the current task file and, for 48-bit
// commands, the previous one with the high-order bytes. Both are held by value. A command that
// came back without registers (answered GOOD by a translator that ignores CK_COND, or sent again
// without asking) says so: both task files then stay zero and mean nothing.
class ProtocolResult : public zelt::core::ProtocolResult {
public:
    static const std::string protocolName; // "ATA"

    ProtocolResult();
    std::unique_ptr<zelt::core::ProtocolResult> clone() const override;
    std::string toString() const override;
    std::unique_ptr<zelt::core::xml::XmlObject> toXmlObject() const override;
    using zelt::core::ProtocolResult::copyFrom;
    virtual void copyFrom(const ProtocolResult& other);

    zelt::commands::ata::TaskFile& getCurrentTaskFile() { return currentTaskFile_; }
    const zelt::commands::ata::TaskFile& getCurrentTaskFile() const { return currentTaskFile_; }
    zelt::commands::ata::TaskFile& getPreviousTaskFile() { return previousTaskFile_; }
    const zelt::commands::ata::TaskFile& getPreviousTaskFile() const { return previousTaskFile_; }
    void setCurrentTaskFile(const zelt::commands::ata::TaskFile& taskFile) { currentTaskFile_ = taskFile; }
    void setPreviousTaskFile(const zelt::commands::ata::TaskFile& taskFile) { previousTaskFile_ = taskFile; }
    bool getRegistersReturned() const { return registersReturned_; }
    void setRegistersReturned(bool returned) { registersReturned_ = returned; }

    // Failure when the returned Status register has ERR (bit 0) or BSY (bit 7) set.
    zelt::core::Status checkErrorResult() const;

protected:
    ProtocolResult(const ProtocolResult&) = default;
    ProtocolResult& operator=(const ProtocolResult&) = default;

private:
    zelt::commands::ata::TaskFile currentTaskFile_;
    zelt::commands::ata::TaskFile previousTaskFile_;
    bool registersReturned_ = true;
};

} // namespace zelt::protocol_results::ata
