#pragma once

// What the simulated library refuses before it answers, as the maker's library does: a property
// value outside the value words of its command (or the range that the help text gives), a
// command or property of the other protocol, a trim or write-same outside the
// drive, a firmware file that is no image for the drive (FirmwareImage.h), a log page or identify
// structure that the drive does not have. Each refusal is a reply status.

#include <string>
#include <string_view>
#include <vector>

#include "standins/features_library/Inventory.h"
#include "standins/features_library/Request.h"
#include "zelt/core/Status.h"

namespace standin::features {

// One property of one request, by the request's name and the property's key: one key can mean
// different things in different requests ("CommitAction" of an update takes 0 to 3, of an
// activation 2 or 3).
struct PropertyRow {
    const char* request;
    const char* key;
    // The value words the command gives ("on|off", "0-15", "'true'|'false'",
    // "'1|2|3|4|5|6|7'", "(0-127)", "0x00 - 0xFFFFFFFF"); null where they are no closed set.
    const char* words;
    // What the library takes besides the words, in the same form: the range the help text gives
    // ("Max value = 255." is "0-255"), or the numbers vrk sends in place of the words (the four
    // Select words go as 0 to 3); null for nothing more. A row without words and range takes any value.
    const char* range;
    // The drives it is for: the protocol the help text names ("(NVMe only)", "the SATA device's").
    Protocol protocol;
};

const std::vector<PropertyRow>& propertyRows();

// True when the value is one of the words: a word in quotes or not (letter case ignored; 1 and 0
// for true and false), or a number within a range "low-high" (decimal or after 0x, a bound may be
// negative; in a range written in 0x the value is hexadecimal, with or without 0x). Parentheses
// around the whole list are no part of it.
bool fitsValueWords(std::string_view words, const std::string& value);

// A kind of request that one protocol alone takes, told by one of its values: a Format request
// erases a drive of either protocol, but as an NVMe format, or as a sanitize with an action that
// only NVMe has, it is NVMe's.
struct KindRow {
    const char* request;
    const char* key;
    const char* value;
    Protocol protocol;
};

const std::vector<KindRow>& kindRows();

// Completed successfully, or the status with which the library refuses the request for this drive.
// `protocol` is the protocol of the request's reply row.
zelt::core::Status refusal(const Request& request, Protocol protocol, const Drive& drive);

} // namespace standin::features
