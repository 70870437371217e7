#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>

#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/ByteReader.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/nvme_get_log/NVMeGetLog.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/UpdateMarketingStringForReSKU.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"

namespace zelt::features::product_identifiers::korvanta_ssd {

namespace attr = zelt::core::attributes;
using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::Device;

namespace {

// The definitions the identifier writes or reads through the collection, held once: a store
// compares their texts by address.
struct Definitions {
    Attribute bootloader = attr::Bootloader();
    Attribute configId = attr::ConfigID();
    Attribute digitalFence = attr::DigitalFenceSupported();
    Attribute granularity = attr::DynamicNamespaceGranularity();
    Attribute dynamicNamespaces = attr::DynamicNamespaceSupported();
    Attribute eDrive = attr::EDriveSupported();
    Attribute errorString = attr::ErrorString();
    Attribute formFactor = attr::FormFactor();
    Attribute glowstepRevision = attr::GlowstepRevision();
    Attribute isDualPort = attr::IsDualPort();
    Attribute korvanta = attr::Korvanta();
    Attribute gen3Sata = attr::KorvantaGen3SATA();
    Attribute korvantaNvme = attr::KorvantaNVMe();
    Attribute korvantaRaid = attr::KorvantaRAID();
    Attribute lsi = attr::LSI();
    Attribute maximumLba = attr::MaximumLBA();
    Attribute namespaceId = attr::NamespaceId();
    Attribute namespaceManagement = attr::NamespaceManagementSupported();
    Attribute oem = attr::OEM();
    Attribute orvex = attr::Orvex();
    Attribute orvexRaid = attr::OrvexRAID();
    Attribute linkSpeed = attr::PCILinkGenSpeed();
    Attribute linkSpeedBackground = attr::PCILinkGenSpeedBackground();
    Attribute linkSpeedOther = attr::PCILinkGenSpeedOther();
    Attribute linkSpeedThis = attr::PCILinkGenSpeedThis();
    Attribute linkWidth = attr::PCILinkWidth();
    Attribute linkWidthBackground = attr::PCILinkWidthBackground();
    Attribute linkWidthOther = attr::PCILinkWidthOther();
    Attribute linkWidthThis = attr::PCILinkWidthThis();
    Attribute product = attr::Product();
    Attribute productFamily = attr::ProductFamily();
    Attribute remoteErase = attr::RemoteSecureEraseSupported();
    Attribute sectorDataSize = attr::SectorDataSize();
    Attribute serialNumber = attr::SerialNumber();
    Attribute smartEnabled = attr::SMARTEnabled();
    Attribute smi = attr::SMI();
    Attribute effectsLog = attr::SupportCommandEffectsLog();
    Attribute telemetry = attr::TelemetryLogSupported();
};

const Definitions& definitions() {
    static const Definitions all;
    return all;
}

std::string_view code(int family) { return ProductStrings::familyCodeName[std::size_t(family - 1)]; }

unsigned char upperByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - ('a' - 'A')) : u;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upperByte(text[i]) != upperByte(prefix[i])) return false;
    return true;
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (startsWithIgnoringCase(text.substr(at), part)) return true;
    return false;
}

// ---- family groups ----

enum class GroupTest : std::uint8_t {
    Exact,
    ContainsRelativeElseExact, // the product contains a relative's code name, ignoring case
    ExactElseRelativePrefix, // the product begins with a relative's code name, ignoring case
};

struct GroupRow {
    ProductGroup group;
    GroupTest test;
    std::span<const std::uint8_t> families;
    std::span<const std::uint8_t> relatives;
};

constexpr std::uint8_t smiFamilies[] = {70, 52, 109, 102, 47,  74,  51, 33, 93, 40, 114, 63,  106,
                                        49, 22, 71,  19,  118, 120, 81, 69, 78, 60, 9,   105, 122};
constexpr std::uint8_t opalFamilies[] = {123, 80, 5, 47, 51, 70, 63};
constexpr std::uint8_t remoteEraseFamilies[] = {80, 5, 47, 51};
constexpr std::uint8_t gen3SataFamilies[] = {15, 65, 23, 31, 50, 100, 64, 39, 103, 99, 26};
constexpr std::uint8_t gen3SataRelatives[] = {27, 18};
constexpr std::uint8_t telemetryFamilies[] = {103, 99, 26};
constexpr std::uint8_t nvmeFamilies[] = {115, 66, 88, 32, 108, 45, 75, 94, 37};
constexpr std::uint8_t nvmeRelatives[] = {97, 121, 95, 42};
constexpr std::uint8_t parsingExceptionFamilies[] = {45, 115, 66, 108};
constexpr std::uint8_t dualPortFamilies[] = {75, 20, 16};

