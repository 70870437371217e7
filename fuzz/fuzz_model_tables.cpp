// libFuzzer target: the model tables' engine against the step-by-step reference evaluator on a
// drive whose model, serial, firmware and TCG flag come from the input. The final attribute
// collections must be equal, and a drive that no row recognises must be left unchanged.
//
// Input: byte 0 chooses the TCG flag (bits 0-1: absent, false, true), whether the model starts
// from a catalogue literal (bit 2, literal picked by bytes 1-2) and whether serial and firmware
// are stored at all (bits 3 and 4); byte 3 is the model's length; byte 4 the serial's; the rest
// is model bytes, serial bytes, then firmware bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/tests/ReferenceEvaluator.h"

namespace {

namespace attr = zelt::core::attributes;
namespace mt = zelt::features::product_identifiers::korvanta_ssd::model_tables;

const std::vector<std::string_view>& literals() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> found;
        for (const mt::Family* family : mt::catalogue().families())
            for (const mt::Test& test : family->tests) found.push_back(test.literal);
        return found;
    }();
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t flags = data[0];
    const size_t modelLength = std::min<size_t>(data[3], size - 5);
    const size_t serialLength = std::min<size_t>(data[4], size - 5 - modelLength);
    const char* bytes = reinterpret_cast<const char*>(data + 5);
    std::string model(bytes, modelLength);
    const std::string serial(bytes + modelLength, serialLength);
    const std::string firmware(bytes + modelLength + serialLength, size - 5 - modelLength - serialLength);
    if ((flags & 4) != 0 && !literals().empty()) {
        const std::string_view literal = literals()[(size_t(data[1]) << 8 | data[2]) % literals().size()];
        model = std::string(literal) + model;
    }

    zelt::core::Device device;
    device.addAttribute(zelt::core::Attribute(attr::ModelNumber(), model));
    if ((flags & 8) != 0) device.addAttribute(zelt::core::Attribute(attr::SerialNumber(), serial));
    if ((flags & 16) != 0) device.addAttribute(zelt::core::Attribute(attr::Firmware(), firmware));
    if ((flags & 3) == 1) device.getAttributes().setBooleanAttribute(attr::TCGSupported(), false);
    if ((flags & 3) >= 2) device.getAttributes().setBooleanAttribute(attr::TCGSupported(), true);

    zelt::core::Device engine = device;
    zelt::core::Device reference = device;
    zelt::features::product_identifiers::korvanta_ssd::ProductTables::matchAll(engine);
    mt::reference::matchAll(reference);
    if (!mt::reference::sameAttributes(engine, reference)) __builtin_trap();
    const bool recognised = engine.getAttributes().contains(attr::Korvanta());
    if (!recognised && !mt::reference::sameAttributes(engine, device)) __builtin_trap();
    return 0;
}
