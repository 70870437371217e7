#pragma once

// What the simulated library refuses before it answers, as the maker's library does: a setting
// value outside the value words of its command specification, a setting or request of the other
// protocol, a trim outside the drive, a firmware file that cannot be read, a log page or identify
// structure that the drive does not have. Each refusal is a reply status.

#include <string>
#include <string_view>
#include <vector>

#include "standins/features_library/Inventory.h"
#include "standins/features_library/Request.h"
#include "zelt/core/Status.h"

namespace standin::features {

// The drives a request or setting is for.
enum class Protocol { Any, ATA, NVMe };

// One drive setting by its key: the value words of its command specification ("on|off", "0-15",
// "'true'|'false'"), null where the command takes any value, and the drives it is for.
struct SettingRow {
    const char* key;
    const char* words;
    Protocol protocol;
};

const std::vector<SettingRow>& settingRows();

// True when the value is one of the words: a word in quotes or not (letter case ignored), or a
// number within a range "low-high".
bool fitsValueWords(std::string_view words, const std::string& value);

// True when the drive is of the protocol.
bool isOf(const Drive& drive, Protocol protocol);

// Completed successfully, or the status with which the library refuses the request for this drive.
// `protocol` is the protocol of the request's reply row.
zelt::core::Status refusal(const Request& request, Protocol protocol, const Drive& drive);

} // namespace standin::features
