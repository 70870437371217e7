#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/commands/commands_nvme/Commands_NVME.h"

using namespace zelt::commands;

namespace {

using Factory = std::function<std::unique_ptr<nvme::Command>()>;
using Call = std::function<void(nvme::Command&, uint64_t)>;

template <class T>
std::unique_ptr<nvme::Command> make() {
    return std::make_unique<T>();
}

#define CLASS(Class) #Class, make < nvme::Class>
#define SETTER(Class, Setter)                 \
#Class "::" #Setter, make < nvme::Class>, \
        [](nvme::Command & c, uint64_t v) { static_cast<nvme::Class&>(c).Setter(v); }

uint32_t cdw(const nvme::Command& command, unsigned n) { return command.getSubmissionQueueEntry().commandDword(n); }

const uint8_t* bytesOf(const nvme::Command& command) {
    return reinterpret_cast<const uint8_t*>(&command.getSubmissionQueueEntry());
}

// The class a one-argument lambda takes by reference.
template <class M>
struct ArgumentOf;
template <class C, class R, class A>
struct ArgumentOf<R (C::*)(A) const> {
    using type = std::remove_reference_t<A>;
};

// ---- Classes ------------------------------------------------------------------------------------

enum Dir { In, Out, None };
enum Kind { Admin, Io, Vendor };

struct ClassRow {
    const char* className;
    Factory make;
    const char* name;
    uint8_t opcode;
    Dir direction;
    Kind kind;
    uint64_t transferBytes;
};

const std::vector<ClassRow>& classRows() {
    static const std::vector<ClassRow> rows = {
        {CLASS(Abort), "Abort", 0x08, None, Admin, 0},
        {CLASS(AsynchronousEventRequest), "AsynchronousEventRequest", 0x0C, None, Admin, 0},
        {CLASS(CreateIOCompletionQueue), "CreateIOCompletionQueue", 0x05, Out, Admin, 0},
        {CLASS(CreateIOSubmissionQueue), "CreateIOSubmissionQueue", 0x01, Out, Admin, 0},
        {CLASS(DeleteIOCompletionQueue), "DeleteIOCompletionQueue", 0x04, None, Admin, 0},
        {CLASS(DeleteIOSubmissionQueue), "DeleteIOSubmissionQueue", 0x00, None, Admin, 0},
        {CLASS(DeviceSelfTest), "DeviceSelfTest", 0x14, None, Admin, 0},
        {CLASS(DirectiveReceive), "DirectiveReceive", 0x1A, In, Admin, 0},
        {CLASS(DirectiveSend), "DirectiveSend", 0x19, Out, Admin, 0},
        {CLASS(GetLogPage), "GetLogPage", 0x02, In, Admin, 0},
        {CLASS(Identify), "Identify", 0x06, In, Admin, 4096},
        {CLASS(SetFeatures), "SetFeatures", 0x09, Out, Admin, 0},
        {CLASS(GetFeatures), "GetFeatures", 0x0A, In, Admin, 0},
        {CLASS(FirmwareCommit), "FirmwareActivate", 0x10, None, Admin, 0},
        {CLASS(FirmwareImageDownload), "FirmwareImageDownload", 0x11, Out, Admin, 0},
        {CLASS(FormatNVM), "FormatNVM", 0x80, None, Admin, 0},
        {CLASS(Lockdown), "Lockdown", 0x24, None, Admin, 0},
        {CLASS(Sanitize), "Sanitize", 0x84, None, Admin, 0},
        {CLASS(SecurityReceive), "SecurityReceive", 0x82, In, Admin, 0},
        {CLASS(SecuritySend), "SecuritySend", 0x81, Out, Admin, 0},
        {CLASS(GetLBAStatus), "GetLBAStatus", 0x86, In, Admin, 0},
        {CLASS(NamespaceManagement), "NamespaceManagement", 0x0D, Out, Admin, 4096},
        {CLASS(NamespaceAttachment), "NamespaceAttachment", 0x15, Out, Admin, 4096},
        {CLASS(NVMeMIReceive), "NVMeMIReceive", 0x1E, In, Admin, 0},
        {CLASS(NVMeMISend), "NVMeMISend", 0x1D, Out, Admin, 0},
        {CLASS(VirtualizationManagement), "VirtualizationManagement", 0x1C, None, Admin, 0},
        {CLASS(KeepAlive), "KeepAlive", 0x18, None, Admin, 0},
        {CLASS(Compare), "Compare", 0x05, Out, Io, 0},
        {CLASS(DatasetManagement), "DatasetManagement", 0x09, Out, Io, 0},
        {CLASS(Flush), "Flush", 0x00, None, Io, 0},
        {CLASS(Read), "Read", 0x02, In, Io, 0},
        {CLASS(Write), "Write", 0x01, Out, Io, 0},
        {CLASS(WriteUncorrectable), "WriteUncorrectable", 0x04, None, Io, 0},
        {CLASS(ReservationRegister), "ReservationRegister", 0x0D, Out, Io, 16},
        {CLASS(ReservationReport), "ReservationReport", 0x0E, In, Io, 0},
        {CLASS(ReservationAcquire), "ReservationAcquire", 0x11, Out, Io, 16},
        {CLASS(ReservationRelease), "ReservationRelease", 0x15, Out, Io, 8},
        {CLASS(Verify), "Verify", 0x0C, None, Io, 0},
        {CLASS(WriteZeroes), "WriteZeroes", 0x08, None, Io, 0},
        {CLASS(ZoneAppend), "ZoneAppend", 0x7D, Out, Io, 0},
        {CLASS(ZoneManagementSend), "ZoneManagementSend", 0x79, Out, Io, 512},
        {CLASS(ZoneManagementReceive), "ZoneManagementReceive", 0x7A, In, Io, 0},
        {CLASS(TestCmdRead), "TestCmdRead", 0xE2, In, Vendor, 0},
        {CLASS(TestCmdWrite), "TestCmdWrite", 0xE1, Out, Vendor, 0},
        {CLASS(VUChangeDefinition), "VUChangeDefinition", 0xCD, Out, Vendor, 512},
        {CLASS(VUReadCommand), "VUReadCommand", 0xC2, In, Vendor, 0},
        {CLASS(VUNonDataCommand), "VUNonDataCommand", 0xC0, None, Vendor, 0},
        {CLASS(VUStartForceFlush), "VUStartForceFlush", 0xF3, None, Vendor, 0},
        {CLASS(VUStopForceFlush), "VUStopForceFlush", 0xF4, None, Vendor, 0},
        {CLASS(EyeDiagram), "EyeDiagram", 0xF2, In, Vendor, 4096},
    };
    return rows;
}

// ---- Setters ------------------------------------------------------------------------------------

// Bits: all-ones sets the field, zero clears it, every other bit stays. Whole: the dword becomes
// the all-ones value cut to the mask, then 0. OnlyOne: neither all-ones nor zero sets the bit.
// MinusOne: the dword becomes value - 1. NoField: the entry stays as it was.
enum Effect { Bits, Whole, OnlyOne, MinusOne, NoField };

struct Field {
    unsigned dword;
    uint32_t mask;
};

struct SetterCase {
    std::string name;
    Factory make;
    Call call;
    Effect effect;
    std::vector<Field> fields;
    bool derivesLength;
};

// The fields that the logical-block commands share; blocks: the block count sets transfer blocks.
template <class T>
void addLbaSetters(std::vector<SetterCase>& rows, const char* cls, bool expected, bool blocks) {
    auto c = [](auto setter) {
        return Call([setter](nvme::Command& command, uint64_t v) { setter(static_cast<T&>(command), v); });
    };
    const std::string p = std::string(cls) + "::";
    rows.push_back({p + (std::strcmp(cls, "ZoneAppend") ? "setStartingLba" : "setZoneStartingLba"),
                    make<T>,
                    c([](T& t, uint64_t v) {
                        if constexpr (std::is_same_v<T, nvme::ZoneAppend>) t.setZoneStartingLba(v);
                        else t.setStartingLba(v);
                    }),
                    Bits,
                    {{10, 0xFFFFFFFF}, {11, 0xFFFFFFFF}},
                    false});
    if constexpr (!std::is_same_v<T, nvme::WriteUncorrectable>) {
        rows.push_back({p + "setLimitedRetry",
                        make<T>,
                        c([](T& t, uint64_t v) { t.setLimitedRetry(v); }),
                        Bits,
                        {{12, 0x80000000}},
                        false});
        rows.push_back({p + "setForceUnitAccess",
                        make<T>,
                        c([](T& t, uint64_t v) { t.setForceUnitAccess(v); }),
                        Bits,
                        {{12, 0x40000000}},
                        false});
        rows.push_back({p + "setProtectionInformationField",
                        make<T>,
                        c([](T& t, uint64_t v) { t.setProtectionInformationField(v); }),
                        Bits,
                        {{12, 0x3C000000}},
                        false});
    }
    rows.push_back({p + "setNumberOfLogicalBlocks",
                    make<T>,
                    c([](T& t, uint64_t v) { t.setNumberOfLogicalBlocks(v); }),
                    Bits,
                    {{12, 0x0000FFFF}},
                    blocks});
    if constexpr (std::is_same_v<T, nvme::WriteUncorrectable>) {
        return;
    } else if (expected) {
        if constexpr (requires(T t) { t.setExpectedInitialLogicalBlockReferenceTag(0u); }) {
            rows.push_back({p + "setExpectedInitialLogicalBlockReferenceTag",
                            make<T>,
                            c([](T& t, uint64_t v) { t.setExpectedInitialLogicalBlockReferenceTag(v); }),
                            Whole,
                            {{14, 0xFFFFFFFF}},
                            false});
            rows.push_back({p + "setExpectedLogicalBlockApplicationTagMask",
                            make<T>,
                            c([](T& t, uint64_t v) { t.setExpectedLogicalBlockApplicationTagMask(v); }),
                            Bits,
                            {{15, 0xFFFF0000}},
                            false});
            rows.push_back({p + "setExpectedLogicalBlockApplicationTag",
                            make<T>,
                            c([](T& t, uint64_t v) { t.setExpectedLogicalBlockApplicationTag(v); }),
                            Bits,
                            {{15, 0x0000FFFF}},
                            false});
        }
    } else {
        if constexpr (requires(T t) { t.setInitialLogicalBlockReferenceTag(0u); }) {
            rows.push_back({p + "setInitialLogicalBlockReferenceTag",
                            make<T>,
                            c([](T& t, uint64_t v) { t.setInitialLogicalBlockReferenceTag(v); }),
                            Whole,
                            {{14, 0xFFFFFFFF}},
                            false});
            rows.push_back({p + "setLogicalBlockApplicationTagMask",
                            make<T>,
                            c([](T& t, uint64_t v) { t.setLogicalBlockApplicationTagMask(v); }),
                            Bits,
                            {{15, 0xFFFF0000}},
                            false});
            rows.push_back({p + "setLogicalBlockApplicationTag",
                            make<T>,
                            c([](T& t, uint64_t v) { t.setLogicalBlockApplicationTag(v); }),
                            Bits,
                            {{15, 0x0000FFFF}},
                            false});
        }
    }
}

// Read and Write: the hints of dword 13.
template <class T>
void addHintSetters(std::vector<SetterCase>& rows, const char* cls) {
    const std::string p = std::string(cls) + "::";
    rows.push_back({p + "setAccessFrequency",
                    make<T>,
                    [](nvme::Command& c, uint64_t v) { static_cast<T&>(c).setAccessFrequency(v); },
                    Bits,
                    {{13, 0x0F}},
                    false});
    rows.push_back({p + "setAccessLatency",
                    make<T>,
                    [](nvme::Command& c, uint64_t v) { static_cast<T&>(c).setAccessLatency(v); },
                    Bits,
                    {{13, 0x30}},
                    false});
    rows.push_back({p + "setSequentialRequest",
                    make<T>,
                    [](nvme::Command& c, uint64_t v) { static_cast<T&>(c).setSequentialRequest(v); },
                    Bits,
                    {{13, 0x40}},
                    false});
    rows.push_back({p + "setIncompressible",
                    make<T>,
                    [](nvme::Command& c, uint64_t v) { static_cast<T&>(c).setIncompressible(v); },
                    Bits,
                    {{13, 0x80}},
                    false});
    // Type all-ones is not 1, so only the type field changes; its own table covers type 1.
    rows.push_back({p + "setCommandExtension",
                    make<T>,
                    [](nvme::Command& c, uint64_t v) { static_cast<T&>(c).setCommandExtension(v, v); },
                    Bits,
                    {{12, 0x000F0000}},
                    false});
}

const std::vector<SetterCase>& setterCases() {
    static const std::vector<SetterCase> rows = [] {
        std::vector<SetterCase> r = {
            {SETTER(Abort, setCommandIdentifier), Bits, {{10, 0xFFFF0000}}, false},
            {SETTER(Abort, setSubmissionQueueIdentifier), Bits, {{10, 0x0000FFFF}}, false},
            {SETTER(CreateIOCompletionQueue, setQueueIdentifier), Bits, {{10, 0x0000FFFF}}, false},
            {SETTER(CreateIOCompletionQueue, setQueueSize), Bits, {{10, 0xFFFF0000}}, false},
            {SETTER(CreateIOCompletionQueue, setInterruptVector), Bits, {{11, 0xFFFF0000}}, false},
            {SETTER(CreateIOCompletionQueue, setInterruptsEnabled), Bits, {{11, 0x2}}, false},
            {SETTER(CreateIOCompletionQueue, setPhysicallyContiguous), Bits, {{11, 0x1}}, false},
            {SETTER(CreateIOSubmissionQueue, setQueueIdentifier), Bits, {{10, 0x0000FFFF}}, false},
            {SETTER(CreateIOSubmissionQueue, setQueueSize), Bits, {{10, 0xFFFF0000}}, false},
            {SETTER(CreateIOSubmissionQueue, setCompletionQueueIdentifier), Bits, {{11, 0xFFFF0000}}, false},
            {SETTER(CreateIOSubmissionQueue, setQueuePriority), Bits, {{11, 0x6}}, false},
            {SETTER(CreateIOSubmissionQueue, setPhysicallyContiguous), Bits, {{11, 0x1}}, false},
            {SETTER(CreateIOSubmissionQueue, setNvmSetIdentifier), Bits, {{12, 0x0000FFFF}}, false},
            {SETTER(DeleteIOCompletionQueue, setQueueIdentifier), Bits, {{10, 0x0000FFFF}}, false},
            {SETTER(DeleteIOSubmissionQueue, setQueueIdentifier), Bits, {{10, 0x0000FFFF}}, false},
            {SETTER(DeviceSelfTest, setSelfTestCode), Bits, {{10, 0xF}}, false},
            {SETTER(DirectiveReceive, setNumberOfDwords), Whole, {{10, 0xFFFFFFFF}}, true},
            {SETTER(DirectiveReceive, setDirectiveOperation), Bits, {{11, 0x000000FF}}, false},
            {SETTER(DirectiveReceive, setDirectiveType), Bits, {{11, 0x0000FF00}}, false},
            {SETTER(DirectiveReceive, setDirectiveSpecific), Bits, {{11, 0xFFFF0000}}, false},
            {SETTER(DirectiveReceive, setCdw12), Whole, {{12, 0xFFFFFFFF}}, false},
            {SETTER(DirectiveReceive, setCdw13), Whole, {{13, 0xFFFFFFFF}}, false},
            {SETTER(DirectiveSend, setNumberOfDwords), Whole, {{10, 0xFFFFFFFF}}, true},
            {SETTER(DirectiveSend, setDirectiveOperation), Bits, {{11, 0x000000FF}}, false},
            {SETTER(DirectiveSend, setDirectiveType), Bits, {{11, 0x0000FF00}}, false},
            {SETTER(DirectiveSend, setDirectiveSpecific), Bits, {{11, 0xFFFF0000}}, false},
            {SETTER(DirectiveSend, setCdw12), Whole, {{12, 0xFFFFFFFF}}, false},
            {SETTER(DirectiveSend, setCdw13), Whole, {{13, 0xFFFFFFFF}}, false},
            {SETTER(GetLogPage, setLogId), Bits, {{10, 0x000000FF}}, false},
            {SETTER(GetLogPage, setLogSpecificField), Bits, {{10, 0x00007F00}}, false},
            {SETTER(GetLogPage, setRetainAsynchronousEvent), OnlyOne, {{10, 0x00008000}}, false},
            {SETTER(GetLogPage, setNumberOfDwords), Bits, {{10, 0xFFFF0000}, {11, 0x0000FFFF}}, true},
            {SETTER(GetLogPage, setLogSpecificIdentifier), Bits, {{11, 0xFFFF0000}}, false},
            {SETTER(GetLogPage, setLogPageOffset), Bits, {{12, 0xFFFFFFFF}, {13, 0xFFFFFFFF}}, false},
            {SETTER(GetLogPage, setUuidIndex), Bits, {{14, 0x0000007F}}, false},
            {SETTER(GetLogPage, setOffsetType), Bits, {{14, 0x00800000}}, false},
            {SETTER(GetLogPage, setCommandSetIdentifier), Bits, {{14, 0xFF000000}}, false},
            {SETTER(Identify, setCNS), Bits, {{10, 0x000000FF}}, false},
            {SETTER(Identify, setControllerIdentifier), Bits, {{10, 0xFFFF0000}}, false},
            {SETTER(Identify, setCnsSpecificIdentifier), Bits, {{11, 0x0000FFFF}}, false},
            {SETTER(Identify, setCommandSetIdentifier), Bits, {{11, 0xFF000000}}, false},
            {SETTER(Identify, setUuidIndex), Bits, {{14, 0x0000007F}}, false},
            {SETTER(SetFeatures, setFeatureIdentifier), Bits, {{10, 0x000000FF}}, false},
            {SETTER(SetFeatures, setSave), Bits, {{10, 0x80000000}}, false},
            {SETTER(SetFeatures, setCdw11), Whole, {{11, 0xFFFFFFFF}}, false},
            {SETTER(SetFeatures, setCdw12), Whole, {{12, 0xFFFFFFFF}}, false},
            {SETTER(SetFeatures, setCdw13), Whole, {{13, 0xFFFFFFFF}}, false},
            {SETTER(SetFeatures, setCdw14), Whole, {{14, 0xFFFFFFFF}}, false},
            {SETTER(SetFeatures, setCdw15), Whole, {{15, 0xFFFFFFFF}}, false},
            {SETTER(SetFeatures, setUuidIndex), Bits, {{14, 0x0000007F}}, false},
            {SETTER(SetFeatures, setNumberOfDwords), NoField, {}, true},
            {SETTER(GetFeatures, setFeatureIdentifier), Bits, {{10, 0x000000FF}}, false},
            {SETTER(GetFeatures, setSelect), Bits, {{10, 0x00000700}}, false},
            {SETTER(GetFeatures, setCdw11), Whole, {{11, 0xFFFFFFFF}}, false},
            {SETTER(GetFeatures, setUuidIndex), Bits, {{14, 0x0000007F}}, false},
            {SETTER(GetFeatures, setNumberOfDwords), NoField, {}, true},
            {SETTER(FirmwareCommit, setFirmwareSlot), Bits, {{10, 0x7}}, false},
            {SETTER(FirmwareCommit, setCommitAction), Bits, {{10, 0x38}}, false},
            {SETTER(FirmwareCommit, setBootPartitionId), Bits, {{10, 0x80000000}}, false},
            {SETTER(FirmwareImageDownload, setNumberOfDwords), MinusOne, {{10, 0xFFFFFFFF}}, true},
            {SETTER(FirmwareImageDownload, setOffset), Whole, {{11, 0xFFFFFFFF}}, false},
            {SETTER(FormatNVM, setLbaFormat), Bits, {{10, 0x00F}}, false},
            {SETTER(FormatNVM, setMetadataSettings), Bits, {{10, 0x010}}, false},
            {SETTER(FormatNVM, setProtectionInformation), Bits, {{10, 0x0E0}}, false},
            {SETTER(FormatNVM, setProtectionInformationLocation), Bits, {{10, 0x100}}, false},
            {SETTER(FormatNVM, setSecureEraseSettings), Bits, {{10, 0xE00}}, false},
            {SETTER(FormatNVM, setLbaFormatUpper), Bits, {{10, 0x3000}}, false},
            {SETTER(Lockdown, setScope), Bits, {{10, 0x0F}}, false},
            {SETTER(Lockdown, setProhibit), Bits, {{10, 0x10}}, false},
            {SETTER(Lockdown, setInterface), Bits, {{10, 0x60}}, false},
            {SETTER(Lockdown, setOpcodeOrFeatureIdentifier), Bits, {{10, 0xFF00}}, false},
            {SETTER(Lockdown, setUuidIndex), Bits, {{14, 0x7F}}, false},
            {SETTER(Sanitize, setSanitizeAction), Bits, {{10, 0x007}}, false},
            {SETTER(Sanitize, setAllowUnrestrictedSanitizeExit), Bits, {{10, 0x008}}, false},
            {SETTER(Sanitize, setOverwritePassCount), Bits, {{10, 0x0F0}}, false},
            {SETTER(Sanitize, setOverwriteInvertPattern), Bits, {{10, 0x100}}, false},
            {SETTER(Sanitize, setNoDeallocateAfterSanitize), Bits, {{10, 0x200}}, false},
            {SETTER(Sanitize, setOverwritePattern), Whole, {{11, 0xFFFFFFFF}}, false},
            {SETTER(SecurityReceive, setNvmeSecuritySpecificField), Bits, {{10, 0x000000FF}}, false},
            {SETTER(SecurityReceive, setSpSpecific), Bits, {{10, 0x00FFFF00}}, false},
            {SETTER(SecurityReceive, setSecurityProtocol), Bits, {{10, 0xFF000000}}, false},
            {SETTER(SecurityReceive, setAllocationLength), Whole, {{11, 0xFFFFFFFF}}, true},
            {SETTER(SecuritySend, setNvmeSecuritySpecificField), Bits, {{10, 0x000000FF}}, false},
            {SETTER(SecuritySend, setSpSpecific), Bits, {{10, 0x00FFFF00}}, false},
            {SETTER(SecuritySend, setSecurityProtocol), Bits, {{10, 0xFF000000}}, false},
            {SETTER(SecuritySend, setTransferLength), Whole, {{11, 0xFFFFFFFF}}, true},
            {SETTER(GetLBAStatus, setStartingLba), Bits, {{10, 0xFFFFFFFF}, {11, 0xFFFFFFFF}}, false},
            {SETTER(GetLBAStatus, setMaximumNumberOfDwords), Whole, {{12, 0xFFFFFFFF}}, true},
            {SETTER(GetLBAStatus, setRangeLength), Bits, {{13, 0x0000FFFF}}, false},
            {SETTER(GetLBAStatus, setActionType), Bits, {{13, 0xFF000000}}, false},
            {SETTER(NamespaceManagement, setSelect), Bits, {{10, 0xF}}, true},
            {SETTER(NamespaceManagement, setCommandSetIdentifier), Bits, {{11, 0xFF000000}}, false},
            {SETTER(NamespaceAttachment, setSelect), Bits, {{10, 0xF}}, false},
            {SETTER(NVMeMIReceive, setCdw10), Whole, {{10, 0xFFFFFFFF}}, false},
            {SETTER(NVMeMIReceive, setCdw11LowByte), Bits, {{11, 0xFF}}, false},
            {SETTER(NVMeMIReceive, setCdw12), Whole, {{12, 0xFFFFFFFF}}, false},
            {SETTER(NVMeMIReceive, setCdw13), Whole, {{13, 0xFFFFFFFF}}, true},
            {SETTER(NVMeMISend, setCdw10), Whole, {{10, 0xFFFFFFFF}}, false},
            {SETTER(NVMeMISend, setCdw11LowByte), Bits, {{11, 0xFF}}, false},
            {SETTER(NVMeMISend, setCdw12), Whole, {{12, 0xFFFFFFFF}}, false},
            {SETTER(NVMeMISend, setCdw13), Whole, {{13, 0xFFFFFFFF}}, true},
            {SETTER(VirtualizationManagement, setAction), Bits, {{10, 0x00F}}, false},
            {SETTER(VirtualizationManagement, setResourceType), Bits, {{10, 0x700}}, false},
            {SETTER(VirtualizationManagement, setControllerIdentifier), Bits, {{10, 0xFFFF0000}}, false},
            {SETTER(VirtualizationManagement, setNumberOfControllerResources), Bits, {{11, 0x0000FFFF}}, false},

            {SETTER(DatasetManagement, setNumberOfRanges), Whole, {{10, 0xFF}}, true},
            {SETTER(DatasetManagement, setDeallocate), Bits, {{11, 0x4}}, false},
            {SETTER(DatasetManagement, setIntegralDatasetForWrite), Bits, {{11, 0x2}}, false},
            {SETTER(DatasetManagement, setIntegralDatasetForRead), Bits, {{11, 0x1}}, false},
            {SETTER(Write, setDirectiveType), Bits, {{12, 0x00F00000}}, false},
            {SETTER(Write, setDirectiveSpecific), Bits, {{13, 0xFFFF0000}}, false},
            {SETTER(WriteZeroes, setDeallocate), Bits, {{12, 0x02000000}}, false},
            {SETTER(ReservationRegister, setRegistrationAction), Bits, {{10, 0x7}}, false},
            {SETTER(ReservationRegister, setIgnoreExistingKey), Bits, {{10, 0x8}}, false},
            {SETTER(ReservationRegister, setChangePersistThroughPowerLoss), Bits, {{10, 0xC0000000}}, false},
            {SETTER(ReservationReport, setNumberOfDwords), Whole, {{10, 0xFFFFFFFF}}, true},
            {SETTER(ReservationReport, setExtendedDataStructure), Bits, {{11, 0x1}}, false},
            {SETTER(ReservationAcquire, setAcquireAction), Bits, {{10, 0x7}}, false},
            {SETTER(ReservationAcquire, setIgnoreExistingKey), Bits, {{10, 0x8}}, false},
            {SETTER(ReservationAcquire, setReservationType), Bits, {{10, 0xFF00}}, false},
            {SETTER(ReservationRelease, setReleaseAction), Bits, {{10, 0x7}}, false},
            {SETTER(ReservationRelease, setIgnoreExistingKey), Bits, {{10, 0x8}}, false},
            {SETTER(ReservationRelease, setReservationType), Bits, {{10, 0xFF00}}, false},
            {SETTER(ZoneManagementSend, setStartingLba), Bits, {{10, 0xFFFFFFFF}, {11, 0xFFFFFFFF}}, false},
            {SETTER(ZoneManagementSend, setZoneSendAction), Bits, {{13, 0xFF}}, false},
            {SETTER(ZoneManagementSend, setSelectAll), Bits, {{13, 0x100}}, false},
            {SETTER(ZoneManagementReceive, setStartingLba), Bits, {{10, 0xFFFFFFFF}, {11, 0xFFFFFFFF}}, false},
            {SETTER(ZoneManagementReceive, setNumberOfDwords), Whole, {{12, 0xFFFFFFFF}}, true},
            {SETTER(ZoneManagementReceive, setZoneReceiveAction), Bits, {{13, 0x000000FF}}, false},
            {SETTER(ZoneManagementReceive, setZoneReceiveActionSpecific), Bits, {{13, 0x0000FF00}}, false},
            {SETTER(ZoneManagementReceive, setPartialReport), Bits, {{13, 0x00010000}}, false},

            {SETTER(TestCmdRead, setNumberOfDwords), Whole, {{10, 0xFFFFFFFF}}, true},
            {SETTER(TestCmdRead, setCdw11), Whole, {{11, 0xFFFFFFFF}}, false},
            {SETTER(TestCmdRead, setCdw12), Whole, {{12, 0xFFFFFFFF}}, false},
            {SETTER(TestCmdRead, setCdw13), Whole, {{13, 0xFF}}, false},
            {SETTER(TestCmdWrite, setNumberOfDwords), Whole, {{10, 0xFFFFFFFF}}, true},
            {SETTER(TestCmdWrite, setCdw11), Whole, {{11, 0xFFFFFFFF}}, false},
            {SETTER(TestCmdWrite, setCdw12), Whole, {{12, 0xFFFFFFFF}}, false},
            {SETTER(TestCmdWrite, setCdw13), Whole, {{13, 0xFF}}, false},
            {SETTER(VUChangeDefinition, setCdw12), Whole, {{12, 0x00FFFFFF}}, false},
            {SETTER(VUReadCommand, setNumberOfDwords), Whole, {{10, 0xFFFFFFFF}}, true},
            {SETTER(VUReadCommand, setNumberOfBlocks), NoField, {}, true},
            {SETTER(VUReadCommand, setCdw10), Whole, {{10, 0xFFFFFFFF}}, false},
            {SETTER(VUReadCommand, setCdw12), Whole, {{12, 0xFF}}, false},
            {SETTER(VUReadCommand, setCdw13), Whole, {{13, 0xFFFFFFFF}}, false},
            {SETTER(VUReadCommand, setCdw14), Whole, {{14, 0xFFFFFFFF}}, false},
            {SETTER(VUNonDataCommand, setNumberOfDwords), Whole, {{10, 0xFFFFFFFF}}, true},
            {SETTER(VUNonDataCommand, setCdw12), Whole, {{12, 0xFF}}, false},
            {SETTER(VUNonDataCommand, setCdw13), Whole, {{13, 0xFFFFFFFF}}, false},
            {SETTER(EyeDiagram, setCdw13UpperWord), Bits, {{13, 0xFFFF0000}}, false},
            {SETTER(EyeDiagram, setCdw13LowerWord), Bits, {{13, 0x0000FFFF}}, false},
        };
        addLbaSetters<nvme::Compare>(r, "Compare", true, true);
        addLbaSetters<nvme::Read>(r, "Read", true, true);
        addHintSetters<nvme::Read>(r, "Read");
        addLbaSetters<nvme::Write>(r, "Write", false, true);
        addHintSetters<nvme::Write>(r, "Write");
        addLbaSetters<nvme::Verify>(r, "Verify", true, false);
        addLbaSetters<nvme::WriteZeroes>(r, "WriteZeroes", false, false);
        addLbaSetters<nvme::ZoneAppend>(r, "ZoneAppend", false, true);
        addLbaSetters<nvme::WriteUncorrectable>(r, "WriteUncorrectable", false, false);
        return r;
    }();
    return rows;
}

// A fixed pattern with both bit values in every field of the entry.
void fillPattern(nvme::Command& command) {
    auto* bytes = reinterpret_cast<uint8_t*>(&command.getSubmissionQueueEntry());
    uint32_t state = 0x12345678;
    for (int i = 0; i < 64; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = uint8_t(state >> 16);
    }
}

} // namespace

