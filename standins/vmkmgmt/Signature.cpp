// Reads a signature at the offsets of the library's own record layout and names the interface it
// asks for, or the reason it is refused. It includes nothing of the kit's records on purpose: a
// layout slip there shows up here as a refusal instead of being mirrored.

#include <cstring>

#include "Standin.h"
#include "zelt/core/ByteReader.h"

namespace vmkmgmt_standin {
namespace {

using zelt::core::le32;
using zelt::core::le64;
using zelt::core::le8;

constexpr size_t signatureSize = 80;
constexpr size_t descriptorSize = 64;
constexpr uint32_t revision = 0x01000000;
constexpr size_t fieldSize = 32;

constexpr DeclaredCallback inboxDriverCallbacks[] = {{16, {4, 5120}, {1, 1}}, {17, {4, 4}, {0, 0}}};
constexpr DeclaredCallback tavoDriverCallbacks[] = {{17, {4, 5120}, {1, 1}}};
constexpr DeclaredCallback inboxAdapterCallbacks[] = {{16, {4, 208}, {0, 1}}, {17, {4, 120}, {0, 2}}};
constexpr DeclaredCallback tavoAdapterCallbacks[] = {{16, {72, 4}, {0, 1}}};

// The text of a 32-byte field, or nothing when no NUL ends it inside the field.
std::optional<std::string> fieldText(const uint8_t* field) {
    const void* nul = std::memchr(field, 0, fieldSize);
    if (nul == nullptr) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(field), static_cast<const uint8_t*>(nul) - field);
}

bool allZero(std::span<const uint8_t> bytes, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

// Why descriptor `index` differs from the declared callback, or "" when it matches.
std::string descriptorMismatch(std::span<const uint8_t> d, const DeclaredCallback& expected, size_t index) {
    const std::string at = "descriptor " + std::to_string(index) + ": ";
    if (le32(d, 0) != 1) return at + "location is not 1";
    if (le64(d, 8) != 0) return at + "callback function is not 0";
    if (le8(d, 16) != 1) return at + "synchronous flag is not 1";
    if (le8(d, 17) != 2) return at + "parameter count is not 2";
    if (le64(d, 56) != expected.id)
        return at + "callback id " + std::to_string(le64(d, 56)) + " is not " + std::to_string(expected.id);
    for (size_t p = 0; p < 2; ++p) {
        if (le32(d, 20 + 4 * p) != expected.sizes[p]) return at + "parameter " + std::to_string(p + 1) + " size";
        if (le32(d, 36 + 4 * p) != expected.types[p]) return at + "parameter " + std::to_string(p + 1) + " type code";
    }
    if (!allZero(d, 4, 8) || !allZero(d, 18, 20) || !allZero(d, 28, 36) || !allZero(d, 44, 56))
        return at + "reserved bytes are not zero";
    return "";
}

} // namespace

std::span<const DeclaredCallback> declaredCallbacks(InterfaceKind kind) {
    switch (kind) {
    case InterfaceKind::InboxDriver:
        return inboxDriverCallbacks;
    case InterfaceKind::TavoDriver:
        return tavoDriverCallbacks;
    case InterfaceKind::InboxAdapter:
        return inboxAdapterCallbacks;
    case InterfaceKind::TavoAdapter:
        return tavoAdapterCallbacks;
    }
    return {};
}

std::string signatureHex(const uint8_t* signature, size_t descriptors) {
    if (signature == nullptr) return "";
    std::string text = hex(signature, signatureSize);
    const uint64_t address = le64(std::span<const uint8_t>(signature, signatureSize), 72);
    if (address != 0 && descriptors > 0)
        text += ":" + hex(reinterpret_cast<const uint8_t*>(address), descriptors * descriptorSize);
    return text;
}

SignatureCheck checkSignature(const uint8_t* signature, const Scenario& scenario) {
    SignatureCheck check;
    if (signature == nullptr) {
        check.reason = "no signature";
        return check;
    }
    const std::span<const uint8_t> s(signature, signatureSize);
    if (le32(s, 0) != revision) {
        check.reason = "wrong revision " + std::to_string(le32(s, 0));
        return check;
    }
    const auto name = fieldText(signature + 4);
    if (!name) {
        check.reason = "name without a NUL in its 32 bytes";
        return check;
    }
    const auto vendor = fieldText(signature + 36);
    if (!vendor) {
        check.reason = "vendor without a NUL in its 32 bytes";
        return check;
    }
    check.name = *name;
    check.vendor = *vendor;

    std::optional<InterfaceKind> kind;
    const auto listed = [&](const Driver& driver) -> std::optional<size_t> {
        for (size_t i = 0; i < driver.adapters.size(); ++i)
            if (!driver.adapters[i].noNul && driver.adapters[i].name == *name) return i;
        return std::nullopt;
    };
    if (*vendor == "VMware") {
        if (!scenario.inbox.present) {
            check.reason = "inbox driver absent";
            return check;
        }
        if (*name == "nvmeMgmt") kind = InterfaceKind::InboxDriver;
        else if (auto index = listed(scenario.inbox)) kind = InterfaceKind::InboxAdapter, check.adapter = *index;
    } else if (*vendor == "orvex-nvme") {
        if (!scenario.tavo.present) {
            check.reason = "TAVO driver absent";
            return check;
        }
        if (*name == "orvex-nvme") kind = InterfaceKind::TavoDriver;
        else if (auto index = listed(scenario.tavo)) kind = InterfaceKind::TavoAdapter, check.adapter = *index;
    } else {
        check.reason = "unknown vendor \"" + *vendor + "\"";
        return check;
    }
    if (!kind) {
        check.reason = "unknown name \"" + *name + "\"";
        return check;
    }

    const auto expected = declaredCallbacks(*kind);
    const uint32_t count = le32(s, 68);
    if (count != expected.size()) {
        check.reason = "descriptor count " + std::to_string(count) + " is not " + std::to_string(expected.size());
        return check;
    }
    const uint64_t address = le64(s, 72);
    if (address == 0) {
        check.reason = "no descriptor array";
        return check;
    }
    check.descriptors = expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::span<const uint8_t> d(reinterpret_cast<const uint8_t*>(address) + i * descriptorSize,
                                         descriptorSize);
        if (auto why = descriptorMismatch(d, expected[i], i); !why.empty()) {
            check.reason = why;
            return check;
        }
    }
    check.kind = kind;
    return check;
}

} // namespace vmkmgmt_standin
