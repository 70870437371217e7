// The NVMe command catalogue as rows; included (no include guard) by Commands_NVME.h, which makes
// the named classes and their setters from it, and by Commands_NVME.cpp, which makes the row
// arrays that the constructors and setters hand to the rule helpers.
//
// NVME_COMMAND(Class, name, base, direction, opcode, admin, asynchronous, CDW10, CDW12, transfer bytes)
//   direction: set after the base's own (Inherited: the base's direction stands).
// NVME_SETTER(Class, setter, argument, rule, dword, low bit, width, length rule)
// NVME_SLOT   same columns: a setter that is a virtual slot of its own.
// NVME_SETTER2 (Class, setter, argument, second argument, rule, dword, low bit, width, length rule)
// NVME_END(Class)
//
// Rules (FieldRule): Bits keeps the dword's other bits; Dword replaces the whole dword with the value
// cut to width bits; Qword writes the low half into the dword and the high half into the next;
// Spill writes the low width bits at the field and the rest into bits 15:0 of the next dword;
// OnlyOne sets the bit for the value 1 and clears it for any other; CountMinusOne writes value - 1
// into the whole dword; NoField writes nothing; Extension writes the type into the field and, for
// type 1 only, the second argument into bits 15:0 of the next dword.
// Length rules (LengthRule): Keep; Bytes = value; Dwords = value x 4; ZeroBasedDwords =
// (value + 1) x 4; ZeroBasedRanges = (value + 1) x 16; ZeroBasedBlocks sets the transfer blocks to
// value + 1; NoneWhenOne drops the transfer bytes to 0 for the value 1. Byte lengths are formed in
// 64 bits, so a large count never wraps to a length smaller than what the drive is told to move.

// A row kind that an including file does not define expands to nothing; all five are undefined
// again at the end of this file.
#ifndef NVME_COMMAND
#define NVME_COMMAND(...)
#endif
#ifndef NVME_SETTER
#define NVME_SETTER(...)
#endif
#ifndef NVME_SLOT
#define NVME_SLOT(...)
#endif
#ifndef NVME_SETTER2
#define NVME_SETTER2(...)
#endif
#ifndef NVME_END
#define NVME_END(...)
#endif

// ---- Admin commands -----------------------------------------------------------------------------
NVME_COMMAND(Abort, "Abort", NonDataCommand, Inherited, 0x08, true, false, 0, 0, 0)
NVME_SETTER(Abort, setCommandIdentifier, uint16_t, Bits, 10, 16, 16, Keep)
NVME_SETTER(Abort, setSubmissionQueueIdentifier, uint16_t, Bits, 10, 0, 16, Keep)
NVME_END(Abort)

NVME_COMMAND(AsynchronousEventRequest, "AsynchronousEventRequest", NonDataCommand, Inherited, 0x0C, true, true, 0, 0, 0)
NVME_END(AsynchronousEventRequest)

NVME_COMMAND(CreateIOCompletionQueue, "CreateIOCompletionQueue", WriteCommand, Inherited, 0x05, true, false, 0, 0, 0)
NVME_SETTER(CreateIOCompletionQueue, setQueueIdentifier, uint16_t, Bits, 10, 0, 16, Keep)
NVME_SETTER(CreateIOCompletionQueue, setQueueSize, uint16_t, Bits, 10, 16, 16, Keep)
NVME_SETTER(CreateIOCompletionQueue, setInterruptVector, uint16_t, Bits, 11, 16, 16, Keep)
NVME_SETTER(CreateIOCompletionQueue, setInterruptsEnabled, bool, Bits, 11, 1, 1, Keep)
NVME_SETTER(CreateIOCompletionQueue, setPhysicallyContiguous, bool, Bits, 11, 0, 1, Keep)
NVME_END(CreateIOCompletionQueue)

NVME_COMMAND(CreateIOSubmissionQueue, "CreateIOSubmissionQueue", WriteCommand, Inherited, 0x01, true, false, 0, 0, 0)
NVME_SETTER(CreateIOSubmissionQueue, setQueueIdentifier, uint16_t, Bits, 10, 0, 16, Keep)
NVME_SETTER(CreateIOSubmissionQueue, setQueueSize, uint16_t, Bits, 10, 16, 16, Keep)
NVME_SETTER(CreateIOSubmissionQueue, setCompletionQueueIdentifier, uint16_t, Bits, 11, 16, 16, Keep)
NVME_SETTER(CreateIOSubmissionQueue, setQueuePriority, uint32_t, Bits, 11, 1, 2, Keep)
NVME_SETTER(CreateIOSubmissionQueue, setPhysicallyContiguous, bool, Bits, 11, 0, 1, Keep)
NVME_SETTER(CreateIOSubmissionQueue, setNvmSetIdentifier, uint16_t, Bits, 12, 0, 16, Keep)
NVME_END(CreateIOSubmissionQueue)