constexpr GroupRow groupRows[] = {
    {ProductGroup::Smi, GroupTest::Exact, smiFamilies, {}},
    {ProductGroup::Opal, GroupTest::Exact, opalFamilies, {}},
    {ProductGroup::RemoteErase, GroupTest::Exact, remoteEraseFamilies, {}},
    {ProductGroup::Gen3Sata, GroupTest::ContainsRelativeElseExact, gen3SataFamilies, gen3SataRelatives},
    {ProductGroup::Telemetry, GroupTest::Exact, telemetryFamilies, {}},
    {ProductGroup::NVMe, GroupTest::ExactElseRelativePrefix, nvmeFamilies, nvmeRelatives},
    {ProductGroup::ParsingException, GroupTest::Exact, parsingExceptionFamilies, {}},
    {ProductGroup::DualPort, GroupTest::Exact, dualPortFamilies, {}},
};

bool namedIn(std::span<const std::uint8_t> families, std::string_view product) {
    for (std::uint8_t family : families)
        if (product == code(family)) return true;
    return false;
}

// The keys identify reads or writes through the entries it found (see Entries below).
enum class Slot : std::uint8_t {
    SerialNumber,
    ModelNumber,
    Product,
    ProductFamily,
    Smi,
    Korvanta,
    TcgSupported,
    Raid,
    Oem,
    Nvme12,
    VendorPayload,
    SectorDataSize,
    Orvex,
    OrvexRaid,
    KorvantaRaid,
    Firmware,
    AdminPath,
    Gen3Sata,
    KorvantaNvme,
    IsDualPort,
    // written only, from the vendor area
    ErrorString,
    Bootloader,
    LinkSpeed,
    LinkWidth,
    DynamicNamespaces,
    Granularity,
    EDrive,
    LinkSpeedBackground,
    LinkSpeedThis,
    LinkSpeedOther,
    LinkWidthBackground,
    LinkWidthThis,
    LinkWidthOther,
};
constexpr std::size_t slotCount = std::size_t(Slot::LinkWidthOther) + 1;
constexpr std::array<std::string_view, slotCount> slotKeys = {
    attr::SerialNumberKey,
    attr::ModelNumberKey,
    attr::ProductKey,
    attr::ProductFamilyKey,
    attr::SMIKey,
    attr::KorvantaKey,
    attr::TCGSupportedKey,
    attr::RAIDKey,
    attr::OEMKey,
    attr::NVMe1Point2OrGreaterKey,
    attr::VendorUniqueIdentifyPayloadKey,
    attr::SectorDataSizeKey,
    attr::OrvexKey,
    attr::OrvexRAIDKey,
    attr::KorvantaRAIDKey,
    attr::FirmwareKey,
    attr::AdminPathKey,
    attr::KorvantaGen3SATAKey,
    attr::KorvantaNVMeKey,
    attr::IsDualPortKey,
    attr::ErrorStringKey,
    attr::BootloaderKey,
    attr::PCILinkGenSpeedKey,
    attr::PCILinkWidthKey,
    attr::DynamicNamespaceSupportedKey,
    attr::DynamicNamespaceGranularityKey,
    attr::EDriveSupportedKey,
    attr::PCILinkGenSpeedBackgroundKey,
    attr::PCILinkGenSpeedThisKey,
    attr::PCILinkGenSpeedOtherKey,
    attr::PCILinkWidthBackgroundKey,
    attr::PCILinkWidthThisKey,
    attr::PCILinkWidthOtherKey,
};

// ---- the vendor area of the NVMe identify data ----

constexpr std::size_t vendorPayloadSize = 1024;
constexpr std::size_t vendorReadOpcode = 0xC2; // the vendor-unique read, an admin command

// Which step of identify reads a field.
enum class PayloadUse : std::uint8_t { MakerNvme, SmiNvme, DualPort };

enum class PayloadSetter : std::uint8_t {
    ErrorText, // unless the failure-mode text says "HEALTHY": the bytes, less a leading "*", cleaned
    CleanText, // the bytes, cleaned
    UInt16, // one byte through the 16-bit setter
    UInt8, // one byte through the 8-bit setter
    Bit0UInt8, // bit 0 through the 8-bit setter
    Granularity, // units of 2^30 bytes, 0 meaning one unit, added as 64 bits
    Bit5Boolean, // bit 5 as true or false
};

struct PayloadField {
    PayloadUse use;
    std::uint16_t offset;
    std::uint8_t width;
    const Attribute Definitions::*definition;
    Slot slot; // the definition's
    PayloadSetter setter;
};

