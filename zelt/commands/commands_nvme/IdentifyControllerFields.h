#pragma once

#include <cstdint>

// Where the fields of the Identify Controller data structure (CNS 1) sit that more than the
// renderer reads: the renderer's rows, the protocol identifier and the device finder all take
// their offsets from here. A bit or byte inside a field is named where it is read
// (`offset + n`), beside the field it belongs to.
namespace zelt::commands::nvme::controllerFields {

struct Field {
    uint16_t offset;
    uint16_t length;
};

inline constexpr uint16_t structureSize = 4096;

inline constexpr Field vendorId{0, 2}; // VID
inline constexpr Field subsystemVendorId{2, 2}; // SSVID
inline constexpr Field serialNumber{4, 20}; // SN
inline constexpr Field modelNumber{24, 40}; // MN
inline constexpr Field firmwareRevision{64, 8}; // FR
inline constexpr Field maximumDataTransferSize{77, 1}; // MDTS
inline constexpr Field controllerId{78, 2}; // CNTLID
inline constexpr Field version{80, 4}; // VER: tertiary, minor, major (2 bytes)
inline constexpr Field asyncEventsSupported{92, 4}; // OAES
inline constexpr Field controllerAttributes{96, 4}; // CTRATT
inline constexpr Field adminCommandsSupported{256, 2}; // OACS
inline constexpr Field logPageAttributes{261, 1}; // LPA
inline constexpr Field errorLogPageEntries{262, 1}; // ELPE
inline constexpr Field powerStatesSupported{263, 1}; // NPSS
inline constexpr Field totalNvmCapacity{280, 16}; // TNVMCAP
inline constexpr Field replayProtectedMemory{312, 4}; // RPMBS
inline constexpr Field firmwareUpdateGranularity{319, 1}; // FWUG
inline constexpr Field sanitizeCapabilities{328, 4}; // SANICAP
inline constexpr Field persistentEventLogSize{352, 4}; // PELS
inline constexpr Field namespaceCount{516, 4}; // NN
inline constexpr Field nvmCommandsSupported{520, 2}; // ONCS
inline constexpr Field formatNvmAttributes{524, 1}; // FNA
inline constexpr Field vendorSpecific{3072, 1024}; // the maker's vendor-specific area

} // namespace zelt::commands::nvme::controllerFields