NVME_COMMAND(DeleteIOCompletionQueue, "DeleteIOCompletionQueue", NonDataCommand, Inherited, 0x04, true, false, 0, 0, 0)
NVME_SETTER(DeleteIOCompletionQueue, setQueueIdentifier, uint16_t, Bits, 10, 0, 16, Keep)
NVME_END(DeleteIOCompletionQueue)

NVME_COMMAND(DeleteIOSubmissionQueue, "DeleteIOSubmissionQueue", NonDataCommand, Inherited, 0x00, true, false, 0, 0, 0)
NVME_SETTER(DeleteIOSubmissionQueue, setQueueIdentifier, uint16_t, Bits, 10, 0, 16, Keep)
NVME_END(DeleteIOSubmissionQueue)

NVME_COMMAND(DeviceSelfTest, "DeviceSelfTest", NonDataCommand, Inherited, 0x14, true, false, 0, 0, 0)
NVME_SETTER(DeviceSelfTest, setSelfTestCode, uint32_t, Bits, 10, 0, 4, Keep)
NVME_END(DeviceSelfTest)

NVME_COMMAND(DirectiveReceive, "DirectiveReceive", ReadCommand, Inherited, 0x1A, true, false, 0, 0, 0)
NVME_SETTER(DirectiveReceive, setNumberOfDwords, uint32_t, Dword, 10, 0, 32, ZeroBasedDwords)
NVME_SETTER(DirectiveReceive, setDirectiveOperation, uint8_t, Bits, 11, 0, 8, Keep)
NVME_SETTER(DirectiveReceive, setDirectiveType, uint8_t, Bits, 11, 8, 8, Keep)
NVME_SETTER(DirectiveReceive, setDirectiveSpecific, uint16_t, Bits, 11, 16, 16, Keep)
NVME_SETTER(DirectiveReceive, setCdw12, uint32_t, Dword, 12, 0, 32, Keep)
NVME_SETTER(DirectiveReceive, setCdw13, uint32_t, Dword, 13, 0, 32, Keep)
NVME_END(DirectiveReceive)

NVME_COMMAND(DirectiveSend, "DirectiveSend", WriteCommand, Inherited, 0x19, true, false, 0, 0, 0)
NVME_SETTER(DirectiveSend, setNumberOfDwords, uint32_t, Dword, 10, 0, 32, ZeroBasedDwords)
NVME_SETTER(DirectiveSend, setDirectiveOperation, uint8_t, Bits, 11, 0, 8, Keep)
NVME_SETTER(DirectiveSend, setDirectiveType, uint8_t, Bits, 11, 8, 8, Keep)
NVME_SETTER(DirectiveSend, setDirectiveSpecific, uint16_t, Bits, 11, 16, 16, Keep)
NVME_SETTER(DirectiveSend, setCdw12, uint32_t, Dword, 12, 0, 32, Keep)
NVME_SETTER(DirectiveSend, setCdw13, uint32_t, Dword, 13, 0, 32, Keep)
NVME_END(DirectiveSend)

NVME_COMMAND(GetLogPage, "GetLogPage", ReadCommand, Inherited, 0x02, true, false, 0, 0, 0)
NVME_SETTER(GetLogPage, setLogId, uint8_t, Bits, 10, 0, 8, Keep)
NVME_SETTER(GetLogPage, setLogSpecificField, uint8_t, Bits, 10, 8, 7, Keep)
NVME_SETTER(GetLogPage, setRetainAsynchronousEvent, uint8_t, OnlyOne, 10, 15, 1, Keep)
NVME_SETTER(GetLogPage, setNumberOfDwords, uint32_t, Spill, 10, 16, 16, ZeroBasedDwords)
NVME_SETTER(GetLogPage, setLogSpecificIdentifier, uint16_t, Bits, 11, 16, 16, Keep)
NVME_SETTER(GetLogPage, setLogPageOffset, uint64_t, Qword, 12, 0, 32, Keep)
NVME_SETTER(GetLogPage, setUuidIndex, uint8_t, Bits, 14, 0, 7, Keep)
NVME_SETTER(GetLogPage, setOffsetType, bool, Bits, 14, 23, 1, Keep)
NVME_SETTER(GetLogPage, setCommandSetIdentifier, uint8_t, Bits, 14, 24, 8, Keep)
NVME_END(GetLogPage)