TEST(NvmeCatalogue, EveryClassFromConstruction) {
    for (const ClassRow& row : classRows()) {
        const std::unique_ptr<nvme::Command> command = row.make();
        const nvme::CommandFlags& flags = command->getFlags();
        SCOPED_TRACE(row.className);
        EXPECT_EQ(command->getName(), row.name);
        EXPECT_EQ(command->getCommandSet(), "NVME");
        EXPECT_EQ(command->getOpcode(), row.opcode);
        EXPECT_EQ(flags.DataIn, row.direction == In);
        EXPECT_EQ(flags.DataOut, row.direction == Out);
        EXPECT_EQ(flags.DataNone, row.direction == None);
        EXPECT_FALSE(flags.DataBi);
        EXPECT_EQ(flags.Admin, row.kind != Io);
        EXPECT_EQ(flags.Asynchronous, std::string(row.className) == "AsynchronousEventRequest");
        EXPECT_EQ(command->isVendorSpecific(), row.kind == Vendor);
        EXPECT_EQ(command->getTransferBytes(), row.transferBytes);
        EXPECT_EQ(command->getTransferBlocks(), 0u);
        EXPECT_EQ(command->getSubmissionQueueId(), 0u);
        const auto& entry = command->getSubmissionQueueEntry();
        EXPECT_EQ(entry.namespaceId, 0u);
        EXPECT_EQ(entry.cdw11 | entry.cdw13 | entry.cdw14 | entry.cdw15, 0u);
        for (int i = 1; i < 40; ++i) EXPECT_EQ(bytesOf(*command)[i], 0) << i;

        const std::string text = command->toString();
        EXPECT_EQ(text.substr(0, std::strlen(row.name) + 1), std::string(row.name) + "\n");
        const std::string asyncLine =
            std::string("  Asynchronous              : ") + (flags.Asynchronous ? "True" : "False") + "\n";
        EXPECT_NE(text.find(asyncLine), std::string::npos);
        EXPECT_EQ(command->toXmlObject()->getAttribute("name"), row.name);
        const std::unique_ptr<zelt::core::Command> clone = command->clone();
        const zelt::core::Command& cloned = *clone;
        EXPECT_EQ(typeid(cloned), typeid(nvme::Command));
    }
}

