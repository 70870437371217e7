#include "zelt/command_paths/linux/scsi/command_path_scsi_sg/CommandPath_SCSI_SG.h"

#include <scsi/sg.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/connections/linux/connection_path/Connection_Path.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/PosixCalls.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/protocol_results/protocol_result_scsi/ProtocolResult_SCSI.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseData.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseDumps.h"

namespace zelt::command_paths::scsi::sg {

using zelt::core::Status;

// The request record crosses to the driver: its layout is the kernel's, checked here.
static_assert(sizeof(sg_io_hdr) == 88);
static_assert(offsetof(sg_io_hdr, dxfer_direction) == 4 && offsetof(sg_io_hdr, cmd_len) == 8 &&
              offsetof(sg_io_hdr, mx_sb_len) == 9 && offsetof(sg_io_hdr, dxfer_len) == 12 &&
              offsetof(sg_io_hdr, dxferp) == 16 && offsetof(sg_io_hdr, cmdp) == 24 && offsetof(sg_io_hdr, sbp) == 32 &&
              offsetof(sg_io_hdr, timeout) == 40 && offsetof(sg_io_hdr, masked_status) == 65 &&
              offsetof(sg_io_hdr, host_status) == 68 && offsetof(sg_io_hdr, driver_status) == 70);
static_assert(SG_IO == 0x2285);

const std::string CommandPath::pathName = "scsi::sg";

namespace {

const std::string scsiCommandSet = "SCSI";
constexpr uint8_t maskedCheckCondition = 1;
constexpr uint8_t keyNoSense = 0x00, keyRecovered = 0x01;
constexpr uint8_t ascNoReferencePosition = 0x06; // under NO SENSE still a failure
// Host and driver status values that mean the command ran out of time.
constexpr uint16_t hostTimedOut = 0x03; // DID_TIME_OUT
constexpr uint16_t driverTimeout = 0x06; // DRIVER_TIMEOUT, in the driver code's three bits
// The driver status: its code (bits 2-0, 0 DRIVER_OK), DRIVER_SENSE (08h: the sense buffer holds
// autosense) and above them the driver's suggestions (SUGGEST_RETRY 10h, SUGGEST_ABORT 20h, ...),
// which advise a caller on what to do next and, as for the peers, never decide the ending.
constexpr uint16_t driverCodeMask = 0x07;
constexpr uint16_t driverSense = 0x08;
constexpr uint64_t maximumTransfer = 0xFFFFFFFFULL;

int directionOf(const zelt::commands::scsi::CommandFlags& flags) {
    if (flags.DataIn) return SG_DXFER_FROM_DEV;
    if (flags.DataOut) return SG_DXFER_TO_DEV;
    if (flags.DataNone) return SG_DXFER_NONE;
    return 0;
}

Status systemError(int error) { return Status(1, error, std::strerror(error)); }

// Whether sense data say that their command ran to its end: current sense of NO SENSE (other than
// ASC 06h) or RECOVERED ERROR. Any other key, ABORTED COMMAND included, and sense that is not
// current (none at all, deferred, an unknown response code) tell nothing of the kind.
bool senseTellsRanToEnd(const zelt::protocol_results::scsi::SenseData& sense) {
    if (!zelt::protocol_results::scsi::isCurrentSense(sense.getResponseCode())) return false;
    if (sense.getSenseKey() == keyNoSense) return sense.getAdditionalSenseCode() != ascNoReferencePosition;
    return sense.getSenseKey() == keyRecovered;
}

// The status byte an answer is judged by: the driver's masked status, except that GOOD with
// DRIVER_SENSE is a CHECK CONDITION whose sense came back as autosense (older kernels and drivers
// report it so), to be judged by that sense.
uint8_t judgedStatusOf(const sg_io_hdr& request) {
    if (request.masked_status == 0 && (request.driver_status & driverSense) != 0) return maskedCheckCondition;
    return request.masked_status;
}

// How a request that reached the driver ended: the one judgement behind both the record's status
// and the data it keeps, success exactly when the command ran to its end (a success then never
// comes with a residue of 0 disbelieved, nor a failure with one believed).
// - A host or driver error (a timeout, a lost device; a driver code other than DRIVER_OK), whatever
//   the status byte: the OS error.
// - GOOD (without DRIVER_SENSE): success.
// - CHECK CONDITION: success when its sense tells the command ran to its end, else "SCSI command
//   reported a problem.".
// - Any other status (BUSY, RESERVATION CONFLICT, TASK SET FULL, ...): category 9.
Status endingOf(const sg_io_hdr& request, uint8_t judgedStatus, const zelt::protocol_results::scsi::SenseData& sense) {
    if (request.host_status != 0 || (request.driver_status & driverCodeMask) != 0) {
        const bool timedOut =
            request.host_status == hostTimedOut || (request.driver_status & driverCodeMask) == driverTimeout;
        return systemError(timedOut ? ETIMEDOUT : EIO);
    }
    if (judgedStatus == 0) return Status::completedSuccessfully();
    if (judgedStatus == maskedCheckCondition) {
        return senseTellsRanToEnd(sense) ? Status::completedSuccessfully() : Status::scsiCommandReportedAProblem();
    }
    return Status(9, judgedStatus, "Driver reported an error in the masked status.");
}

// The bytes the device moved into a data-in buffer: its length less the driver's residue. A residue
// outside 0..length is not believed, nor one of 0 for a command that did not run to its end (libata
// counts nothing for a command the drive aborted, and the buffer holds what the device or the
// kernel left there): then a command that ran to its end moved all, any other none.
uint32_t bytesTransferred(const sg_io_hdr& request, bool ranToEnd) {
    const bool believed = request.resid >= 0 && uint32_t(request.resid) <= request.dxfer_len &&
                          (ranToEnd || request.resid > 0 || request.dxfer_len == 0);
    if (believed) return request.dxfer_len - uint32_t(request.resid);
    ZELT_LOG(debug) << "Residue " << request.resid << " of a transfer of " << request.dxfer_len
                    << " bytes not believed";
    return ranToEnd ? request.dxfer_len : 0;
}

// What a record of a data-in command holds: only the bytes transferred, so that the buffer's rest
// (bytes a failed or short transfer never wrote) is never read as the device's answer. The whole
// buffer is shared, as the common case; a part is copied.
zelt::core::Payload transferredPart(const zelt::core::Payload& data, uint32_t count) {
    if (count == data.size()) return data;
    if (count == 0) return zelt::core::Payload();
    return zelt::core::Payload(data.data(), count);
}

} // namespace

uint32_t CommandPath::sectorSizeOf(const zelt::core::AttributeCollection& attributes) {
    const uint32_t size = attributes.getUInt32Attribute(zelt::core::attributes::SectorSize());
    return size == 0 ? defaultSectorSize : size;
}

std::optional<uint64_t> CommandPath::transferSizeOf(const zelt::commands::scsi::Command& command,
                                                    const zelt::core::AttributeCollection& attributes) {
    const uint32_t blocks = command.getTransferBlocks();
    const uint64_t size = blocks != 0 ? uint64_t(sectorSizeOf(attributes)) * blocks : command.getTransferBytes();
    if (size > maximumTransfer) return std::nullopt;
    return size;
}

CommandPath::CommandPath(const std::shared_ptr<zelt::core::Connection>& connection)
    : zelt::core::CommandPath(connection, pathName) {}

std::unique_ptr<zelt::core::CommandPath> CommandPath::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::CommandPath>(*this, getConnection());
}

