// The simulated NVMe controller behind the pass-through: Identify, Get Log Page and Get Features
// from the emulated drive's fixture data, status answers for everything else. It never moves more
// bytes than the buffer it was given; a command that implies more is refused and flagged.

#include <algorithm>
#include <cstring>

#include "Standin.h"
#include "zelt/core/ByteReader.h"

namespace vmkmgmt_standin {
namespace fixtures {
// Generated at configure time from data/*.bin.
extern const uint8_t nvme_id_ctrl[];
extern const size_t nvme_id_ctrl_size;
extern const uint8_t nvme_id_ns1[];
extern const size_t nvme_id_ns1_size;
extern const uint8_t nvme_id_ns2[];
extern const size_t nvme_id_ns2_size;
extern const uint8_t nvme_ns_descs[];
extern const size_t nvme_ns_descs_size;
extern const uint8_t nvme_error_log[];
extern const size_t nvme_error_log_size;
extern const uint8_t nvme_smart_log[];
extern const size_t nvme_smart_log_size;
extern const uint8_t nvme_fw_log[];
extern const size_t nvme_fw_log_size;
extern const uint8_t nvme_effects_log[];
extern const size_t nvme_effects_log_size;
} // namespace fixtures

namespace {

using zelt::core::le32;

constexpr size_t identifySize = 4096;
constexpr uint32_t maxActiveListEntries = identifySize / 4;

Block blockOf(const uint8_t* bytes, size_t size) {
    Block block{};
    std::memcpy(block.data(), bytes, std::min(size, block.size()));
    return block;
}

StandinCompletion status(uint8_t sct, uint8_t sc) {
    StandinCompletion completion;
    completion.statusCodeType = sct;
    completion.statusCode = sc;
    return completion;
}

// SCT 0 / SC 04h "Data Transfer Error": the buffer is smaller than the command's transfer.
StandinCompletion overrun() {
    StandinCompletion completion = status(0, 0x04);
    completion.overrun = true;
    return completion;
}

const StandinHandler* handlerFor(const std::map<uint8_t, StandinHandler>& handlers, uint8_t key) {
    const auto it = handlers.find(key);
    return it == handlers.end() ? nullptr : &it->second;
}

// The active NSIDs above `after`, as an NSID list (all active namespaces are allocated here).
void namespaceList(const Controller& controller, uint32_t after, std::span<uint8_t> buffer) {
    std::memset(buffer.data(), 0, identifySize);
    uint32_t written = 0;
    for (const auto& ns : controller.namespaces) {
        if (ns.nsid <= after || written == maxActiveListEntries) continue;
        std::memcpy(buffer.data() + 4 * written++, &ns.nsid, 4);
    }
}

// A controller list of this controller alone, when its CNTLID is at least the one asked from.
void controllerList(const Controller& controller, uint16_t from, std::span<uint8_t> buffer) {
    std::memset(buffer.data(), 0, identifySize);
    const uint16_t cntlid = zelt::core::le16(controller.identifyController, 78);
    if (cntlid < from) return;
    putLe<uint16_t>(buffer.data(), 1);
    putLe<uint16_t>(buffer.data() + 2, cntlid);
}

StandinCompletion fromBlock(const std::optional<Block>& block, std::span<uint8_t> buffer) {
    if (!block) return status(0, 0x02);
    std::memcpy(buffer.data(), block->data(), identifySize);
    return {};
}

StandinCompletion identify(const Controller& controller, std::span<const uint8_t> entry, std::span<uint8_t> buffer) {
    const uint8_t cns = entry[40];
    const uint32_t nsid = le32(entry, 4);
    if (buffer.size() < identifySize) return overrun();
    const auto active = [&](uint32_t id) {
        return std::find_if(controller.namespaces.begin(), controller.namespaces.end(),
                            [id](const SimNamespace& ns) { return ns.nsid == id; });
    };
    const uint32_t numberOfNamespaces = le32(controller.identifyController, 516);
    switch (cns) {
    case 0x00:
    case 0x11: { // active and allocated are one here
        const auto ns = active(nsid);
        if (ns != controller.namespaces.end()) std::memcpy(buffer.data(), ns->data.data(), identifySize);
        else if (nsid >= 1 && nsid <= numberOfNamespaces) std::memset(buffer.data(), 0, identifySize);
        else return status(0, 0x0B); // Invalid Namespace or Format
        return {};
    }
    case 0x01:
        std::memcpy(buffer.data(), controller.identifyController.data(), identifySize);
        return {};
    case 0x02:
    case 0x10:
        namespaceList(controller, nsid, buffer);
        return {};
    case 0x03:
        if (active(nsid) == controller.namespaces.end()) return status(0, 0x0B);
        std::memcpy(buffer.data(), controller.namespaceDescriptors.data(), identifySize);
        return {};
    case 0x12:
    case 0x13:
        controllerList(controller, uint16_t(le32(entry, 40) >> 16), buffer);
        return {};
    case 0x14: // primary controller capabilities: its CNTLID, nothing else to offer
        std::memset(buffer.data(), 0, identifySize);
        putLe<uint16_t>(buffer.data(), zelt::core::le16(controller.identifyController, 78));
        return {};
    case 0x15:
        std::memset(buffer.data(), 0, identifySize);
        return {}; // no secondary controllers
    case 0x16:
        return fromBlock(controller.namespaceGranularity, buffer);
    case 0x17: {
        if (!controller.uuidList) return status(0, 0x02); // as QEMU 7.2: no UUID List
        std::memset(buffer.data(), 0, identifySize);
        for (size_t i = 0; i < controller.uuidList->size(); ++i)
            std::memcpy(buffer.data() + 32 + 32 * i + 16, (*controller.uuidList)[i].data(), 16);
        return {};
    }
    case 0x1A: // the set's allocated namespaces: NVM (CSI 0) has them all, the others none
        if ((le32(entry, 44) >> 24) == 0) namespaceList(controller, nsid, buffer);
        else std::memset(buffer.data(), 0, identifySize);
        return {};
    case 0x1C: // one I/O command set combination: NVM and Zoned Namespace
        std::memset(buffer.data(), 0, identifySize);
        buffer[0] = 0x05;
        return {};
    default:
        return status(0, 0x02); // Invalid Field in Command
    }
}

// A page of data from offset into the buffer, zeros after its end.
StandinCompletion serve(const std::vector<uint8_t>& page, uint64_t offset, uint64_t length, std::span<uint8_t> buffer) {
    if (length > buffer.size()) return overrun();
    if (offset > page.size()) return status(0, 0x02);
    const size_t available = std::min<uint64_t>(length, page.size() - offset);
    std::memcpy(buffer.data(), page.data() + offset, available);
    std::memset(buffer.data() + available, 0, length - available);
    return {};
}

// The vendor log of that id whose UUID the list holds at the index given, if the id names one.
const VendorLog* vendorLogFor(const Controller& controller, uint8_t logId, uint8_t uuidIndex, bool& published) {
    published = false;
    for (const auto& log : controller.vendorLogs) {
        if (log.logId != logId) continue;
        published = true;
        if (uuidIndex >= 1 && controller.uuidList && uuidIndex <= controller.uuidList->size() &&
            (*controller.uuidList)[uuidIndex - 1] == log.uuid)
            return &log;
    }
    return nullptr;
}

StandinCompletion getLogPage(const Controller& controller, std::span<const uint8_t> entry, std::span<uint8_t> buffer) {
    const uint32_t cdw10 = le32(entry, 40);
    const uint32_t cdw11 = le32(entry, 44);
    const uint8_t logId = cdw10 & 0xFF;
    const uint64_t dwords = (uint64_t(cdw11 & 0xFFFF) << 16 | (cdw10 >> 16)) + 1;
    const uint64_t offset = uint64_t(le32(entry, 52)) << 32 | le32(entry, 48);
    const uint64_t length = dwords * 4;
    bool published = false;
    if (const VendorLog* log = vendorLogFor(controller, logId, uint8_t(le32(entry, 56) & 0x7F), published))
        return serve(log->data, offset, length, buffer);
    if (published) return status(1, 0x09); // under another UUID index the page does not exist
    const auto log = controller.logs.find(logId);
    if (log == controller.logs.end()) return status(1, 0x09); // Invalid Log Page
    return serve(log->second, offset, length, buffer);
}

StandinCompletion getFeatures(const Controller& controller, std::span<const uint8_t> entry) {
    const auto feature = controller.features.find(entry[40]);
    if (feature == controller.features.end()) return status(0, 0x02);
    StandinCompletion completion;
    completion.dw0 = feature->second;
    return completion;
}

} // namespace

std::shared_ptr<Controller> fixtureController() {
    static const Controller base = [] {
        using namespace fixtures;
        Controller controller;
        controller.identifyController = blockOf(nvme_id_ctrl, nvme_id_ctrl_size);
        controller.namespaces = {{1, blockOf(nvme_id_ns1, nvme_id_ns1_size)},
                                 {2, blockOf(nvme_id_ns2, nvme_id_ns2_size)}};
        controller.namespaceDescriptors = blockOf(nvme_ns_descs, nvme_ns_descs_size);
        controller.logs = {{0x01, {nvme_error_log, nvme_error_log + nvme_error_log_size}},
                           {0x02, {nvme_smart_log, nvme_smart_log + nvme_smart_log_size}},
                           {0x03, {nvme_fw_log, nvme_fw_log + nvme_fw_log_size}},
                           {0x05, {nvme_effects_log, nvme_effects_log + nvme_effects_log_size}}};
        // Arbitration, power management, temperature threshold (343 K), error recovery, volatile
        // write cache, number of queues (64 each), interrupt coalescing, asynchronous events.
        controller.features = {{0x01, 0x00000000}, {0x02, 0x00000000}, {0x04, 0x00000157}, {0x05, 0x00000000},
                               {0x06, 0x00000001}, {0x07, 0x003F003F}, {0x08, 0x00000000}, {0x0B, 0x00000000}};
        return controller;
    }();
    return std::make_shared<Controller>(base);
}

StandinCompletion executeOnController(const Controller& controller, const std::string& adapter,
                                      std::span<const uint8_t, 64> entry, std::span<uint8_t> buffer) {
    const uint8_t opcode = entry[0];
    const Seams& s = seams();
    const StandinRequest request{entry, buffer, adapter, controller.serial};
    if (opcode == 0x06)
        if (const auto* handler = handlerFor(s.identifyHandlers, entry[40])) return (*handler)(request);
    if (const auto* handler = handlerFor(s.opcodeHandlers, opcode)) return (*handler)(request);
    switch (opcode) {
    case 0x06:
        return identify(controller, entry, buffer);
    case 0x02:
        return getLogPage(controller, entry, buffer);
    case 0x0A:
        return getFeatures(controller, entry);
    default:
        return status(0, 0x01); // Invalid Command Opcode
    }
}

} // namespace vmkmgmt_standin
