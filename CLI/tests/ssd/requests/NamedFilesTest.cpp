// The files a command names, through vrk and the simulated features library: the input files that
// the latency monitor, the error injection and the set feature read (refused "Invalid input" when
// they cannot be read, are not of the form their help text gives or hold a value outside it), the
// logs that the health scan saves, and the part of a log that a log dump asks for.
#include <sys/stat.h>
#include <unistd.h>

#include "CLI/tests/ssd/requests/DumpFiles.h"

namespace ssd_requests {
namespace {

const std::string kInvalidInput = "Error: Invalid input\n";
const std::string kInvalidField = "Error: Invalid Field in Command\n";

// The latency monitor file of the command's help text, with one member's text replaced.
std::string latencyMonitorFile(const std::string& from = "", const std::string& to = "") {
    std::string text = "{\n\t\"LatencyMonitoringDataStructureEntry\" : \n\t{\n"
                       "\t\t\"ActiveBucketTimerThreshold\" : \"1\",\n\t\t\"ActiveThresholdA\" : \"0\",\n"
                       "\t\t\"ActiveThresholdB\" : \"2\",\n\t\t\"ActiveThresholdC\" : \"1E\",\n"
                       "\t\t\"ActiveThresholdD\" : \"2E\",\n\t\t\"ActiveLatencyConfiguration\" : \"0777\",\n"
                       "\t\t\"ActiveLatencyMinimumWindow\" : \"0\",\n\t\t\"DebugLogTriggerEnable\" : \"0777\",\n"
                       "\t\t\"DiscardDebugLog\" : \"0\",\n\t\t\"LatencyMonitorFeatureEnable\" : \"0\"\n\t}\n}\n";
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    return text;
}

// An error injection entry list; the help text's own example without arguments.
std::string entryList(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"utf - 8\"?> \n<Object name = \"Entry List\" > \n" + entries + "</Object>";
}
const std::string kGeneric = "\t<Object name = \"Entry\"  value = \"Generic\"> \n"
                             "\t\t<Property name = \"Error Injection Enable\" value = \"1\"/> \n"
                             "\t\t<Property name = \"Single Instance\" value = \"1\"/> \n"
                             "\t\t<Property name = \"Type\" value = \"1\"/> \n"
                             "\t\t<Property name = \"Type Specific Data\" value = \"1\"/> \n\t</Object> \n";
const std::string kPanic = "\t<Object name= \"Entry\" value = \"Panic\"> \n"
                           "\t\t<Property name = \"Type\" value = \"1\"/> \n"
                           "\t\t<Property name = \"Number of Reads to Trigger Device Panic\" value = \"1\"/> \n"
                           "\t</Object> \n";
std::string entries(size_t count, const std::string& entry = kPanic) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += entry;
    return text;
}
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// A read of the sparse file whole would need far more memory than this. The address sanitizer
// reserves more address space than any such limit, so there only the plain build checks it.
#if defined(__SANITIZE_ADDRESS__)
const char* const kMemoryLimit = "";
#else
const char* const kMemoryLimit = "ulimit -v 1000000";
#endif

// How the named file "in" of a case is made: with its bytes, or as something else.
enum class Made { Bytes, Missing, Fifo, Folder, Sparse };

struct InputFileCase {
    std::string name;
    std::string command; // names the file "in"
    Made made;
    std::string bytes;
    bool taken;
};

class SSDNamedFiles : public SSDRequests {
protected:
    // The vrk line with its standard error on standard output, which the runner otherwise drops.
    static std::string withStandardError(const std::string& line) {
        return "bash -c '\"$0\" " + line.substr(4) + " 2>&1' '" + VRK_BINARY + "'";
    }
    void make(const InputFileCase& c) {
        const std::string path = work + "/in";
        std::filesystem::remove_all(path);
        switch (c.made) {
        case Made::Bytes:
            std::ofstream(path, std::ios::binary) << c.bytes;
            break;
        case Made::Missing:
            break;
        case Made::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Made::Folder:
            std::filesystem::create_directory(path);
            break;
        case Made::Sparse:
            // Valid text, then 4 GiB of nothing: never read whole.
            std::ofstream(path, std::ios::binary) << c.bytes;
            ASSERT_EQ(::truncate(path.c_str(), off_t(4) << 30), 0);
            break;
        }
    }
};

TEST_F(SSDNamedFiles, TheFilesACommandNamesAreReadAndChecked) {
    const std::string lm = "vrk set -ssd 0 -LatencyMonitor File=in", ei = "vrk set -ssd 0 -ErrorInjection File=in",
                      sf = "vrk set -ssd 0 -setfeature 0x6 InputFile=in";
    const std::vector<InputFileCase> cases = {
        {"latency monitor: the help text's file", lm, Made::Bytes, latencyMonitorFile(), true},
        {"latency monitor: hexadecimal with 0x, any letter case", lm, Made::Bytes,
         latencyMonitorFile("\"1E\"", "\"0x1e\""), true},
        {"latency monitor: no file", lm, Made::Missing, "", false},
        {"latency monitor: a value beyond its 8 bits", lm, Made::Bytes,
         latencyMonitorFile("\"ActiveThresholdA\" : \"0\"", "\"ActiveThresholdA\" : \"1FF\""), false},
        {"latency monitor: a 16-bit field beyond its width", lm, Made::Bytes,
         latencyMonitorFile("\"0777\"", "\"10000\""), false},
        {"latency monitor: no hexadecimal", lm, Made::Bytes, latencyMonitorFile("\"2E\"", "\"2G\""), false},
        {"latency monitor: a number, not the help's text", lm, Made::Bytes, latencyMonitorFile("\"2E\"", "46"), false},
        {"latency monitor: a field left out", lm, Made::Bytes,
         latencyMonitorFile("\t\t\"DiscardDebugLog\" : \"0\",\n", ""), false},
        {"latency monitor: a member that is no field", lm, Made::Bytes,
         latencyMonitorFile("\"DiscardDebugLog\"", "\"Other\" : \"0\", \"DiscardDebugLog\""), false},
        {"latency monitor: the fields without their object", lm, Made::Bytes,
         replaced(latencyMonitorFile(), "\"LatencyMonitoringDataStructureEntry\" : ", "\"Other\" : "), false},
        {"latency monitor: a field given twice", lm, Made::Bytes,
         latencyMonitorFile("\"ActiveThresholdA\" : \"0\"",
                            "\"ActiveThresholdA\" : \"2\", \"ActiveThresholdA\" : \"FF\""),
         false},
        {"latency monitor: a field given twice, in another letter case", lm, Made::Bytes,
         latencyMonitorFile("\"ActiveThresholdA\" : \"0\"",
                            "\"ActiveThresholdA\" : \"2\", \"activethresholda\" : \"2\""),
         false},
        {"latency monitor: a field once, in another letter case", lm, Made::Bytes,
         latencyMonitorFile("\"ActiveThresholdA\"", "\"ACTIVETHRESHOLDA\""), true},
        {"latency monitor: the structure given twice", lm, Made::Bytes,
         replaced(latencyMonitorFile(), "{\n\t\"Latency", "{\"LatencyMonitoringDataStructureEntry\" : {}, \"Latency"),
         false},
        {"latency monitor: not JSON", lm, Made::Bytes, latencyMonitorFile().substr(0, 60), false},
        {"latency monitor: a FIFO is not waited on", lm, Made::Fifo, "", false},
        {"latency monitor: a folder", lm, Made::Folder, "", false},
        {"latency monitor: far larger than its form", lm, Made::Sparse, latencyMonitorFile(), false},
        {"error injection: the help text's file", ei, Made::Bytes, entryList(kGeneric + kPanic), true},
        {"error injection: 127 entries", ei, Made::Bytes, entryList(entries(127)), true},
        {"error injection: 128 entries", ei, Made::Bytes, entryList(entries(128)), false},
        {"error injection: no entry", ei, Made::Bytes, entryList(""), false},
        {"error injection: no file", ei, Made::Missing, "", false},
        {"error injection: a flag beyond its bit", ei, Made::Bytes,
         entryList(replaced(kGeneric, "\"Single Instance\" value = \"1\"", "\"Single Instance\" value = \"2\"")),
         false},
        {"error injection: a type beyond its 16 bits", ei, Made::Bytes,
         entryList(replaced(kPanic, "\"Type\" value = \"1\"", "\"Type\" value = \"0x10000\"")), false},
        {"error injection: a panic's count on a generic entry", ei, Made::Bytes,
         entryList(replaced(kPanic, "\"Panic\"", "\"Generic\"")), false},
        {"error injection: an entry of no kind", ei, Made::Bytes, entryList(replaced(kPanic, "\"Panic\"", "\"Other\"")),
         false},
        {"error injection: an entry without its type", ei, Made::Bytes,
         entryList(replaced(kPanic, "\t\t<Property name = \"Type\" value = \"1\"/> \n", "")), false},
        {"error injection: another root", ei, Made::Bytes, replaced(entryList(kPanic), "\"Entry List\"", "\"Entries\""),
         false},
        {"error injection: a Message in the Object's place", ei, Made::Bytes,
         "<Message name=\"Entry List\">\n" + kGeneric + "</Message>", false},
        {"error injection: a list beside the entries", ei, Made::Bytes,
         entryList(kGeneric + "\t<List name = \"More\"/>\n"), false},
        {"error injection: a list inside an entry", ei, Made::Bytes,
         entryList(replaced(kGeneric, "\t</Object>",
                            "\t\t<List><Object name=\"Entry\" value=\"Bogus\"/></List>\n\t</Object>")),
         false},
        {"error injection: an element the reader drops", ei, Made::Bytes, entryList(kPanic + "\t<Entry/>\n"), false},
        {"error injection: an entry inside a property", ei, Made::Bytes,
         entryList(replaced(kPanic, "\"Type\" value = \"1\"/>",
                            "\"Type\" value = \"1\"><Object name=\"Entry\" value=\"Bogus\"/></Property>")),
         false},
        {"error injection: text in an entry", ei, Made::Bytes,
         entryList(replaced(kPanic, "\t</Object>", "Bogus</Object>")), false},
        {"error injection: comments and white space", ei, Made::Bytes,
         entryList("<!-- <Object name=\"Entry\" value=\"Bogus\"/> -->\n" + kPanic), true},
        {"error injection: a property given twice", ei, Made::Bytes,
         entryList(replaced(kPanic, "\t</Object>", "\t\t<Property name = \"type\" value = \"2\"/>\n\t</Object>")),
         false},
        {"error injection: an attribute beyond the form", ei, Made::Bytes,
         entryList(replaced(kPanic, "value = \"Panic\"", "value = \"Panic\" description = \"x\"")), false},
        {"error injection: not XML", ei, Made::Bytes, entryList(kPanic).substr(0, 80), false},
        {"error injection: a FIFO", ei, Made::Fifo, "", false},
        {"set feature: a data buffer", sf, Made::Bytes, "abcd", true},
        {"set feature: a buffer of 4096 bytes", sf, Made::Bytes, std::string(4096, 'x'), true},
        {"set feature: 4097 bytes", sf, Made::Bytes, std::string(4097, 'x'), false},
        {"set feature: an empty file", sf, Made::Bytes, "", false},
        {"set feature: no file", sf, Made::Missing, "", false},
        {"set feature: a FIFO", sf, Made::Fifo, "", false},
        {"set feature: a folder", sf, Made::Folder, "", false},
    };
    for (const InputFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        make(c);
        const Outcome outcome = run({c.name, c.command, Input::Closed, "", 0, {}, "", "", false, kMemoryLimit});
        EXPECT_EQ(outcome.code, c.taken ? 0 : 3);
        if (c.taken) {
            EXPECT_NE(outcome.out.find("SetGetType : set\n"), std::string::npos) << outcome.out;
        } else {
            EXPECT_EQ(outcome.out, kInvalidInput);
        }
    }
}

std::string mode(const std::string& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) return "none";
    char text[8];
    std::snprintf(text, sizeof text, "%o", unsigned(status.st_mode & 07777));
    return text;
}