TEST(NvmeCatalogue, FixedDwordsOfASample) {
    struct Row {
        Factory make;
        uint32_t cdw10, cdw12;
    };
    const Row rows[] = {
        {make<nvme::EyeDiagram>, 0x400, 0x0A}, {make<nvme::VUChangeDefinition>, 1, 0},
        {make<nvme::Identify>, 0, 0},          {make<nvme::Verify>, 0, 0},
        {make<nvme::VUReadCommand>, 0, 0},
    };
    for (const Row& row : rows) {
        const auto command = row.make();
        EXPECT_EQ(cdw(*command, 10), row.cdw10) << command->getName();
        EXPECT_EQ(cdw(*command, 12), row.cdw12) << command->getName();
    }
}

TEST(NvmeCatalogue, EverySetterWritesOnlyItsField) {
    for (const SetterCase& row : setterCases()) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<nvme::Command> command = row.make();
        fillPattern(*command);
        const nvme::SubmissionQueueEntry before = command->getSubmissionQueueEntry();
        const nvme::CommandFlags flags = command->getFlags();
        const uint64_t bytes = command->getTransferBytes();
        const uint32_t blocks = command->getTransferBlocks();

        for (uint64_t value : {~uint64_t(0), uint64_t(0)}) {
            row.call(*command, value);
            const bool ones = value != 0;
            for (unsigned n = 10; n <= 15; ++n) {
                uint32_t mask = 0;
                for (const Field& f : row.fields)
                    if (f.dword == n) mask |= f.mask;
                const uint32_t now = cdw(*command, n), was = before.commandDword(n);
                if (mask == 0) {
                    EXPECT_EQ(now, was) << "CDW" << n << " untouched";
                    continue;
                }
                switch (row.effect) {
                case Bits:
                    EXPECT_EQ(now, (was & ~mask) | (ones ? mask : 0)) << "CDW" << n;
                    break;
                case Whole:
                    EXPECT_EQ(now, ones ? mask : 0u) << "CDW" << n;
                    break;
                case OnlyOne:
                    EXPECT_EQ(now, was & ~mask) << "CDW" << n;
                    break;
                case MinusOne:
                    EXPECT_EQ(now, ones ? 0xFFFFFFFEu : 0xFFFFFFFFu) << "CDW" << n;
                    break;
                case NoField:
                    break;
                }
            }
            EXPECT_EQ(std::memcmp(bytesOf(*command), &before, 40), 0) << "bytes 0-39";
            EXPECT_EQ(std::memcmp(&command->getFlags(), &flags, sizeof flags), 0);
            if (!row.derivesLength) {
                EXPECT_EQ(command->getTransferBytes(), bytes);
                EXPECT_EQ(command->getTransferBlocks(), blocks);
            }
        }
    }
}

