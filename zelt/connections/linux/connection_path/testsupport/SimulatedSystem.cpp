/*
 * Answers POSIX calls from memory, so code that opens device nodes, sends SG_IO requests or runs
 * shell commands meets simulated disks and scripted output. SimulatedSystem's constructor installs
 * its static functions through a PosixCallsOverride, and those functions find the live object
 * through the file-level pointer current, so only one object may exist at a time. open64 maps a
 * path to a descriptor, ioctl maps the descriptor to a SimulatedDisk, and handle decodes the CDB
 * and fills in data, status and sense.
 */
#include "zelt/connections/linux/connection_path/testsupport/SimulatedSystem.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "zelt/core/Globals.h"

namespace zelt::testsupport::sg {

namespace {

// Set by the constructor before the overrides go in and cleared by the destructor after they come
// out, because the static calls, pclose excepted, dereference it without a check.
SimulatedSystem* current = nullptr;

constexpr uint8_t checkCondition = 0x02; // SAM status; the driver's masked form is 1
constexpr uint8_t senseRecovered = 0x01;
constexpr uint8_t senseAbortedCommand = 0x0B;
constexpr uint8_t senseIllegalRequest = 0x05;

// The sense is cut to the caller's mx_sb_len, itself a one-byte field, so count fits sb_len_wr.
// resid is not touched here.
void writeSense(sg_io_hdr& request, const std::vector<uint8_t>& sense) {
    size_t count = std::min<size_t>(sense.size(), request.mx_sb_len);
    if (request.sbp != nullptr && count > 0) std::memcpy(request.sbp, sense.data(), count);
    request.sb_len_wr = uint8_t(count);
    request.status = checkCondition;
    request.masked_status = checkCondition >> 1;
}

// Copies what fits and reports the shortfall in resid: 18 bytes for a 252-byte buffer leave resid
// at 234. Data longer than the buffer is cut and resid is 0.
void writeData(sg_io_hdr& request, const std::vector<uint8_t>& data) {
    size_t count = std::min<size_t>(data.size(), request.dxfer_len);
    if (request.dxferp != nullptr && count > 0) std::memcpy(request.dxferp, data.data(), count);
    request.resid = int(request.dxfer_len - count);
}

// Builds current sense in fixed format. Byte 7 counts the bytes after it, 0Ah for 10, which makes
// 8 + 10 = 18 in all.
std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq) {
    std::vector<uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = key;
    sense[7] = 0x0A;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

// The registers of one ATA command, current and previous.
struct Registers {
    uint8_t feature = 0, count = 0, lbaLow = 0, lbaMid = 0, lbaHigh = 0, device = 0, command = 0;
    uint8_t previousCount = 0, previousLow = 0, previousMid = 0, previousHigh = 0;
    bool extend = false;

    uint64_t lba() const {
        // A 28-bit address takes bits 24 to 27 from the low nibble of device: device E1h with
        // lbaLow 02h and the rest 0 gives 1000002h.
        if (!extend) return lbaLow | uint64_t(lbaMid) << 8 | uint64_t(lbaHigh) << 16 | uint64_t(device & 0x0F) << 24;
        return lbaLow | uint64_t(lbaMid) << 8 | uint64_t(lbaHigh) << 16 | uint64_t(previousLow) << 24 |
               uint64_t(previousMid) << 32 | uint64_t(previousHigh) << 40;
    }
    uint32_t sectorCount() const {
        const uint32_t value = extend ? (uint32_t(previousCount) << 8 | count) : count;
        // A count of 0 stands for the largest transfer, 256 sectors or 65536 with extend, so this
        // never returns 0.
        return value != 0 ? value : extend ? 65536 : 256;
    }
};

bool isMediumRead(uint8_t command) { return command == 0x20 || command == 0x24 || command == 0x25 || command == 0xC8; }
bool isMediumWrite(uint8_t command) { return command == 0x30 || command == 0x34 || command == 0x35 || command == 0xCA; }

// The bytes the CDB's transfer fields name (T_LENGTH 2: the COUNT field), or 0 for none.
uint64_t cdbLength(uint8_t byte2, const Registers& in, uint32_t logicalSectorSize) {
    if ((byte2 & 0x03) != 0x02) return 0;
    const uint64_t count = in.sectorCount();
    if ((byte2 & 0x04) == 0) return count; // BYT_BLOK 0: bytes
    // With a count of 1 on a disk of 4096-byte sectors, byte2 16h gives 4096 and matches the
    // drive, while 06h gives 512 and is refused.
    return count * ((byte2 & 0x10) ? logicalSectorSize : 512);
}

} // namespace

std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream file(std::string(VRK_SG_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::shared_ptr<SimulatedDisk> SimulatedDisk::sat() {
    auto disk = std::make_shared<SimulatedDisk>();
    disk->identify = readFixture("ata_identify.bin");
    // Checked here because handle takes the size of identify as the drive's byte count for
    // IDENTIFY DEVICE; with an empty vector that would be 0 and the length check would be skipped.
    if (disk->identify.size() != 512) throw std::runtime_error("ata_identify.bin is missing");
    disk->requestSense = fixedSense(0, 0, 0);
    disk->inquiry = readFixture("sata_inquiry.bin");
    return disk;
}

std::shared_ptr<SimulatedDisk> SimulatedDisk::sat4Kn() {
    auto disk = sat();
    disk->logicalSectorSize = 4096;
    // These words must agree with logicalSectorSize, which is what handle moves data by. Words 117
    // and 118 form one 32-bit number, low word first: 2048 words are 4096 bytes.
    disk->setWord(106, 0x5000); // valid; logical sectors longer than 256 words
    disk->setWord(117, 2048); // words per logical sector
    disk->setWord(118, 0);
    // Last, because the checksum covers the words just changed.
    disk->setChecksum();
    return disk;
}

std::shared_ptr<SimulatedDisk> SimulatedDisk::scsiOnly() {
    auto disk = std::make_shared<SimulatedDisk>();
    disk->kind = Kind::scsiOnly;
    disk->requestSense = fixedSense(0, 0, 0);
    disk->inquiry = readFixture("scsi_inquiry.bin");
    return disk;
}

void SimulatedDisk::setWord(size_t word, uint16_t value) {
    identify.at(word * 2) = uint8_t(value);
    identify.at(word * 2 + 1) = uint8_t(value >> 8);
}

void SimulatedDisk::setText(size_t firstWord, size_t wordCount, const std::string& text) {
    for (size_t i = 0; i < wordCount * 2; ++i) {
        uint8_t c = i < text.size() ? uint8_t(text[i]) : uint8_t(' ');
        // i ^ 1 swaps the two places in each word, so the text AB is stored as B, A. Text beyond
        // wordCount * 2 characters is dropped.
        identify.at(firstWord * 2 + (i ^ 1)) = c;
    }
}

void SimulatedDisk::setChecksum() {
    identify.at(510) = 0xA5;
    uint32_t sum = 0;
    for (size_t i = 0; i < 511; ++i) sum += identify[i];
    // A sum with low byte 34h gives CCh; a low byte of 0 gives 100h, which the cast turns into 0.
    identify.at(511) = uint8_t(0x100 - (sum & 0xFF));
}

void SimulatedDisk::handle(sg_io_hdr& request) {
    // Copied before anything is written, so requests shows the header as it came in. Its pointers
    // still refer to the caller's memory, which is why the CDB bytes are copied out as well.
    requests.push_back(request);
    std::vector<uint8_t> cdb(request.cmdp, request.cmdp + request.cmd_len);
    cdbs.push_back(cdb);
    request.status = 0;
    request.masked_status = 0;
    request.host_status = 0;
    request.driver_status = 0;
    request.sb_len_wr = 0;
    const uint8_t opcode = cdb.empty() ? 0 : cdb[0];

    if (opcode == 0x00) { // TEST UNIT READY: GOOD, the buffer untouched
    } else if (opcode == 0x03) { // REQUEST SENSE
        writeData(request, requestSense);
    } else if (opcode == 0x12) { // INQUIRY
        if (cdb.size() > 2 && (cdb[1] & 1)) {
            writeData(request, readFixture(cdb[2] == 0x80 ? "scsi_vpd80.bin" : "scsi_vpd83.bin"));
        } else {
            writeData(request, inquiry);
        }
    } else if (opcode == 0xA1 || opcode == 0x85) {
        if (kind == Kind::scsiOnly) {
            writeSense(request, fixedSense(senseIllegalRequest, 0x20, 0x00));
        } else {
            Registers in;
            bool ckCond = false;
            const uint8_t byte2 = cdb.size() > 2 ? cdb[2] : 0;
            if (opcode == 0xA1 && cdb.size() >= 12) {
                ckCond = cdb[2] & 0x20;
                in.feature = cdb[3], in.count = cdb[4], in.lbaLow = cdb[5], in.lbaMid = cdb[6], in.lbaHigh = cdb[7];
                in.device = cdb[8], in.command = cdb[9];
            } else if (opcode == 0x85 && cdb.size() >= 16) {
                ckCond = cdb[2] & 0x20;
                // In the 16-byte form each previous register comes just before its current one.
                // The byte before feature, cdb[3], is not kept.
                in.extend = cdb[1] & 1;
                in.feature = cdb[4], in.previousCount = cdb[5], in.count = cdb[6];
                in.previousLow = cdb[7], in.lbaLow = cdb[8], in.previousMid = cdb[9], in.lbaMid = cdb[10];
                in.previousHigh = cdb[11], in.lbaHigh = cdb[12], in.device = cdb[13], in.command = cdb[14];
            }
            ataCommands.push_back(in.command);
            Registers out = in;
            out.feature = 0;
            uint8_t status = 0x50;
            const bool medium = isMediumRead(in.command) || isMediumWrite(in.command);
            const uint64_t driveBytes = medium               ? uint64_t(in.sectorCount()) * logicalSectorSize
                                        : in.command == 0xEC ? identify.size()
                                                             : 0;
            if (driveBytes != 0 &&
                (cdbLength(byte2, in, logicalSectorSize) != driveBytes || request.dxfer_len != driveBytes)) {
                writeSense(request, fixedSense(senseIllegalRequest, 0x24, 0x00));
                request.resid = int(request.dxfer_len);
                // The early returns call tamper too, so it has the last word on each request that
                // reaches handle.
                if (tamper) tamper(request);
                return;
            }
            // The protocol is in bits 1 to 4, above the extend bit, so 08h and 09h both give 4.
            const bool pioDataIn = ((cdb[1] >> 1) & 0x0F) == 4;
            if (refuseCheckConditionOnPioDataIn && ckCond && pioDataIn &&
                (in.command == 0xEC || isMediumRead(in.command))) {
                std::vector<uint8_t> sense(32, 0);
                if (descriptorSense) {
                    // Byte 7 is the length after the header: 8 + 14 = 22 bytes, the size sent.
                    // Byte 11, the error register, stays 0.
                    sense[0] = 0x72, sense[1] = senseAbortedCommand, sense[7] = 14, sense[8] = 0x09, sense[9] = 0x0C;
                    sense[10] = in.extend ? 1 : 0, sense[12] = in.previousCount, sense[13] = in.count;
                    sense[14] = in.previousLow, sense[15] = in.lbaLow, sense[16] = in.previousMid;
                    sense[17] = in.lbaMid, sense[18] = in.previousHigh, sense[19] = in.lbaHigh;
                    sense[20] = in.device, sense[21] = 0x58;
                    writeSense(request, std::vector<uint8_t>(sense.begin(), sense.begin() + 22));
                } else {
                    sense[0] = 0x70, sense[2] = senseAbortedCommand, sense[7] = 0x0A;
                    sense[8] = 0x00, sense[9] = 0x58, sense[10] = in.device, sense[11] = in.count;
                    writeSense(request, std::vector<uint8_t>(sense.begin(), sense.begin() + 18));
                }
                request.resid = int(request.dxfer_len);
                if (tamper) tamper(request);
                return;
            }
            if (in.command == 0xEC) {
                writeData(request, identify);
            } else if (isMediumRead(in.command) && !(in.command == 0xC8 && abortReadDMA)) {
                std::vector<uint8_t> data;
                data.reserve(size_t(driveBytes));
                for (uint64_t lba = in.lba(), end = lba + in.sectorCount(); lba < end; ++lba) {
                    const auto found = sectors.find(lba);
                    if (found != sectors.end()) data.insert(data.end(), found->second.begin(), found->second.end());
                    else data.insert(data.end(), logicalSectorSize, uint8_t(lba));
                }
                writeData(request, data);
            } else if (isMediumWrite(in.command)) {
                const uint8_t* bytes = static_cast<const uint8_t*>(request.dxferp);
                for (uint32_t i = 0; i < in.sectorCount(); ++i) {
                    sectors[in.lba() + i].assign(bytes + size_t(i) * logicalSectorSize,
                                                 bytes + size_t(i + 1) * logicalSectorSize);
                }
            } else if (in.command == 0xE5) {
                // The count register reaches the caller only inside sense data, so without CK_COND
                // this answer is not visible.
                out.count = 0xFF;
            } else {
                status = 0x51;
                out.feature = 0x04;
                request.resid = int(request.dxfer_len); // nothing moved
            }
            // An aborted command returns sense even without CK_COND. Success and failure both
            // carry the recovered-error key here, so the returned status register, 50h or 51h,
            // tells them apart.
            if (ckCond || status != 0x50) {
                std::vector<uint8_t> sense(32, 0);
                if (descriptorSense) {
                    sense[0] = 0x72, sense[1] = senseRecovered, sense[2] = 0x00, sense[3] = 0x1D, sense[7] = 14;
                    sense[8] = 0x09, sense[9] = 0x0C, sense[10] = out.extend ? 1 : 0, sense[11] = out.feature;
                    sense[12] = out.previousCount, sense[13] = out.count, sense[14] = out.previousLow;
                    sense[15] = out.lbaLow, sense[16] = out.previousMid, sense[17] = out.lbaMid;
                    sense[18] = out.previousHigh, sense[19] = out.lbaHigh, sense[20] = out.device, sense[21] = status;
                } else {
                    // Fixed format has room only for the current registers: the previous ones are
                    // dropped and byte 8 merely says, with 80h, that the command was a 48-bit one.
                    sense[0] = 0x70, sense[2] = senseRecovered, sense[3] = out.feature, sense[4] = status;
                    sense[5] = out.device, sense[6] = out.count, sense[7] = 0x0A;
                    sense[8] = out.extend ? 0x80 : 0x00, sense[9] = out.lbaLow, sense[10] = out.lbaMid;
                    sense[11] = out.lbaHigh, sense[12] = 0x00, sense[13] = 0x1D;
                }
                writeSense(request, sense);
            }
        }
    } else {
        writeSense(request, fixedSense(senseIllegalRequest, 0x20, 0x00));
    }
    if (tamper) tamper(request);
}

SimulatedSystem::SimulatedSystem() {
    // Thrown before current changes, so the system already alive keeps working.
    if (current != nullptr) throw std::logic_error("one SimulatedSystem at a time");
    calls_ = {&SimulatedSystem::open64, &SimulatedSystem::close, &SimulatedSystem::fcntl, &SimulatedSystem::ioctl,
              &SimulatedSystem::stat,   &SimulatedSystem::popen, &SimulatedSystem::pclose};
    current = this;
    guard_ = std::make_unique<zelt::core::PosixCallsOverride>(calls_);
}

SimulatedSystem::~SimulatedSystem() {
    // The overrides must be gone before current is null, or a call in between would dereference
    // null.
    guard_.reset();
    current = nullptr;
}

void SimulatedSystem::addNode(const std::string& path, std::shared_ptr<SimulatedDisk> disk) {
    nodes_[path] = std::move(disk);
}

void SimulatedSystem::addUnopenableNode(const std::string& path, int error) { unopenable_[path] = error; }

std::vector<std::string> SimulatedSystem::commandLines() const {
    const std::string prefix = std::string("export PATH=") + zelt::core::commandSearchPath + "; ";
    std::vector<std::string> lines;
    for (const std::string& command : shell.commands) {
        if (command.compare(0, prefix.size(), prefix) != 0) throw std::logic_error("no fixed PATH: " + command);
        lines.push_back(command.substr(prefix.size()));
    }
    return lines;
}

int SimulatedSystem::open64(const char* path, int flags, mode_t) {
    SimulatedSystem& self = *current;
    ++self.opens;
    self.lastOpenFlags = flags;
    // Looked up before nodes_, so a path registered in both maps cannot be opened.
    auto bad = self.unopenable_.find(path);
    if (bad != self.unopenable_.end()) {
        errno = bad->second;
        return -1;
    }
    auto node = self.nodes_.find(path);
    if (node == self.nodes_.end()) {
        errno = ENOENT;
        return -1;
    }
    int descriptor = self.nextDescriptor_++;
    self.open_[descriptor] = node->second;
    return descriptor;
}

int SimulatedSystem::close(int descriptor) {
    SimulatedSystem& self = *current;
    ++self.closes;
    // The descriptor is released even when failNextClose makes the call fail with EIO, so a second
    // close of it gets EBADF. One call uses up the flag, whatever descriptor it names.
    bool held = self.open_.erase(descriptor) != 0;
    if (self.failClose_ || !held) {
        self.failClose_ = false;
        errno = held ? EIO : EBADF;
        return -1;
    }
    return 0;
}

int SimulatedSystem::fcntl(int descriptor, int command, long) {
    if (command == F_GETFD && current->open_.count(descriptor)) return 0;
    errno = EBADF;
    return -1;
}

int SimulatedSystem::ioctl(int descriptor, unsigned long request, void* argument) {
    SimulatedSystem& self = *current;
    ++self.ioctls;
    auto node = self.open_.find(descriptor);
    if (node == self.open_.end()) {
        errno = EBADF;
        return -1;
    }
    if (request != SG_IO) {
        errno = ENOTTY;
        return -1;
    }
    SimulatedDisk& disk = *node->second;
    if (disk.ioctlErrno != 0) {
        const sg_io_hdr& refused = *static_cast<sg_io_hdr*>(argument);
        // handle records the requests it answers; this path never reaches it, so it records the
        // header and CDB itself.
        disk.requests.push_back(refused);
        disk.cdbs.emplace_back(refused.cmdp, refused.cmdp + refused.cmd_len);
        errno = disk.ioctlErrno;
        return -1;
    }
    disk.handle(*static_cast<sg_io_hdr*>(argument));
    return 0;
}

int SimulatedSystem::stat(const char* path, struct stat* status) {
    SimulatedSystem& self = *current;
    self.stats.push_back(path);
    if (!self.nodes_.count(path) && !self.unopenable_.count(path)) {
        errno = ENOENT;
        return -1;
    }
    std::memset(status, 0, sizeof *status);
    status->st_mode = S_IFCHR | 0600;
    return 0;
}

FILE* SimulatedSystem::popen(const char* command, const char*) {
    SimulatedSystem& self = *current;
    self.shell.commands.push_back(command);
    if (self.shell.failToStart) {
        errno = EAGAIN;
        return nullptr;
    }
    const std::string prefix = std::string("export PATH=") + zelt::core::commandSearchPath + "; ";
    std::string line = command;
    if (line.compare(0, prefix.size(), prefix) == 0) line = line.substr(prefix.size());
    FILE* stream = std::tmpfile();
    if (stream == nullptr) return nullptr;
    auto answer = self.shell.answers.find(line);
    if (answer != self.shell.answers.end())
        for (const std::string& output : answer->second) std::fprintf(stream, "%s\n", output.c_str());
    // Writing left the position at the end; without this the caller would read nothing.
    std::rewind(stream);
    return stream;
}

// The stream came from tmpfile, so fclose is its proper end. Its 0 reads as exit status 0,
// whatever the command was.
int SimulatedSystem::pclose(FILE* stream) { return std::fclose(stream); }

} // namespace zelt::testsupport::sg