// The scan saves each drive's logs, byte for byte what its log dumps hand out, in the folder named
// or the working folder, 0600 whatever the umask; a folder that is not there is refused, and a log
// that cannot be saved (no regular file at its name, a link) fails the scan as a file vrk names.
TEST_F(SSDNamedFiles, TheHealthScanSavesTheDrivesLogs) {
    const std::string scanned = "\nHealthScanStatus : No problems found.\n";
    const std::vector<std::pair<std::string, std::string>> logs = {{"01", "nvme_error_log"},   {"02", "nvme_smart_log"},
                                                                   {"05", "nvme_effects_log"}, {"07", "nvme_smart_log"},
                                                                   {"0D", "nvme_effects_log"}, {"03", ""}};
    // The slot log as the drive's own dump writes it.
    ASSERT_EQ(run({"slot log", "vrk dump -destination slots.bin -ssd 0 -nvmelog 3"}).code, 0);
    const std::string slots = readFile(work + "/slots.bin");
    ASSERT_EQ(slots.size(), 512u);
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "DirectoryPath=logs" : "the working folder");
        std::filesystem::create_directory(work + "/logs");
        const std::string folder = named ? work + "/logs/" : work + "/";
        const Outcome outcome = run({"scan",
                                     std::string("vrk start -scan Logs -ssd 0") + (named ? " DirectoryPath=logs" : ""),
                                     Input::Closed,
                                     "",
                                     0,
                                     {},
                                     "",
                                     "",
                                     false,
                                     "umask 000"});
        EXPECT_EQ(outcome.code, 0);
        EXPECT_NE(outcome.out.find(scanned), std::string::npos) << outcome.out;
        for (const auto& [id, stem] : logs) {
            const std::string path = folder + "NVMESERIAL0001_nvmelog_" + id + ".bin";
            SCOPED_TRACE(path);
            EXPECT_EQ(readFile(path), stem.empty() ? slots : logData(stem));
            EXPECT_EQ(mode(path), "600");
            std::filesystem::remove(path);
        }
        std::filesystem::remove_all(work + "/logs");
    }
    // Every drive without -ssd; a SATA drive's general-purpose log data.
    std::filesystem::create_directory(work + "/all");
    EXPECT_EQ(run({"every drive", "vrk start -scan Logs DirectoryPath=all"}).code, 0);
    EXPECT_EQ(readFile(work + "/all/SATASERIAL01_gpl.bin"), identifyOfDrive2());
    EXPECT_EQ(readFile(work + "/all/NVMESERIAL0001-2_nvmelog_02.bin"), logData("nvme_smart_log"));

    const Outcome missing = run({"no folder", "vrk start -scan Logs -ssd 0 DirectoryPath=none"});
    EXPECT_EQ(missing.code, 3);
    EXPECT_EQ(missing.out, kInvalidInput);
    EXPECT_FALSE(std::filesystem::exists(work + "/none"));

    // Names held by what is no file to write: each is named on standard error with why, the scan
    // fails, and the other logs, before and after them, are saved.
    std::filesystem::create_directory(work + "/held");
    std::ofstream(work + "/victim") << "precious";
    std::filesystem::create_symlink(work + "/victim", work + "/held/NVMESERIAL0001_nvmelog_02.bin");
    ASSERT_EQ(::mkfifo((work + "/held/NVMESERIAL0001_nvmelog_05.bin").c_str(), 0600), 0);
    std::filesystem::create_directory(work + "/held/NVMESERIAL0001_nvmelog_07.bin");
    const std::string scanHeld = "vrk start -scan Logs -ssd 0 DirectoryPath=held";
    const Outcome held = run({"names held", withStandardError(scanHeld)});
    EXPECT_EQ(held.code, 5);
    EXPECT_EQ(held.out,
              "Failed to write log data to held/NVMESERIAL0001_nvmelog_02.bin: the path is a symbolic link.\n"
              "Failed to write log data to held/NVMESERIAL0001_nvmelog_05.bin: the path is not a regular file.\n"
              "Failed to write log data to held/NVMESERIAL0001_nvmelog_07.bin: the path is a directory.\n"
              "Error: Failed to write log data to a file in held\n");
    EXPECT_EQ(readFile(work + "/victim"), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(work + "/held/NVMESERIAL0001_nvmelog_02.bin"));
    EXPECT_TRUE(std::filesystem::is_fifo(work + "/held/NVMESERIAL0001_nvmelog_05.bin"));
    for (const auto& [id, stem] : logs) {
        if (id == "02" || id == "05" || id == "07") continue;
        EXPECT_EQ(readFile(work + "/held/NVMESERIAL0001_nvmelog_" + id + ".bin"), stem.empty() ? slots : logData(stem))
            << id;
    }
    // A folder that cannot take them: read-only, or full after the first log (a file system of 8 KiB).
    const struct {
        const char* name;
        const char* mount;
        std::string why;
        size_t failed;
    } folders[] = {
        {"a read-only folder", "mount -t tmpfs -o ro,size=64k,mode=755 tmpfs sink", "its folder is read-only", 6},
        {"a full folder", "mount -t tmpfs -o size=8k,mode=755 tmpfs sink && head -c 4096 /dev/zero > sink/fill",
         "its folder is full", 5},
    };
    for (const auto& c : folders) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directory(work + "/sink");
        RequestCase scan{c.name, withStandardError("vrk start -scan Logs -ssd 0 DirectoryPath=sink")};
        scan.before = c.mount;
        scan.after = "ls sink | grep -c nvmelog";
        const Outcome outcome = run(scan);
        EXPECT_EQ(outcome.code, 5);
        size_t lines = 0;
        for (size_t at = outcome.out.find(": " + c.why + ".\n"); at != std::string::npos;
             at = outcome.out.find(": " + c.why + ".\n", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, c.failed) << outcome.out;
        EXPECT_NE(outcome.out.find("Failed to write log data to sink/NVMESERIAL0001_nvmelog_0D.bin: " + c.why + ".\n"),
                  std::string::npos)
            << "the scan went on to the last log: " << outcome.out;
        EXPECT_NE(outcome.out.find("Error: Failed to write log data to a file in sink\n" +
                                   std::to_string(6 - c.failed) + "\n"),
                  std::string::npos)
            << outcome.out;
        std::filesystem::remove_all(work + "/sink");
    }
}

