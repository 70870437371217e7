#pragma once

// The identify data and NVMe log pages that the simulated library answers "Identify" and "NVMeLog"
// requests with: the bytes that emulated drives returned (data/*.bin, compiled in, never changed),
// each drive's identify data in a copy that carries its own description, decoded into a few fields
// per structure.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "standins/features_library/Inventory.h"
#include "standins/features_library/Request.h"
#include "zelt/core/Status.h"

namespace standin::features {

// The compiled-in bytes of one data file by its stem ("nvme_id_ctrl"); empty for an unknown name.
std::span<const uint8_t> fixtureBytes(const std::string& stem);

// The bytes of the data file `stem` as this drive returns them: a copy, Identify Controller
// ("nvme_id_ctrl") and IDENTIFY DEVICE ("ata_identify") carrying the drive's model and firmware, the
// serial number of its controller and (NVMe) the maker's PCI vendor id; the other files unchanged.
std::vector<uint8_t> driveFixture(const std::string& stem, const Drive& drive);

// The Firmware Slot Information log page (03h) of the drive's controller: the fixture's bytes with
// the active slot, the slot of the next reset and the revision of each slot.
std::vector<uint8_t> firmwareSlotLog(const Drive& drive);

// The Number of Namespaces of the simulated controllers' Identify Controller data: the highest id
// a namespace may have.
uint32_t numberOfNamespaces();

// The Controller ID of the simulated controllers' Identify Controller data: the one controller of
// every controller list.
uint16_t nvmeControllerId();

// True when the "NVMeLog" request names no log, asks for the list, or names a log the drive has.
bool hasLogPage(const Request& request);

// The Output body for one drive: an object "Drive" (key: its index) with the fields of the
// structure that the request's "ControllerNamespaceStructure" and "NamespaceId" name, or of the
// drive's own identify data without a CNS value (identify namespace on NVMe, IDENTIFY DEVICE on
// ATA). The namespace structures follow the controller's namespaces as they stand (DriveState.h).
// With "File" and exactly one drive selector, the structure's bytes are also written to that file,
// as the maker's library does for the dump commands; a named file that is not written (a refused
// path, a failed write, no structure) sets fileFailed.
std::string identifyBody(const Request& request, const Drive& drive, bool& fileFailed);

// Invalid Field in Command, as a controller answers a Get Log Page, for a part of the log that
// "LogPageOffset" (bytes) and "NumDWORDs" (a count of dwords) name and the log has not: an offset
// that is no multiple of 4 or not within the log, no dwords. A part that runs past the log's end
// is the log up to its end.
zelt::core::Status logPartRefusal(const Request& request, const Drive& drive);

// The health scan's saving of the drive's logs: each log the drive has, as "<serial>_<log>.bin"
// (File::cleanFileName) in the folder that "DirectoryPath" names, else the working folder; NVMe:
// every log page of the supported list ("nvmelog_02"), SATA: the general-purpose log data ("gpl").
// A file not written sets fileFailed, and standard error has a line that names it and why ("Failed to
// write log data to <path>: <why>.", the words vrk uses for a file it names); the other logs are
// saved all the same. Returns "" (the reply names no file).
std::string saveScanLogs(const Request& request, const Drive& drive, bool& fileFailed);

// The Output body of an "NVMeLog" request for one drive: the supported logs with "List", else the
// log that "LogId" or "LogName" names (every log without either). With "File" and exactly one
// drive selector, the log's bytes (the part that logPartRefusal takes) are also written to that file; a named file that is not written
// (a refused path, a failed write, no single log page outside "List") sets fileFailed.
std::string nvmeLogBody(const Request& request, const Drive& drive, bool& fileFailed);

} // namespace standin::features