// Every setter of the catalogue has its sweep row, and no sweep row names a setter that is not
// there; classes and setters appear once each.
TEST(NvmeCatalogue, TablesAgreeWithTheSweep) {
    std::set<std::string> swept;
    for (const SetterCase& row : setterCases()) EXPECT_TRUE(swept.insert(row.name).second) << row.name;
    std::set<std::string> table;
    for (const nvme::SetterRow& row : nvme::setterTable()) {
        const std::string name = std::string(row.className) + "::" + row.setterName;
        EXPECT_TRUE(table.insert(name).second) << "twice in the table: " << name;
        EXPECT_EQ(swept.count(name), 1u) << "not swept: " << name;
    }
    for (const std::string& name : swept) EXPECT_EQ(table.count(name), 1u) << "not in the table: " << name;

    std::set<std::string> classes;
    int admin = 0, io = 0, vendor = 0;
    for (const nvme::CommandRow& row : nvme::commandTable()) {
        EXPECT_TRUE(classes.insert(row.className).second) << row.className;
        const bool vu = row.admin ? row.opcode >= 0xC0 : row.opcode >= 0x80;
        (vu ? vendor : row.admin ? admin : io)++;
    }
    EXPECT_EQ(admin, 27);
    EXPECT_EQ(io, 15);
    EXPECT_EQ(vendor, 8);
    EXPECT_EQ(classes.size(), classRows().size());
    for (const ClassRow& row : classRows()) EXPECT_EQ(classes.count(row.className), 1u) << row.className;
}