// A log dump writes the dwords asked for from the byte offset asked for, byte for byte that slice
// of the whole log; a part running past the end ends with the log; an offset that is no multiple
// of 4 or not within the log, and no dwords, are refused as a controller refuses them.
TEST_F(SSDNamedFiles, ALogDumpWritesThePartAskedFor) {
    struct Part {
        std::string properties;
        size_t offset;
        size_t length; // 0: refused
    };
    const std::string smart = logData("nvme_smart_log");
    ASSERT_EQ(smart.size(), 512u);
    const Part parts[] = {
        {"NumDWORDs=1", 0, 4},
        {"LogPageOffset=508", 508, 4},
        {"LogPageOffset=8 NumDWORDs=2", 8, 8},
        {"LogPageOffset=500 NumDWORDs=100", 500, 12},
        {"NumDWORDs=128", 0, 512},
        {"NumDWORDs=4294967295", 0, 512},
        {"LogPageOffset=512", 0, 0},
        {"LogPageOffset=18446744073709551612", 0, 0},
        {"LogPageOffset=2", 0, 0},
        {"LogPageOffset=510 NumDWORDs=1", 0, 0},
        {"NumDWORDs=0", 0, 0},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.properties);
        std::filesystem::remove(work + "/x.bin");
        const Outcome outcome =
            run({part.properties, "vrk dump -destination x.bin -ssd 0 -nvmelog 2 " + part.properties});
        if (part.length == 0) {
            EXPECT_EQ(outcome.code, 3);
            EXPECT_EQ(outcome.out, kInvalidField);
            EXPECT_FALSE(std::filesystem::exists(work + "/x.bin"));
        } else {
            EXPECT_EQ(outcome.code, 0);
            EXPECT_EQ(readFile(work + "/x.bin"), smart.substr(part.offset, part.length));
        }
    }
}

} // namespace
} // namespace ssd_requests
