#pragma once

#include "standins/features_library/Library.h"

namespace standin::features {

// The environment variable that names a test scenario file.
inline constexpr const char* scenarioVariable = "VRK_FEATURES_SCENARIO";

// Test builds only: reads the JSON file that VRK_FEATURES_SCENARIO names, if any, into the library:
//   "journal": file that records every call and request text;
//   "namespaces": file that keeps the drives' state (namespaces, self-tests; DriveState.h) from run to run;
//   "drives": [ { "<attribute key>": "<value text>", ... }, ... ]  replaces the inventory;
//   "reply": text that answers every request as it is;
//   "receive": "zeroAtOnce" | "eightTwice" | "negative" | "oversized" | "lengthBeyondBuffer";
//   "enableLogger": the result of every EnableLogger call.
// A file that does not read as such is reported on standard error and changes nothing.
void loadScenario(Library& library);

} // namespace standin::features
