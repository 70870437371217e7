#pragma once

#include <scsi/sg.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zelt/core/PosixCalls.h"

namespace zelt::testsupport::sg {

// The bytes of a fixture file (VRK_SG_FIXTURE_DIR); empty when it cannot be read.
std::vector<uint8_t> readFixture(const std::string& name);

// One disk behind a device node. A SAT disk answers TEST UNIT READY, REQUEST SENSE, INQUIRY (with VPD pages 80h
// and 83h) and ATA PASS-THROUGH (12) and (16), decoded into an ATA drive that answers IDENTIFY
// DEVICE, CHECK POWER MODE (count FFh), the medium commands below (READ DMA aborted when
// abortReadDMA is set) and aborts everything else (Status 51h, Error 04h, residue the whole
// length: nothing moved). With
// CK_COND it answers CHECK CONDITION, RECOVERED ERROR, 00h/1Dh and the registers in descriptor
// (72h) or fixed (70h) sense. A SCSI-only disk refuses A1h and 85h with ILLEGAL REQUEST 05h/20h/00h.
// The ATA drive also reads and writes its medium (READ/WRITE SECTORS and DMA, 28- and 48-bit) in
// logical sectors of logicalSectorSize bytes. Like a translator it answers a data command only
// when three lengths agree: the CDB's (its COUNT in 512-byte blocks, or in logical sectors with
// T_TYPE), the bytes the drive moves (512 for IDENTIFY, count times the logical sector size for
// the medium) and the buffer's; else ILLEGAL REQUEST 05h/24h/00h and nothing moves.
struct SimulatedDisk {
    enum class Kind { sat, scsiOnly };
    Kind kind = Kind::sat;
    bool descriptorSense = true;
    uint32_t logicalSectorSize = 512;
    // The sectors written, by LBA; a sector never written reads as bytes of its LBA's low byte.
    std::map<uint64_t, std::vector<uint8_t>> sectors;
    std::vector<uint8_t> identify; // 512 bytes, from ata_identify.bin
    std::vector<uint8_t> requestSense; // 18 bytes of fixed-format NO SENSE
    std::vector<uint8_t> inquiry;
    // Called after the disk answered, to alter what the request carries back (statuses, sense).
    std::function<void(sg_io_hdr&)> tamper;
    int ioctlErrno = 0; // not 0: ioctl fails with it
    bool abortReadDMA = false; // READ DMA is aborted like an unknown command
    // CK_COND on a PIO data-in command that the drive completes is answered as libata over QEMU's
    // AHCI answers it (Linux 6.1): CHECK CONDITION, ABORTED COMMAND 00h/00h, no data, and Status
    // 58h (DRQ) in the returned registers: in the ATA return descriptor (descriptor sense) or in
    // bytes 8-11 (fixed sense: Error, Status, Device, Count, five bytes past their place).
    bool refuseCheckConditionOnPioDataIn = false;
    std::vector<uint8_t> ataCommands; // every ATA command register it received
    std::vector<std::vector<uint8_t>> cdbs;
    std::vector<sg_io_hdr> requests; // copies as they arrived

    static std::shared_ptr<SimulatedDisk> sat();
    // A SAT disk of 4,096-byte logical sectors (identify words 106 and 117-118 say so).
    static std::shared_ptr<SimulatedDisk> sat4Kn();
    static std::shared_ptr<SimulatedDisk> scsiOnly();

    // Identify words and text fields (two characters a word, the first in the high byte, blanks
    // after the text); setChecksum writes A5h and the byte that makes the sum a multiple of 256.
    void setWord(size_t word, uint16_t value);
    void setText(size_t firstWord, size_t wordCount, const std::string& text);
    void setChecksum();

    void handle(sg_io_hdr& request);
};

// Stands in for the C library's calls while it lives: nodes by path, descriptors it hands out,
// and the shell. Only one may live at a time.
class SimulatedSystem {
public:
    struct Shell {
        std::vector<std::string> commands; // each line as popen received it
        std::map<std::string, std::vector<std::string>> answers; // by the line after the PATH prefix
        bool failToStart = false;
    };

    SimulatedSystem();
    ~SimulatedSystem();
    SimulatedSystem(const SimulatedSystem&) = delete;
    SimulatedSystem& operator=(const SimulatedSystem&) = delete;

    void addNode(const std::string& path, std::shared_ptr<SimulatedDisk> disk);
    // A path that stat finds but that cannot be opened, with that errno.
    void addUnopenableNode(const std::string& path, int error);
    // The descriptor the next successful open returns (then counting up from it).
    void setNextDescriptor(int descriptor) { nextDescriptor_ = descriptor; }
    void failNextClose() { failClose_ = true; }
    // Another part of the process closes the descriptor: fcntl no longer finds it.
    void closeBehindBack(int descriptor) { open_.erase(descriptor); }
    bool isOpen(int descriptor) const { return open_.count(descriptor) != 0; }
    size_t openCount() const { return open_.size(); }

    int opens = 0;
    int closes = 0;
    int ioctls = 0;
    int lastOpenFlags = 0;
    std::vector<std::string> stats;
    Shell shell;

    // The command lines without the shell's PATH prefix, which each must carry.
    std::vector<std::string> commandLines() const;

private:
    static int open64(const char* path, int flags, mode_t mode);
    static int close(int descriptor);
    static int fcntl(int descriptor, int command, long argument);
    static int ioctl(int descriptor, unsigned long request, void* argument);
    static int stat(const char* path, struct stat* status);
    static FILE* popen(const char* command, const char* mode);
    static int pclose(FILE* stream);

    std::map<std::string, std::shared_ptr<SimulatedDisk>> nodes_;
    std::map<std::string, int> unopenable_;
    std::map<int, std::shared_ptr<SimulatedDisk>> open_;
    int nextDescriptor_ = 10;
    bool failClose_ = false;
    zelt::core::PosixCalls calls_;
    std::unique_ptr<zelt::core::PosixCallsOverride> guard_;
};

} // namespace zelt::testsupport::sg
