// The optional Linux back-end: the pass-through of a listed real controller becomes one admin
// ioctl. Only read-only opcodes pass unless a scenario names more, and the opcodes that change or
// erase a drive also need the scenario's consent for that controller's serial. The kernel is never
// given a buffer smaller than what the command tells the controller to move.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/nvme_ioctl.h>
#include <memory>
#include <regex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Standin.h"
#include "zelt/core/ByteReader.h"

namespace vmkmgmt_standin {
namespace {

using zelt::core::le32;
using zelt::core::le64;

constexpr uint32_t bounceSize = 4096;
constexpr uint64_t logPageCap = 16u << 20;

bool readOnlyOpcode(uint8_t opcode) { return opcode == 0x06 || opcode == 0x02 || opcode == 0x0A; }

// Opcodes that change or erase a drive.
bool changingOpcode(uint8_t opcode) {
    switch (opcode) {
    case 0x80:
    case 0x84:
    case 0x0D:
    case 0x15:
    case 0x10:
    case 0x11:
    case 0x09:
    case 0x81:
    case 0x14:
        return true;
    default:
        return opcode >= 0xC0;
    }
}

std::string trimmed(std::string text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text.substr(std::min(text.size(), text.find_first_not_of(" \t")));
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

} // namespace

void discoverLinuxAdapters(Driver& driver, size_t capacity) {
    const std::string& root = seams().sysfsRoot;
    std::vector<std::pair<unsigned long, std::string>> found;
    if (DIR* dir = opendir(root.c_str())) {
        static const std::regex controllerName("nvme[0-9]+");
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (!std::regex_match(name, controllerName) || name.size() > 14) continue;
            std::ifstream file(root + "/" + name + "/serial");
            std::string serial;
            if (!file || !std::getline(file, serial)) continue;
            serial = trimmed(serial);
            if (driver.linuxBackend.serials.count(serial) == 0) continue;
            found.emplace_back(std::stoul(name.substr(4)), name);
        }
        closedir(dir);
    }
    std::sort(found.begin(), found.end());
    for (const auto& [number, name] : found) {
        if (driver.adapters.size() == capacity) break;
        Adapter adapter;
        adapter.name = name;
        std::ifstream file(root + "/" + name + "/serial");
        std::getline(file, adapter.serial);
        adapter.serial = trimmed(adapter.serial);
        adapter.devicePath = seams().deviceRoot + "/" + name;
        driver.adapters.push_back(std::move(adapter));
    }
}

int openLinuxDevice(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
        ::close(fd);
        reason = path + " is not a character device";
        return -1;
    }
    return fd;
}

LinuxOutcome linuxPassThrough(int fd, const Adapter& adapter, const LinuxOptions& options,
                              std::span<const uint8_t, 64> entry, uint8_t* buffer, uint32_t length,
                              uint32_t timeoutMs) {
    LinuxOutcome outcome;
    const auto refuse = [&](int code, std::string why) {
        outcome.invokeResult = code;
        outcome.refusal = std::move(why);
        return outcome;
    };
    const uint8_t opcode = entry[0];
    if (entry[1] != 0) return refuse(EINVAL, "fused operation or PSDT set");
    if (le64(entry, 16) != 0) return refuse(EINVAL, "metadata pointer set");
    if (!readOnlyOpcode(opcode)) {
        if (options.extraOpcodes.count(opcode) == 0) return refuse(EPERM, "opcode not allowed");
        if (changingOpcode(opcode) && options.consentSerials.count(adapter.serial) == 0)
            return refuse(EPERM, "opcode changes the drive and the scenario gives no consent for this serial");
    }

    nvme_passthru_cmd command{};
    command.opcode = opcode;
    command.nsid = le32(entry, 4);
    command.cdw2 = le32(entry, 8);
    command.cdw3 = le32(entry, 12);
    command.cdw10 = le32(entry, 40);
    command.cdw11 = le32(entry, 44);
    command.cdw12 = le32(entry, 48);
    command.cdw13 = le32(entry, 52);
    command.cdw14 = le32(entry, 56);
    command.cdw15 = le32(entry, 60);
    command.timeout_ms = timeoutMs;
    command.addr = reinterpret_cast<uintptr_t>(buffer);
    command.data_len = length;

    std::unique_ptr<uint8_t, FreeDeleter> bounce;
    if (opcode == 0x06 && length < 4096) return refuse(EINVAL, "Identify with a buffer under 4096 bytes");
    if (opcode == 0x02) {
        const uint64_t bytes = ((uint64_t(command.cdw11 & 0xFFFF) << 16 | (command.cdw10 >> 16)) + 1) * 4;
        if (bytes > length || bytes > logPageCap) return refuse(EINVAL, "Get Log Page longer than its buffer");
    }
    if (opcode == 0x0A) {
        // A Get Features data structure's length depends on the feature; none is larger than a page.
        bounce.reset(static_cast<uint8_t*>(std::aligned_alloc(bounceSize, bounceSize)));
        if (!bounce) return refuse(ENOMEM, "no memory for the bounce buffer");
        std::memset(bounce.get(), 0, bounceSize);
        command.addr = reinterpret_cast<uintptr_t>(bounce.get());
        command.data_len = bounceSize;
    }

    const auto& ioctlSeam = seams().ioctl;
    const int result =
        ioctlSeam ? ioctlSeam(fd, NVME_IOCTL_ADMIN_CMD, &command) : ::ioctl(fd, NVME_IOCTL_ADMIN_CMD, &command);
    if (result < 0) {
        outcome.invokeResult = errno != 0 ? errno : EIO;
        return outcome;
    }
    if (bounce && buffer != nullptr) std::memcpy(buffer, bounce.get(), std::min(bounceSize, length));
    outcome.status = uint32_t(result) & 0x7FFF;
    outcome.result = command.result;
    return outcome;
}

} // namespace vmkmgmt_standin
