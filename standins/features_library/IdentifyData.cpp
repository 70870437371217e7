#include "standins/features_library/IdentifyData.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "standins/features_library/DataFiles.h"
#include "standins/features_library/DriveState.h"
#include "standins/vmkmgmt/control/VmkMgmtStandinControl.h"
#include "zelt/core/ByteReader.h"
#include "zelt/core/File.h"
#include "zelt/core/Strings.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/core/xml/XmlProperty.h"

namespace standin::features {

namespace {

namespace xml = zelt::core::xml;
using zelt::core::Strings;
using Bytes = std::span<const uint8_t>;

// NVMe Identify CNS values the simulated controller answers.
constexpr unsigned CNS_NAMESPACE = 0x00;
constexpr unsigned CNS_CONTROLLER = 0x01;
constexpr unsigned CNS_ACTIVE_NAMESPACES = 0x02;
constexpr unsigned CNS_DESCRIPTORS = 0x03;
constexpr unsigned CNS_ALLOCATED_NAMESPACES = 0x10;
constexpr unsigned CNS_NAMESPACE_CONTROLLERS = 0x12;
constexpr unsigned CNS_CONTROLLERS = 0x13;
constexpr unsigned CNS_GRANULARITY = 0x16;
constexpr unsigned CNS_UUIDS = 0x17;
constexpr unsigned CNS_IO_ALLOCATED_NAMESPACES = 0x1A;
constexpr unsigned CNS_IO_COMMAND_SET = 0x1C;
constexpr size_t NVME_STRUCTURE_SIZE = 4096;
constexpr size_t NUMBER_OF_NAMESPACES_OFFSET = 516; // in Identify Controller
constexpr size_t OPTIONAL_ADMIN_COMMANDS_OFFSET = 256; // OACS
constexpr size_t FIRMWARE_UPDATES_OFFSET = 260; // FRMW
constexpr size_t TOTAL_CAPACITY_OFFSET = 280; // TNVMCAP, 16 bytes; UNVMCAP follows
// FRMW of the simulated controller: slot 1 read-only, seven slots, activation without a reset.
constexpr uint8_t FIRMWARE_UPDATES = 0x01 | (7 << 1) | 0x10;
constexpr size_t CONTROLLER_ID_OFFSET = 78;
// The namespaces the emulated controller had; each has its own Identify Namespace data.
constexpr const char* NAMESPACE_FIXTURES[] = {"nvme_id_ns1", "nvme_id_ns2"};

class Fields {
public:
    explicit Fields(const Drive& drive, const std::string& structure) {
        list_.setAttribute(xml::attributeKeys::name, "Drive");
        list_.setAttribute(xml::attributeKeys::key, drive.text("Index"));
        add("Structure", structure);
    }
    // One structure inside the drive's object, without the drive's name and key.
    explicit Fields(const std::string& structure) { list_.setAttribute(xml::attributeKeys::name, structure); }
    void add(const std::string& name, const std::string& value) {
        auto property = std::make_unique<xml::XmlProperty>();
        property->setAttribute(xml::attributeKeys::name, name);
        property->setAttribute(xml::attributeKeys::value, value);
        list_.addProperty(std::move(property));
    }
    void add(const Fields& structure) { list_.addObject(std::make_unique<xml::XmlObject>(structure.list_)); }
    std::string text() const { return list_.write(); }

private:
    xml::XmlObject list_;
};

// ASCII text of the bytes with the trailing blanks removed (NVMe strings are blank-padded).
std::string ascii(Bytes bytes, size_t offset, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += char(zelt::core::le8(bytes, offset + i));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// ATA strings hold two characters per word, the first in the high byte.
std::string ataString(Bytes bytes, size_t firstWord, size_t words) {
    std::string text;
    for (size_t word = firstWord; word < firstWord + words; ++word) {
        const uint16_t value = zelt::core::le16(bytes, word * 2);
        text += char(value >> 8);
        text += char(value & 0xFF);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string hex(uint64_t value, int width) { return "0x" + Strings::toHex(value, width); }

// A 16-byte little-endian number (the NVM capacities) in decimal.
std::string decimal(Bytes bytes, size_t offset) {
    unsigned __int128 value = 0;
    for (size_t i = 16; i-- > 0;) value = (value << 8) | zelt::core::le8(bytes, offset + i);
    std::string text;
    do {
        text.insert(text.begin(), char('0' + unsigned(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

// Writes a 16-byte little-endian number.
void putWide(std::vector<uint8_t>& bytes, size_t offset, unsigned __int128 value) {
    for (size_t i = 0; i < 16 && offset + i < bytes.size(); ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

// The namespace a structure is for: the request's identifier; without one, 0, or the drive's own
// namespace where the structure is for it (the device identify data, the descriptors). The state
// refused every identifier that is no number (DriveState.h).
uint64_t namespaceOf(const Request& request, const Drive& drive, bool own) {
    uint64_t id = 0;
    const std::string text = request.value("NamespaceId");
    readNamespaceId(text.empty() && own ? drive.text("NamespaceId") : text, id);
    return id;
}

// Identify Namespace of an attached namespace of the drive's controller (the emulated drive's own
// data, namespace 1's for a namespace made later, with the namespace's size); all zero for any other,
// as a controller answers for an inactive identifier. For the broadcast id, what the namespaces have
// in common: namespace 1's data without a size.
std::vector<uint8_t> namespaceData(const Drive& drive, uint64_t namespaceId) {
    std::vector<uint8_t> data(NVME_STRUCTURE_SIZE, 0);
    const auto sized = [&](size_t fixture, uint64_t blocks, uint64_t capacity) {
        const Bytes bytes = fixtureBytes(NAMESPACE_FIXTURES[fixture]);
        data.assign(bytes.begin(), bytes.end());
        // Size, capacity and utilisation: the namespace's blocks, its allocated ones all in use.
        for (size_t field = 0; field < 3 && data.size() >= 24; ++field) {
            const uint64_t value = field == 0 ? blocks : capacity;
            for (size_t byte = 0; byte < 8; ++byte) data[field * 8 + byte] = uint8_t(value >> (8 * byte));
        }
    };
    if (namespaceId == broadcastNamespaceId) sized(0, 0, 0);
    for (const NamespaceState& each : controllerNamespaces(drive)) {
        if (each.id != namespaceId || !each.attached) continue;
        sized(namespaceId <= std::size(NAMESPACE_FIXTURES) ? namespaceId - 1 : 0, each.blocks, each.capacity);
    }
    return data;
}

void controllerFields(Fields& fields, Bytes bytes) {
    fields.add("VendorId", hex(zelt::core::le16(bytes, 0), 4));
    fields.add("SubsystemVendorId", hex(zelt::core::le16(bytes, 2), 4));
    fields.add("SerialNumber", ascii(bytes, 4, 20));
    fields.add("ModelNumber", ascii(bytes, 24, 40));
    fields.add("FirmwareRevision", ascii(bytes, 64, 8));
    fields.add("ControllerId", Strings::toString(zelt::core::le16(bytes, CONTROLLER_ID_OFFSET)));
    const uint32_t version = zelt::core::le32(bytes, 80);
    fields.add("Version", std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) + "." +
                              std::to_string(version & 0xFF));
    fields.add("OptionalAdminCommandSupport", hex(zelt::core::le16(bytes, 256), 4));
    fields.add("FirmwareUpdates", hex(zelt::core::le8(bytes, FIRMWARE_UPDATES_OFFSET), 2));
    fields.add("NumberOfNamespaces", Strings::toString(zelt::core::le32(bytes, NUMBER_OF_NAMESPACES_OFFSET)));
    fields.add("TotalNVMCapacity", decimal(bytes, TOTAL_CAPACITY_OFFSET));
    fields.add("UnallocatedNVMCapacity", decimal(bytes, TOTAL_CAPACITY_OFFSET + 16));
}

void namespaceFields(Fields& fields, Bytes bytes) {
    fields.add("NamespaceSize", Strings::toString(zelt::core::le64(bytes, 0)));
    fields.add("NamespaceCapacity", Strings::toString(zelt::core::le64(bytes, 8)));
    fields.add("NamespaceUtilization", Strings::toString(zelt::core::le64(bytes, 16)));
    fields.add("NumberOfLBAFormats", Strings::toString(uint32_t(zelt::core::le8(bytes, 25)) + 1));
    const uint8_t format = zelt::core::le8(bytes, 26) & 0x0F;
    fields.add("FormattedLBASize", Strings::toString(uint32_t(format)));
    const uint32_t lbaFormat = zelt::core::le32(bytes, 128 + 4 * size_t(format));
    const uint8_t dataSizeShift = (lbaFormat >> 16) & 0xFF;
    fields.add("LBADataSize", dataSizeShift == 0 ? "0" : Strings::toString(uint64_t(1) << (dataSizeShift & 63)));
    fields.add("MetadataSize", Strings::toString(uint32_t(lbaFormat & 0xFFFF)));
}

// Descriptors follow each other until one of length zero; a length that runs past the data ends the list.
void descriptorFields(Fields& fields, Bytes bytes) {
    size_t offset = 0;
    unsigned count = 0;
    while (offset + 4 <= bytes.size()) {
        const uint8_t type = zelt::core::le8(bytes, offset);
        const uint8_t length = zelt::core::le8(bytes, offset + 1);
        if (length == 0 || offset + 4 + length > bytes.size()) break;
        std::string value;
        Strings::appendHex(value, bytes.data() + offset + 4, length);
        fields.add("Descriptor " + std::to_string(count), "Type " + Strings::toString(type) + ": " + value);
        offset += 4 + length;
        ++count;
    }
    fields.add("NumberOfDescriptors", std::to_string(count));
}

// The log pages that the emulated controller returned, by identifier and by a word of their name.
struct LogPage {
    unsigned id;
    const char* word; // matched within a log name, letter case ignored
    const char* name;
    const char* stem;
};
constexpr LogPage LOG_PAGES[] = {
    {0x01, "error", "Error Information", "nvme_error_log"},
    {0x02, "smart", "SMART / Health Information", "nvme_smart_log"},
    {0x03, "firmware", "Firmware Slot Information", "nvme_fw_log"},
    {0x05, "effects", "Commands Supported and Effects", "nvme_effects_log"},
    // The data the telemetry and persistent event log commands hand out.
    {0x07, "telemetry", "Telemetry Host-Initiated", "nvme_smart_log"},
    {0x0D, "persistent", "Persistent Event Log", "nvme_effects_log"},
};

// A log page's bytes as the drive returns it: the firmware slots as its controller has them.
std::vector<uint8_t> logBytes(const LogPage& page, const Drive& drive) {
    if (page.id == 0x03) return firmwareSlotLog(drive);
    const Bytes bytes = fixtureBytes(page.stem);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void logFields(Fields& fields, const LogPage& page, Bytes bytes) {
    using zelt::core::le16;
    using zelt::core::le32;
    using zelt::core::le64;
    using zelt::core::le8;
    switch (page.id) {
    case 0x01:
        fields.add("ErrorCount", Strings::toString(le64(bytes, 0)));
        fields.add("SubmissionQueueId", Strings::toString(le16(bytes, 8)));
        fields.add("CommandId", Strings::toString(le16(bytes, 10)));
        fields.add("StatusField", hex(le16(bytes, 12) >> 1, 4));
        break;
    case 0x02:
        fields.add("CriticalWarning", hex(le8(bytes, 0), 2));
        // Kelvin on the wire; shown in degrees Celsius as the drive listing does.
        fields.add("CompositeTemperature", std::to_string(int(le16(bytes, 1)) - 273));
        fields.add("AvailableSpare", Strings::toString(uint32_t(le8(bytes, 3))));
        fields.add("AvailableSpareThreshold", Strings::toString(uint32_t(le8(bytes, 4))));
        fields.add("PercentageUsed", Strings::toString(uint32_t(le8(bytes, 5))));
        fields.add("DataUnitsRead", Strings::toString(le64(bytes, 32)));
        fields.add("DataUnitsWritten", Strings::toString(le64(bytes, 48)));
        fields.add("HostReadCommands", Strings::toString(le64(bytes, 64)));
        fields.add("HostWriteCommands", Strings::toString(le64(bytes, 80)));
        fields.add("PowerCycles", Strings::toString(le64(bytes, 112)));
        fields.add("PowerOnHours", Strings::toString(le64(bytes, 128)));
        fields.add("UnsafeShutdowns", Strings::toString(le64(bytes, 144)));
        fields.add("MediaErrors", Strings::toString(le64(bytes, 160)));
        break;
    case 0x03:
        fields.add("ActiveFirmwareSlot", Strings::toString(uint32_t(le8(bytes, 0) & 0x07)));
        if (const uint32_t next = (le8(bytes, 0) >> 4) & 0x07; next != 0) {
            fields.add("NextResetFirmwareSlot", Strings::toString(next));
        }
        for (size_t slot = 1; slot <= 7; ++slot) {
            const std::string revision = ascii(bytes, 8 * slot, 8);
            if (!revision.empty() && revision[0] != '\0') fields.add("FirmwareSlot" + std::to_string(slot), revision);
        }
        break;
    case 0x05: {
        unsigned admin = 0;
        unsigned io = 0;
        for (size_t opcode = 0; opcode < 256; ++opcode) {
            admin += le32(bytes, 4 * opcode) & 1;
            io += le32(bytes, 1024 + 4 * opcode) & 1;
        }
        fields.add("SupportedAdminCommands", std::to_string(admin));
        fields.add("SupportedIOCommands", std::to_string(io));
        break;
    }
    case 0x07:
    case 0x0D:
        // What the decoding commands report of these logs (LogReplies.h).
        fields.add("LogIdentifier", Strings::toString(page.id));
        if (page.id == 0x07) {
            fields.add("DataAreaLastBlock", "3");
            fields.add("ReasonIdentifier", "0");
        } else {
            fields.add("TotalNumberOfEvents", "2");
        }
        break;
    }
}

const LogPage* findLogPage(const Request& request) {
    const std::string idText = request.value("LogId");
    const std::string name = request.value("LogName");
    for (const LogPage& page : LOG_PAGES) {
        if (!idText.empty() ? Strings::toInt<unsigned long>(idText) == page.id
                            : Strings::contains(name, page.word, true)) {
            return &page;
        }
    }
    return nullptr;
}

// The part of a log page that a Get Log Page transfers: "LogPageOffset" the byte offset (dword
// aligned, within the log), "NumDWORDs" the number of dwords (a count, not NUMD's 0's based value;
// the rest of the log without it). A part that runs past the log's end ends with the log.
struct LogPart {
    uint64_t offset = 0;
    uint64_t length = 0;
    bool valid = false;
};

LogPart logPart(const Request& request, size_t logSize) {
    LogPart part;
    const std::string offsetText = request.value("LogPageOffset"), countText = request.value("NumDWORDs");
    uint64_t count = 0;
    if (!offsetText.empty() && !readNumber(offsetText, part.offset)) return part;
    if (!countText.empty() && (!readNumber(countText, count) || count == 0)) return part;
    if (part.offset % 4 != 0 || part.offset >= logSize) return part;
    const uint64_t rest = logSize - part.offset;
    part.length = countText.empty() || count > rest / 4 ? rest : count * 4;
    part.valid = true;
    return part;
}

// A named file is written as every file of the library (DataFiles.h); a file that is named and not
// written sets failed, nothing to write included. True when the named file was written.
bool writeOnce(const Request& request, Bytes data, bool& failed) {
    const std::string file = request.value("File");
    if (file.empty()) return false;
    // One file for one drive: a request for several would have every drive overwrite it.
    if (request.selectors.size() != 1 || !writeDataFile(file, data)) {
        failed = true;
        return false;
    }
    return true;
}

// Writes text into a blank-padded field of an NVMe structure (cut to the field).
void putNVMeString(std::vector<uint8_t>& bytes, size_t offset, size_t length, const std::string& text) {
    for (size_t i = 0; i < length && offset + i < bytes.size(); ++i)
        bytes[offset + i] = uint8_t(i < text.size() ? text[i] : ' ');
}

// Writes text into an ATA string: two characters per word, the first in the high byte.
void putATAString(std::vector<uint8_t>& bytes, size_t firstWord, size_t words, const std::string& text) {
    for (size_t i = 0; i < words * 2 && firstWord * 2 + (i ^ 1) < bytes.size(); ++i) {
        bytes[firstWord * 2 + (i ^ 1)] = uint8_t(i < text.size() ? text[i] : ' ');
    }
}

} // namespace

std::vector<uint8_t> firmwareSlotLog(const Drive& drive) {
    const Bytes fixture = fixtureBytes("nvme_fw_log");
    std::vector<uint8_t> bytes(fixture.begin(), fixture.end());
    const FirmwareState* firmware = controllerFirmware(drive);
    if (firmware == nullptr || firmware->active == 0 || bytes.size() < 8 * (FirmwareState::slotCount + 1)) {
        return bytes;
    }
    // Active Firmware Info: the running slot in bits 2:0, the next reset's in bits 6:4.
    bytes[0] = uint8_t(firmware->active | (firmware->nextReset << 4));
    for (unsigned slot = 1; slot <= FirmwareState::slotCount; ++slot) {
        const std::string& revision = firmware->slots[slot - 1];
        // A slot without an image reads as zeros; a revision is blank-padded, as in identify data.
        for (size_t i = 0; i < 8; ++i) {
            bytes[8 * slot + i] = revision.empty() ? 0 : uint8_t(i < revision.size() ? revision[i] : ' ');
        }
    }
    return bytes;
}

std::vector<uint8_t> driveFixture(const std::string& stem, const Drive& drive) {
    const Bytes bytes = fixtureBytes(stem);
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    if (stem == "nvme_id_ctrl" && copy.size() >= 72) {
        copy[0] = uint8_t(vmkmgmt_standin::standinMakerPciVendorId & 0xFF);
        copy[1] = uint8_t(vmkmgmt_standin::standinMakerPciVendorId >> 8);
        putNVMeString(copy, 4, 20, controllerSerial(drive));
        putNVMeString(copy, 24, 40, drive.text("ModelNumber"));
        putNVMeString(copy, 64, 8, drive.text("Firmware"));
        if (copy.size() > TOTAL_CAPACITY_OFFSET + 32) {
            // The simulated controller takes firmware updates (OACS bit 2), into its slots (FRMW).
            copy[OPTIONAL_ADMIN_COMMANDS_OFFSET] |= 0x04;
            copy[FIRMWARE_UPDATES_OFFSET] = FIRMWARE_UPDATES;
            // The NVM capacities in bytes: the controller's blocks of the drive's block size.
            uint64_t total = 0, unallocated = 0, blockSize = 0;
            if (controllerCapacity(drive, total, unallocated)) {
                if (!readNumber(drive.text("SectorDataSize"), blockSize) || blockSize == 0) blockSize = 512;
                putWide(copy, TOTAL_CAPACITY_OFFSET, (unsigned __int128)total * blockSize);
                putWide(copy, TOTAL_CAPACITY_OFFSET + 16, (unsigned __int128)unallocated * blockSize);
            }
        }
    } else if (stem == "ata_identify" && copy.size() >= 94) {
        putATAString(copy, 10, 10, drive.text("SerialNumber"));
        putATAString(copy, 23, 4, drive.text("Firmware"));
        putATAString(copy, 27, 20, drive.text("ModelNumber"));
    }
    return copy;
}

uint32_t numberOfNamespaces() { return zelt::core::le32(fixtureBytes("nvme_id_ctrl"), NUMBER_OF_NAMESPACES_OFFSET); }

uint16_t nvmeControllerId() { return zelt::core::le16(fixtureBytes("nvme_id_ctrl"), CONTROLLER_ID_OFFSET); }

bool hasLogPage(const Request& request) {
    return Strings::equals(request.value("List"), "True", true) ||
           (request.value("LogId").empty() && request.value("LogName").empty()) || findLogPage(request) != nullptr;
}

std::string nvmeLogBody(const Request& request, const Drive& drive, bool& fileFailed) {
    // An NVMe drive and a log it has: the rest was refused before the reply was built (Refusals.h).
    if (Strings::equals(request.value("List"), "True", true)) {
        Fields fields(drive, "Supported Log Pages");
        for (const LogPage& page : LOG_PAGES) fields.add("Log " + hex(page.id, 2), page.name);
        return fields.text();
    }
    const LogPage* page = findLogPage(request);
    if (page == nullptr) {
        // Without a log, every log is read, as the show command's help says; a named file is then not
        // written, since only one log page is.
        writeOnce(request, {}, fileFailed);
        Fields fields(drive, "Every Log Page");
        for (const LogPage& each : LOG_PAGES) {
            Fields page(each.name);
            logFields(page, each, logBytes(each, drive));
            fields.add(page);
        }
        return fields.text();
    }
    const std::vector<uint8_t> bytes = logBytes(*page, drive);
    Fields fields(drive, page->name);
    logFields(fields, *page, bytes);
    // The file holds the part transferred (logPartRefusal refused any other); the fields, the log.
    const LogPart part = logPart(request, bytes.size());
    const Bytes transferred = part.valid ? Bytes(bytes).subspan(part.offset, part.length) : Bytes();
    // The file written is named, as the telemetry and workload replies name theirs.
    if (writeOnce(request, transferred, fileFailed)) fields.add("NVMeLogFile", request.value("File"));
    return fields.text();
}

zelt::core::Status logPartRefusal(const Request& request, const Drive& drive) {
    if (Strings::equals(request.value("List"), "True", true)) return zelt::core::Status::completedSuccessfully();
    const LogPage* page = findLogPage(request);
    if (page == nullptr || logPart(request, logBytes(*page, drive).size()).valid) {
        return zelt::core::Status::completedSuccessfully();
    }
    return invalidFieldInCommand();
}

std::string saveScanLogs(const Request& request, const Drive& drive, bool& fileFailed) {
    const std::string folder = request.value("DirectoryPath");
    const std::string serial = drive.text("SerialNumber");
    const auto save = [&](const std::string& name, Bytes bytes) {
        const std::string file = zelt::core::File::cleanFileName(serial + "_" + name) + ".bin";
        const std::string path = folder.empty() ? file : folder + "/" + file;
        std::string why;
        if (writeDataFile(path, bytes, why)) return;
        fileFailed = true;
        // The reply's status names no file: this line names the one not saved. The scan goes on with
        // the others, which may be saved.
        std::cerr << "Failed to write log data to " << path << ": " << why << "." << std::endl;
    };
    if (Strings::equals(drive.text("ProductProtocol"), "NVMe", true)) {
        for (const LogPage& page : LOG_PAGES) save("nvmelog_" + Strings::toHex(page.id, 2), logBytes(page, drive));
    } else {
        // The general-purpose log data that the drive's "GPL" dump hands out.
        save("gpl", driveFixture("ata_identify", drive));
    }
    return "";
}

std::string identifyBody(const Request& request, const Drive& drive, bool& fileFailed) {
    const std::string cnsText = request.value("ControllerNamespaceStructure");
    const bool nvme = Strings::equals(drive.text("ProductProtocol"), "NVMe", true);
    std::vector<uint8_t> data;
    std::string text;

    if (!nvme) {
        // IDENTIFY DEVICE alone: the NVMe structures were refused before (Refusals.h).
        data = driveFixture("ata_identify", drive);
        const Bytes bytes = data;
        Fields fields(drive, "IDENTIFY DEVICE");
        fields.add("SerialNumber", ataString(bytes, 10, 10));
        fields.add("FirmwareRevision", ataString(bytes, 23, 4));
        fields.add("ModelNumber", ataString(bytes, 27, 20));
        fields.add("UserAddressableSectors", Strings::toString(zelt::core::le64(bytes, 200)));
        text = fields.text();
    } else {
        const unsigned cns = cnsText.empty() ? CNS_NAMESPACE : unsigned(Strings::toInt<unsigned int>(cnsText));
        const uint64_t namespaceId = namespaceOf(request, drive, cnsText.empty() || cns == CNS_DESCRIPTORS);
        const std::vector<uint8_t> controller = driveFixture("nvme_id_ctrl", drive);
        if (cns == CNS_NAMESPACE) {
            data = namespaceData(drive, namespaceId);
            Fields fields(drive, "Identify Namespace");
            fields.add("NamespaceId", Strings::toString(namespaceId));
            namespaceFields(fields, data);
            text = fields.text();
        } else if (cns == CNS_CONTROLLER) {
            data = controller;
            Fields fields(drive, "Identify Controller");
            controllerFields(fields, controller);
            text = fields.text();
        } else if (cns == CNS_DESCRIPTORS) {
            // Only namespace 1's descriptors were read from the emulated drive.
            data.assign(NVME_STRUCTURE_SIZE, 0);
            if (namespaceId == 1) {
                const Bytes bytes = fixtureBytes("nvme_ns_descs");
                data.assign(bytes.begin(), bytes.end());
            }
            Fields fields(drive, "Namespace Identification Descriptor List");
            descriptorFields(fields, data);
            text = fields.text();
        } else if (cns == CNS_ACTIVE_NAMESPACES || cns == CNS_ALLOCATED_NAMESPACES ||
                   cns == CNS_IO_ALLOCATED_NAMESPACES) {
            // The controller's namespaces, attached ones alone in the active list; all use the NVM set.
            data.assign(NVME_STRUCTURE_SIZE, 0);
            Fields fields(drive,
                          cns == CNS_ACTIVE_NAMESPACES ? "Active Namespace ID List" : "Allocated Namespace ID List");
            const bool nvmSet = cns != CNS_IO_ALLOCATED_NAMESPACES || request.value("CSI") == "0";
            std::vector<uint32_t> ids;
            for (const NamespaceState& each : controllerNamespaces(drive)) {
                if (nvmSet && (each.attached || cns != CNS_ACTIVE_NAMESPACES)) ids.push_back(each.id);
            }
            unsigned count = 0;
            for (uint32_t id : ids) {
                if (count * 4 + 4 > data.size()) break;
                for (unsigned byte = 0; byte < 4; ++byte) data[count * 4 + byte] = uint8_t(id >> (8 * byte));
                fields.add("Identifier " + std::to_string(count), Strings::toString(id));
                ++count;
            }
            fields.add("NumberOfIdentifiers", std::to_string(count));
            text = fields.text();
        } else if (cns == CNS_NAMESPACE_CONTROLLERS || cns == CNS_CONTROLLERS) {
            // One controller, attached to every active namespace.
            data.assign(NVME_STRUCTURE_SIZE, 0);
            Fields fields(drive, "Controller List");
            const std::vector<NamespaceState> namespaces = controllerNamespaces(drive);
            const bool attached =
                cns == CNS_CONTROLLERS || std::any_of(namespaces.begin(), namespaces.end(), [&](const auto& each) {
                    return each.id == namespaceId && each.attached;
                });
            const uint16_t controllerId = zelt::core::le16(controller, CONTROLLER_ID_OFFSET);
            if (attached) {
                data[0] = 1;
                data[2] = uint8_t(controllerId);
                data[3] = uint8_t(controllerId >> 8);
                fields.add("Identifier 0", Strings::toString(controllerId));
            }
            fields.add("NumberOfIdentifiers", attached ? "1" : "0");
            text = fields.text();
        } else if (cns == CNS_GRANULARITY || cns == CNS_UUIDS) {
            // The emulated controller reports neither granularities nor UUIDs.
            data.assign(NVME_STRUCTURE_SIZE, 0);
            Fields fields(drive, cns == CNS_GRANULARITY ? "Namespace Granularity List" : "UUID List");
            fields.add(cns == CNS_GRANULARITY ? "NumberOfDescriptors" : "NumberOfUUIDs", "0");
            text = fields.text();
        } else if (cns == CNS_IO_COMMAND_SET) {
            // Vector 0: the NVM command set alone.
            data.assign(NVME_STRUCTURE_SIZE, 0);
            data[0] = 1;
            Fields fields(drive, "I/O Command Set");
            fields.add("CommandSetVector 0", hex(1, 16));
            text = fields.text();
        } else {
            Fields fields(drive, "Identify CNS " + cnsText);
            fields.add("Status", "Invalid Field in Command");
            text = fields.text();
        }
    }
    writeOnce(request, data, fileFailed);
    return text;
}

} // namespace standin::features