TEST(NvmeCatalogue, SetterEdgeCases) {
    struct Row {
        const char* what;
        Factory make;
        std::function<void(nvme::Command&)> act;
        std::vector<std::pair<unsigned, uint32_t>> dwords; // CDW number, whole value afterwards
        uint64_t transferBytes;
    };
    auto as = [](auto fn) {
        using T = typename ArgumentOf<decltype(&decltype(fn)::operator())>::type;
        return std::function<void(nvme::Command&)>([fn](nvme::Command& c) { fn(static_cast<T&>(c)); });
    };
    const Row rows[] =
        {
            {"CNS then controller",
             make<nvme::Identify>,
             as([](nvme::Identify& c) {
                 c.setCNS(1);
                 c.setControllerIdentifier(5);
             }),
             {{10, 0x00050001}},
             4096},
            {"CNS keeps bytes 41-43",
             make<nvme::Identify>,
             as([](nvme::Identify& c) {
                 c.getSubmissionQueueEntry().cdw10 = 0xAABBCCDD;
                 c.setCNS(1);
             }),
             {{10, 0xAABBCC01}},
             4096},
            {"command set identifier",
             make<nvme::Identify>,
             as([](nvme::Identify& c) {
                 c.getSubmissionQueueEntry().cdw11 = 0x00123456;
                 c.setCommandSetIdentifier(2);
             }),
             {{11, 0x02123456}},
             4096},
            {"log page of 3FFh dwords",
             make<nvme::GetLogPage>,
             as([](nvme::GetLogPage& c) {
                 c.setLogId(2);
                 c.setNumberOfDwords(0x3FF);
             }),
             {{10, 0x03FF0002}, {11, 0}},
             4096},
            {"log page of 12345h dwords",
             make<nvme::GetLogPage>,
             as([](nvme::GetLogPage& c) {
                 c.getSubmissionQueueEntry().cdw11 = 0xABCD0000;
                 c.setNumberOfDwords(0x12345);
             }),
             {{10, 0x23450000}, {11, 0xABCD0001}},
             298264},
            {"retain with 2 clears",
             make<nvme::GetLogPage>,
             as([](nvme::GetLogPage& c) {
                 c.setRetainAsynchronousEvent(1);
                 c.setRetainAsynchronousEvent(2);
             }),
             {{10, 0}},
             0},
            {"retain with 1 sets",
             make<nvme::GetLogPage>,
             as([](nvme::GetLogPage& c) { c.setRetainAsynchronousEvent(1); }),
             {{10, 0x8000}},
             0},
            {"log specific field FFh",
             make<nvme::GetLogPage>,
             as([](nvme::GetLogPage& c) {
                 c.setRetainAsynchronousEvent(1);
                 c.setLogSpecificField(0xFF);
             }),
             {{10, 0xFF00}},
             0},
            {"log specific field FFh, bit 15 clear",
             make<nvme::GetLogPage>,
             as([](nvme::GetLogPage& c) { c.setLogSpecificField(0xFF); }),
             {{10, 0x7F00}},
             0},
            {"log page offset",
             make<nvme::GetLogPage>,
             as([](nvme::GetLogPage& c) { c.setLogPageOffset(0x0123456789ABCDEFull); }),
             {{12, 0x89ABCDEF}, {13, 0x01234567}},
             0},
            {"uuid index FFh",
             make<nvme::GetLogPage>,
             as([](nvme::GetLogPage& c) {
                 c.setCommandSetIdentifier(0xA5);
                 c.setUuidIndex(0xFF);
             }),
             {{14, 0xA500007F}},
             0},
            {"firmware download of 256 dwords",
             make<nvme::FirmwareImageDownload>,
             as([](nvme::FirmwareImageDownload& c) { c.setNumberOfDwords(256); }),
             {{10, 0xFF}},
             1024},
            {"firmware download of 0 dwords",
             make<nvme::FirmwareImageDownload>,
             as([](nvme::FirmwareImageDownload& c) { c.setNumberOfDwords(0); }),
             {{10, 0xFFFFFFFF}},
             0},
            {"namespace select 1 drops the length",
             make<nvme::NamespaceManagement>,
             as([](nvme::NamespaceManagement& c) { c.setSelect(1); }),
             {{10, 1}},
             0},
            {"namespace select 0 keeps it",
             make<nvme::NamespaceManagement>,
             as([](nvme::NamespaceManagement& c) { c.setSelect(0); }),
             {{10, 0}},
             4096},
            {"namespace select 11h is not 1",
             make<nvme::NamespaceManagement>,
             as([](nvme::NamespaceManagement& c) { c.setSelect(0x11); }),
             {{10, 1}},
             4096},
            {"commit action 9",
             make<nvme::FirmwareCommit>,
             as([](nvme::FirmwareCommit& c) {
                 c.setFirmwareSlot(2);
                 c.setCommitAction(9);
             }),
             {{10, 0x0A}},
             0},
            {"sp specific ABCDh",
             make<nvme::SecurityReceive>,
             as([](nvme::SecurityReceive& c) {
                 c.setSecurityProtocol(0xEF);
                 c.setNvmeSecuritySpecificField(0x12);
                 c.setSpSpecific(0xABCD);
             }),
             {{10, 0xEFABCD12}},
             0},
            {"allocation length",
             make<nvme::SecurityReceive>,
             as([](nvme::SecurityReceive& c) { c.setAllocationLength(0x200); }),
             {{11, 0x200}},
             512},
            {"limited retry and force unit access",
             make<nvme::Write>,
             as([](nvme::Write& c) {
                 c.setLimitedRetry(true);
                 c.setForceUnitAccess(true);
             }),
             {{12, 0xC0000000}},
             0},
            {"limited retry cleared",
             make<nvme::Write>,
             as([](nvme::Write& c) {
                 c.setLimitedRetry(true);
                 c.setForceUnitAccess(true);
                 c.setLimitedRetry(false);
             }),
             {{12, 0x40000000}},
             0},
            {"extension type 1",
             make<nvme::Read>,
             as([](nvme::Read& c) { c.setCommandExtension(1, 0x1234); }),
             {{12, 0x00010000}, {13, 0x1234}},
             0},
            {"extension type 2",
             make<nvme::Read>,
             as([](nvme::Read& c) {
                 c.getSubmissionQueueEntry().cdw13 = 0x5555;
                 c.setCommandExtension(2, 0x1234);
             }),
             {{12, 0x00020000}, {13, 0x5555}},
             0},
            {"extension type 11h",
             make<nvme::Write>,
             as([](nvme::Write& c) {
                 c.getSubmissionQueueEntry().cdw13 = 0xFFFF5555;
                 c.setCommandExtension(0x11, 0x1234);
             }),
             {{12, 0x00010000}, {13, 0xFFFF5555}},
             0},
            {"extension type 1 keeps CDW13 bits 31:16",
             make<nvme::Write>,
             as([](nvme::Write& c) {
                 c.setDirectiveSpecific(0xBEEF);
                 c.setCommandExtension(1, 0x1234);
             }),
             {{12, 0x00010000}, {13, 0xBEEF1234}},
             0},
            {"ranges 0",
             make<nvme::DatasetManagement>,
             as([](nvme::DatasetManagement& c) {
                 c.getSubmissionQueueEntry().cdw10 = 0xFFFFFF00;
                 c.setNumberOfRanges(0);
             }),
             {{10, 0}},
             16},
            {"ranges FFh",
             make<nvme::DatasetManagement>,
             as([](nvme::DatasetManagement& c) { c.setNumberOfRanges(0xFF); }),
             {{10, 0xFF}},
             4096},
            {"vendor read of 1024 dwords",
             make<nvme::VUReadCommand>,
             as([](nvme::VUReadCommand& c) { c.setNumberOfDwords(1024); }),
             {{10, 0x400}},
             4096},
            {"vendor read CDW12 is the byte alone",
             make<nvme::VUReadCommand>,
             as([](nvme::VUReadCommand& c) {
                 c.getSubmissionQueueEntry().cdw12 = 0xFFFFFFFF;
                 c.setCdw12(0x5A);
             }),
             {{12, 0x5A}},
             0},
            {"change definition CDW12",
             make<nvme::VUChangeDefinition>,
             as([](nvme::VUChangeDefinition& c) { c.setCdw12(0xFFFFFFFF); }),
             {{10, 1}, {12, 0x00FFFFFF}},
             512},
            {"test command CDW13 keeps a byte",
             make<nvme::TestCmdWrite>,
             as([](nvme::TestCmdWrite& c) { c.setCdw13(0x12345678); }),
             {{13, 0x78}},
             0},
            {"eye diagram words",
             make<nvme::EyeDiagram>,
             as([](nvme::EyeDiagram& c) {
                 c.setCdw13UpperWord(0x1234);
                 c.setCdw13LowerWord(0x5678);
             }),
             {{10, 0x400}, {12, 0x0A}, {13, 0x12345678}},
             4096},
            {"persist through power loss",
             make<nvme::ReservationRegister>,
             as([](nvme::ReservationRegister& c) {
                 c.setRegistrationAction(0xF);
                 c.setChangePersistThroughPowerLoss(0x7);
             }),
             {{10, 0xC0000007}},
             16},
            {"reservation type",
             make<nvme::ReservationRelease>,
             as(
                 [](nvme::ReservationRelease& c) {
                     c.setReleaseAction(1);
                     c.setIgnoreExistingKey(3);
                     c.setReservationType(0x81);
                 }),
             {{10, 0x8109}},
             8},
        };
    for (const Row& row : rows) {
        const auto command = row.make();
        row.act(*command);
        for (const auto& [n, value] : row.dwords) EXPECT_EQ(cdw(*command, n), value) << row.what << ", CDW" << n;
        EXPECT_EQ(command->getTransferBytes(), row.transferBytes) << row.what;
    }
}

