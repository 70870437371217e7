// The maker's product identifier over a drive drawn from the input: texts, flags, a preset
// product (a code name or family 038's OEM by index, or raw bytes), a vendor area of 0 to 1,100
// bytes, 0 to 3 RAID members, an "AdminPath" over a fixed private class tree, and the drive's
// answers to the effects log, the vendor-unique read and the Marketing Description page (0 to
// 4,200 bytes, with their statuses). Checks: success and no exception; nothing sent unless the
// drive carries the maker flag and serves NVMe; the vendor-unique read only after an effects
// entry that passes; the four flags stored; only the named removals; nothing opened outside the
// class tree.
//
// Input: byte 0 and 1 flags, byte 2 the preset, bytes 3 and 4 the answers' statuses and sizes,
// then texts at NUL bytes: model, serial, marketing string, OEM, admin path, vendor area, and the
// three answers' bytes.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/PosixCalls.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/CommandPath.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/core/device/Device.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/UpdateMarketingStringForReSKU.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"

namespace {

namespace attr = zelt::core::attributes;
namespace korvanta = zelt::features::product_identifiers::korvanta_ssd;
namespace ps = korvanta::ProductStrings;
using zelt::core::Attribute;
using zelt::core::Device;

// Both the redirect in open64 and the final check on the opened paths compare against this prefix.
// The trailing slash matters: a sibling such as "/sys/class/nvme-x" does not match.
constexpr std::string_view classTree = "/sys/class/nvme/";

// A private tree for "/sys/class/nvme/": both re-SKU identifiers, another one, and an empty file.
struct ClassTree {
    // Ends with a slash, so what follows classTree in a path can be appended as it stands.
    std::string root;
    // The paths asked of open64 since the current input began, refused ones included.
    std::vector<std::string> opened;
    zelt::core::PosixCalls calls = zelt::core::systemPosixCalls();
    std::unique_ptr<zelt::core::PosixCallsOverride> guard;

    ClassTree() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char name[] = "/tmp/vrk-fuzz-resku-XXXXXX";
        root = std::string(::mkdtemp(name)) + "/";
        // The first ID ends with a newline and the second does not, so the reader meets both
        // forms. Entry n becomes nvme<n>/device/subsystem_device under the root.
        const std::string contents[] = {std::string(korvanta::re_sku::rows()[0].subsystemId) + "\n",
                                        std::string(korvanta::re_sku::rows()[1].subsystemId), "0x1100\n", ""};
        for (int n = 0; n < 4; ++n) {
            const std::filesystem::path folder = std::filesystem::path(root) / ("nvme" + std::to_string(n)) / "device";
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "subsystem_device") << contents[n];
        }
        // Only open64 is replaced; the other calls in the table stay the system's.
        calls.open64 = &ClassTree::open64;
        guard = std::make_unique<zelt::core::PosixCallsOverride>(calls);
    }
    ~ClassTree() {
        // The override ends before the folder goes, so no redirected open can meet a half-removed
        // tree.
        guard.reset();
        std::error_code ignored;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::filesystem::remove_all(root, ignored);
    }
    // Static, to fit a plain function pointer; it therefore finds its state through tree().
    static int open64(const char* path, int flags, mode_t mode);
};

// Built on the first call and kept until exit, so later inputs share one folder and one override.
ClassTree& tree() {
    static ClassTree t;
    return t;
}

int ClassTree::open64(const char* path, int flags, mode_t mode) {
    const std::string asked(path);
    ClassTree& t = tree();
    // Recorded before the prefix test, so that the final check also sees a path that is refused
    // here.
    t.opened.push_back(asked);
    if (asked.rfind(classTree, 0) != 0) {
        errno = EACCES;
        return -1;
    }
    // "/sys/class/nvme/nvme0/device/subsystem_device" becomes the root followed by
    // "nvme0/device/subsystem_device". It goes through the system's table, since the overridden
    // one would lead back here.
    return zelt::core::systemPosixCalls().open64((t.root + asked.substr(classTree.size())).c_str(), flags, mode);
}

