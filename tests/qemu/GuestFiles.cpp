/*
 * Turns files in the guest, /proc and /sys entries and the output of shell lines into plain values
 * that tests can compare. Most functions go through readText, which yields an empty string for a
 * file that cannot be opened, so absence shows up later as an empty, null or not-found result. The
 * disks.env table is parsed on first use and kept for the whole process, so that file must be
 * complete before the first lookup.
 */
#include "tests/qemu/GuestFiles.h"

#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace vrk::qemu {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PeerNvmeStatus peerNvmeStatus(const std::string& file) {
    const std::string text = readText(peerDirectory + file);
    std::smatch match;
    PeerNvmeStatus status;
    // The name ends at the first colon, and the code is the last "(0x...)" on that line. "NVMe
    // status: Invalid Field in Command: text(0x4002)" gives that name and field 0x4002, which is
    // SC 2 with DNR set.
    if (std::regex_search(text, match, std::regex(R"(NVMe status: ([^:]+):.*\(0x([0-9a-fA-F]+)\))"))) {
        status.message = match[1].str();
        status.field = unsigned(std::stoul(match[2].str(), nullptr, 16));
        status.found = true;
    }
    return status;
}

std::vector<uint8_t> readBytes(const std::string& path) {
    const std::string text = readText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Drops blanks, newlines and NULs in any mix, so sysfs lines and padded identify fields compare
// equal to plain text. Tabs stay, and a string of padding alone becomes empty.
std::string trimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return text;
}

std::string jsonString(const boost::json::value& value, const char* key) {
    const auto* object = value.if_object();
    // A null object falls through to a null field, so a non-object value, a missing key and a
    // non-string member all end as "<absent>".
    const auto* field = object ? object->if_contains(key) : nullptr;
    return field && field->is_string() ? std::string(field->as_string()) : std::string("<absent>");
}

std::string peerInquiryProduct(const std::string& key) {
    const auto data = readBytes(peerDirectory + "sg_inq_" + key + ".bin");
    return data.size() < 32 ? "<short>" : trimRight(std::string(data.begin() + 16, data.begin() + 32));
}

std::string kitModelNumber(const std::string& model) {
    std::string lower = model;
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("orvexbootloader") != std::string::npos ? "OrvexBootloader" : model;
}

bool insideGuest() {
    const std::string commandLine = readText("/proc/cmdline");
    std::istringstream words(commandLine);
    std::string word;
    bool marked = false;
    while (words >> word) marked = marked || word == "vrk_qemu_guest";
    // The marker must be a whole word of the command line, and the serial must match too; sysfs
    // ends it with a newline, hence the trim.
    return marked && trimRight(readText("/sys/class/nvme/nvme0/serial")) == "NVMESERIAL0001";
}

boost::json::value readPeerJson(const std::string& name) {
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(readText(peerDirectory + name), error);
    // Empty text is a parse error as well, so an absent file gives null, which jsonString reads as
    // "<absent>".
    return error ? boost::json::value() : value;
}

const std::map<std::string, std::string>& disks() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> entries;
        std::istringstream lines(readText(peerDirectory + "disks.env"));
        std::string line;
        while (std::getline(lines, line)) {
            // Splits at the first equals sign, so a value may contain more of them.
            const auto equals = line.find('=');
            if (equals == std::string::npos) continue;
            std::string value = line.substr(equals + 1);
            // The size check keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
                value = value.substr(1, value.size() - 2);
            // When a key is repeated, the last line wins.
            entries[line.substr(0, equals)] = value;
        }
        return entries;
    }();
    return table;
}

std::string disk(const std::string& key) {
    const auto found = disks().find(key);
    return found == disks().end() ? std::string() : found->second;
}

std::vector<std::string> listDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) names.push_back(entry.path().filename());
    // Directory order is unspecified, so sorting makes results comparable.
    std::sort(names.begin(), names.end());
    return names;
}

LineRun runLine(const std::string& line) {
    LineRun run;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.out.append(chunk, got);
    // The pipe is drained before this call, which waits for the child; closing sooner could end a
    // child that is still writing.
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string resolve(const std::string& path) {
    std::error_code error;
    // canonical needs the target to exist, so a dangling link sets the error.
    const auto target = std::filesystem::canonical(path, error);
    return error ? std::string() : target.string();
}

std::string peerSenseKey(const std::string& file) {
    const std::string text = readText(peerDirectory + file);
    std::smatch match;
    return std::regex_search(text, match, std::regex(R"(Sense key: ([A-Za-z ]+))")) ? trimRight(match[1].str()) : "";
}

bool peerSenseIsSuccess(const std::string& file) {
    const std::string key = peerSenseKey(file);
    return key.empty() || key == "No Sense" || key == "Recovered Error";
}

int kernelVersion() {
    utsname name{};
    if (::uname(&name) != 0) return 0;
    int major = 0, minor = 0;
    std::sscanf(name.release, "%d.%d", &major, &minor);
    // Minor versions below 1000 keep the order: 5.15 gives 5015, below 6001 for 6.1.
    return major * 1000 + minor;
}

} // namespace vrk::qemu