// In the order each step writes them.
constexpr PayloadField payloadFields[] = {
    {PayloadUse::MakerNvme, 4, 17, &Definitions::errorString, Slot::ErrorString, PayloadSetter::ErrorText},
    {PayloadUse::MakerNvme, 28, 8, &Definitions::bootloader, Slot::Bootloader, PayloadSetter::CleanText},
    {PayloadUse::MakerNvme, 24, 1, &Definitions::linkSpeed, Slot::LinkSpeed, PayloadSetter::UInt16},
    {PayloadUse::MakerNvme, 25, 1, &Definitions::linkWidth, Slot::LinkWidth, PayloadSetter::UInt16},
    {PayloadUse::MakerNvme, 112, 1, &Definitions::dynamicNamespaces, Slot::DynamicNamespaces, PayloadSetter::Bit0UInt8},
    {PayloadUse::MakerNvme, 113, 1, &Definitions::granularity, Slot::Granularity, PayloadSetter::Granularity},
    {PayloadUse::SmiNvme, 928, 1, &Definitions::eDrive, Slot::EDrive, PayloadSetter::Bit5Boolean},
    {PayloadUse::DualPort, 868, 1, &Definitions::linkSpeedBackground, Slot::LinkSpeedBackground, PayloadSetter::UInt8},
    {PayloadUse::DualPort, 864, 1, &Definitions::linkSpeedThis, Slot::LinkSpeedThis, PayloadSetter::UInt8},
    {PayloadUse::DualPort, 866, 1, &Definitions::linkSpeedOther, Slot::LinkSpeedOther, PayloadSetter::UInt8},
    {PayloadUse::DualPort, 869, 1, &Definitions::linkWidthBackground, Slot::LinkWidthBackground, PayloadSetter::UInt8},
    {PayloadUse::DualPort, 865, 1, &Definitions::linkWidthThis, Slot::LinkWidthThis, PayloadSetter::UInt8},
    {PayloadUse::DualPort, 867, 1, &Definitions::linkWidthOther, Slot::LinkWidthOther, PayloadSetter::UInt8},
};

constexpr std::size_t failureModeOffset = 4;
static_assert(std::all_of(std::begin(payloadFields), std::end(payloadFields),
                          [](const PayloadField& f) { return f.offset + f.width <= vendorPayloadSize; }));

// The bytes [offset, offset + width) of the payload; the reader's bounds check throws before any
// byte outside is touched.
std::string_view textAt(std::span<const std::uint8_t> payload, std::size_t offset, std::size_t width) {
    if (width > 0) zelt::core::le8(payload, offset + width - 1);
    return {reinterpret_cast<const char*>(payload.data() + offset), width};
}

bool reportsHealthy(std::span<const std::uint8_t> payload) {
    const std::span<const std::uint8_t> rest = payload.subspan(failureModeOffset);
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(rest.data(), 0, rest.size()));
    const std::string_view text(reinterpret_cast<const char*>(rest.data()),
                                end != nullptr ? std::size_t(end - rest.data()) : rest.size());
    return text.find("HEALTHY") != std::string_view::npos;
}

// Each field's value as the attribute setters would build it, handed to store(field, bytes, size).
template <class Store>
void applyPayload(PayloadUse use, std::span<const std::uint8_t> payload, Store&& store) {
    for (const PayloadField& field : payloadFields) {
        if (field.use != use) continue;
        const auto text = [&](const std::string& value) { store(field, value.c_str(), value.size() + 1); };
        const auto byte = [&](std::uint8_t value) { store(field, &value, 1); };
        switch (field.setter) {
        case PayloadSetter::ErrorText: {
            if (reportsHealthy(payload)) break;
            const std::size_t skip = zelt::core::le8(payload, field.offset) == '*' ? 1 : 0;
            text(zelt::core::Strings::clean(std::string(textAt(payload, field.offset + skip, field.width - skip))));
            break;
        }
        case PayloadSetter::CleanText:
            text(zelt::core::Strings::clean(std::string(textAt(payload, field.offset, field.width))));
            break;
        case PayloadSetter::UInt16: {
            const std::uint8_t value[2] = {zelt::core::le8(payload, field.offset), 0};
            store(field, value, sizeof value);
            break;
        }
        case PayloadSetter::UInt8:
            byte(zelt::core::le8(payload, field.offset));
            break;
        case PayloadSetter::Bit0UInt8:
            byte(std::uint8_t(zelt::core::le8(payload, field.offset) & 0x01));
            break;
        case PayloadSetter::Granularity: {
            const std::uint64_t units = zelt::core::le8(payload, field.offset);
            const std::uint64_t bytes = (units == 0 ? 1 : units) << 30;
            std::uint8_t value[8];
            for (std::size_t b = 0; b < 8; ++b) value[b] = std::uint8_t(bytes >> (8 * b));
            store(field, value, sizeof value);
            break;
        }
        case PayloadSetter::Bit5Boolean:
            byte((zelt::core::le8(payload, field.offset) & 0x20) != 0 ? 1 : 0);
            break;
        }
    }
}

