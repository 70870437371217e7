#pragma once

// The files that a request names for the drive to take in, read (DataFiles.h) and checked against
// the form that their command's help text gives, as the maker's library reads them before it sends
// anything to the drive:
// - the latency monitor's "File" (OCPLatencyMonitor, set): a JSON object whose one member
//   "LatencyMonitoringDataStructureEntry" is an object of the ten fields of the command line, each
//   once, each a string of the field's value form (its "n bit hex" row of Refusals.cpp);
// - the error injection's "File" (OCPErrorInjection, set): an XML "Entry List" object of 1 to 127
//   "Entry" objects (the Number of Error Injections field has 7 bits), each with the value
//   "Generic" or "Panic" and properties of its kind, "Type" among them (entryProperties);
// - the set feature's "InputFile" (NVMeFeatures, set): the data buffer, 1 to 4096 bytes (a Set
//   Features data structure is at most a 4 KiB page);
// and the health scan's "DirectoryPath", a folder that is there.
// A JSON or XML file may have at most 64 KiB.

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

// Completed successfully, or "Invalid input" for a named file that cannot be read, is not of its
// form or holds a value outside its form, and for a scan folder that is not there.
zelt::core::Status inputFileRefusal(const Request& request);

} // namespace standin::features