NVME_COMMAND(Identify, "Identify", ReadCommand, Inherited, 0x06, true, false, 0, 0, 4096)
NVME_SLOT(Identify, setCNS, uint8_t, Bits, 10, 0, 8, Keep)
NVME_SETTER(Identify, setControllerIdentifier, uint16_t, Bits, 10, 16, 16, Keep)
NVME_SETTER(Identify, setCnsSpecificIdentifier, uint16_t, Bits, 11, 0, 16, Keep)
NVME_SETTER(Identify, setCommandSetIdentifier, uint8_t, Bits, 11, 24, 8, Keep)
NVME_SETTER(Identify, setUuidIndex, uint8_t, Bits, 14, 0, 7, Keep)
NVME_END(Identify)

NVME_COMMAND(SetFeatures, "SetFeatures", WriteCommand, Inherited, 0x09, true, false, 0, 0, 0)
NVME_SETTER(SetFeatures, setFeatureIdentifier, uint8_t, Bits, 10, 0, 8, Keep)
NVME_SETTER(SetFeatures, setSave, bool, Bits, 10, 31, 1, Keep)
NVME_SETTER(SetFeatures, setCdw11, uint32_t, Dword, 11, 0, 32, Keep)
NVME_SETTER(SetFeatures, setCdw12, uint32_t, Dword, 12, 0, 32, Keep)
NVME_SETTER(SetFeatures, setCdw13, uint32_t, Dword, 13, 0, 32, Keep)
NVME_SETTER(SetFeatures, setCdw14, uint32_t, Dword, 14, 0, 32, Keep)
NVME_SETTER(SetFeatures, setCdw15, uint32_t, Dword, 15, 0, 32, Keep)
NVME_SETTER(SetFeatures, setUuidIndex, uint8_t, Bits, 14, 0, 7, Keep)
NVME_SETTER(SetFeatures, setNumberOfDwords, uint32_t, NoField, 10, 0, 0, Dwords)
NVME_END(SetFeatures)

NVME_COMMAND(GetFeatures, "GetFeatures", ReadCommand, Inherited, 0x0A, true, false, 0, 0, 0)
NVME_SETTER(GetFeatures, setFeatureIdentifier, uint8_t, Bits, 10, 0, 8, Keep)
NVME_SETTER(GetFeatures, setSelect, uint32_t, Bits, 10, 8, 3, Keep)
NVME_SETTER(GetFeatures, setCdw11, uint32_t, Dword, 11, 0, 32, Keep)
NVME_SETTER(GetFeatures, setUuidIndex, uint8_t, Bits, 14, 0, 7, Keep)
NVME_SETTER(GetFeatures, setNumberOfDwords, uint32_t, NoField, 10, 0, 0, Dwords)
NVME_END(GetFeatures)

NVME_COMMAND(FirmwareCommit, "FirmwareActivate", NonDataCommand, Inherited, 0x10, true, false, 0, 0, 0)
NVME_SETTER(FirmwareCommit, setFirmwareSlot, uint32_t, Bits, 10, 0, 3, Keep)
NVME_SLOT(FirmwareCommit, setCommitAction, uint32_t, Bits, 10, 3, 3, Keep)
NVME_SETTER(FirmwareCommit, setBootPartitionId, bool, Bits, 10, 31, 1, Keep)
NVME_END(FirmwareCommit)

NVME_COMMAND(FirmwareImageDownload, "FirmwareImageDownload", WriteCommand, Inherited, 0x11, true, false, 0, 0, 0)
NVME_SETTER(FirmwareImageDownload, setNumberOfDwords, uint32_t, CountMinusOne, 10, 0, 32, Dwords)
NVME_SETTER(FirmwareImageDownload, setOffset, uint32_t, Dword, 11, 0, 32, Keep)
NVME_END(FirmwareImageDownload)

NVME_COMMAND(FormatNVM, "FormatNVM", NonDataCommand, Inherited, 0x80, true, false, 0, 0, 0)
NVME_SETTER(FormatNVM, setLbaFormat, uint32_t, Bits, 10, 0, 4, Keep)
NVME_SETTER(FormatNVM, setMetadataSettings, uint32_t, Bits, 10, 4, 1, Keep)
NVME_SETTER(FormatNVM, setProtectionInformation, uint32_t, Bits, 10, 5, 3, Keep)
NVME_SETTER(FormatNVM, setProtectionInformationLocation, uint32_t, Bits, 10, 8, 1, Keep)
NVME_SETTER(FormatNVM, setSecureEraseSettings, uint32_t, Bits, 10, 9, 3, Keep)
NVME_SETTER(FormatNVM, setLbaFormatUpper, uint32_t, Bits, 10, 12, 2, Keep)
NVME_END(FormatNVM)

