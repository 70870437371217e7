#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/json.hpp>

// What the guest's payload leaves for the suite: the peer tools' answers about the same drives in the
// same boot (in /tmp/peers) and which node is which disk (disks.env).
namespace vrk::qemu {

inline const std::string peerDirectory = "/tmp/peers/";

// True only inside the suite's own guest: its kernel command line carries the marker and its one
// NVMe controller has the emulated serial. Nothing here ever runs against the host's drives.
bool insideGuest();

std::string readText(const std::string& path);
std::vector<uint8_t> readBytes(const std::string& path);
// A peer's JSON answer; a test fails (not crashes) when the peer wrote none.
boost::json::value readPeerJson(const std::string& name);
// disks.env: SATA1_NODE, SATA1_SG, SATA1_NAME, SATA2_..., SCSI_...
const std::map<std::string, std::string>& disks();
std::string disk(const std::string& key);

std::string trimRight(std::string text);
// A string member of a JSON object, "<absent>" when there is none.
std::string jsonString(const boost::json::value& value, const char* key);
// The product identification (bytes 16-31, blanks dropped at the end) of the standard INQUIRY data
// sg_inq read from a disk ("SATA1", ...): a SCSI/ATA translator fills it with the ATA model's first
// 16 characters.
std::string peerInquiryProduct(const std::string& key);
// The "ModelNumber" the kit gives a SATA drive of this model: the model, or "OrvexBootloader" as a
// whole when the model names it (ignoring case).
std::string kitModelNumber(const std::string& model);
std::vector<std::string> listDirectory(const std::string& path);
// What a shell line writes to standard output, and its exit code (-1 when it did not exit by itself
// or the shell could not start).
struct LineRun {
    std::string out;
    int code = -1;
};
LineRun runLine(const std::string& line);
// The node a /dev/disks name finally resolves to, or "" when it dangles.
std::string resolve(const std::string& path);

// The sense key sg_raw printed for a command ("Aborted Command"), or "" when it got GOOD status.
std::string peerSenseKey(const std::string& file);
// Whether the sense key leaves the command successful (none, NO SENSE or RECOVERED ERROR).
bool peerSenseIsSuccess(const std::string& file);
// The NVMe status nvme-cli printed in a peer file: "NVMe status: <name>: <text>(0x<field>)", the
// field being SC, SCT << 8, CRD << 11, M << 13, DNR << 14.
struct PeerNvmeStatus {
    std::string message;
    unsigned field = 0;
    bool found = false;
};
PeerNvmeStatus peerNvmeStatus(const std::string& file);
// The running kernel's version as major * 1000 + minor.
int kernelVersion();

} // namespace vrk::qemu