TEST(NvmeCatalogue, SecuritySpSpecificLandsInBytes41And42) {
    nvme::SecurityReceive command;
    command.setSpSpecific(0xABCD);
    EXPECT_EQ(bytesOf(command)[40], 0x00);
    EXPECT_EQ(bytesOf(command)[41], 0xCD);
    EXPECT_EQ(bytesOf(command)[42], 0xAB);
    EXPECT_EQ(bytesOf(command)[43], 0x00);
}

TEST(NvmeCatalogue, ProtectionInformationFieldIsReplacedWhole) {
    auto check = [](auto command) {
        command.setProtectionInformationField(0x5);
        command.setProtectionInformationField(0xF);
        EXPECT_EQ(command.getSubmissionQueueEntry().cdw12 >> 26 & 0xF, 0xFu) << command.getName();
        command.setProtectionInformationField(0);
        EXPECT_EQ(command.getSubmissionQueueEntry().cdw12, 0u) << command.getName();
        command.setProtectionInformationField(0x15);
        EXPECT_EQ(command.getSubmissionQueueEntry().cdw12, 0x5u << 26) << command.getName();
    };
    check(nvme::Compare());
    check(nvme::Read());
    check(nvme::Write());
    check(nvme::Verify());
    check(nvme::WriteZeroes());
    check(nvme::ZoneAppend());
}

