#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/UpdateMarketingStringForReSKU.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "zelt/core/Log.h"
#include "zelt/core/PosixCalls.h"
#include "zelt/core/attributes/DeviceAttributes.h"

namespace zelt::features::product_identifiers::korvanta_ssd {

namespace attr = zelt::core::attributes;

namespace {

// Invented placeholders (the maker's identifiers and series names are not known here).
constexpr std::array<re_sku::Row, 2> reSkuRows = {{
    {"0x4b1e", "Korvanta Vaudrel Series SSD"},
    {"0x4b2f", "Korvanta Skeldran Series SSD"},
}};

constexpr std::size_t firstLineLimit = 4096;

// Built once: the step runs for every device identified.
const zelt::core::Attribute& adminPathDefinition() {
    static const zelt::core::Attribute definition = attr::AdminPath();
    return definition;
}
const zelt::core::Attribute& productFamilyDefinition() {
    static const zelt::core::Attribute definition = attr::ProductFamily();
    return definition;
}

// "AdminPath" comes from outside: a ".." component would lead out of the class directory, and a
// NUL would make the name opened differ from the name logged.
bool staysInTree(const std::string& controller) {
    if (controller.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= controller.size()) {
        std::size_t end = controller.find('/', start);
        if (end == std::string::npos) end = controller.size();
        if (controller.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The file's first bytes up to its first line feed, at most firstLineLimit; false when it does
// not open. Opened through the POSIX seam, so that tests can stand a private tree in for sysfs.
bool readHead(const std::string& fileName, std::string& head) {
    const auto& calls = zelt::core::posixCalls();
    const int descriptor = calls.open64(fileName.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (descriptor < 0) return false;
    std::array<char, firstLineLimit> buffer;
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(descriptor, buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        const bool lineEnds = std::memchr(buffer.data() + filled, '\n', std::size_t(got)) != nullptr;
        filled += std::size_t(got);
        if (lineEnds) break;
    }
    calls.close(descriptor);
    head.assign(buffer.data(), filled);
    return true;
}

} // namespace

std::span<const re_sku::Row> re_sku::rows() { return reSkuRows; }

void UpdateMarketingStringForReSKU(zelt::core::Device& device, std::string& marketingString) {
    UpdateMarketingStringForReSKU(device, device.getAttributes().getStringAttribute(adminPathDefinition()),
                                  marketingString);
}

void UpdateMarketingStringForReSKU(zelt::core::Device& device, const std::string& adminPath,
                                   std::string& marketingString) {
    auto& attributes = device.getAttributes();
    ZELT_LOG(info) << "AdminPath = " << adminPath;

    const std::size_t at = adminPath.rfind("nvme");
    if (at == std::string::npos) {
        ZELT_LOG(info) << "Could not rfind nvme in AdminPath : " << adminPath;
        return;
    }
    const std::string controller = adminPath.substr(at);
    const std::string fileName = "/sys/class/nvme/" + controller + "/device/subsystem_device";
    ZELT_LOG(info) << "SubSystemFileName = " << fileName;

    std::string head;
    if (!staysInTree(controller) || !readHead(fileName, head)) {
        ZELT_LOG(info) << "Can't open file node for SSID" << fileName;
        return;
    }
    const std::string ssid = head.substr(0, head.find('\n'));
    ZELT_LOG(info) << "SSID = " << ssid;

    for (const re_sku::Row& row : reSkuRows) {
        if (ssid != row.subsystemId) continue;
        attributes.add(zelt::core::Attribute(productFamilyDefinition(), std::string(row.marketingString)));
        marketingString = attributes.getStringAttribute(productFamilyDefinition());
        return;
    }
}

} // namespace zelt::features::product_identifiers::korvanta_ssd