struct Answer {
    zelt::core::Status status;
    std::vector<uint8_t> bytes;
};

bool entryPasses(const Answer& log) {
    // The length test also keeps the four reads below inside the bytes.
    if (log.status != zelt::core::Status::completedSuccessfully() || log.bytes.size() < 4096) return false;
    // Offset 776 is 4 times 0xC2, the opcode of the vendor-unique read: the log holds four bytes
    // per opcode, lowest byte first.
    const uint32_t entry = uint32_t(log.bytes[776]) | uint32_t(log.bytes[777]) << 8 | uint32_t(log.bytes[778]) << 16 |
                           uint32_t(log.bytes[779]) << 24;
    // Bit 0 must be set, and bits 1 to 4 and 16 to 18 clear. An entry of 0x00000001 passes,
    // 0x00010001 fails on bit 16, and 0x00000021 passes because bit 5 is not in the mask.
    return (entry & 1) != 0 && (entry & 0x7001E) == 0;
}

// Answers the effects log, the page and the vendor-unique read; checks the conditions of each.
class FuzzPath : public zelt::core::CommandPath {
public:
    FuzzPath(Answer effects, Answer vendor, Answer page)
        : CommandPath(nullptr, "NVME::fuzz"), effects_(std::move(effects)), vendor_(std::move(vendor)),
          page_(std::move(page)) {}
    // A clone starts with effectsRead_ false, so it must be asked for the effects log itself
    // before it accepts the vendor-unique read.
    std::unique_ptr<zelt::core::CommandPath> clone() const override {
        return std::make_unique<FuzzPath>(effects_, vendor_, page_);
    }
    bool test(const zelt::core::AttributeCollection&) override { return true; }

    // Picks the prepared answer by opcode and log page, and traps on a command the identifier has
    // no reason to send. The order of calls is checked here, at the moment of sending, because the
    // final attributes would not show it.
    zelt::core::CommandResult sendCommand(const zelt::core::Command& command, zelt::core::Payload&,
                                          const zelt::core::AttributeCollection& attributes) override {
        if (!attributes.getBooleanAttribute(attr::Korvanta())) __builtin_trap();
        const auto* nvme = dynamic_cast<const zelt::commands::nvme::Command*>(&command);
        if (nvme == nullptr) __builtin_trap();
        const Answer* answer = nullptr;
        // Opcode 0x02 is Get Log Page, whose page number is the low byte of cdw10. The mask drops
        // the length bits above it: 0x03FF0005 still selects page 0x05.
        if (nvme->getOpcode() == 0x02 && (nvme->getSubmissionQueueEntry().cdw10 & 0xFF) == 0x05) {
            answer = &effects_;
            // Set whatever the answer's status is; entryPasses judges the status when the
            // vendor-unique read arrives.
            effectsRead_ = true;
        } else if (nvme->getOpcode() == 0x02 && (nvme->getSubmissionQueueEntry().cdw10 & 0xFF) == 0xDD) {
            answer = &page_;
        } else if (nvme->getOpcode() == 0xC2) {
            if (!effectsRead_ || !entryPasses(effects_)) __builtin_trap();
            answer = &vendor_;
        } else {
            __builtin_trap(); // the identifier sends nothing else (no UUID list: the drive has none)
        }
        zelt::core::CommandResult result;
        result.setCommand(command);
        result.setStatus(answer->status);
        // The bytes go out even with a failing status, so the identifier has to go by the status
        // and not by the presence of data.
        result.setOutputPayload(zelt::core::Payload(answer->bytes.data(), answer->bytes.size()));
        return result;
    }

private:
    Answer effects_, vendor_, page_;
    bool effectsRead_ = false;
};

