#include "zelt/command_paths/linux/ata/command_path_ata_scsi_sg/CommandPath_ATA_SCSI_SG.h"

#include <optional>

#include "zelt/command_paths/linux/scsi/command_path_scsi_sg/CommandPath_SCSI_SG.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/core/device/LogAs.h"
#include "zelt/protocol_results/protocol_result_ata/ProtocolResult_ATA.h"
#include "zelt/protocol_results/protocol_result_scsi/ProtocolResult_SCSI.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseData.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseDumps.h"

namespace zelt::command_paths::ata::scsi_sg {

using zelt::core::Status;

const std::string CommandPath::pathName = "ata::scsi_sg";

namespace {

const std::string ataCommandSet = "ATA";
constexpr uint8_t firstDescriptorFormat = 0x72;
constexpr uint8_t ataStatusReturn = 0x09;
constexpr uint8_t ataStatusReturnLength = 0x0C;
// The bytes each layout's decoding reads: up to byte 21 in descriptor format, byte 11 in fixed.
constexpr size_t descriptorBytesRead = 22;
constexpr size_t fixedBytesRead = 12;
constexpr uint8_t lbaUpperNonZero = 0x20;
constexpr uint8_t logIndexMask = 0x0F;
constexpr uint8_t checkConditionBit = 0x20; // CK_COND, byte 2 of both CDB forms
// GOOD as the SCSI path hands the judged status byte over: GOOD with DRIVER_SENSE comes as CHECK
// CONDITION, so that its sense is read as a CHECK CONDITION's.
constexpr uint8_t goodStatus = 0x00;

// The SCSI path's own result of the translated command: its sense bytes. Null when it gave none.
const zelt::protocol_results::scsi::ProtocolResult* scsiResultOf(const zelt::core::CommandResult& inner) {
    return dynamic_cast<const zelt::protocol_results::scsi::ProtocolResult*>(inner.getProtocolResult().get());
}

// Whether the translator's CHECK CONDITION names the error in its sense key alone: a key beyond
// RECOVERED ERROR while the registers it returned (if any) are clean. The rebuild has judged the
// registers already: clean registers with such a key are its "SCSI command reported a problem.",
// and descriptor sense without an ATA return descriptor is "Not enough sense data ...".
bool errorInSenseKeyOnly(const zelt::core::CommandResult& inner, const zelt::core::CommandResult& record) {
    if (record.getStatus() == Status::scsiCommandReportedAProblem()) return true;
    if (record.getStatus() != Status::notEnoughSenseDataForATAReturnDescriptorWhenAttempting()) return false;
    const auto* scsiResult = scsiResultOf(inner);
    if (scsiResult == nullptr) return false;
    return zelt::protocol_results::scsi::SenseData(scsiResult->getSenseData()).getSenseKey() > 1;
}

// Whether sense bytes carry the registers of their command: current sense in descriptor format
// (72h) whose first descriptor is the ATA Status Return, or in fixed format (70h) long enough for
// the ATA return fields (INFORMATION and COMMAND-SPECIFIC INFORMATION). A translator that ignores
// CK_COND answers GOOD and leaves the zeroed buffer, which is none of these.
bool carriesRegisters(const zelt::core::Payload& sense) {
    if (sense.data() == nullptr) return false;
    const uint8_t responseCode = zelt::protocol_results::scsi::SenseData(sense).getResponseCode();
    if (responseCode == zelt::protocol_results::scsi::descriptorCurrent) {
        return sense.size() >= descriptorBytesRead && sense.data()[8] == ataStatusReturn &&
               sense.data()[9] == ataStatusReturnLength;
    }
    return responseCode == zelt::protocol_results::scsi::fixedCurrent && sense.size() >= fixedBytesRead;
}

// Whether a command's answer is the registers it returns, not its completion alone: non-data
// commands that report a state, a code or an address in them. By the command register (and the
// feature where one opcode serves several commands).
bool answersInRegisters(const zelt::commands::ata::Command& command) {
    const zelt::commands::ata::TaskFile& registers = command.getCurrentTaskFile();
    switch (registers.Command) {
    case 0xE5: // CHECK POWER MODE: the power mode in the count
    case 0x90: // EXECUTE DEVICE DIAGNOSTIC: the diagnostic code in the error register
    case 0x0B: // REQUEST SENSE DATA EXT: the sense key and codes in the LBA
    case 0x03: // CFA REQUEST EXTENDED ERROR CODE: the code in the error register
    case 0xF8: // READ NATIVE MAX ADDRESS: the address in the LBA
    case 0x27: // READ NATIVE MAX ADDRESS EXT
        return true;
    case 0x78: // GET NATIVE MAX ADDRESS EXT (feature 00h): the address in the LBA
    case 0xB4: // SANITIZE STATUS EXT (feature 00h): the state in the count and LBA
        return registers.Feature == 0x00;
    case 0xB0: // SMART RETURN STATUS (feature DAh): the verdict in LBA Mid and High
        return registers.Feature == 0xDA;
    default:
        return false;
    }
}

} // namespace

CommandPath::CommandPath(const std::shared_ptr<zelt::core::Connection>& connection)
    : zelt::command_paths::ata::common::CommandPath(connection, pathName),
      scsiCommandPath_(std::make_unique<zelt::command_paths::scsi::sg::CommandPath>(connection)) {}

CommandPath::~CommandPath() = default;

std::unique_ptr<zelt::core::CommandPath> CommandPath::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::CommandPath>(*this, getConnection());
}

