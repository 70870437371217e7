#include "zelt/features/identify/IdentifyRows.h"

#include <array>
#include <cstring>

#include "zelt/core/ByteReader.h"
#include "zelt/core/Status.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"

namespace zelt::features::identify::rows {

using core::Strings;
using core::xml::XmlObject;
using core::xml::XmlProperty;
namespace keys = core::xml::attributeKeys;

namespace {

struct SuffixTable {
    std::span<const char* const> texts; // by value
    const char* otherwise; // for every value beyond them
};

constexpr const char* protectionTransfer[] = {" (Transferred as the last eight bytes of metadata.)",
                                              " (Transferred as the first eight bytes of metadata.)"};
constexpr const char* protectionType[] = {
    " (Protection Information is not enabled)", " (Protection Information is enabled, Type 1)",
    " (Protection Information is enabled, Type 2)", " (Protection Information is enabled, Type 3)"};
constexpr const char* relativePerformance[] = {" (Best performance)", " (Better performance)", " (Good performance)",
                                               " (Degraded performance)"};
constexpr const char* stripeSize[] = {" (Driver assisted striping not supported by FW)",
                                      " (8 KiB of user data)",
                                      " (16 KiB of user data)",
                                      " (32 KiB of user data)",
                                      " (64 KiB of user data)",
                                      " (128 KiB of user data)"};
constexpr const char* identifierAssociation[] = {
    "No association reported",
    "The UUID is associated with the vendor reported in the PCI Vendor ID field of the Identify Controller data "
    "structure",
    "The UUID is associated with the vendor reported in the PCI Subsystem Vendor ID field of the Identify "
    "Controller data structure",
    "Reserved"};
constexpr const char* identifierType[] = {"Reserved", "IEEE Extended Unique Identifier",
                                          "Namespace Globally Unique Identifier", "Namespace UUID"};

constexpr std::array<SuffixTable, suffixTableCount> suffixTables = {{
    {protectionTransfer, ""},
    {protectionType, " (Reserved)"},
    {relativePerformance, ""},
    {stripeSize, " (Unknown)"},
    {identifierAssociation, "Reserved"},
    {identifierType, "Reserved"},
}};

// The bytes of one field; throws like the reader when they are not all inside.
std::span<const uint8_t> fieldBytes(std::span<const uint8_t> bytes, size_t offset, size_t width) {
    if (offset > bytes.size() || bytes.size() - offset < width) throw core::Status::requestIsOutOfBounds();
    return bytes.subspan(offset, width);
}

bool allZero(std::span<const uint8_t> field) {
    for (uint8_t b : field)
        if (b != 0) return false;
    return true;
}

bool holds(const Row& row, uint16_t gates) {
    return (row.gatesHeld & gates) == row.gatesHeld && (row.gatesNotHeld & gates) == 0;
}

bool startsWithObject(const Group& group) { return !group.rows.empty() && group.rows.front().kind == Kind::Object; }

struct Instance {
    uint32_t number = 0;
    size_t first = 0;
    size_t last = 0;
    bool active = false;
    uint32_t bitShift = 0;
};

// A name or description with the instance's numbers put in.
std::string expand(const char* text, const Instance& instance) {
    if (!instance.active || std::strchr(text, '{') == nullptr) return std::string(text);
    std::string out;
    out.reserve(std::strlen(text) + 8);
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '{' && p[1] != '\0' && p[2] == '}') {
            switch (p[1]) {
            case 'n':
                out += Strings::toString(uint32_t(instance.number));
                break;
            case 'm':
                out += Strings::toString(uint32_t(instance.number + 1));
                break;
            case 'f':
                out += Strings::toString(uint64_t(instance.first));
                break;
            case 'l':
                out += Strings::toString(uint64_t(instance.last));
                break;
            default:
                out.append(p, 3);
                break;
            }
            p += 2;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

void setTexts(core::xml::XmlElement& element, const Row& row, const Instance& instance, std::string value) {
    element.setAttribute(keys::name, expand(row.name, instance));
    if (row.shape == Shape::Full) element.setAttribute(keys::description, expand(row.description, instance));
    if (row.shape != Shape::NameOnly) element.setAttribute(keys::value, std::move(value));
}

class Walker {
public:
    explicit Walker(const Context& context) : context_(context) {}

    size_t walk(std::span<const Row> table, size_t base, XmlObject& parent, uint16_t gates, const Instance& instance) {
        size_t instances = 0;
        XmlObject* top = nullptr; // the last object row shown
        XmlObject* current = nullptr; // the last object or child object row shown
        bool skipping = false; // the last object row was left out, and so are its rows
        for (size_t i = 0; i < table.size(); ++i) {
            const Row& row = table[i];
            switch (row.kind) {
            case Kind::Alternative: {
                size_t end = i;
                const Row* chosen = nullptr;
                for (; end < table.size() && table[end].kind == Kind::Alternative; ++end)
                    if (chosen == nullptr && holds(table[end], gates)) chosen = &table[end];
                i = end - 1;
                skipping = chosen == nullptr;
                if (chosen != nullptr) top = current = &append(parent, *chosen, base, instance);
                break;
            }
            case Kind::Object:
                skipping = !holds(row, gates);
                if (!skipping) top = current = &append(parent, row, base, instance);
                break;
            case Kind::ChildObject:
                if (!skipping && top != nullptr) current = &append(*top, row, base, instance);
                break;
            case Kind::Property:
                if (!skipping && holds(row, gates)) {
                    auto property = std::make_unique<XmlProperty>();
                    setTexts(*property, row, instance, Strings::clean(valueOf(row, context_, base, instance.bitShift)));
                    (current != nullptr ? *current : parent).addProperty(std::move(property));
                }
                break;
            case Kind::Group:
                // A group of bare properties belongs to the row it follows; one of objects stands alone.
                if ((!skipping || startsWithObject(*row.group)) && holds(row, gates))
                    instances += walkGroup(row, base, current != nullptr ? *current : parent, parent, gates);
                break;
            }
        }
        return instances;
    }

private:
    XmlObject& append(XmlObject& parent, const Row& row, size_t base, const Instance& instance) {
        auto object = std::make_unique<XmlObject>();
        setTexts(*object, row, instance, valueOf(row, context_, base, instance.bitShift));
        XmlObject& added = *object;
        parent.getObjects().push_back(std::move(object));
        return added;
    }

    size_t walkGroup(const Row& row, size_t base, XmlObject& current, XmlObject& parent, uint16_t gates) {
        const Group& group = *row.group;
        const auto bytes = context_.bytes;
        size_t count = group.max;
        bool untilZero = false;
        switch (group.rule) {
        case CountRule::Fixed:
            break;
        case CountRule::FromField:
            count = std::min<size_t>(size_t(core::le8(bytes, group.countOffset)) + group.countAdd, group.max);
            break;
        case CountRule::UntilZero:
            untilZero = true;
            break;
        case CountRule::FirstThenUntilZero:
            if (core::le16(bytes, group.countOffset) == 0) count = 0;
            untilZero = true;
            break;
        }
        const size_t limit = group.limitOffset >= 0 ? core::le8(bytes, size_t(group.limitOffset)) : 0;
        // Instances that are objects hang from the table's parent; bare property rows from the
        // row they follow.
        XmlObject& target = startsWithObject(group) ? parent : current;
        size_t n = 0;
        for (; n < count; ++n) {
            const size_t first = base + row.offset + n * row.width;
            if (untilZero && !(group.rule == CountRule::FirstThenUntilZero && n == 0) &&
                allZero(fieldBytes(bytes, first + group.zeroOffset, group.zeroWidth)))
                break;
            // A group over bits has no stride, and its instance no bytes of its own.
            const size_t last = row.width != 0 ? first + row.width - 1 : first;
            Instance instance{uint32_t(n), first, last, true, uint32_t(n * group.bitStride)};
            uint16_t instanceGates = gates;
            if (group.limitOffset >= 0 && n <= limit) instanceGates |= Decoded;
            walk(group.rows, first, target, instanceGates, instance);
        }
        return n;
    }

    const Context& context_;
};

uint64_t numberOf(const Row& row, std::span<const uint8_t> bytes, size_t at, uint32_t bitShift) {
    uint64_t value = core::leBytes(bytes, at, row.width);
    if (row.bitCount != 0) {
        value >>= (row.lowBit + bitShift);
        if (row.bitCount < 64) value &= (uint64_t(1) << row.bitCount) - 1;
    }
    return value;
}

} // namespace

const char* suffixText(Suffix table, uint64_t value) {
    const SuffixTable& t = suffixTables[table];
    return value < t.texts.size() ? t.texts[size_t(value)] : t.otherwise;
}

std::string valueOf(const Row& row, const Context& context, size_t base, uint32_t bitShift) {
    const auto bytes = context.bytes;
    const size_t at = base + row.offset;
    switch (row.format) {
    case Format::HexDigits:
        return Strings::toHex(numberOf(row, bytes, at, bitShift), row.param);
    case Format::WordsAscending:
    case Format::WordsDescending: {
        std::string text;
        const size_t words = row.width / 2;
        text.reserve(words * row.param);
        for (size_t w = 0; w < words; ++w) {
            const size_t word = row.format == Format::WordsAscending ? w : words - 1 - w;
            text += Strings::toHex(core::le16(bytes, at + 2 * word), row.param);
        }
        return text;
    }
    case Format::ByteDump: {
        std::string text;
        const auto field = fieldBytes(bytes, at, row.width);
        Strings::appendHex(text, field.data(), field.size());
        return text;
    }
    case Format::DeviceText: {
        const std::string* text = row.param < deviceTextCount ? context.deviceTexts[row.param] : nullptr;
        return text != nullptr ? *text : std::string();
    }
    case Format::Dec:
    case Format::Bit:
        return Strings::toString(numberOf(row, bytes, at, bitShift));
    case Format::Hex:
        return Strings::toHex(numberOf(row, bytes, at, bitShift), 1);
    case Format::HexMin:
        return "0x" + Strings::toHex(numberOf(row, bytes, at, bitShift), row.param);
    case Format::Hex128: {
        std::string text = "0x";
        text.reserve(34);
        text += Strings::toHex(core::le64(bytes, at + 8), 16);
        text += Strings::toHex(core::le64(bytes, at), 16);
        return text;
    }
    case Format::Bytes0x: {
        std::string text = "0x";
        const auto field = fieldBytes(bytes, at, row.width);
        Strings::appendHex(text, field.data(), field.size());
        return text;
    }
    case Format::HexValue:
    case Format::HexValueReversed: {
        const auto field = fieldBytes(bytes, at, row.width);
        return Strings::toHexValue(field.data(), unsigned(field.size()), row.format == Format::HexValueReversed);
    }
    case Format::Text:
    case Format::TextOrHealthy: {
        const auto field = fieldBytes(bytes, at, row.width);
        std::string text = Strings::clean(std::string(reinterpret_cast<const char*>(field.data()), field.size()));
        if (text.empty() && row.format == Format::TextOrHealthy) text = "Healthy";
        return text;
    }
    case Format::DecSuffix: {
        const uint64_t value = numberOf(row, bytes, at, bitShift);
        return Strings::toString(value) + suffixText(Suffix(row.param), value);
    }
    case Format::HexSuffix: {
        const uint64_t value = numberOf(row, bytes, at, bitShift);
        return "0x" + Strings::toHex(value, 1) + suffixText(Suffix(row.param), value);
    }
    case Format::Named:
        return suffixText(Suffix(row.param), numberOf(row, bytes, at, bitShift));
    case Format::Empty:
        return std::string();
    }
    return std::string();
}

uint16_t versionGates(const core::AttributeCollection& attributes) {
    namespace a = core::attributes;
    uint16_t gates = 0;
    if (attributes.getBooleanAttribute(a::NVMe1Point1OrGreater())) gates |= V11;
    if (attributes.getBooleanAttribute(a::NVMe1Point2OrGreater())) gates |= V12;
    if (attributes.getBooleanAttribute(a::NVMe1Point3OrGreater())) gates |= V13;
    if (attributes.getBooleanAttribute(a::NVMe1Point4OrGreater())) gates |= V14;
    if (attributes.getBooleanAttribute(a::NVMe2Point0OrGreater())) gates |= V20;
    return gates;
}

size_t render(std::span<const Row> table, const Context& context, XmlObject& parent) {
    return Walker(context).walk(table, 0, parent, context.gates, Instance{});
}

void setTitle(XmlObject& root, const std::string& title) {
    root.setAttribute(keys::name, title);
    root.setAttribute(keys::key, title);
}

} // namespace zelt::features::identify::rows
