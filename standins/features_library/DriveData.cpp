#include "standins/features_library/DriveData.h"

#include "standins/features_library/DataFiles.h"
#include "standins/features_library/IdentifyData.h"
#include "zelt/core/File.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlProperty.h"

namespace standin::features {

namespace {

// The file name the maker's library makes from a data name and a serial number, by the program's
// own name rule.
std::string defaultFileName(const std::string& dataName, const std::string& serial) {
    return zelt::core::File::cleanFileName(dataName + "_" + serial) + ".bin";
}

} // namespace

std::string payloadProperty(const std::string& stem, const Drive* drive) {
    const std::vector<uint8_t> bytes = drive != nullptr
                                           ? driveFixture(stem, *drive)
                                           : std::vector<uint8_t>(fixtureBytes(stem).begin(), fixtureBytes(stem).end());
    return zelt::core::XmlConverter::bytesToXml(bytes.data(), bytes.size())->write();
}

std::string writeDriveFile(const std::string& spec, const Request& request, const Drive& drive, bool& fileFailed) {
    const size_t first = spec.find(':');
    const size_t second = first == std::string::npos ? std::string::npos : spec.find(':', first + 1);
    if (second == std::string::npos) return "";
    const std::string named = request.value(spec.substr(0, first));
    // A named file belongs to one drive: for every drive at once each would overwrite it.
    if (!named.empty() && request.selectors.empty()) {
        fileFailed = true;
        return "";
    }
    const std::string path =
        named.empty() ? defaultFileName(spec.substr(first + 1, second - first - 1), drive.text("SerialNumber")) : named;
    const std::vector<uint8_t> bytes = driveFixture(spec.substr(second + 1), drive);
    if (!writeDataFile(path, bytes)) {
        fileFailed = true;
        return "";
    }
    return path;
}

} // namespace standin::features