zelt::core::CommandResult CommandPath::sendCommand(const zelt::core::Command& command, zelt::core::Payload& buffer,
                                                   const zelt::core::AttributeCollection& attributes) {
    zelt::core::CommandResult record;
    ZELT_LOG(debug) << "Sending command: " << command.toString();
    const auto* ataCommand = dynamic_cast<const zelt::commands::ata::Command*>(&command);
    if (command.getCommandSet() != ataCommandSet || ataCommand == nullptr) {
        record.setStatus(Status::unsupportedCommandOnlyATACommandsAreSupportedByThisCommandPath());
        ZELT_LOG(error) << "A non-ATA command was sent.";
        return record;
    }
    std::unique_ptr<zelt::commands::scsi::Command> scsiCommand = zelt::commands::scsi::createFromATA(
        *ataCommand, zelt::command_paths::scsi::sg::CommandPath::sectorSizeOf(attributes));
    if (!scsiCommand) {
        record.setStatus(Status::unableToConvertATACommandIntoAnATASCSICommand());
        ZELT_LOG(error) << "Unable to convert ATA command into a SCSI command";
        return record;
    }
    scsiCommandPath_->setTimeout(uint32_t(getTimeoutSeconds()));
    std::optional<uint8_t> maskedStatus;
    zelt::core::CommandResult inner = scsiCommandPath_->sendCommand(*scsiCommand, buffer, attributes, maskedStatus);

    record.setCommand(command);
    record.setDuration(inner.getDuration());
    record.setInputPayload(buffer);
    record.setOutputPayload(inner.getOutputPayload());
    record.setStartTime(inner.getStartTime());
    record.setEndTime(inner.getEndTime());
    rebuildRegisters(*ataCommand, inner, maskedStatus == goodStatus, record);

    // Some translators refuse CK_COND on a data-in command (libata over AHCI: a PIO read ends with
    // DRQ in its status, which it reports as ABORTED COMMAND) although the command itself is fine.
    // Such a read is sent once more without CK_COND; non-data commands keep it, their registers
    // are their answer, and a refusal the returned registers show (ERR) is the drive's own.
    zelt::core::Payload& cdb = scsiCommand->getCdb();
    if (!ataCommand->getFlags().DataIn || cdb.size() < 3 || !(cdb[2] & checkConditionBit) ||
        !errorInSenseKeyOnly(inner, record))
        return record;
    ZELT_LOG(info) << "The translator refused CK_COND on a data-in command; sending it again without CK_COND";
    cdb[2] = uint8_t(cdb[2] & ~checkConditionBit);
    zelt::core::CommandResult again = scsiCommandPath_->sendCommand(*scsiCommand, buffer, attributes, maskedStatus);
    record.setDuration(inner.getDuration() + again.getDuration());
    record.setOutputPayload(again.getOutputPayload());
    record.setEndTime(again.getEndTime());
    record.getProtocolResult().reset();
    // Judged as the first answer: GOOD (expected now) returns no registers and the data are the
    // answer; sense with registers (a translator returns them with an error anyway) or a failed
    // request as any other.
    rebuildRegisters(*ataCommand, again, maskedStatus == goodStatus, record);
    return record;
}