// The maker flags of a RAID volume come from its members.
void flagsFromMembers(Device& device) {
    const Definitions& d = definitions();
    bool all = true;
    bool any = false;
    for (const auto& member : device.getSubDevices()) {
        if (member && member->getAttributes().getBooleanAttribute(d.korvanta)) any = true;
        else all = false;
    }
    device.getAttributes().setBooleanAttribute(d.korvantaRaid, all);
    device.getAttributes().setBooleanAttribute(d.korvanta, any);
}

// ---- the attributes identify reads ----

// The entries identify reads, found in one walk over the collection: for each key the first entry
// that equals it ignoring case, as the collection's own lookups find it, so that the reads give
// exactly what those lookups give. The entries stay valid while other keys are written; a write
// of a read key or a removal is followed by refresh.
// For each key length, the slots whose key has it (at most seven share a length).
struct SlotsOfLength {
    static constexpr std::size_t longest = 32;
    std::array<std::array<std::uint8_t, 8>, longest> slots{}; // [0] the count
    constexpr SlotsOfLength() {
        for (std::size_t s = 0; s < slotCount; ++s) {
            auto& row = slots[slotKeys[s].size()];
            row[++row[0]] = std::uint8_t(s);
        }
    }
};
constexpr SlotsOfLength slotsOfLength;
static_assert([] {
    for (std::string_view key : slotKeys)
        if (key.size() >= SlotsOfLength::longest) return false;
    for (const auto& row : slotsOfLength.slots)
        if (row[0] > 7) return false;
    return true;
}());

class Entries {
public:
    explicit Entries(AttributeCollection& attributes) : attributes_(attributes) { refresh(); }

    void refresh() {
        walkedAt_ = attributes_.entryChanges();
        found_.fill(nullptr);
        exact_.fill(false);
        std::size_t open = slotCount;
        for (const auto& [key, attribute] : attributes_) {
            if (key.size() >= SlotsOfLength::longest) continue;
            const auto& row = slotsOfLength.slots[key.size()];
            for (std::size_t i = 1; i <= row[0]; ++i) {
                const std::size_t s = row[i];
                if (found_[s] == nullptr && startsWithIgnoringCase(key, slotKeys[s])) {
                    found_[s] = &attribute;
                    exact_[s] = key == slotKeys[s];
                    if (--open == 0) return;
                }
            }
        }
    }

    bool has(Slot slot) const { return entry(slot) != nullptr; }
    // After writes: walks again only when entries were added or removed since the last walk (a
    // replaced value stays in its entry, so what was found is still what a walk would find).
    void update() {
        if (attributes_.entryChanges() != walkedAt_) refresh();
    }
    // The entry itself, null when absent.
    const Attribute* entry(Slot slot) const { return found_[std::size_t(slot)]; }
    // The value, null when the attribute is absent or its value empty.
    const zelt::core::Payload* value(Slot slot) const {
        const Attribute* attribute = entry(slot);
        return attribute != nullptr && attribute->getValueSize() != 0 ? &attribute->getValue() : nullptr;
    }
    // The value's bytes less the last (its NUL); "" when absent or empty.
    std::string text(Slot slot) const {
        const zelt::core::Payload* v = value(slot);
        return v ? std::string(reinterpret_cast<const char*>(v->data()), v->size() - 1) : std::string();
    }
    // True only when the first byte is 1.
    bool flag(Slot slot) const {
        const zelt::core::Payload* v = value(slot);
        return v != nullptr && v->data()[0] == 1;
    }
    // Up to the first four bytes, little-endian; 0 when absent or empty.
    std::uint32_t uint32(Slot slot) const {
        const zelt::core::Payload* v = value(slot);
        return v ? std::uint32_t(zelt::core::leBytes(zelt::core::bytesOf(*v), 0, std::min<std::size_t>(4, v->size())))
                 : 0;
    }

    // AttributeCollection::setBooleanAttribute for the slot's own definition. The entry found
    // under exactly the definition's name is the one the collection would replace: written in
    // place, without the collection's lookup; the entry found stays the one a lookup finds.
    void setFlag(Slot slot, const Attribute& definition, bool value) {
        const std::uint8_t byte = value ? 1 : 0;
        store(slot, definition, &byte, 1);
    }
    // AttributeCollection::store the same way.
    void store(Slot slot, const Attribute& definition, const void* data, std::size_t size) {
        const std::size_t s = std::size_t(slot);
        if (exact_[s]) const_cast<Attribute*>(found_[s])->assign(definition, data, size); // an entry of attributes_
        else attributes_.store(definition, data, size);
    }

private:
    AttributeCollection& attributes_;
    std::array<const Attribute*, slotCount> found_{};
    std::array<bool, slotCount> exact_{}; // found under exactly the slot's key
    std::uint64_t walkedAt_ = 0;
};

} // namespace