// Uses the lowest two bits only; the caller shifts the next pair down for each answer. A statuses
// byte of 0x24 gives success for the effects log, a reported problem for the vendor read and an
// unsupported command set for the page.
zelt::core::Status statusOf(unsigned selector) {
    switch (selector & 3) {
    case 0:
        return zelt::core::Status::completedSuccessfully();
    case 1:
        return zelt::core::Status::nvmeCommandReportedAProblem();
    case 2:
        return zelt::core::Status::deviceDoesNotSupportThisCommandSet();
    default:
        return zelt::core::Status::notRun();
    }
}

// The answer's bytes: as given, or padded with zeros (or cut) to 4,095, 4,096 or 4,200 bytes.
std::vector<uint8_t> bytesOf(const std::string& text, unsigned selector) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // 4095 is one byte short of the 4096 that entryPasses demands, so both sides of that limit are
    // tried.
    const size_t sizes[] = {bytes.size(), 4095, 4096, 4200};
    bytes.resize(sizes[selector & 3], 0);
    return bytes;
}

// Maps 1 to 123, 124 to 138 and 139 to 140 onto three tables, each counted from its own index 0:
// selector 125 takes serialRuleCodeName[1]. The bounds must follow the tables' lengths, or an
// index runs past its table or leaves names untried. From 141 up the raw text is used.
std::string presetProduct(uint8_t selector, const std::string& raw) {
    if (selector == 0) return "";
    if (selector <= 123) return std::string(ps::familyCodeName[selector - 1]);
    if (selector <= 138) return std::string(ps::serialRuleCodeName[selector - 124]);
    if (selector <= 140) return std::string(ps::clientCodeName[selector - 139]);
    return raw;
}

} // namespace

