/*
 * Renders two log pages from their bytes. For the effects log, the device's attributes first
 * become gate bits; the 32-bit command entries are then walked twice, once to count the supported
 * ones and once to build an object for each through the shared row table. Admin and I/O entries
 * have the same layout and differ only in their position in the page. The marketing log is a
 * single text property and uses no row table.
 */
#include "zelt/features/identify/NVMeLogRendering.h"

#include <cstdio>

#include "zelt/core/ByteReader.h"
#include "zelt/core/Status.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/attributes/DeviceAttributes.h"

namespace zelt::features::identify::nvme {

using core::xml::XmlObject;
using core::xml::XmlProperty;
namespace keys = core::xml::attributeKeys;

namespace {

using rows::Format;
using rows::Kind;
using rows::Row;
using rows::Shape;

// One effect of a command entry: name and value only.
constexpr Row effect(uint8_t lowBit, uint8_t bitCount, Format format, uint16_t held, const char* name) {
    // Offset 0 and width 4 are relative to one entry, so every effect reads the same 32-bit word
    // and picks its own bits from it. For the word 0x00030001, low bit 16 with 3 bits gives 3, and
    // bit 0 gives 1.
    return {Kind::Property, 0, 4, lowBit, bitCount, format, 0, held, 0, Shape::NameValue, name, "", nullptr};
}

constexpr uint16_t scope = rows::EffectsEnhancements;

constexpr Row entryRows[] = {
    effect(0, 1, Format::Bit, 0, "Command Supported"),
    effect(1, 1, Format::Bit, 0, "Logical Block Content Change"),
    effect(2, 1, Format::Bit, 0, "Namespace Capability Change"),
    effect(3, 1, Format::Bit, 0, "Namespace Inventory Change"),
    effect(4, 1, Format::Bit, 0, "Controller Capability Change"),
    effect(16, 3, Format::Dec, 0, "Command Submission and Execution"),
    effect(19, 1, Format::Bit, rows::V14, "UUID Selection Supported"),
    effect(20, 1, Format::Bit, scope, "Namespace Scope"),
    effect(21, 1, Format::Bit, scope, "Controller Scope"),
    effect(22, 1, Format::Bit, scope, "NVM Set Scope"),
    effect(23, 1, Format::Bit, scope, "Endurance Group Scope"),
    effect(24, 1, Format::Bit, scope, "Domain Scope"),
    effect(25, 1, Format::Bit, scope, "NVM Subsystem Scope"),
};
static_assert(rows::fieldsInside(entryRows, 4));

constexpr size_t ioEntries = 1024; // byte offset of the I/O command entries, 256 admin entries before them

// "Admin Command 6 (0x06)", "I/O Command 10 (0x0A)".
std::string commandName(bool admin, size_t opcode) {
    // The returned length is used unchecked, so the text must fit. Opcodes stay at or below 255
    // here, and the longest text, "Admin Command 255 (0xFF)", takes 24 characters and the NUL.
    char text[32];
    const int length =
        std::snprintf(text, sizeof text, "%s Command %zu (0x%02zX)", admin ? "Admin" : "I/O", opcode, opcode);
    return std::string(text, size_t(length));
}

} // namespace

uint16_t commandsEffectsGates(const core::AttributeCollection& deviceAttributes) {
    namespace a = core::attributes;
    // The two gates are independent: a device may have the scope rows without the UUID selection
    // row, or the reverse.
    uint16_t gates = 0;
    if (deviceAttributes.getBooleanAttribute(a::NVMe1Point4OrGreater())) gates |= rows::V14;
    if (deviceAttributes.getBooleanAttribute(a::SupportCommandEffectsLogEnhancements())) gates |= scope;
    return gates;
}

std::span<const Row> commandEffectsRows() { return entryRows; }

std::unique_ptr<XmlObject> renderCommandsEffectsLog(const core::Payload& page,
                                                    const core::AttributeCollection& deviceAttributes) {
    auto root = std::make_unique<XmlObject>();
    rows::setTitle(*root, "Commands Effects Log (Log ID = 5)");
    if (page.data() == nullptr || page.size() < commandsEffectsLogSize) {
        root->getObjects().push_back(
            core::XmlConverter::statusToXml(core::Status::failedToRetrieveDataFromSelectedDrive()));
        return root;
    }
    const auto bytes = core::bytesOf(page).first(commandsEffectsLogSize);
    rows::Context context;
    context.gates = commandsEffectsGates(deviceAttributes);
    size_t properties = 0;
    // Counts the rows whose gates are all held; a row with no gate always counts. That is 6 rows
    // with no gate set, 7 with V14 alone and 13 with both. The number only sizes each command's
    // property list.
    for (const Row& row : entryRows) properties += (row.gatesHeld & context.gates) == row.gatesHeld;

    // Counted first, so the root's list is allocated once.
    size_t supported = 0;
    // Bit 0 of an entry's lowest byte marks the command as supported. The walk ends at byte 2048,
    // after 256 admin and 256 I/O entries of 4 bytes; the rest of the page is not read.
    for (size_t at = 0; at < 2 * ioEntries; at += 4) supported += core::le8(bytes, at) & 1;
    auto& commands = root->getObjects();
    commands.reserve(supported);
    for (size_t at = 0; at < 2 * ioEntries; at += 4) {
        if ((core::le8(bytes, at) & 1) == 0) continue;
        const bool admin = at < ioEntries;
        auto command = std::make_unique<XmlObject>();
        // The opcode is the entry's index within its own half: byte 24 is admin command 6, and
        // byte 1064 is I/O command (1064 - 1024) / 4 = 10.
        command->setAttribute(keys::name, commandName(admin, (admin ? at : at - ioEntries) / 4));
        command->getProperties().reserve(properties);
        // The rows' offsets count from the entry, so the context is narrowed to its 4 bytes before
        // each render. The gates set before the loop stay in force.
        context.bytes = bytes.subspan(at, 4);
        rows::render(entryRows, context, *command);
        commands.push_back(std::move(command));
    }
    if (supported == 0) {
        auto none = std::make_unique<XmlProperty>();
        none->setAttribute(keys::name, "Commands Supported");
        none->setAttribute(keys::value, "0");
        root->addProperty(std::move(none));
    }
    return root;
}

std::unique_ptr<XmlObject> renderMarketingDescriptionLog(const core::Payload& page) {
    auto root = std::make_unique<XmlObject>();
    rows::setTitle(*root, "Marketing Description Log");
    // The limit is 4 bytes, not marketingDescriptionLogSize, so a page shorter than 512 bytes
    // still shows its text. Below the limit the root has only its title.
    if (page.data() == nullptr || page.size() < 4) return root;
    // Set directly: addProperty would clean the text, and the drive's text is shown as it is (the
    // writer escapes what XML cannot carry).
    auto text = std::make_unique<XmlProperty>();
    text->setAttribute(keys::name, "Marketing String");
    text->setAttribute(keys::value, core::Strings::fromBuffer(page.data(), page.size()));
    root->addProperty(std::move(text));
    return root;
}

} // namespace zelt::features::identify::nvme
