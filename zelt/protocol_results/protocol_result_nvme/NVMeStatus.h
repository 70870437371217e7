/*
 * Names the NVMe status codes once, in a macro list of rows, from which the builder functions and
 * the lookup table are made. Including code passes its own four-argument macro to
 * ZELT_NVME_STATUS_ROWS: here that gives the declarations, in NVMeStatus.cpp the definitions and
 * the StatusRow array. categoryOf links a row's status code type to the Status category. The
 * decoder in ProtocolResult_NVME.cpp reads the rows through statusTable and indexes them by type
 * and code, so a new row needs a type of 0 to 3 and a type and code pair that no other row has.
 */
#pragma once
// Rows aligned by hand: the formatter leaves this file as it is.
// clang-format off

#include <cstdint>
#include <span>
#include <string>

#include "zelt/core/Status.h"

namespace zelt::protocol_results::nvme::status {

// Every NVMe status message the kit names, one row each: builder name, status code type, status
// code, exact message. The decoder and the builders are both made from these rows. Generic
// messages (type 0) carry no final full stop, the others do. The zone rows of type 1 (B8h-BFh)
// have builders but the decoder never picks them.
#define ZELT_NVME_STATUS_ROWS(X)                                                                             \
    X(invalidCommandOpcode, 0, 0x01, "Invalid Command Opcode")                                               \
    X(invalidFieldInCommand, 0, 0x02, "Invalid Field in Command")                                            \
    X(commandIDConflict, 0, 0x03, "Command ID Conflict")                                                     \
    X(dataTransferError, 0, 0x04, "Data Transfer Error")                                                     \
    X(commandsAbortedDueToPowerLossNotification, 0, 0x05, "Commands Aborted due to Power Loss Notification") \
    X(internalError, 0, 0x06, "Internal Error")                                                              \
    X(commandAbortRequested, 0, 0x07, "Command Abort Requested")                                             \
    X(commandAbortedDueToSQDeletion, 0, 0x08, "Command Aborted due to SQ Deletion")                          \
    X(commandAbortedDueToFailedFusedCommand, 0, 0x09, "Command Aborted due to Failed Fused Command")          \
    X(commandAbortedDueToMissingFusedCommand, 0, 0x0A, "Command Aborted due to Missing Fused Command")        \
    X(invalidNamespaceOrFormat, 0, 0x0B, "Invalid Namespace or Format")                                      \
    X(commandSequenceError, 0, 0x0C, "Command Sequence Error")                                               \
    X(invalidSGLSegmentDescriptor, 0, 0x0D, "Invalid SGL Segment Descriptor")                                \
    X(invalidNumberOfSGLDescriptors, 0, 0x0E, "Invalid Number of SGL Descriptors")                           \
    X(dataSGLLengthInvalid, 0, 0x0F, "Data SGL Length Invalid")                                              \
    X(metadataSGLLengthInvalid, 0, 0x10, "Metadata SGL Length Invalid")                                      \
    X(sglDescriptorTypeInvalid, 0, 0x11, "SGL Descriptor Type Invalid")                                      \
    X(invalidUseOfControllerMemoryBuffer, 0, 0x12, "Invalid Use of Controller Memory Buffer")                \
    X(prpOffsetInvalid, 0, 0x13, "PRP Offset Invalid")                                                       \
    X(atomicWriteUnitExceeded, 0, 0x14, "Atomic Write Unit Exceeded")                                        \
    X(operationDenied, 0, 0x15, "Operation Denied")                                                          \
    X(sglOffsetInvalid, 0, 0x16, "SGL Offset Invalid")                                                       \
    X(reserved, 0, 0x17, "Reserved")                                                                         \
    X(hostIdentifierInconsistentFormat, 0, 0x18, "Host Identifier Inconsistent Format")                      \
    X(keepAliveTimeoutExpired, 0, 0x19, "Keep Alive Timeout Expired")                                        \
    X(keepAliveTimeoutInvalid, 0, 0x1A, "Keep Alive Timeout Invalid")                                        \
    X(commandAbortedDueToPreemptAndAbort, 0, 0x1B, "Command Aborted due to Preempt and Abort")                \
    X(sanitizeFailed, 0, 0x1C, "Sanitize Failed")                                                            \
    X(sanitizeInProgress, 0, 0x1D, "Sanitize In Progress")                                                   \
    X(sglDataBlockGranularityInvalid, 0, 0x1E, "SGL Data Block Granularity Invalid")                         \
    X(commandNotSupportedForQueueInCMB, 0, 0x1F, "Command Not Supported for Queue in CMB")                   \
    X(namespaceIsWriteProtected, 0, 0x20, "Namespace Is Write Protected")                                    \
    X(commandInterrupted, 0, 0x21, "Command Interrupted")                                                    \
    X(transientTransportError, 0, 0x22, "Transient Transport Error")                                         \
    X(lbaOutOfRange, 0, 0x80, "LBA Out of Range")                                                            \
    X(capacityExceeded, 0, 0x81, "Capacity Exceeded")                                                        \
    X(namespaceNotReady, 0, 0x82, "Namespace Not Ready")                                                     \
    X(reservationConflict, 0, 0x83, "Reservation Conflict")                                                  \
    X(formatInProgress, 0, 0x84, "Format In Progress")                                                       \
    X(completionQueueInvalid, 1, 0x00, "Completion Queue Invalid.")                                          \
    X(invalidQueueIdentifier, 1, 0x01, "Invalid Queue Identifier.")                                          \
    X(invalidQueueSize, 1, 0x02, "Invalid Queue Size.")                                                      \
    X(abortCommandLimitExceeded, 1, 0x03, "Abort Command Limit Exceeded.")                                   \
    X(asynchronousEventRequestLimitExceeded, 1, 0x05, "Asynchronous Event Request Limit Exceeded.")          \
    X(invalidFirmwareSlot, 1, 0x06, "Invalid Firmware Slot.")                                                \
    X(invalidFirmwareImage, 1, 0x07, "Invalid Firmware Image.")                                              \
    X(invalidInterruptVector, 1, 0x08, "Invalid Interrupt Vector.")                                          \
    X(invalidLogPage, 1, 0x09, "Invalid Log Page.")                                                          \
    X(invalidFormat, 1, 0x0A, "Invalid Format.")                                                             \
    X(firmwareActivationRequiresConventionalReset, 1, 0x0B, "Firmware Activation Requires Conventional Reset.") \
    X(invalidQueueDeletion, 1, 0x0C, "Invalid Queue Deletion.")                                              \
    X(featureIdentifierNotSaveable, 1, 0x0D, "Feature Identifier Not Saveable.")                             \
    X(featureNotChangeable, 1, 0x0E, "Feature Not Changeable.")                                              \
    X(featureNotNamespaceSpecific, 1, 0x0F, "Feature Not Namespace Specific.")                               \
    X(firmwareActivationRequiresNVMSubsystemReset, 1, 0x10, "Firmware Activation Requires NVM Subsystem Reset.") \
    X(firmwareActivationRequiresReset, 1, 0x11, "Firmware Activation Requires Reset.")                       \
    X(firmwareActivationRequiresMaximumTimeViolation, 1, 0x12,                                               \
      "Firmware Activation Requires Maximum Time Violation.")                                                \
    X(firmwareActivationProhibited, 1, 0x13, "Firmware Activation Prohibited.")                              \
    X(overlappingRange, 1, 0x14, "Overlapping Range.")                                                       \
    X(namespaceInsufficientCapacity, 1, 0x15, "Namespace Insufficient Capacity.")                            \
    X(namespaceIdentifierUnavailable, 1, 0x16, "Namespace Identifier Unavailable.")                          \
    X(namespaceAlreadyAttached, 1, 0x18, "Namespace Already Attached.")                                      \
    X(namespaceIsPrivate, 1, 0x19, "Namespace Is Private.")                                                  \
    X(namespaceNotAttached, 1, 0x1A, "Namespace Not Attached.")                                              \
    X(thinProvisioningNotSupported, 1, 0x1B, "Thin Provisioning Not Supported.")                             \
    X(controllerListInvalid, 1, 0x1C, "Controller List Invalid.")                                            \
    X(deviceSelfTestInProgress, 1, 0x1D, "Device Self-test In Progress.")                                    \
    X(bootPartitionWriteProhibited, 1, 0x1E, "Boot Partition Write Prohibited.")                             \
    X(invalidControllerIdentifier, 1, 0x1F, "Invalid Controller Identifier.")                                \
    X(invalidSecondaryControllerState, 1, 0x20, "Invalid Secondary Controller State.")                       \
    X(invalidNumberOfControllerResources, 1, 0x21, "Invalid Number of Controller Resources.")                \
    X(invalidResourceIdentifier, 1, 0x22, "Invalid Resource Identifier.")                                    \
    X(sanitizeProhibitedWhilePersistentMemoryRegionIsEnabled, 1, 0x23,                                       \
      "Sanitize Prohibited While Persistent Memory Region is Enabled.")                                      \
    X(anaGroupIdentifierInvalid, 1, 0x24, "ANA Group Identifier Invalid.")                                   \
    X(anaAttachFailed, 1, 0x25, "ANA Attach Failed.")                                                        \
    X(prohibitionOfCommandExecutionNotSupported, 1, 0x28, "Prohibition of Command Execution Not Supported.") \
    X(theSpecifiedIOCommandSetIsNotSupportedByTheController, 1, 0x29,                                        \
      "The specified I/O Command Set is not supported by the controller.")                                   \
    X(zoneBoundaryError, 1, 0xB8, "Zone boundary error.")                                                    \
    X(zoneIsFull, 1, 0xB9, "Zone is full.")                                                                  \
    X(zoneIsReadyOnly, 1, 0xBA, "Zone is ready only.")                                                       \
    X(zoneIsOffline, 1, 0xBB, "Zone is offline.")                                                            \
    X(zoneInvalidWrite, 1, 0xBC, "Zone invalid write.")                                                      \
    X(tooManyActiveZones, 1, 0xBD, "Too many active zones.")                                                 \
    X(tooManyOpenZones, 1, 0xBE, "Too many open zones.")                                                     \
    X(invalidZoneStateTransition, 1, 0xBF, "Invalid zone state transition.")                                 \
    X(writeFault, 2, 0x80, "Write Fault.")                                                                   \
    X(unrecoveredReadError, 2, 0x81, "Unrecovered Read Error.")                                              \
    X(endToEndGuardCheckError, 2, 0x82, "End-To-End Guard Check Error.")                                     \
    X(endToEndApplicationTagCheckError, 2, 0x83, "End-To-End Application Tag Check Error.")                  \
    X(endToEndReferenceTagCheckError, 2, 0x84, "End-To-End Reference Tag Check Error.")                      \
    X(compareFailure, 2, 0x85, "Compare Failure.")                                                           \
    X(accessDenied, 2, 0x86, "Access Denied.")                                                               \
    X(deallocatedOrUnwrittenLogicalBlock, 2, 0x87, "Deallocated or Unwritten Logical Block.")                \
    X(internalPathError, 3, 0x00, "Internal Path Error.")                                                    \
    X(asymmetricAccessPersistentLoss, 3, 0x01, "Asymmetric Access Persistent Loss.")                         \
    X(asymmetricAccessInaccessible, 3, 0x02, "Asymmetric Access Inaccessible.")                              \
    X(asymmetricAccessTransition, 3, 0x03, "Asymmetric Access Transition.")                                  \
    X(controllerPathingError, 3, 0x60, "Controller Pathing Error.")                                          \
    X(hostPathingError, 3, 0x70, "Host Pathing Error.")                                                      \
    X(commandAbortedByHost, 3, 0x71, "Command Aborted By Host.")

// The Status categories of the four status code types.
inline constexpr int32_t commandSpecificCategory = 22; // SCT 1
// Types 0 and 1 map crosswise: type 0 gives 23 and type 1 gives 22, while types 2 and 3 give 24
// and 25. Adding 22 to the type would be right for the last two only, so go through categoryOf.
inline constexpr int32_t genericCategory = 23;         // SCT 0
// A Status keeps the code as a plain number: type 2, code 81h, Unrecovered Read Error, comes out
// as category 24, code 129.
inline constexpr int32_t mediaErrorCategory = 24;      // SCT 2
// A code means something only together with its category. Code 1 is Invalid Command Opcode under
// 23, Invalid Queue Identifier under 22 and Asymmetric Access Persistent Loss under 25, so a
// caller has to compare both numbers.
inline constexpr int32_t pathErrorCategory = 25;       // SCT 3

// The category of a status code type 0 to 3; -1 for any other.
constexpr int32_t categoryOf(unsigned statusCodeType) {
    // The status code type is the index, so the order of the entries is the mapping itself and
    // differs from the order of the constants above. Swapping the first two would change the
    // category in builders and decoder alike, as both call this function.
    constexpr int32_t categories[] = {genericCategory, commandSpecificCategory, mediaErrorCategory, pathErrorCategory};
    // The bound is tested before the array is read: type 3 gives 25, type 4 gives -1. The
    // parameter is unsigned, so a negative argument turns into a large value and gives -1 as well.
    return statusCodeType < 4 ? categories[statusCodeType] : -1;
}

// Takes the code and text as given and does not look them up in the rows, which makes it fit for
// codes without a row. decodeStatus uses it for the vendor range C0h to FFh of type 1: code C1h
// becomes category 22, code 193, message "Vendor Specific".
core::Status makeCommandSpecific(int32_t code, const std::string& message);
// Code 0 of the generic type has no row, as it stands for success. decodeStatus answers it with
// completedSuccessfully, whereas this function would return category 23 with code 0.
core::Status makeGeneric(int32_t code, const std::string& message);
// The final full stop that the rows of types 1 to 3 carry has to be part of the message passed in:
// 85h with "Compare Failure." gives the same category, code and message as compareFailure().
core::Status makeMediaError(int32_t code, const std::string& message);
core::Status makePathError(int32_t code, const std::string& message);

// Only the name is used here, but the macro has to accept all four arguments since each row passes
// them. The name becomes a function in this namespace, so it must be a valid identifier, and two
// rows with the same name would define one function twice and not compile.
#define ZELT_NVME_STATUS_DECLARE(name, sct, sc, message) core::Status name();
// The backslashes make the row list one logical line. A row added in the middle needs its own
// backslash, and a // comment between rows would swallow the rows after it.
ZELT_NVME_STATUS_ROWS(ZELT_NVME_STATUS_DECLARE)
#undef ZELT_NVME_STATUS_DECLARE

// One row of the table, for the decoder and for checks over the whole table.
struct StatusRow {
    // The table fills the struct by position inside braces, so the members have to keep this
    // order. This one is the macro argument turned into text, for example "lbaOutOfRange", spelled
    // like the function.
    const char* builderName;
    // The decoder uses it as the first index into an array of four, so a row with type 4 or more
    // would write outside that array.
    uint8_t statusCodeType;
    // One byte, so it fits the 256 cells that the decoder has for each type. A larger literal in a
    // row would not compile, as braces allow no narrowing.
    uint8_t statusCode;
    // Points to a string literal, which lives as long as the program, so nobody frees it.
    const char* message;
    // Calling it gives the category, code and message that the decoder gives for the same type and
    // code, except for the type 1 rows B8h to BFh, which the decoder answers with the general NVMe
    // problem status. The pointer lets a loop over the table call each builder without naming it.
    core::Status (*builder)();
};
// The span refers to a constant array with static storage, so it stays valid and its row positions
// do not change while the program runs. The decoder depends on that: it stores positions once and
// later uses them as subscripts into a newly fetched span.
std::span<const StatusRow> statusTable();

} // namespace zelt::protocol_results::nvme::status
// clang-format on