void CommandPath::copyFrom(const CommandPath& other) { zelt::core::CommandPath::copyFrom(other); }

zelt::core::CommandResult CommandPath::sendCommand(const zelt::core::Command& command, zelt::core::Payload& buffer,
                                                   const zelt::core::AttributeCollection& attributes) {
    std::optional<uint8_t> maskedStatus;
    return sendCommand(command, buffer, attributes, maskedStatus);
}

zelt::core::CommandResult CommandPath::sendCommand(const zelt::core::Command& command, zelt::core::Payload& buffer,
                                                   const zelt::core::AttributeCollection& attributes,
                                                   std::optional<uint8_t>& maskedStatus) {
    maskedStatus.reset();
    zelt::core::CommandResult record;
    Status status;
    ZELT_LOG(debug) << "Sending command: " << command.toString();

    const auto* scsiCommand = dynamic_cast<const zelt::commands::scsi::Command*>(&command);
    if (command.getCommandSet() != scsiCommandSet || scsiCommand == nullptr) {
        status = Status::unsupportedCommandOnlySCSICommandsAreSupportedByThisCommandPath();
        ZELT_LOG(error) << "A non-SCSI command was sent.";
        record.setStatus(status);
        return record;
    }
    // No request goes out on a descriptor the path cannot vouch for: a closed connection holds 0,
    // which is standard input.
    auto* connection = dynamic_cast<zelt::connections::path::Connection*>(getConnection().get());
    if (connection == nullptr) {
        ZELT_LOG(error) << "The connection is not a device-node connection.";
        record.setStatus(Status::unableToDynamicallyCastADataStructureAsAnotherType());
        return record;
    }
    if (!connection->isOpen()) {
        ZELT_LOG(error) << "The connection to " << connection->getPath() << " is not open.";
        record.setStatus(systemError(EBADF));
        return record;
    }

    record.setCommand(command);
    record.setInputPayload(buffer);

    const std::optional<uint64_t> transferSize = transferSizeOf(*scsiCommand, attributes);
    if (!transferSize) {
        // The request's length is 32 bits: a cut length would leave the CDB asking for more.
        ZELT_LOG(error) << "The SCSI command wants to send more than 0xFFFFFFFFF bytes of data.";
        record.setStatus(systemError(EOVERFLOW));
        return record;
    }
    const int direction = directionOf(scsiCommand->getFlags());
    // Fresh and zeroed for each command; a data-in buffer takes nothing of the caller's (often a
    // former answer), which bytes the device leaves unwritten would otherwise repeat.
    zelt::core::Payload data(static_cast<size_t>(*transferSize));
    if (direction != SG_DXFER_FROM_DEV && !data.write(0, buffer)) {
        ZELT_LOG(debug) << "Not all input payload data was used. Input size = " << buffer.size()
                        << " and Transfer size = " << data.size();
    }
    zelt::core::Payload sense(senseBufferSize);

    const zelt::core::Payload& cdb = scsiCommand->getCdb();
    sg_io_hdr request;
    std::memset(&request, 0, sizeof request);
    request.interface_id = 'S';
    request.dxfer_direction = direction;
    request.cmd_len = uint8_t(cdb.size());
    request.mx_sb_len = senseBufferSize;
    request.iovec_count = 0;
    request.dxfer_len = uint32_t(data.size());
    request.dxferp = data.data();
    request.cmdp = cdb.data();
    request.sbp = sense.data();
    request.timeout = uint32_t(getTimeoutSeconds()) * 1000u;

    const auto start = boost::posix_time::microsec_clock::local_time();
    record.setStartTime(start);
    const int answer = zelt::core::posixCalls().ioctl(connection->getFileDescriptor(), SG_IO, &request);
    if (answer != 0) {
        status = systemError(errno);
        record.setOutputPayload(zelt::core::Payload());
        ZELT_LOG(error) << "IOCTL failed: " << status.getCode() << " = " << status.getMessage();
        record.setStatus(status);
        return record;
    }
    const zelt::protocol_results::scsi::SenseData senseData(sense);
    const uint8_t judgedStatus = judgedStatusOf(request);
    status = endingOf(request, judgedStatus, senseData);
    if (status.getCategory() == 1) {
        // The command did not complete (a timeout, a lost device): its buffer holds no answer, nor
        // its sense buffer one to judge.
        record.setOutputPayload(zelt::core::Payload());
        ZELT_LOG(error) << "IOCTL structure host status = " << request.host_status
                        << ", driver status = " << request.driver_status;
        record.setStatus(status);
        return record;
    }
    maskedStatus = judgedStatus;
    const auto end = boost::posix_time::microsec_clock::local_time();
    record.setDuration(end - start);
    record.setEndTime(end);
    const bool ranToEnd = status == Status::completedSuccessfully();
    if (direction == SG_DXFER_FROM_DEV)
        record.setOutputPayload(transferredPart(data, bytesTransferred(request, ranToEnd)));
    else record.setOutputPayload(data);
    zelt::protocol_results::scsi::ProtocolResult result;
    result.setSenseData(sense);
    record.setProtocolResult(result);
    ZELT_LOG(debug) << result.toString();

    if (status.getCategory() == 9) {
        ZELT_LOG(error) << "IOCTL structure masked status = " << int(request.masked_status);
    } else if (!ranToEnd) {
        ZELT_LOG(error) << "Sense error. Response Code = " << unsigned(senseData.getResponseCode())
                        << ". Sense Key = " << unsigned(senseData.getSenseKey()) << ".";
    }
    if (status == Status::completedSuccessfully()) ZELT_LOG(debug) << "No error detected when sending command";
    record.setStatus(status);
    return record;
}

bool CommandPath::test(const zelt::core::AttributeCollection& attributes) {
    ZELT_TRACE_SCOPE();
    zelt::commands::scsi::RequestSense command;
    zelt::core::Payload none;
    zelt::core::CommandResult record = sendCommand(command, none, attributes);
    bool result = false;
    const zelt::core::Payload& output = record.getOutputPayload();
    if (record.getStatus() == Status::completedSuccessfully() && record.getProtocolResult() && output.size() > 0) {
        ZELT_LOG(debug) << "Sense data found in output buffer: " << zelt::protocol_results::scsi::senseToString(output);
        const zelt::protocol_results::scsi::SenseData sense(output);
        result = zelt::protocol_results::scsi::isCurrentSense(sense.getResponseCode()) &&
                 sense.getSenseKey() <= keyRecovered;
    }
    ZELT_LOG(debug) << "Test result: " << zelt::core::Strings::toString(result);
    return result;
}

} // namespace zelt::command_paths::scsi::sg