// The rebuild is the second half of sendCommand, whose name its records carry.
void CommandPath::rebuildRegisters(const zelt::commands::ata::Command& command, const zelt::core::CommandResult& inner,
                                   bool answeredGood, zelt::core::CommandResult& record) {
    const char* const operation = "sendCommand";
    const Status& innerStatus = inner.getStatus();
    // The request failed (1), or the translator answered with a status that carries no registers
    // (9: BUSY, TASK SET FULL, ...); an empty sense buffer would read as a clean task file.
    if (innerStatus.getCategory() == 1 || innerStatus.getCategory() == 9) {
        record.setStatus(innerStatus);
        return;
    }
    const auto* scsiResult = scsiResultOf(inner);
    if (scsiResult == nullptr) {
        record.setStatus(Status::noProtocolResultAvailableFromTheSCSITransfer());
        ZELT_LOG_AS(error, operation) << "No protocol result returned by "
                                      << zelt::command_paths::scsi::sg::CommandPath::pathName;
        return;
    }
    const zelt::core::Payload& sense = scsiResult->getSenseData();
    // GOOD without sense that carries registers: the command ran to its end and returned none. Its
    // data (if any) are the answer; a command whose answer is its registers has none.
    if (answeredGood && innerStatus == Status::completedSuccessfully() && !carriesRegisters(sense)) {
        zelt::protocol_results::ata::ProtocolResult result;
        result.setRegistersReturned(false);
        record.setProtocolResult(result);
        if (answersInRegisters(command)) {
            record.setStatus(Status::noSenseDataAvailableWhenAttemptingToGetReturnedTask());
            ZELT_LOG_AS(error, operation) << "GOOD without sense data: the registers that " << command.getName()
                                          << " answers with are not available";
        } else {
            record.setStatus(Status::completedSuccessfully());
            ZELT_LOG_AS(debug, operation) << "GOOD without sense data: no registers returned";
        }
        return;
    }
    if (sense.size() == 0 || sense.data() == nullptr) {
        record.setStatus(Status::noSenseDataAvailableWhenAttemptingToGetReturnedTask());
        ZELT_LOG_AS(error, operation) << "The call returned no sense data";
        return;
    }
    const zelt::protocol_results::scsi::SenseData senseData(sense);
    // A CHECK CONDITION (the inner path's failure) without current sense (none, deferred sense of
    // an earlier command, an unknown response code) returns no registers of this command: its
    // bytes are no task file, and nothing says the command ran.
    if (innerStatus != Status::completedSuccessfully() &&
        !zelt::protocol_results::scsi::isCurrentSense(senseData.getResponseCode())) {
        record.setStatus(Status::noSenseDataAvailableWhenAttemptingToGetReturnedTask());
        ZELT_LOG_AS(error, operation) << "CHECK CONDITION without current sense data, response code 0x"
                                      << zelt::core::Strings::toHex(senseData.getResponseCode(), 2);
        return;
    }
    zelt::protocol_results::ata::ProtocolResult result;
    zelt::commands::ata::TaskFile taskFile;
    const uint8_t* s = sense.data();
    const size_t size = sense.size();
    const uint8_t responseCode = senseData.getResponseCode();
    uint8_t senseKey = 0;

    if (responseCode >= firstDescriptorFormat) {
        ZELT_LOG_AS(info, operation) << "Response code is 0x" << zelt::core::Strings::toHex(responseCode, 2)
                                     << " Assuming Descriptor Format Sense Data";
        if (size < descriptorBytesRead) {
            record.setStatus(Status::notEnoughSenseDataForATAReturnDescriptorWhenAttempting());
            ZELT_LOG_AS(error, operation) << "Sense data of " << size << " bytes cannot hold the ATA return descriptor";
            return;
        }
        senseKey = s[1] & 0x0F;
        if (s[8] != ataStatusReturn || s[9] != ataStatusReturnLength) {
            record.setStatus(Status::notEnoughSenseDataForATAReturnDescriptorWhenAttempting());
            ZELT_LOG_AS(error, operation) << "Malformed sense data detected. Couldn't get valid sense data";
            return;
        }
        taskFile.Feature = s[11];
        taskFile.SectorCount = s[13];
        taskFile.LBALow = s[15];
        taskFile.LBAMid = s[17];
        taskFile.LBAHigh = s[19];
        taskFile.Device = s[20];
        taskFile.Command = s[21];
        result.setCurrentTaskFile(taskFile);
        if (s[10] & 0x01) {
            zelt::commands::ata::TaskFile previous;
            previous.SectorCount = s[12];
            previous.LBALow = s[14];
            previous.LBAMid = s[16];
            previous.LBAHigh = s[18];
            result.setPreviousTaskFile(previous);
        }
    } else {
        ZELT_LOG_AS(info, operation) << "Response code is 0x" << zelt::core::Strings::toHex(responseCode, 2)
                                     << " . Assuming Fixed Format Sense Data";
        if (size < fixedBytesRead) {
            record.setStatus(Status::notEnoughSenseDataForATAReturnDescriptorWhenAttempting());
            ZELT_LOG_AS(error, operation) << "Sense data of " << size << " bytes cannot hold the ATA return fields";
            return;
        }
        ZELT_LOG_AS(debug, operation) << zelt::protocol_results::scsi::ataReturnInformationToString(s + 3);
        ZELT_LOG_AS(debug, operation) << zelt::protocol_results::scsi::ataReturnCommandSpecificToString(s + 8);
        taskFile.Feature = s[3];
        taskFile.Command = s[4];
        taskFile.Device = s[5];
        taskFile.SectorCount = s[6];
        taskFile.LBALow = s[9];
        taskFile.LBAMid = s[10];
        taskFile.LBAHigh = s[11];
        result.setCurrentTaskFile(taskFile);
        senseKey = s[2] & 0x0F;
        if (s[8] & lbaUpperNonZero) {
            if (s[8] & logIndexMask) {
                ZELT_LOG_AS(error, operation)
                    << "ATA return Log Index and LBA Upper set to nonzero, failed to retrieve full format "
                       "sense data.";
                record.setStatus(Status::ataReturnLogIndexAndLBAUpperSetToNonzero());
            } else {
                ZELT_LOG_AS(error, operation)
                    << "ATA return Log Index set to zero and LBA Upper set to nonzero, full format sense "
                       "data not available.";
                record.setStatus(Status::ataReturnLogIndexSetToZeroAndLBAUpper());
            }
            return;
        }
        if (command.getFlags().Extended) {
            ZELT_LOG_AS(warning, operation)
                << "Command was extended, though returned Fixed Sense data, so the driver returned no "
                   "previous task file data.";
        }
    }

    record.setProtocolResult(result);
    ZELT_LOG_AS(debug, operation) << result.toString();
    Status status = result.checkErrorResult();
    if (status == Status::completedSuccessfully() && senseKey > 1) {
        ZELT_LOG_AS(error, operation)
            << "SCSI sense reported an error when translating (though the ATA task file was fine..) "
               "Something is wrong.";
        status = Status::scsiCommandReportedAProblem();
    }
    record.setStatus(status);
}

} // namespace zelt::command_paths::ata::scsi_sg