NVME_COMMAND(Lockdown, "Lockdown", NonDataCommand, Inherited, 0x24, true, false, 0, 0, 0)
NVME_SETTER(Lockdown, setScope, uint32_t, Bits, 10, 0, 4, Keep)
NVME_SETTER(Lockdown, setProhibit, bool, Bits, 10, 4, 1, Keep)
NVME_SETTER(Lockdown, setInterface, uint32_t, Bits, 10, 5, 2, Keep)
NVME_SETTER(Lockdown, setOpcodeOrFeatureIdentifier, uint8_t, Bits, 10, 8, 8, Keep)
NVME_SETTER(Lockdown, setUuidIndex, uint8_t, Bits, 14, 0, 7, Keep)
NVME_END(Lockdown)

NVME_COMMAND(Sanitize, "Sanitize", NonDataCommand, Inherited, 0x84, true, false, 0, 0, 0)
NVME_SETTER(Sanitize, setSanitizeAction, uint32_t, Bits, 10, 0, 3, Keep)
NVME_SETTER(Sanitize, setAllowUnrestrictedSanitizeExit, bool, Bits, 10, 3, 1, Keep)
NVME_SETTER(Sanitize, setOverwritePassCount, uint32_t, Bits, 10, 4, 4, Keep)
NVME_SETTER(Sanitize, setOverwriteInvertPattern, bool, Bits, 10, 8, 1, Keep)
NVME_SETTER(Sanitize, setNoDeallocateAfterSanitize, bool, Bits, 10, 9, 1, Keep)
NVME_SETTER(Sanitize, setOverwritePattern, uint32_t, Dword, 11, 0, 32, Keep)
NVME_END(Sanitize)

NVME_COMMAND(SecurityReceive, "SecurityReceive", ReadCommand, Inherited, 0x82, true, false, 0, 0, 0)
NVME_SETTER(SecurityReceive, setNvmeSecuritySpecificField, uint8_t, Bits, 10, 0, 8, Keep)
NVME_SETTER(SecurityReceive, setSpSpecific, uint16_t, Bits, 10, 8, 16, Keep)
NVME_SETTER(SecurityReceive, setSecurityProtocol, uint8_t, Bits, 10, 24, 8, Keep)
NVME_SETTER(SecurityReceive, setAllocationLength, uint32_t, Dword, 11, 0, 32, Bytes)
NVME_END(SecurityReceive)

NVME_COMMAND(SecuritySend, "SecuritySend", WriteCommand, Inherited, 0x81, true, false, 0, 0, 0)
NVME_SETTER(SecuritySend, setNvmeSecuritySpecificField, uint8_t, Bits, 10, 0, 8, Keep)
NVME_SETTER(SecuritySend, setSpSpecific, uint16_t, Bits, 10, 8, 16, Keep)
NVME_SETTER(SecuritySend, setSecurityProtocol, uint8_t, Bits, 10, 24, 8, Keep)
NVME_SETTER(SecuritySend, setTransferLength, uint32_t, Dword, 11, 0, 32, Bytes)
NVME_END(SecuritySend)

