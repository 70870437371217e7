#pragma once

// What the simulated drives keep between requests: the namespaces of each NVMe controller (made,
// attached, detached, deleted) and the device self-test of each controller (an NVMe controller
// serves both of its namespaces' drives; a SATA drive is its own). As shipped, a controller has the
// namespaces its drives name, each of its drive's blocks (MaximumLBA + 1) and attached, and room for
// one more namespace of the largest one's size; no self-test runs and the last one completed
// without error.
//
// The state lasts as long as the process, or as the file that setStateFile names. With a file, every
// request that uses the state holds the lock file beside it (zelt::core::LockFile) from the moment it
// reads the file to the moment its change is written, so that several processes of one install see one state
// and none loses another's change: a change is written whole (a temporary file renamed over it, never
// through a link) before the lock is released, and one that cannot be written fails its reply. A
// missing file, or one that does not read whole as a state (a link, no regular file, too large, not
// the form below, ids beyond the controller's number of namespaces, more blocks than its capacity),
// is the drives as shipped; so is a file that another user owns or that group or others may write
// (what root reports is decided by root's file alone). The file is written with mode 0644.
//   <Object name="SimulatedDrives">
//     <Object name="Controller" key="<serial>">
//       <Property name="SelfTest" value="|short|extended|conveyance"/>
//       <Property name="LastSelfTestResult" value="<result>"/>
//       <Property name="SelfTestNamespace" value="<id>"/> (while a test of a namespace runs)
//       <Object name="Namespace" key="<id>"><Property name="Blocks" value="<n>"/>
//         <Property name="Attached" value="true|false"/><Property name="Capacity" value="<n>"/></Object> ...
//       the firmware (FirmwareState.h) and the kept settings (DriveSettings.h)
//     </Object> ...
//   </Object>
// Every function is called under the library's lock (Library.h), and all but setStateFile and
// usesDriveState while a DriveStateSession is open.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "standins/features_library/FirmwareState.h"
#include "standins/features_library/Inventory.h"
#include "standins/features_library/Request.h"
#include "zelt/core/File.h"
#include "zelt/core/Status.h"

namespace zelt::core::xml {
class XmlObject;
}

namespace standin::features {

// The demo build keeps its state in this file of the install directory.
inline constexpr const char* stateFileName = "simulated_drives.xml";

// The file that keeps the state from run to run; empty keeps it in the process. The state of the
// process is dropped.
void setStateFile(std::string path);

// True when the request reads or changes the state: the namespace, self-test, identify, NVMe format
// and feature requests, the trim, the I/O pass-through and the maximum address, which need the
// drive's namespace, and the sets and shows of kept settings (the error injection's among them).
bool usesDriveState(const Request& request);

// The state for one request: opening it takes the state file's lock and reads the file (the
// process's own state without a file), then gives every controller of the inventory that has no
// state its state as shipped; closing it releases the lock. From the controllers' Identify
// Controller data: namespace ids run from 1 to their Number of Namespaces, and each controller list
// holds their Controller ID alone.
class DriveStateSession {
public:
    DriveStateSession(const Inventory& inventory, uint32_t numberOfNamespaces, uint16_t controllerId);
    DriveStateSession(const DriveStateSession&) = delete;
    DriveStateSession& operator=(const DriveStateSession&) = delete;

    // False when the state file's lock could not be taken: the state was not read, and the request
    // is answered by no state at all rather than one another process may be changing. Standard
    // error then has a line that names the lock file and why ("Unable to lock the drive state file:
    // <path>.lock: <why>"), as the configuration's lock refusal does.
    bool usable() const;
    // Writes the state when the request changed it; false when the change cannot be kept (the lock
    // was not taken, the file could not be written).
    bool keep();

private:
    std::optional<zelt::core::LockFile> lock_; // with a state file
    bool usable_ = true;
};

// NVMe generic status Invalid Field in Command, as the controller completes a command it refuses.
zelt::core::Status invalidFieldInCommand();

// The broadcast id: every namespace, where a command allows it.
inline constexpr uint64_t broadcastNamespaceId = 0xFFFFFFFF;

// Completed successfully, or the status with which the drive's controller refuses the request as
// its state stands: the namespace id the request carries (or the drive's own namespace, for a
// request that acts on it), the namespace action, the self-test; any other request passes.
zelt::core::Status stateRefusal(const Request& request, const Drive& drive);

// Carries out the request's namespace action on the drive's controller (stateRefusal passed it):
// returns the id it was for, the new namespace's for "create". A delete of the namespace that the
// running self-test tests ends the test ("... aborted due to the removal of a namespace from the
// namespace inventory"), and so does a delete of every namespace, or of any namespace while every
// one is tested; a detach so ends it "... aborted for unknown reason" (it leaves the inventory as it
// was). A test of the controller alone (no namespace id, or 0) goes on.
uint32_t manageNamespace(const Request& request, const Drive& drive);

// Starts the self-test that the request's last "TestType" names on the drive's controller, of the
// namespace its "NamespaceId" names (none without one), or aborts the one that runs ("abort").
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

// Carries out what the request does to the state of the drives' controllers beside its namespace
// action, self-test and firmware: a format or sanitize ("Format" request) ends the self-test that
// runs, with the result an NVMe controller records ("... aborted by a Format NVM command", "... by a
// sanitize operation"), or, on an ATA drive, that the host aborted it; a controller reset
// ("NVMeReset") ends it ("... aborted by a Controller Level Reset") and gives every feature its
// saved value (DriveSettings.h); a set of a kept setting keeps it, and an error injection set that
// took in entries (InputFiles.h) keeps their number.
void carryOutState(const Request& request, const std::vector<const Drive*>& drives,
                   std::optional<size_t> errorInjectionEntries);

// An image activated at once replaces the firmware that runs the NVMe controller's self-test: the
// test ends as by a controller reset.
void endSelfTestByActivation(const Drive& drive);

// The kept settings of the drive's controller in one drive's object of a query's answer, and the
// Completion Dword 0 of a Get or Set Features (DriveSettings.h).
void showKeptSettings(const Request& request, const Drive& drive, zelt::core::xml::XmlObject& answer);
std::string featureCompletion(const Request& request, const Drive& drive);

} // namespace standin::features