// Builds a device from the control bytes and texts, notes its attribute keys, runs the identifier
// once and then compares. Several control bits serve two purposes, so some combinations only occur
// together; changing a bit's use changes what existing inputs mean.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    // The first call also makes the tree and installs the override, which must happen before
    // identify runs. Clearing drops the paths of the previous input.
    tree().opened.clear();
    const uint8_t a = data[0], b = data[1], preset = data[2], statuses = data[3], sizes = data[4];
    const std::vector<std::string> w = fuzz::words(data + 5, size - 5, 9);
    // A text that the input is too short to hold counts as empty.
    auto word = [&](size_t i) { return i < w.size() ? w[i] : std::string(); };

    Device device;
    auto& attributes = device.getAttributes();
    auto text = [&](const Attribute& d, const std::string& value) { device.setStringAttribute(d, value); };
    if (a & 0x01) attributes.setBooleanAttribute(attr::Korvanta(), true);
    if (a & 0x02) {
        device.addCommandPath(
            std::make_shared<FuzzPath>(Answer{statusOf(statuses), bytesOf(word(6), sizes)},
                                       Answer{statusOf(statuses >> 2), bytesOf(word(7), sizes >> 2)},
                                       Answer{statusOf(statuses >> 4), bytesOf(word(8), sizes >> 4)}));
        device.addCommandSet("NVME", "NVME::fuzz");
    }
    if (a & 0x04) attributes.setBooleanAttribute(attr::SupportCommandEffectsLog(), true);
    if (a & 0x08) attributes.setBooleanAttribute(attr::RAID(), true);
    if (a & 0x10) attributes.setBooleanAttribute(attr::NamespaceManagementSupported(), true);
    if (a & 0x20) attributes.setBooleanAttribute(attr::TCGSupported(), true);
    if (a & 0x40) attributes.setBooleanAttribute(attr::NVMe1Point2OrGreater(), true);
    if (a & 0x80) attributes.setBooleanAttribute(attr::Orvex(), true);
    if (b & 0x01) attributes.setBooleanAttribute(attr::OrvexRAID(), true);
    // Gives three cases: absent, present and false, present and true. The same two bits set the
    // member count below, so one member comes with false, two with no attribute and three with
    // true.
    if (b & 0x02) attributes.setBooleanAttribute(attr::KorvantaRAID(), (b & 0x04) != 0);
    if (b & 0x08) {
        // The top two bits of b give sectors of 512, 1024, 2048 or 4096 bytes. The shift of the
        // last LBA is 0, 16, 32 or 48; at 48 the product exceeds 64 bits and wraps, which is
        // defined for unsigned values.
        attributes.add(Attribute(attr::SectorDataSize(), uint32_t(512u << (b >> 6))));
        attributes.add(Attribute(attr::MaximumLBA(), uint64_t(976'773'167) << (b & 0x30)));
    }
    text(attr::ModelNumber(), word(0));
    if (!word(1).empty()) text(attr::SerialNumber(), word(1));
    if (b & 0x10) text(attr::ProductFamily(), word(2));
    if (b & 0x20) {
        text(attr::OEM(),
             (b & 0x40) ? std::string(korvanta::model_tables::commonOem(korvanta::model_tables::family(38))) : word(3));
    }
    // With the top bit of preset set, a NUL and "/y" follow the text, so the path's length differs
    // from what a C string would show.
    if (!word(4).empty()) text(attr::AdminPath(), (preset & 0x80) ? word(4) + std::string(1, '\0') + "/y" : word(4));
    const std::string product = presetProduct(preset, word(3));
    if (!product.empty()) text(attr::Product(), product);
    if (b & 0x80) {
        const std::string given = word(5);
        std::vector<uint8_t> area(given.begin(), given.end());
        // An odd preset gives 1024 to 1100 bytes, for example 1100 for 153, where 76 % 77 is added
        // to 1024. An even one keeps the text's own length, cut at 1100.
        area.resize(std::min<size_t>(1100, (preset & 1) ? 1024 + (preset >> 1) % 77 : area.size()), 0);
        attributes.add(Attribute(attr::VendorUniqueIdentifyPayload(), area.data(), int(area.size())));
    }
    for (unsigned m = 0; m < ((b >> 1) & 3); ++m) {
        Device member;
        // Bit m of preset decides for member m, so members with and without the flag can be mixed.
        if ((preset >> m) & 1) member.getAttributes().setBooleanAttribute(attr::Korvanta(), true);
        device.addSubDevice(member);
    }

    // Keys only: a changed value is allowed, a lost attribute is not.
    std::set<std::string> before;
    for (const auto& [key, value] : attributes) before.insert(key);

    zelt::core::Status status;
    try {
        status = korvanta::ProductIdentifier().identify(device);
    } catch (const std::bad_alloc&) {
        // Running out of memory is not counted as a failure of the identifier, and the half-done
        // device is not checked.
        return 0;
    } catch (...) {
        __builtin_trap();
    }
    if (status != zelt::core::Status::completedSuccessfully()) __builtin_trap();

    for (const char* key : {"SMI", "KorvantaGen3SATA", "KorvantaNVMe", "IsDualPort"})
        if (!attributes.contains(key)) __builtin_trap();
    // Must hold even when bit 3 of b was clear and no sector size was given.
    if (attributes.getUInt32Attribute(attr::SectorDataSize()) == 0) __builtin_trap();
    static const std::set<std::string> removable = {"Product", "ProductFamily", "Orvex", "OrvexRAID"};
    for (const std::string& key : before)
        if (!removable.count(key) && attributes.find(key) == nullptr) __builtin_trap();
    for (const std::string& path : tree().opened) {
        if (path.rfind(classTree, 0) != 0 || path.find('\0') != std::string::npos) __builtin_trap();
        // Looks for ".." as a whole path component, which would climb out of the private root
        // after the redirect. "/sys/class/nvme/../x" traps, while "/sys/class/nvme/..x" is an
        // ordinary name and passes.
        for (size_t at = path.find("/.."); at != std::string::npos; at = path.find("/..", at + 1))
            if (at + 3 == path.size() || path[at + 3] == '/') __builtin_trap();
    }
    return 0;
}
