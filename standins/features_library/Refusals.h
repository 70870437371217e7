#pragma once

// What the simulated library refuses before it answers, as the maker's library does: a property
// value outside the value words of its command (or the range that the help text gives), a
// command or property of the other protocol, a trim or write-same outside the
// drive, a firmware file that is no image for the drive (FirmwareImage.h), a log page or identify
// structure that the drive does not have. Each refusal is a reply status.

#include <optional>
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
    // What the library takes besides the words, as terms separated by "|" (fitsValueForm): the
    // range the help text gives ("Max value = 255." is "0-255"), a percentage ("1-100%"), a
    // width ("16 bit", "32 bit hex"), bounds that come from the drive or the request
    // ("0-{NumLBAFormats}", "1-{Capacity}GB", "1-{Size}"), or the numbers vrk sends in place of
    // the words (the four Select words go as 0 to 3); null for nothing more. A row without words
    // and form takes any value.
    const char* form;
    // The drives it is for: the protocol the help text names ("(NVMe only)", "the SATA device's").
    Protocol protocol;
};

const std::vector<PropertyRow>& propertyRows();

// True when the value is one of the words: a word in quotes or not (letter case ignored; 1 and 0
// for true and false), or a number within a range "low-high" (decimal or after 0x, a bound may be
// negative; in a range written in 0x the value is hexadecimal, with or without 0x). Parentheses
// around the whole list are no part of it.
bool fitsValueWords(std::string_view words, const std::string& value);

// The numbers that a value form takes from the drive and the request; each is absent where the
// drive or the request does not give it, and a term that names an absent bound takes no value.
struct ValueBounds {
    std::optional<unsigned __int128> maximumLBA; // {MaxLBA}: the drive's native maximum LBA
    std::optional<unsigned __int128> blocks; // {Blocks}: its number of blocks, maximumLBA + 1
    std::optional<unsigned __int128> gigabytes; // {Capacity}: the whole gigabytes (10^9 bytes) it holds
    std::optional<unsigned __int128> lbaFormats; // {NumLBAFormats}: NLBAF, the highest LBA format index
    std::optional<unsigned __int128> size; // {Size}: the request's own "Size"
};

// The bounds of this drive and request: the blocks of the drive's namespace as its controller
// holds it (DriveState.h), else its MaximumLBA + 1; the LBA formats of its Identify Namespace data.
ValueBounds valueBounds(const Request& request, const Drive& drive);

// True when the value fits one of the terms of a form: the words of fitsValueWords; "low-high"
// whose bounds may be "{Name}" of ValueBounds; "low-high%" for a percentage, "low-highGB" for
// gigabytes (the unit written after the number, letter case ignored); "<n> bit", a number that
// fits in n bits (decimal or after 0x); "<n> bit hex", hexadecimal digits that fit in n bits, with
// or without 0x; "number", any number (one past 64 bits reads as the largest: the drive's state
// weighs it).
bool fitsValueForm(std::string_view form, const std::string& value, const ValueBounds& bounds);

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
