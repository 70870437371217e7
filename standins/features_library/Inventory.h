#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zelt/core/Attribute.h"

namespace standin::features {

// One simulated drive: its attributes in the order the library lists them.
struct Drive {
    std::vector<zelt::core::Attribute> attributes;
    // The serial number of the drive's controller, where it is not the drive's own (a namespace of
    // a controller with several); no attribute, so the drive listing stays as the library lists it.
    std::string controllerSerial;

    // The attribute of that key (case ignored), or null.
    const zelt::core::Attribute* find(const std::string& key) const;
    // Its value as text, "" when the drive has no such attribute.
    std::string text(const std::string& key) const;
};

using Inventory = std::vector<Drive>;

// The drives a request, a command or a setting is for.
enum class Protocol { Any, ATA, NVMe };

// True when the drive is of the protocol.
bool isOf(const Drive& drive, Protocol protocol);

// The serial number that the drive's identify data carry: its controller's, else its own.
std::string controllerSerial(const Drive& drive);

// A drive from key and value texts, typed by the attribute catalogue (a key it does not know, or a
// value its type does not take, is kept as a string).
Drive makeDrive(const std::vector<std::pair<std::string, std::string>>& values);

// Two NVMe drives, the two components of one multi-component device (serials "NVMESERIAL0001" and
// "NVMESERIAL0001-2"): namespaces 1 and 2 of one controller, whose serial is "NVMESERIAL0001"; and
// one SATA drive ("SATASERIAL01"); indices 0, 1 and 2.
const Inventory& defaultInventory();

} // namespace standin::features
