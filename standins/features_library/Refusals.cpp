#include "standins/features_library/Refusals.h"

#include <algorithm>

#include "standins/features_library/IdentifyData.h"
#include "zelt/core/File.h"
#include "zelt/core/Strings.h"

namespace standin::features {

namespace {

using zelt::core::Status;
using zelt::core::Strings;

// Decimal digits, or hexadecimal digits after 0x: the numbers a drive command takes.
bool isCount(const std::string& text) {
    if (Strings::isNumber(text)) return true;
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && Strings::isHex(text);
}

bool fitsWord(std::string_view word, const std::string& value) {
    if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'') word = word.substr(1, word.size() - 2);
    const size_t dash = word.find('-');
    if (dash != std::string_view::npos && dash > 0) {
        const std::string low(word.substr(0, dash)), high(word.substr(dash + 1));
        if (Strings::isNumber(low) && Strings::isNumber(high)) {
            if (!Strings::isNumber(value) || value.size() > 9) return false;
            const auto number = Strings::toInt<unsigned long>(value);
            return number >= Strings::toInt<unsigned long>(low) && number <= Strings::toInt<unsigned long>(high);
        }
    }
    return Strings::equals(std::string(word), value, true);
}

// StartLBA and Count are numbers, and the range ends within the drive (StartLBA + Count <= MaximumLBA + 1).
Status trimRefusal(const Request& request, const Drive& drive) {
    const std::string start = request.value("StartLBA"), count = request.value("Count"),
                      last = drive.text("MaximumLBA");
    if (!isCount(start) || !isCount(count) || !Strings::isNumber(last)) return Status::invalidInput();
    // In 128 bits: at the top of the block numbers, MaximumLBA + 1 and StartLBA + Count do not fit in 64.
    using u128 = unsigned __int128;
    const u128 end = u128(Strings::toInt<unsigned long>(start)) + Strings::toInt<unsigned long>(count);
    if (end > u128(Strings::toInt<unsigned long>(last)) + 1) return Status::invalidInput();
    return Status::completedSuccessfully();
}

Status settingRefusal(const std::string& key, const std::string& value, const Drive& drive) {
    for (const SettingRow& row : settingRows()) {
        if (!Strings::equals(row.key, key, true)) continue;
        if (!isOf(drive, row.protocol)) return Status::theSelectedDriveDoesNotSupportThisFeature();
        if (row.words != nullptr && !fitsValueWords(row.words, value)) return Status::invalidInput();
        break;
    }
    return Status::completedSuccessfully();
}

} // namespace

// The value words as the command specifications give them; a test compares each row with its
// command specification. The protocol is the one its help text names ("the SATA device's").
// clang-format off
const std::vector<SettingRow>& settingRows() {
    static const std::vector<SettingRow> rows = {
        {"IdleState",                        "on|off",          Protocol::Any},
        {"DurationBase",                     "25|50",           Protocol::Any},
        {"FormatOnMultiplier",               "0-15",            Protocol::Any},
        {"FormatOffMultiplier",              "0-15",            Protocol::Any},
        {"IoOffMultiplier",                  "0-15",            Protocol::Any},
        {"IoOnMultiplier",                   "0-15",            Protocol::Any},
        {"PowerGovernorMode",                "0|1|2",           Protocol::Any},
        {"SSCEnabled",                       "'true'|'false'",  Protocol::Any},
        {"HMCEnabled",                       "'true'|'false'",  Protocol::Any},
        {"LatencyTrackingEnabled",           "'true'|'false'",  Protocol::Any},
        {"EDriveSupported",                  "'true'",          Protocol::Any},
        {"Enable",                           "'true'|'false'",  Protocol::Any},
        {"IsEnabled",                        "'true'|'false'",  Protocol::Any},
        {"Mode",                             "1|2|3",           Protocol::Any},
        {"TelemetryLogNoticesConfiguration", "'true'|'false'",  Protocol::Any},
        {"FirmwareActivationNoticesConfiguration", "'true'|'false'", Protocol::Any},
        {"NamespaceAttributeNoticesConfiguration", "'true'|'false'", Protocol::Any},
        {"PhyConfig",                        "0|1|2|3",         Protocol::ATA},
        {"PhysicalSectorSize",               "512|4096",        Protocol::ATA},
        {"PLITestTimeInterval",              nullptr,           Protocol::ATA},
        {"ReadErrorRecoveryTimer",           nullptr,           Protocol::ATA},
        {"PhySpeed",                         "1.5|3|6",         Protocol::ATA},
        {"TemperatureLoggingInterval",       nullptr,           Protocol::ATA},
        {"WriteErrorRecoveryTimer",          nullptr,           Protocol::ATA},
        {"WriteCacheState",                  "1|2|3",           Protocol::ATA},
        {"WriteCacheReorderingStateEnabled", "'true'|'false'",  Protocol::ATA},
        {"WriteCacheEnabled",                "'true'|'false'",  Protocol::ATA},
        {"DIPMEnabled",                      "'true'|'false'",  Protocol::ATA},
        {"TempThreshold",                    nullptr,           Protocol::NVMe},
        {"SMBusAddress",                     nullptr,           Protocol::NVMe},
    };
    return rows;
}
// clang-format on

bool fitsValueWords(std::string_view words, const std::string& value) {
    size_t at = 0;
    while (at <= words.size()) {
        const size_t bar = std::min(words.find('|', at), words.size());
        if (fitsWord(words.substr(at, bar - at), value)) return true;
        at = bar + 1;
    }
    return false;
}

bool isOf(const Drive& drive, Protocol protocol) {
    switch (protocol) {
    case Protocol::Any:
        return true;
    case Protocol::ATA:
        return Strings::equals(drive.text("ProductProtocol"), "ATA", true);
    case Protocol::NVMe:
        return Strings::equals(drive.text("ProductProtocol"), "NVMe", true);
    }
    return false;
}

Status refusal(const Request& request, Protocol protocol, const Drive& drive) {
    if (!isOf(drive, protocol)) return Status::theSelectedDriveDoesNotSupportThisFeature();
    if (request.type == "SetProperty") {
        for (size_t i = 0; i < request.requestedKeys.size(); ++i) {
            const Status refused = settingRefusal(request.requestedKeys[i], request.requestedValues[i], drive);
            if (refused != Status::completedSuccessfully()) return refused;
        }
        for (const auto& [key, value] : request.values) {
            const Status refused = settingRefusal(key, value, drive);
            if (refused != Status::completedSuccessfully()) return refused;
        }
        return Status::completedSuccessfully();
    }
    if (request.type != "Method") return Status::completedSuccessfully();
    if (request.name == "Trim") return trimRefusal(request, drive);
    if (request.name == "FirmwareUpdate") {
        const std::string file = request.value("FirmwareFile");
        // A regular file (a link to one included) that opens for reading.
        using zelt::core::File;
        if (!file.empty() && !(File::isRegularFile(file) && File::exists(file))) return Status::invalidInput();
    }
    if (request.name == "NVMeLog" && !hasLogPage(request)) return Status::theSelectedDriveDoesNotSupportThisFeature();
    // The NVMe Identify parameters on a drive of the other protocol.
    if (request.name == "Identify" && !isOf(drive, Protocol::NVMe) &&
        (!request.value("ControllerNamespaceStructure").empty() || !request.value("NamespaceId").empty())) {
        return Status::theSelectedDriveDoesNotSupportThisFeature();
    }
    return Status::completedSuccessfully();
}

} // namespace standin::features