TEST(NvmeCatalogue, LogicalBlockCounts) {
    struct Row {
        Factory make;
        std::function<void(nvme::Command&, uint16_t)> set;
        bool movesData;
    };
    const Row rows[] = {
        {make<nvme::Read>,
         [](nvme::Command& c, uint16_t v) { static_cast<nvme::Read&>(c).setNumberOfLogicalBlocks(v); }, true},
        {make<nvme::Write>,
         [](nvme::Command& c, uint16_t v) { static_cast<nvme::Write&>(c).setNumberOfLogicalBlocks(v); }, true},
        {make<nvme::Compare>,
         [](nvme::Command& c, uint16_t v) { static_cast<nvme::Compare&>(c).setNumberOfLogicalBlocks(v); }, true},
        {make<nvme::ZoneAppend>,
         [](nvme::Command& c, uint16_t v) { static_cast<nvme::ZoneAppend&>(c).setNumberOfLogicalBlocks(v); }, true},
        {make<nvme::Verify>,
         [](nvme::Command& c, uint16_t v) { static_cast<nvme::Verify&>(c).setNumberOfLogicalBlocks(v); }, false},
        {make<nvme::WriteZeroes>,
         [](nvme::Command& c, uint16_t v) { static_cast<nvme::WriteZeroes&>(c).setNumberOfLogicalBlocks(v); }, false},
        {make<nvme::WriteUncorrectable>,
         [](nvme::Command& c, uint16_t v) { static_cast<nvme::WriteUncorrectable&>(c).setNumberOfLogicalBlocks(v); },
         false},
    };
    for (const Row& row : rows) {
        for (uint16_t count : {uint16_t(0), uint16_t(7), uint16_t(0xFFFF)}) {
            const auto command = row.make();
            row.set(*command, count);
            SCOPED_TRACE(command->getName() + " " + std::to_string(count));
            EXPECT_EQ(cdw(*command, 12), count);
            EXPECT_EQ(command->getTransferBlocks(), row.movesData ? uint32_t(count) + 1 : 0u);
            EXPECT_EQ(command->getTransferBytes(), 0u);
            if (!row.movesData) {
                EXPECT_TRUE(command->getFlags().DataNone);
            }
        }
    }
    nvme::Read read;
    read.setNumberOfLogicalBlocks(7);
    EXPECT_EQ(read.getDataLength(512), 4096u);
}

