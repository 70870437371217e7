#include "TableTestSupport.h"

#include <stdexcept>

#include "zelt/core/attributes/DeviceAttributes.h"

namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::testing {

namespace attr = zelt::core::attributes;
using zelt::core::Attribute;

zelt::core::Device deviceWith(std::string model, std::string serial, std::string firmware, std::optional<bool> tcg) {
    zelt::core::Device device;
    device.addAttribute(Attribute(attr::ModelNumber(), model));
    if (!serial.empty()) device.addAttribute(Attribute(attr::SerialNumber(), serial));
    if (!firmware.empty()) device.addAttribute(Attribute(attr::Firmware(), firmware));
    if (tcg) device.getAttributes().setBooleanAttribute(attr::TCGSupported(), *tcg);
    return device;
}

namespace {

std::string valueText(const Attribute& attribute) {
    const auto& value = attribute.getValue();
    if (attribute.getTypeName() == Attribute::stringType()) {
        if (value.size() == 0) return {};
        return std::string(reinterpret_cast<const char*>(value.data()), value.size() - 1);
    }
    if (attribute.getTypeName() == Attribute::booleanType() && value.size() == 1) {
        if (value.data()[0] == 1) return "true";
        if (value.data()[0] == 0) return "false";
    }
    return attribute.toString();
}

} // namespace

std::vector<std::pair<std::string, std::string>> attributes(const zelt::core::Device& device) {
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& [key, attribute] : device.getAttributes()) all.emplace_back(key, valueText(attribute));
    return all;
}

std::string text(const zelt::core::Device& device, std::string_view key) {
    const Attribute definition{std::string(key), std::string(key), Attribute::stringType()};
    return device.getAttributes().getStringAttribute(definition);
}

bool has(const zelt::core::Device& device, std::string_view key) {
    return device.getAttributes().contains(std::string(key));
}

int selectedRow(int number, const zelt::core::Device& device) {
    return chooseRow(family(number), Subjects::read(device.getAttributes())) + 1;
}

const Row& rowOf(int number, int row) {
    const Family& table = family(number);
    if (row < 1 || std::size_t(row) > table.rows.size()) throw std::out_of_range("no such row in the model table");
    return table.rows[std::size_t(row) - 1];
}

std::vector<std::string_view> literalsOf(int number, int row) {
    const Family& table = family(number);
    const Row& chosen = rowOf(number, row);
    std::vector<std::string_view> literals;
    for (std::size_t t = chosen.firstTest; t < std::size_t(chosen.firstTest) + chosen.testCount; ++t)
        literals.push_back(table.tests[t].literal);
    return literals;
}

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::testing
