#pragma once

// The files that a request names for the drive to take in, read (DataFiles.h) and checked against
// the form that their command's help text gives, as the maker's library reads them before it sends
// anything to the drive:
// - the latency monitor's "File" (OCPLatencyMonitor, set): a JSON object whose one member
//   "LatencyMonitoringDataStructureEntry" is an object of the ten fields of the command line, each
//   once (a key given twice, in any letter case, is refused: the JSON reader would keep only one),
//   each a string of the field's value form (its "n bit hex" row of Refusals.cpp);
// - the error injection's "File" (OCPErrorInjection, set): an XML document of that form alone, an
//   "Object" named "Entry List" (no other attribute, property or list) of 1 to 127 "Object"s named
//   "Entry" (the Number of Error Injections field has 7 bits), each with the value "Generic" or
//   "Panic" and no other attribute, object or list, and properties of its kind (entryProperties),
//   each at most once, "Type" among them; nothing else at all (no other element, which the XML
//   reader would drop, and no text);
// - the set feature's "InputFile" (NVMeFeatures, set): the data buffer, 1 to 4096 bytes (a Set
//   Features data structure is at most a 4 KiB page);
// and the health scan's "DirectoryPath", a folder that is there.
// A JSON or XML file may have at most 64 KiB. The error injection's list on the command line
// ("ErrorInjectionEntries") holds its entries separated by "~": 1 to 127, none empty.

#include <cstddef>
#include <optional>

#include "standins/features_library/Inventory.h"
#include "standins/features_library/Request.h"
#include "zelt/core/Status.h"

namespace standin::features {

// The largest data buffer a set feature takes from its input file.
inline constexpr size_t featureBufferLimit = 4096;
// The largest JSON or XML input file.
inline constexpr size_t formFileLimit = 65536;

// One property of an error injection entry: the kinds of entry that take it ("" every kind) and the
// value form of the field it fills (fitsValueForm).
struct EntryProperty {
    const char* kind;
    const char* name;
    const char* form;
};

// The entry properties: the Error Injection Flags' two bits, the 16-bit Error Injection Type, a
// device panic's 16-bit Number of Reads to Trigger Device Panic, and the generic type specific data
// as a number (its low bytes).
const std::vector<EntryProperty>& entryProperties();

// What a request takes in. The status: completed successfully, or "Invalid input" for a named file
// that cannot be read, is not of its form or holds a value outside its form, for an error injection
// list of no entry, an empty one or more than 127, and for a scan folder that is not there. Taken
// once per request (Replies.cpp), so that every drive is given what was judged.
struct TakenInput {
    zelt::core::Status status = zelt::core::Status::completedSuccessfully();
    // An error injection set that is taken: the number of entries it sets (the Number of Error
    // Injections that Get Features then reports).
    std::optional<size_t> errorInjectionEntries;
};
TakenInput takeInput(const Request& request);

} // namespace standin::features
