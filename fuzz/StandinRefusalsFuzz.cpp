// libFuzzer target: the simulated features library's refusals over any property value. The first
// byte picks a row of its refusals table, the second a drive of its inventory; the rest is the value
// sent under the row's key, which every value form reads (numbers, ranges, widths, percentages,
// gigabytes, the drive's bounds). Nothing may overflow or read past a text, and the answer is one
// of the refusals' own statuses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "standins/features_library/Refusals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace standin::features;
    using zelt::core::Status;
    if (size < 2) return 0;
    const std::vector<PropertyRow>& rows = propertyRows();
    const PropertyRow& row = rows[data[0] % rows.size()];
    const Inventory& drives = defaultInventory();
    const Drive& drive = drives[data[1] % drives.size()];
    Request request;
    request.name = row.request;
    request.type = "Method";
    request.values = {{row.key, std::string(reinterpret_cast<const char*>(data + 2), size - 2)}};
    const Status status = refusal(request, Protocol::Any, drive);
    if (status != Status::completedSuccessfully() && status != Status::invalidInput() &&
        status != Status::theSelectedDriveDoesNotSupportThisFeature()) {
        __builtin_trap();
    }
    return 0;
}