// Byte lengths that the setters derive. The large counts give lengths above 4 GiB, never a
// wrapped smaller one; every length that fits 32 bits is the plain product.
TEST(NvmeCatalogue, DerivedTransferLengths) {
    struct Row {
        const char* what;
        Call call;
        Factory make;
        uint64_t value;
        uint64_t bytes;
        uint32_t blocks;
    };
    auto row = [](const char* what, Factory f, Call c, uint64_t value, uint64_t bytes, uint32_t blocks = 0) {
        return Row{what, std::move(c), std::move(f), value, bytes, blocks};
    };
#define LEN(Class, Setter)                    \
#Class "::" #Setter, make < nvme::Class>, \
        [](nvme::Command & c, uint64_t v) { static_cast<nvme::Class&>(c).Setter(v); }
    const Row rows[] = {
        row(LEN(GetLogPage, setNumberOfDwords), 0, 4),
        row(LEN(GetLogPage, setNumberOfDwords), 0x3FF, 4096),
        row(LEN(GetLogPage, setNumberOfDwords), 0x3FFFFFFE, 0xFFFFFFFC),
        row(LEN(GetLogPage, setNumberOfDwords), 0xFFFFFFFF, 17179869184ull),
        row(LEN(DirectiveReceive, setNumberOfDwords), 0xFFFFFFFF, 17179869184ull),
        row(LEN(DirectiveSend, setNumberOfDwords), 0xFFFFFFFF, 17179869184ull),
        row(LEN(DirectiveSend, setNumberOfDwords), 127, 512),
        row(LEN(ReservationReport, setNumberOfDwords), 0xFFFFFFFF, 17179869184ull),
        row(LEN(ReservationReport, setNumberOfDwords), 3, 16),
        row(LEN(ZoneManagementReceive, setNumberOfDwords), 0xFFFFFFFF, 17179869184ull),
        row(LEN(ZoneManagementReceive, setNumberOfDwords), 1023, 4096),
        row(LEN(GetLBAStatus, setMaximumNumberOfDwords), 0, 4),
        row(LEN(GetLBAStatus, setMaximumNumberOfDwords), 1023, 4096),
        row(LEN(GetLBAStatus, setMaximumNumberOfDwords), 0xFFFFFFFF, 17179869184ull),
        row(LEN(VUReadCommand, setNumberOfDwords), 1024, 4096),
        row(LEN(VUReadCommand, setNumberOfDwords), 0x3FFFFFFF, 0xFFFFFFFC),
        row(LEN(VUReadCommand, setNumberOfDwords), 0xFFFFFFFF, 17179869180ull),
        row(LEN(VUNonDataCommand, setNumberOfDwords), 0x40000000, 0x100000000ull),
        row(LEN(TestCmdRead, setNumberOfDwords), 0xFFFFFFFF, 17179869180ull),
        row(LEN(TestCmdWrite, setNumberOfDwords), 2, 8),
        row(LEN(SetFeatures, setNumberOfDwords), 0x40000000, 0x100000000ull),
        row(LEN(GetFeatures, setNumberOfDwords), 1024, 4096),
        row(LEN(FirmwareImageDownload, setNumberOfDwords), 0xFFFFFFFF, 17179869180ull),
        row(LEN(SecurityReceive, setAllocationLength), 0xFFFFFFFF, 0xFFFFFFFF),
        row(LEN(SecuritySend, setTransferLength), 512, 512),
        row(LEN(NVMeMIReceive, setCdw13), 0x1000, 4096),
        row(LEN(NVMeMISend, setCdw13), 0xFFFFFFFF, 0xFFFFFFFF),
        row(LEN(DatasetManagement, setNumberOfRanges), 0, 16),
        row(LEN(DatasetManagement, setNumberOfRanges), 0xFF, 4096),
        row(LEN(NamespaceManagement, setSelect), 1, 0),
        row(LEN(NamespaceManagement, setSelect), 0, 4096),
        row(LEN(VUReadCommand, setNumberOfBlocks), 7, 0, 8),
        row(LEN(Write, setNumberOfLogicalBlocks), 0xFFFF, 0, 65536),
    };
#undef LEN
    for (const Row& r : rows) {
        const auto command = r.make();
        r.call(*command, r.value);
        EXPECT_EQ(command->getTransferBytes(), r.bytes) << r.what << "(" << r.value << ")";
        EXPECT_EQ(command->getTransferBlocks(), r.blocks) << r.what << "(" << r.value << ")";
    }
}
