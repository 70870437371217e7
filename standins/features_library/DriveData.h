#pragma once

// Data that the simulated library hands out as the maker's library does for the log commands: a
// data object's payload (the bytes of one of the emulated drive's data files, IdentifyData.h), and
// a file that the library writes itself when a request asks for one.

#include <string>

#include "standins/features_library/Inventory.h"
#include "standins/features_library/Request.h"

namespace standin::features {

// The payload property ("category" payload, the bytes in hexadecimal) of the data file `stem` as the
// drive returns it (IdentifyData.h), or as kept without a drive; an empty payload for an unknown stem.
std::string payloadProperty(const std::string& stem, const Drive* drive);

// "<path property>:<data name>:<stem>": writes the bytes of the data file `stem` to the path that
// the request's property names, or, without one, to "<data name>_<serial number>.bin" (letters,
// digits, ".", "_" and "-" kept, any other byte "_"). A named file is written only for a request
// that selects its drives (never for every drive at once); every file whole or not at all, never
// through a symbolic link, never to what is no regular file. Returns the path written, or "" when
// nothing was written; then fileFailed is set.
std::string writeDriveFile(const std::string& spec, const Request& request, const Drive& drive, bool& fileFailed);

} // namespace standin::features