bool belongsTo(ProductGroup group, std::string_view product) {
    for (const GroupRow& row : groupRows) {
        if (row.group != group) continue;
        switch (row.test) {
        case GroupTest::Exact:
            return namedIn(row.families, product);
        case GroupTest::ContainsRelativeElseExact:
            for (std::uint8_t relative : row.relatives)
                if (containsIgnoringCase(product, code(relative))) return true;
            return namedIn(row.families, product);
        case GroupTest::ExactElseRelativePrefix:
            if (namedIn(row.families, product)) return true;
            for (std::uint8_t relative : row.relatives)
                if (startsWithIgnoringCase(product, code(relative))) return true;
            return false;
        }
    }
    return false;
}

ProductIdentifier::ProductIdentifier() : zelt::core::ProductIdentifier() {}
ProductIdentifier::~ProductIdentifier() = default;

std::unique_ptr<zelt::core::ProductIdentifier> ProductIdentifier::clone() const {
    auto copy = std::make_unique<ProductIdentifier>();
    copy->copyFrom(*this);
    return copy;
}

void ProductIdentifier::copyFrom(const ProductIdentifier& other) { zelt::core::ProductIdentifier::copyFrom(other); }

zelt::core::Status ProductIdentifier::identify(Device& device) const {
    ZELT_TRACE_SCOPE();
    const Definitions& d = definitions();
    AttributeCollection& attributes = device.getAttributes();
    // One walk serves the tables and identify: ProductTables::matchAll's subjects come from it,
    // and the tables never write the serial, model or firmware.
    Entries read(attributes);
    if (model_tables::catalogue().matchAll(
            device, model_tables::Subjects::from(read.entry(Slot::ModelNumber), read.entry(Slot::SerialNumber),
                                                 read.entry(Slot::Firmware), read.entry(Slot::TcgSupported))))
        read.update();
    const std::string serial = read.text(Slot::SerialNumber);
    const std::string model = read.text(Slot::ModelNumber);

    std::string product = read.text(Slot::Product);
    const bool smiFamily = belongsTo(ProductGroup::Smi, product);
    read.setFlag(Slot::Smi, d.smi, smiFamily);
    bool refreshed = false;
    // Each fallback writes nothing where its first tests fail (no NVMe maker drive; no serial
    // number of the rules' length): the entries found stay valid then.
    if (product.empty() && !serial.empty()) {
        const bool mayWrite = device.supports(std::string(ProductStrings::NVME)) && read.flag(Slot::Korvanta);
        detectClientSSDs(device);
        if (mayWrite) {
            read.update();
            refreshed = true;
            product = read.text(Slot::Product);
        }
    }
    // The family tests below keep the product from before the serial-number rules.
    if (product.empty() && !serial.empty()) {
        detectSerialNumber(device, serial);
        if (serial.size() == serial_rules::serialLength) {
            read.update();
            refreshed = true;
        }
    }

    ZELT_LOG(info) << "Product = " << product;
    ZELT_LOG(info) << "Serial Number = " << serial;

    // An all-capital key sorts before every other spelling of it, so the "SMI" just written is
    // what a lookup finds until a fallback writes it again.
    const bool smi = refreshed ? read.flag(Slot::Smi) : smiFamily;
    std::string marketing = read.text(Slot::ProductFamily);
    // The step writes only "ProductFamily", and then hands back the text it stored; an entry
    // that was there stays where it was.
    const bool hadMarketing = read.has(Slot::ProductFamily);
    UpdateMarketingStringForReSKU(device, read.text(Slot::AdminPath), marketing);
    if (!hadMarketing && !marketing.empty()) read.update();

    // The generic marketing string of the maker's NVMe drive gives way to the drive's own text.
    if (read.flag(Slot::Korvanta) && !smi && device.supports(std::string(ProductStrings::NVME)) &&
        (marketing == "Orvex SSD" || marketing == "Korvanta SSD")) {
        const std::shared_ptr<Device> shared(&device, [](Device*) {}); // shared, not owned
        nvme_get_log::NVMeGetLogMarketingDescription page(shared, AttributeCollection());
        if (page.sendCommand() == zelt::core::Status::completedSuccessfully()) {
            const zelt::core::Payload& text = page.getPayload();
            device.setStringAttribute(d.productFamily, zelt::core::Strings::fromBuffer(text.data(), text.size()));
            read.update();
        }
    }

    // Re-branding: the former parent's name in the marketing string of a drive that carries the
    // maker's name in its model number.
    if (containsIgnoringCase(model, "KORVANTA")) {
        const std::string current = read.text(Slot::ProductFamily);
        if (containsIgnoringCase(current, "ORVEX")) {
            std::string mk = zelt::core::Strings::toUpper(current);
            zelt::core::Strings::replaceAll(mk, "ORVEX", "Korvanta");
            device.setStringAttribute(d.productFamily, mk);
            read.update();
        }
    }

    if (belongsTo(ProductGroup::Opal, product)) {
        std::string mk = read.text(Slot::ProductFamily);
        mk += read.flag(Slot::TcgSupported) ? " Opal Ready" : " No Opal";
        device.setStringAttribute(d.productFamily, mk);
        attributes.setBooleanAttribute(d.digitalFence, true);
        if (belongsTo(ProductGroup::RemoteErase, product)) attributes.setBooleanAttribute(d.remoteErase, true);
        read.update();
    }
    if (product == code(40)) {
        attributes.setBooleanAttribute(d.digitalFence, true);
        attributes.setBooleanAttribute(d.remoteErase, true);
    }

    const bool raid = read.flag(Slot::Raid); // identify never writes it
    bool wroteKorvanta = false;
    if (!read.flag(Slot::Korvanta)) {
        const std::string current = read.text(Slot::ModelNumber);
        if ((containsIgnoringCase(current, "ORVEX") || containsIgnoringCase(current, "KORVANTA")) && !raid) {
            attributes.setBooleanAttribute(d.korvanta, true);
            wroteKorvanta = true;
            device.setStringAttribute(d.productFamily, "Korvanta SSD");
        }
    } else if (!raid && read.text(Slot::ProductFamily).empty()) {
        device.setStringAttribute(d.productFamily, "Korvanta SSD");
    }

    if (raid) {
        device.removeAttribute(d.product);
        device.removeAttribute(d.productFamily);
        read.refresh(); // the two entries are gone
    }

    read.setFlag(Slot::Gen3Sata, d.gen3Sata, belongsTo(ProductGroup::Gen3Sata, product));
    if (belongsTo(ProductGroup::Telemetry, product)) attributes.setBooleanAttribute(d.telemetry, true);
    const bool nvmeFamily = belongsTo(ProductGroup::NVMe, product);
    read.setFlag(Slot::KorvantaNvme, d.korvantaNvme, nvmeFamily);

    // A shared handle on the payload's bytes, not a copy of the attribute; empty when unusable.
    const zelt::core::Payload* stored = read.value(Slot::VendorPayload);
    const zelt::core::Payload payloadHandle = stored ? *stored : zelt::core::Payload();
    std::span<const std::uint8_t> payload;
    if (payloadHandle.size() >= vendorPayloadSize && payloadHandle.data() != nullptr)
        payload = zelt::core::bytesOf(payloadHandle);

    const auto storeField = [&](const PayloadField& field, const void* data, std::size_t size) {
        read.store(field.slot, d.*field.definition, data, size);
    };
    if (nvmeFamily) {
        attributes.setBooleanAttribute(d.smartEnabled, true);
        const bool parsingException = read.text(Slot::Oem) == model_tables::commonOem(model_tables::family(38)) &&
                                      belongsTo(ProductGroup::ParsingException, product);
        if (!parsingException && !payload.empty()) applyPayload(PayloadUse::MakerNvme, payload, storeField);
    }
    if (smi && read.flag(Slot::Nvme12)) {
        attributes.setBooleanAttribute(d.smartEnabled, true);
        device.setStringAttribute(d.errorString, std::string());
        if (!payload.empty()) applyPayload(PayloadUse::SmiNvme, payload, storeField);
    }
    const bool dualPort = belongsTo(ProductGroup::DualPort, product);
    read.setFlag(Slot::IsDualPort, d.isDualPort, dualPort);
    if (dualPort && !payload.empty()) applyPayload(PayloadUse::DualPort, payload, storeField);

    if (read.uint32(Slot::SectorDataSize) == 0) attributes.add(Attribute(d.sectorDataSize, int32_t(512)));

    if (raid) flagsFromMembers(device);

    // Presence only: identify writes the two maker flags but never the former parent's.
    const bool hasKorvanta = read.has(Slot::Korvanta) || wroteKorvanta || raid;
    const bool hasKorvantaRaid = read.has(Slot::KorvantaRaid) || raid;
    if (read.has(Slot::Orvex) && hasKorvanta) device.removeAttribute(d.orvex);
    if (read.has(Slot::OrvexRaid) && hasKorvantaRaid) device.removeAttribute(d.orvexRaid);

    return zelt::core::Status();
}

