#pragma once

// What the simulated drives keep between requests: the namespaces of each NVMe controller (made,
// attached, detached, deleted) and the device self-test of each controller (an NVMe controller
// serves both of its namespaces' drives; a SATA drive is its own). As shipped, a controller has the
// namespaces its drives name, each of its drive's blocks (MaximumLBA + 1) and attached, and room for
// one more namespace of the largest one's size; no self-test runs and the last one completed
// without error.
//
// The state lasts as long as the process, or as the file that setStateFile names: read once, at
// the first request that needs the state, and written whole after every change (a temporary file
// renamed over it, never through a link). A missing file, or one that does not read whole as a
// state (a link, no regular file, too large, not the form below), is the drives as shipped.
//   <Object name="SimulatedDrives">
//     <Object name="Controller" key="<serial>">
//       <Property name="SelfTest" value="|short|extended|conveyance"/>
//       <Property name="LastSelfTestResult" value="<result>"/>
//       <Object name="Namespace" key="<id>"><Property name="Blocks" value="<n>"/>
//         <Property name="Attached" value="true|false"/><Property name="Capacity" value="<n>"/></Object> ...
//     </Object> ...
//   </Object>
// Every function is called under the library's lock (Library.h).

#include <cstdint>
#include <string>
#include <vector>

#include "standins/features_library/FirmwareState.h"
#include "standins/features_library/Inventory.h"
#include "standins/features_library/Request.h"
#include "zelt/core/Status.h"

namespace standin::features {

// The demo build keeps its state in this file of the install directory.
inline constexpr const char* stateFileName = "simulated_drives.xml";

// The file that keeps the state from run to run; empty keeps it in the process. The state of the
// process is dropped and read again from the new file at its next use.
void setStateFile(std::string path);

// True when the request reads or changes the state: "NamespaceManagement", "DriveSelfTest" and
// "Identify" (the namespace lists and data).
bool usesDriveState(const Request& request);

// Reads the file at the first call, then gives every controller of the inventory that has no
// state yet its state as shipped. Namespace ids run from 1 to numberOfNamespaces (the controllers'
// Identify Controller data).
void prepareDriveState(const Inventory& inventory, uint32_t numberOfNamespaces);

// Completed successfully, or the status with which the drive refuses the namespace action or the
// self-test of the request as its state stands; any other request passes.
zelt::core::Status stateRefusal(const Request& request, const Drive& drive);

// Carries out the request's namespace action on the drive's controller (stateRefusal passed it):
// returns the id it was for, the new namespace's for "create".
uint32_t manageNamespace(const Request& request, const Drive& drive);

// Starts the self-test that the request's last "TestType" names on the drive's controller, or
// aborts the one that runs ("abort").
void runSelfTest(const Request& request, const Drive& drive);

// The properties (XML) that a self-test query of the drive reports: the operation in progress, its
// completion in percent (a test stays at a fixed completion until it is aborted, so that every run
// of the same commands answers the same) and the last result.
std::string selfTestProperties(const Drive& drive);

// One namespace of a controller.
struct NamespaceState {
    uint32_t id;
    uint64_t blocks; // its size
    bool attached;
    uint64_t capacity; // the blocks allocated to it, at most its size
};

// The namespaces of the drive's controller, by id.
std::vector<NamespaceState> controllerNamespaces(const Drive& drive);

// ---- The firmware, the capacity and the self-test's end by an erase (FirmwareState.h, FirmwareImage.h) ----

// The firmware of the drive's controller, null when it has no state; firmwareChanged writes the
// state after a change made through it.
FirmwareState* controllerFirmware(const Drive& drive);
void firmwareChanged();

// The capacity of the drive's controller and what its namespaces leave unallocated, in blocks;
// false when it has none.
bool controllerCapacity(const Drive& drive, uint64_t& total, uint64_t& unallocated);

// A format or sanitize ("Format" request) ends the self-test that runs on the drive's controller,
// with the result an NVMe controller records ("... aborted by a Format NVM command", "... by a
// sanitize operation"), or, on an ATA drive, that the host aborted it.
void endSelfTestByErase(const Request& request, const Drive& drive);

} // namespace standin::features
