#pragma once

// Cases of commands that leave files behind: besides output, exit code and requests, the files in
// the folder the command ran in, each compared byte for byte with a data file of data/logs (the
// emulated drive's bytes that the simulated library hands out), or checked to be absent.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CLI/tests/ssd/requests/ModuleDirsLine.h"

namespace ssd_requests {

struct FileCheck {
    std::string path; // in the folder the command ran in
    // "<stem>": the bytes of data/logs/<stem>.bin; "": the path must not exist; "=<text>": that text;
    // "^<text>": it begins with that text; "@link": the path is still a symbolic link.
    std::string expected;
};

struct DumpCase {
    RequestCase command;
    std::vector<FileCheck> files = {};
    // Prepares the folder (plants links) before the command runs.
    std::function<void(const std::string& folder)> before = nullptr;
};

class SSDDumps : public SSDRequests {
protected:
    // Empties the folder of what an earlier case left (the library copy stays), then runs the case.
    void checkDumps(const std::vector<DumpCase>& cases) {
        for (const DumpCase& c : cases) {
            SCOPED_TRACE(c.command.name + ": " + c.command.command);
            for (const auto& entry : std::filesystem::directory_iterator(work)) {
                if (entry.path().filename() != "lib") std::filesystem::remove_all(entry.path());
            }
            if (c.before) c.before(work);
            check({c.command});
            for (const FileCheck& file : c.files) {
                const std::string path = work + "/" + file.path;
                SCOPED_TRACE(file.path);
                if (file.expected.empty()) {
                    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
                } else if (file.expected == "@link") {
                    EXPECT_TRUE(std::filesystem::is_symlink(path));
                } else if (file.expected[0] == '^') {
                    EXPECT_EQ(readFile(path).substr(0, file.expected.size() - 1), file.expected.substr(1));
                } else if (file.expected[0] == '=') {
                    EXPECT_EQ(readFile(path), file.expected.substr(1));
                } else {
                    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
                    EXPECT_EQ(readFile(path),
                              readFile(std::string(SSD_REQUEST_TEST_DATA) + "/logs/" + file.expected + ".bin"));
                }
            }
        }
    }
};

// The fixture's bytes with the drive's own description written over them, as the library hands them
// out: NVMe strings blank-padded, ATA strings two characters per word, the first in the high byte.
inline std::string nvmeController(std::string bytes, const std::string& serial, const std::string& model,
                                  const std::string& firmware) {
    const auto put = [&](size_t offset, size_t length, const std::string& text) {
        bytes.replace(offset, length, (text + std::string(length, ' ')).substr(0, length));
    };
    bytes[0] = '\x5A';
    bytes[1] = '\x1E';
    put(4, 20, serial);
    put(24, 40, model);
    put(64, 8, firmware);
    // The simulated controller takes firmware updates (OACS bit 2) into seven slots, slot 1 read-only,
    // activated without a reset (FRMW), and has room for three of its drives' 524,288 blocks of 512
    // bytes, one of them unallocated as shipped (TNVMCAP, UNVMCAP).
    bytes[256] = char(bytes[256] | 0x04);
    bytes[260] = '\x1F';
    const auto putNumber = [&](size_t offset, uint64_t value) {
        for (size_t i = 0; i < 16; ++i) bytes[offset + i] = char(i < 8 ? (value >> (8 * i)) & 0xFF : 0);
    };
    putNumber(280, 3 * 524288 * 512ull);
    putNumber(296, 524288 * 512ull);
    return bytes;
}
inline std::string ataIdentify(std::string bytes, const std::string& serial, const std::string& model,
                               const std::string& firmware) {
    const auto put = [&](size_t word, size_t words, const std::string& text) {
        const std::string padded = (text + std::string(words * 2, ' ')).substr(0, words * 2);
        for (size_t i = 0; i < padded.size(); ++i) bytes[word * 2 + (i ^ 1)] = padded[i];
    };
    put(10, 10, serial);
    put(23, 4, firmware);
    put(27, 20, model);
    return bytes;
}

// The identify data of the simulated drives as the library hands them out (data/logs copies).
inline std::string logData(const std::string& stem) {
    return readFile(std::string(SSD_REQUEST_TEST_DATA) + "/logs/" + stem + ".bin");
}
inline std::string controllerOfDrives0And1() {
    return nvmeController(logData("nvme_id_ctrl"), "NVMESERIAL0001", "Korvanta Simulated NVMe SSD", "7.2.22");
}
inline std::string identifyOfDrive2() {
    return ataIdentify(logData("ata_identify"), "SATASERIAL01", "Korvanta Simulated SATA SSD", "2.5+");
}

// Plants a symbolic link at `name` that points to a file "victim" holding "precious".
inline std::function<void(const std::string&)> linkAt(const std::string& name) {
    return [name](const std::string& folder) {
        std::ofstream(folder + "/victim") << "precious";
        std::filesystem::create_symlink(folder + "/victim", folder + "/" + name);
    };
}

} // namespace ssd_requests