// ---- client-drive detection ----

namespace client_detection {

namespace {

constexpr std::uint32_t vendorReadDwords = 1024;
constexpr std::uint8_t vendorReadSelector = 0x58;
constexpr std::size_t vendorBlockMinimum = 512;
constexpr std::size_t signatureOffset = 160;
constexpr std::string_view signature = "GSRev";
constexpr std::size_t productCodeOffset = 168;
constexpr std::size_t revisionOffset = 170;
constexpr std::size_t configurationOffset = 174;
constexpr std::size_t shortestKey = 10; // six characters and a suffix of at least three digits

using Table = std::map<std::string, std::string>;

const Table& productTable() {
    static const Table table = {
        {std::string(ProductStrings::clientProductCode[0]), std::string(ProductStrings::clientCodeName[0])},
        {std::string(ProductStrings::clientProductCode[1]), std::string(ProductStrings::clientCodeName[1])},
    };
    return table;
}

const Table& marketingTable() {
    static const Table table = {
        {std::string(ProductStrings::clientProductCode[0]), std::string(ProductStrings::clientMarketingString[0])},
        {std::string(ProductStrings::clientProductCode[1]), std::string(ProductStrings::clientMarketingString[1])},
    };
    return table;
}

const Table& oemTable() {
    static const Table table = {
        {"1", std::string(ProductStrings::Generic)},        {"2", std::string(ProductStrings::oemCustomer[5])},
        {"3", std::string(ProductStrings::oemCustomer[6])}, {"5", std::string(ProductStrings::oemCustomer[7])},
        {"7", std::string(ProductStrings::oemCustomer[8])}, {"A", std::string(ProductStrings::oemCustomer[9])},
    };
    return table;
}

const Table& formFactorTable() {
    static const Table table = {
        {"A", std::string(ProductStrings::_2_5)},
        {"B", std::string(ProductStrings::M_2)},
        {"C", std::string(ProductStrings::SiP)},
    };
    return table;
}

std::string lookUp(const Table& table, const std::string& key) {
    const auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
}

std::string rawText(const zelt::core::Payload& block, std::size_t offset, std::size_t width) {
    zelt::core::le8(block, offset + width - 1);
    return std::string(reinterpret_cast<const char*>(block.data() + offset), width);
}

} // namespace

bool vendorReadIsHarmless(std::span<const std::uint8_t> entry) {
    namespace fx = zelt::features::nvme_get_log::effects;
    if (entry.size() < 4) return false;
    const std::uint32_t effects = zelt::core::le32(entry, 0);
    return (effects & fx::CSUPP) != 0 && (effects & (fx::LBCC | fx::NCC | fx::NIC | fx::CCC | fx::CSE)) == 0;
}

void readVendorBlock(Device& device) {
    const Definitions& d = definitions();
    AttributeCollection& attributes = device.getAttributes();

    zelt::commands::nvme::VUReadCommand read;
    read.setNamespaceId(attributes.getUInt32Attribute(d.namespaceId));
    read.setNumberOfDwords(vendorReadDwords);
    read.setCdw12(vendorReadSelector);
    const zelt::core::CommandResult result = device.execute(read);
    if (result.getStatus() != zelt::core::Status::completedSuccessfully()) return;

    const zelt::core::Payload block = result.getOutputPayload();
    if (block.size() < vendorBlockMinimum || block.data() == nullptr) return;
    if (rawText(block, signatureOffset, signature.size()) != signature) return;

    attributes.setBooleanAttribute(d.smi, true);

    const std::string revision = rawText(block, revisionOffset, 4);
    std::string key = rawText(block, productCodeOffset, 2) + rawText(block, configurationOffset, 4);
    if (!attributes.getBooleanAttribute(d.namespaceManagement)) {
        const std::uint64_t bytes = (attributes.getIntegerAttribute(d.maximumLba) + 1) *
                                    std::uint64_t(attributes.getUInt32Attribute(d.sectorDataSize));
        const auto gigabytes = static_cast<std::uint64_t>(static_cast<double>(bytes) / 1'000'000'000.0);
        if (gigabytes != 0) key += "_" + zelt::core::Strings::toString(gigabytes);
    }
    if (key.size() < shortestKey) return;

    const std::string product = lookUp(productTable(), key.substr(0, 2));
    if (product.empty()) return;
    const std::string marketing = lookUp(marketingTable(), key.substr(0, 2));
    const std::string oem = lookUp(oemTable(), key.substr(3, 1));
    const std::string formFactor = lookUp(formFactorTable(), key.substr(5, 1));

    device.setStringAttribute(d.product, product);
    device.setStringAttribute(d.glowstepRevision, revision);
    device.setStringAttribute(d.configId, key.substr(2));
    if (!marketing.empty()) device.setStringAttribute(d.productFamily, marketing);
    if (!oem.empty()) device.setStringAttribute(d.oem, oem);
    if (!formFactor.empty()) device.setStringAttribute(d.formFactor, formFactor);
}

} // namespace client_detection

void ProductIdentifier::detectClientSSDs(Device& device) const {
    ZELT_TRACE_SCOPE();
    const Definitions& d = definitions();
    if (!device.supports(std::string(ProductStrings::NVME))) return;
    const AttributeCollection& attributes = device.getAttributes();
    if (!attributes.getBooleanAttribute(d.korvanta)) return;
    if (!attributes.getBooleanAttribute(d.effectsLog)) return;

    // The feature shares the device without owning it.
    const std::shared_ptr<Device> shared(&device, [](Device*) {});
    nvme_get_log::NVMeGetLog_CommandsEffects feature(shared, AttributeCollection());
    feature.sendCommand();
    if (feature.getStatus() != zelt::core::Status::completedSuccessfully()) return;
    const zelt::core::Payload log = feature.getPayload();
    ZELT_LOG(info) << "Returned Payload of size: " << std::uint64_t(log.size());
    if (log.data() == nullptr || log.size() < sizeof(nvme_get_log::NVME_COMMAND_EFFECTS_LOG)) return;

    const auto* effects = log.safeCast<nvme_get_log::NVME_COMMAND_EFFECTS_LOG>(0);
    const std::uint32_t& entry = effects->adminCommands[vendorReadOpcode];
    ZELT_LOG(info) << "VU_READ_COMMAND Effects: 0x" << zelt::core::Strings::toHex(entry, 5);
    if (!client_detection::vendorReadIsHarmless({reinterpret_cast<const std::uint8_t*>(&entry), sizeof entry})) return;
    client_detection::readVendorBlock(device);
}

// ---- serial-number rules ----

namespace serial_rules {

namespace {

namespace names = ProductStrings;

// Invented placeholders for the product codes and series names (the former parent's data is not
// known here); the code names are product strings.
constexpr std::array<Rule, 16> ruleLines = {{
    {"AR", "AHKT", false, names::serialRuleCodeName[1], "Orvex Calvane Series"},
    {"AR", "", false, names::serialRuleCodeName[0], ""},
    {"BT", "", false, names::serialRuleCodeName[2], ""},
    {"CM", "", false, names::serialRuleCodeName[3], "Orvex Drennic Series"},
    {"DK", "", false, names::serialRuleCodeName[4], "Orvex Eastmar Series"},
    {"EW", "", false, names::serialRuleCodeName[5], "Orvex Fellhow Series"},
    {"FP", "", false, names::serialRuleCodeName[6], "Orvex Garrowin Series"},
    {"GL", "", false, names::serialRuleCodeName[7], "Orvex Hestrel Series"},
    {"HS", "", true, names::serialRuleCodeName[8], "Orvex Ilmarch Series"},
    {"JN", "", true, names::serialRuleCodeName[9], "Orvex Jorvale Series"},
    {"KZ", "", true, names::serialRuleCodeName[10], "Orvex Kestwyn Series"},
    {"LE", "", true, names::serialRuleCodeName[11], "Orvex Lunmere Series"},
    {"MU", "", true, names::serialRuleCodeName[12], "Orvex Morrisk Series"},
    {"NY", "", true, "", ""},
    {"PD", "", false, names::serialRuleCodeName[13], "Orvex Nalbreth Series"},
    {"RG", "", false, names::serialRuleCodeName[14], "Orvex Oskarel Series"},
}};

} // namespace

std::span<const Rule> rules() { return ruleLines; }

} // namespace serial_rules

void ProductIdentifier::detectSerialNumber(Device& device) const {
    detectSerialNumber(device, device.getAttributes().getStringAttribute(definitions().serialNumber));
}

void ProductIdentifier::detectSerialNumber(Device& device, const std::string& serial) const {
    ZELT_TRACE_SCOPE();
    const Definitions& d = definitions();
    AttributeCollection& attributes = device.getAttributes();
    if (serial.size() != serial_rules::serialLength) return;

    const std::string productCode = serial.substr(2, 2);
    const std::string capacity = serial.substr(12, 3);
    const std::string formFactor = serial.substr(15, 1);
    ZELT_LOG(info) << "Product ID = " << productCode;
    ZELT_LOG(info) << "Capacity = " << capacity;
    ZELT_LOG(info) << "Form Factor = " << formFactor;

    for (const serial_rules::Rule& rule : serial_rules::rules()) {
        if (rule.code != productCode) continue;
        // A line with form-factor codes is chosen only by one of them; the next line takes the rest.
        if (!rule.formFactors.empty() && rule.formFactors.find(formFactor[0]) == std::string_view::npos) continue;
        attributes.setBooleanAttribute(d.korvanta, true);
        if (rule.lsi) attributes.setBooleanAttribute(d.lsi, true);
        if (!rule.codeName.empty()) device.setStringAttribute(d.product, std::string(rule.codeName));
        if (!rule.marketingString.empty())
            device.setStringAttribute(d.productFamily, std::string(rule.marketingString));
        return;
    }
}

} // namespace zelt::features::product_identifiers::korvanta_ssd