// Maximum number of dwords x 4 + 4 is (value + 1) x 4: the header and the 0-based count.
NVME_COMMAND(GetLBAStatus, "GetLBAStatus", ReadCommand, Inherited, 0x86, true, false, 0, 0, 0)
NVME_SETTER(GetLBAStatus, setStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(GetLBAStatus, setMaximumNumberOfDwords, uint32_t, Dword, 12, 0, 32, ZeroBasedDwords)
NVME_SETTER(GetLBAStatus, setRangeLength, uint16_t, Bits, 13, 0, 16, Keep)
NVME_SETTER(GetLBAStatus, setActionType, uint8_t, Bits, 13, 24, 8, Keep)
NVME_END(GetLBAStatus)

NVME_COMMAND(NamespaceManagement, "NamespaceManagement", WriteCommand, Inherited, 0x0D, true, false, 0, 0, 4096)
NVME_SETTER(NamespaceManagement, setSelect, uint8_t, Bits, 10, 0, 4, NoneWhenOne)
NVME_SETTER(NamespaceManagement, setCommandSetIdentifier, uint8_t, Bits, 11, 24, 8, Keep)
NVME_END(NamespaceManagement)

NVME_COMMAND(NamespaceAttachment, "NamespaceAttachment", WriteCommand, Inherited, 0x15, true, false, 0, 0, 4096)
NVME_SETTER(NamespaceAttachment, setSelect, uint32_t, Bits, 10, 0, 4, Keep)
NVME_END(NamespaceAttachment)

NVME_COMMAND(NVMeMIReceive, "NVMeMIReceive", ReadCommand, Inherited, 0x1E, true, false, 0, 0, 0)
NVME_SETTER(NVMeMIReceive, setCdw10, uint32_t, Dword, 10, 0, 32, Keep)
NVME_SETTER(NVMeMIReceive, setCdw11LowByte, uint8_t, Bits, 11, 0, 8, Keep)
NVME_SETTER(NVMeMIReceive, setCdw12, uint32_t, Dword, 12, 0, 32, Keep)
NVME_SETTER(NVMeMIReceive, setCdw13, uint32_t, Dword, 13, 0, 32, Bytes)
NVME_END(NVMeMIReceive)

NVME_COMMAND(NVMeMISend, "NVMeMISend", WriteCommand, Inherited, 0x1D, true, false, 0, 0, 0)
NVME_SETTER(NVMeMISend, setCdw10, uint32_t, Dword, 10, 0, 32, Keep)
NVME_SETTER(NVMeMISend, setCdw11LowByte, uint8_t, Bits, 11, 0, 8, Keep)
NVME_SETTER(NVMeMISend, setCdw12, uint32_t, Dword, 12, 0, 32, Keep)
NVME_SETTER(NVMeMISend, setCdw13, uint32_t, Dword, 13, 0, 32, Bytes)
NVME_END(NVMeMISend)

NVME_COMMAND(VirtualizationManagement, "VirtualizationManagement", NonDataCommand, Inherited, 0x1C, true, false, 0, 0,
             0)
NVME_SETTER(VirtualizationManagement, setAction, uint32_t, Bits, 10, 0, 4, Keep)
NVME_SETTER(VirtualizationManagement, setResourceType, uint32_t, Bits, 10, 8, 3, Keep)
NVME_SETTER(VirtualizationManagement, setControllerIdentifier, uint16_t, Bits, 10, 16, 16, Keep)
NVME_SETTER(VirtualizationManagement, setNumberOfControllerResources, uint16_t, Bits, 11, 0, 16, Keep)
NVME_END(VirtualizationManagement)

NVME_COMMAND(KeepAlive, "KeepAlive", NonDataCommand, Inherited, 0x18, true, false, 0, 0, 0)
NVME_END(KeepAlive)

// ---- I/O commands -------------------------------------------------------------------------------
NVME_COMMAND(Compare, "Compare", WriteCommand, Inherited, 0x05, false, false, 0, 0, 0)
NVME_SETTER(Compare, setStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(Compare, setLimitedRetry, bool, Bits, 12, 31, 1, Keep)
NVME_SETTER(Compare, setForceUnitAccess, bool, Bits, 12, 30, 1, Keep)
NVME_SETTER(Compare, setProtectionInformationField, uint32_t, Bits, 12, 26, 4, Keep)
NVME_SETTER(Compare, setNumberOfLogicalBlocks, uint16_t, Bits, 12, 0, 16, ZeroBasedBlocks)
NVME_SETTER(Compare, setExpectedInitialLogicalBlockReferenceTag, uint32_t, Dword, 14, 0, 32, Keep)
NVME_SETTER(Compare, setExpectedLogicalBlockApplicationTagMask, uint16_t, Bits, 15, 16, 16, Keep)
NVME_SETTER(Compare, setExpectedLogicalBlockApplicationTag, uint16_t, Bits, 15, 0, 16, Keep)
NVME_END(Compare)

NVME_COMMAND(DatasetManagement, "DatasetManagement", WriteCommand, Inherited, 0x09, false, false, 0, 0, 0)
NVME_SETTER(DatasetManagement, setNumberOfRanges, uint8_t, Dword, 10, 0, 8, ZeroBasedRanges)
NVME_SETTER(DatasetManagement, setDeallocate, bool, Bits, 11, 2, 1, Keep)
NVME_SETTER(DatasetManagement, setIntegralDatasetForWrite, bool, Bits, 11, 1, 1, Keep)
NVME_SETTER(DatasetManagement, setIntegralDatasetForRead, bool, Bits, 11, 0, 1, Keep)
NVME_END(DatasetManagement)

NVME_COMMAND(Flush, "Flush", NonDataCommand, Inherited, 0x00, false, false, 0, 0, 0)
NVME_END(Flush)

NVME_COMMAND(Read, "Read", ReadCommand, Inherited, 0x02, false, false, 0, 0, 0)
NVME_SETTER(Read, setStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(Read, setLimitedRetry, bool, Bits, 12, 31, 1, Keep)
NVME_SETTER(Read, setForceUnitAccess, bool, Bits, 12, 30, 1, Keep)
NVME_SETTER(Read, setProtectionInformationField, uint32_t, Bits, 12, 26, 4, Keep)
NVME_SETTER(Read, setNumberOfLogicalBlocks, uint16_t, Bits, 12, 0, 16, ZeroBasedBlocks)
NVME_SETTER(Read, setExpectedInitialLogicalBlockReferenceTag, uint32_t, Dword, 14, 0, 32, Keep)
NVME_SETTER(Read, setExpectedLogicalBlockApplicationTagMask, uint16_t, Bits, 15, 16, 16, Keep)
NVME_SETTER(Read, setExpectedLogicalBlockApplicationTag, uint16_t, Bits, 15, 0, 16, Keep)
NVME_SETTER(Read, setAccessFrequency, uint32_t, Bits, 13, 0, 4, Keep)
NVME_SETTER(Read, setAccessLatency, uint32_t, Bits, 13, 4, 2, Keep)
NVME_SETTER(Read, setSequentialRequest, bool, Bits, 13, 6, 1, Keep)
NVME_SETTER(Read, setIncompressible, bool, Bits, 13, 7, 1, Keep)
NVME_SETTER2(Read, setCommandExtension, uint16_t, uint16_t, Extension, 12, 16, 4, Keep)
NVME_END(Read)

NVME_COMMAND(Write, "Write", WriteCommand, Inherited, 0x01, false, false, 0, 0, 0)
NVME_SETTER(Write, setStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(Write, setLimitedRetry, bool, Bits, 12, 31, 1, Keep)
NVME_SETTER(Write, setForceUnitAccess, bool, Bits, 12, 30, 1, Keep)
NVME_SETTER(Write, setProtectionInformationField, uint32_t, Bits, 12, 26, 4, Keep)
NVME_SETTER(Write, setNumberOfLogicalBlocks, uint16_t, Bits, 12, 0, 16, ZeroBasedBlocks)
NVME_SETTER(Write, setInitialLogicalBlockReferenceTag, uint32_t, Dword, 14, 0, 32, Keep)
NVME_SETTER(Write, setLogicalBlockApplicationTagMask, uint16_t, Bits, 15, 16, 16, Keep)
NVME_SETTER(Write, setLogicalBlockApplicationTag, uint16_t, Bits, 15, 0, 16, Keep)
NVME_SETTER(Write, setAccessFrequency, uint32_t, Bits, 13, 0, 4, Keep)
NVME_SETTER(Write, setAccessLatency, uint32_t, Bits, 13, 4, 2, Keep)
NVME_SETTER(Write, setSequentialRequest, bool, Bits, 13, 6, 1, Keep)
NVME_SETTER(Write, setIncompressible, bool, Bits, 13, 7, 1, Keep)
NVME_SETTER2(Write, setCommandExtension, uint16_t, uint16_t, Extension, 12, 16, 4, Keep)
NVME_SETTER(Write, setDirectiveType, uint32_t, Bits, 12, 20, 4, Keep)
NVME_SETTER(Write, setDirectiveSpecific, uint16_t, Bits, 13, 16, 16, Keep)
NVME_END(Write)

NVME_COMMAND(WriteUncorrectable, "WriteUncorrectable", NonDataCommand, Inherited, 0x04, false, false, 0, 0, 0)
NVME_SETTER(WriteUncorrectable, setStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(WriteUncorrectable, setNumberOfLogicalBlocks, uint16_t, Bits, 12, 0, 16, Keep)
NVME_END(WriteUncorrectable)

NVME_COMMAND(ReservationRegister, "ReservationRegister", WriteCommand, Inherited, 0x0D, false, false, 0, 0, 16)
NVME_SETTER(ReservationRegister, setRegistrationAction, uint32_t, Bits, 10, 0, 3, Keep)
NVME_SETTER(ReservationRegister, setIgnoreExistingKey, uint32_t, Bits, 10, 3, 1, Keep)
NVME_SETTER(ReservationRegister, setChangePersistThroughPowerLoss, uint32_t, Bits, 10, 30, 2, Keep)
NVME_END(ReservationRegister)

NVME_COMMAND(ReservationReport, "ReservationReport", ReadCommand, Inherited, 0x0E, false, false, 0, 0, 0)
NVME_SETTER(ReservationReport, setNumberOfDwords, uint32_t, Dword, 10, 0, 32, ZeroBasedDwords)
NVME_SETTER(ReservationReport, setExtendedDataStructure, bool, Bits, 11, 0, 1, Keep)
NVME_END(ReservationReport)

NVME_COMMAND(ReservationAcquire, "ReservationAcquire", WriteCommand, Inherited, 0x11, false, false, 0, 0, 16)
NVME_SETTER(ReservationAcquire, setAcquireAction, uint32_t, Bits, 10, 0, 3, Keep)
NVME_SETTER(ReservationAcquire, setIgnoreExistingKey, uint32_t, Bits, 10, 3, 1, Keep)
NVME_SETTER(ReservationAcquire, setReservationType, uint8_t, Bits, 10, 8, 8, Keep)
NVME_END(ReservationAcquire)

NVME_COMMAND(ReservationRelease, "ReservationRelease", WriteCommand, Inherited, 0x15, false, false, 0, 0, 8)
NVME_SETTER(ReservationRelease, setReleaseAction, uint32_t, Bits, 10, 0, 3, Keep)
NVME_SETTER(ReservationRelease, setIgnoreExistingKey, uint32_t, Bits, 10, 3, 1, Keep)
NVME_SETTER(ReservationRelease, setReservationType, uint8_t, Bits, 10, 8, 8, Keep)
NVME_END(ReservationRelease)

NVME_COMMAND(Verify, "Verify", NonDataCommand, None, 0x0C, false, false, 0, 0, 0)
NVME_SETTER(Verify, setStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(Verify, setLimitedRetry, bool, Bits, 12, 31, 1, Keep)
NVME_SETTER(Verify, setForceUnitAccess, bool, Bits, 12, 30, 1, Keep)
NVME_SETTER(Verify, setProtectionInformationField, uint32_t, Bits, 12, 26, 4, Keep)
NVME_SETTER(Verify, setNumberOfLogicalBlocks, uint16_t, Bits, 12, 0, 16, Keep)
NVME_SETTER(Verify, setExpectedInitialLogicalBlockReferenceTag, uint32_t, Dword, 14, 0, 32, Keep)
NVME_SETTER(Verify, setExpectedLogicalBlockApplicationTagMask, uint16_t, Bits, 15, 16, 16, Keep)
NVME_SETTER(Verify, setExpectedLogicalBlockApplicationTag, uint16_t, Bits, 15, 0, 16, Keep)
NVME_END(Verify)

NVME_COMMAND(WriteZeroes, "WriteZeroes", NonDataCommand, Inherited, 0x08, false, false, 0, 0, 0)
NVME_SETTER(WriteZeroes, setStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(WriteZeroes, setLimitedRetry, bool, Bits, 12, 31, 1, Keep)
NVME_SETTER(WriteZeroes, setForceUnitAccess, bool, Bits, 12, 30, 1, Keep)
NVME_SETTER(WriteZeroes, setProtectionInformationField, uint32_t, Bits, 12, 26, 4, Keep)
NVME_SETTER(WriteZeroes, setNumberOfLogicalBlocks, uint16_t, Bits, 12, 0, 16, Keep)
NVME_SETTER(WriteZeroes, setInitialLogicalBlockReferenceTag, uint32_t, Dword, 14, 0, 32, Keep)
NVME_SETTER(WriteZeroes, setLogicalBlockApplicationTagMask, uint16_t, Bits, 15, 16, 16, Keep)
NVME_SETTER(WriteZeroes, setLogicalBlockApplicationTag, uint16_t, Bits, 15, 0, 16, Keep)
NVME_SETTER(WriteZeroes, setDeallocate, bool, Bits, 12, 25, 1, Keep)
NVME_END(WriteZeroes)

NVME_COMMAND(ZoneAppend, "ZoneAppend", WriteCommand, Inherited, 0x7D, false, false, 0, 0, 0)
NVME_SETTER(ZoneAppend, setZoneStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(ZoneAppend, setLimitedRetry, bool, Bits, 12, 31, 1, Keep)
NVME_SETTER(ZoneAppend, setForceUnitAccess, bool, Bits, 12, 30, 1, Keep)
NVME_SETTER(ZoneAppend, setProtectionInformationField, uint32_t, Bits, 12, 26, 4, Keep)
NVME_SETTER(ZoneAppend, setNumberOfLogicalBlocks, uint16_t, Bits, 12, 0, 16, ZeroBasedBlocks)
NVME_SETTER(ZoneAppend, setInitialLogicalBlockReferenceTag, uint32_t, Dword, 14, 0, 32, Keep)
NVME_SETTER(ZoneAppend, setLogicalBlockApplicationTagMask, uint16_t, Bits, 15, 16, 16, Keep)
NVME_SETTER(ZoneAppend, setLogicalBlockApplicationTag, uint16_t, Bits, 15, 0, 16, Keep)
NVME_END(ZoneAppend)

NVME_COMMAND(ZoneManagementSend, "ZoneManagementSend", WriteCommand, Inherited, 0x79, false, false, 0, 0, 512)
NVME_SETTER(ZoneManagementSend, setStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(ZoneManagementSend, setZoneSendAction, uint8_t, Bits, 13, 0, 8, Keep)
NVME_SETTER(ZoneManagementSend, setSelectAll, uint32_t, Bits, 13, 8, 1, Keep)
NVME_END(ZoneManagementSend)

NVME_COMMAND(ZoneManagementReceive, "ZoneManagementReceive", ReadCommand, Inherited, 0x7A, false, false, 0, 0, 0)
NVME_SETTER(ZoneManagementReceive, setStartingLba, uint64_t, Qword, 10, 0, 32, Keep)
NVME_SETTER(ZoneManagementReceive, setNumberOfDwords, uint32_t, Dword, 12, 0, 32, ZeroBasedDwords)
NVME_SETTER(ZoneManagementReceive, setZoneReceiveAction, uint8_t, Bits, 13, 0, 8, Keep)
NVME_SETTER(ZoneManagementReceive, setZoneReceiveActionSpecific, uint8_t, Bits, 13, 8, 8, Keep)
NVME_SETTER(ZoneManagementReceive, setPartialReport, uint32_t, Bits, 13, 16, 1, Keep)
NVME_END(ZoneManagementReceive)

// ---- Vendor-specific admin commands of the maker's drives ---------------------------------------
NVME_COMMAND(TestCmdRead, "TestCmdRead", ReadCommand, Inherited, 0xE2, true, false, 0, 0, 0)
NVME_SETTER(TestCmdRead, setNumberOfDwords, uint32_t, Dword, 10, 0, 32, Dwords)
NVME_SETTER(TestCmdRead, setCdw11, uint32_t, Dword, 11, 0, 32, Keep)
NVME_SETTER(TestCmdRead, setCdw12, uint32_t, Dword, 12, 0, 32, Keep)
NVME_SETTER(TestCmdRead, setCdw13, uint32_t, Dword, 13, 0, 8, Keep)
NVME_END(TestCmdRead)

NVME_COMMAND(TestCmdWrite, "TestCmdWrite", WriteCommand, Inherited, 0xE1, true, false, 0, 0, 0)
NVME_SETTER(TestCmdWrite, setNumberOfDwords, uint32_t, Dword, 10, 0, 32, Dwords)
NVME_SETTER(TestCmdWrite, setCdw11, uint32_t, Dword, 11, 0, 32, Keep)
NVME_SETTER(TestCmdWrite, setCdw12, uint32_t, Dword, 12, 0, 32, Keep)
NVME_SETTER(TestCmdWrite, setCdw13, uint32_t, Dword, 13, 0, 8, Keep)
NVME_END(TestCmdWrite)

NVME_COMMAND(VUChangeDefinition, "VUChangeDefinition", WriteCommand, Inherited, 0xCD, true, false, 1, 0, 512)
NVME_SETTER(VUChangeDefinition, setCdw12, uint32_t, Dword, 12, 0, 24, Keep)
NVME_END(VUChangeDefinition)

NVME_COMMAND(VUReadCommand, "VUReadCommand", VendorSpecific, In, 0xC2, true, false, 0, 0, 0)
NVME_SETTER(VUReadCommand, setNumberOfDwords, uint32_t, Dword, 10, 0, 32, Dwords)
NVME_SETTER(VUReadCommand, setNumberOfBlocks, uint32_t, NoField, 10, 0, 0, ZeroBasedBlocks)
NVME_SETTER(VUReadCommand, setCdw10, uint32_t, Dword, 10, 0, 32, Keep)
NVME_SETTER(VUReadCommand, setCdw12, uint8_t, Dword, 12, 0, 8, Keep)
NVME_SETTER(VUReadCommand, setCdw13, uint32_t, Dword, 13, 0, 32, Keep)
NVME_SETTER(VUReadCommand, setCdw14, uint32_t, Dword, 14, 0, 32, Keep)
NVME_END(VUReadCommand)

NVME_COMMAND(VUNonDataCommand, "VUNonDataCommand", VendorSpecific, None, 0xC0, true, false, 0, 0, 0)
NVME_SETTER(VUNonDataCommand, setNumberOfDwords, uint32_t, Dword, 10, 0, 32, Dwords)
NVME_SETTER(VUNonDataCommand, setCdw12, uint8_t, Dword, 12, 0, 8, Keep)
NVME_SETTER(VUNonDataCommand, setCdw13, uint32_t, Dword, 13, 0, 32, Keep)
NVME_END(VUNonDataCommand)

NVME_COMMAND(VUStartForceFlush, "VUStartForceFlush", VendorSpecific, None, 0xF3, true, false, 0, 0, 0)
NVME_END(VUStartForceFlush)

NVME_COMMAND(VUStopForceFlush, "VUStopForceFlush", VendorSpecific, None, 0xF4, true, false, 0, 0, 0)
NVME_END(VUStopForceFlush)

NVME_COMMAND(EyeDiagram, "EyeDiagram", VendorSpecific, In, 0xF2, true, false, 0x400, 0x0A, 4096)
NVME_SETTER(EyeDiagram, setCdw13UpperWord, uint16_t, Bits, 13, 16, 16, Keep)
NVME_SETTER(EyeDiagram, setCdw13LowerWord, uint16_t, Bits, 13, 0, 16, Keep)
NVME_END(EyeDiagram)

#undef NVME_COMMAND
#undef NVME_SETTER
#undef NVME_SLOT
#undef NVME_SETTER2
#undef NVME_END
