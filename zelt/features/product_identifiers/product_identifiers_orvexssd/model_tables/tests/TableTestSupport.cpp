#include "TableTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/testsupport/TestDoubles.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"
#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"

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
    std::vector<std::string_view> literals;
    for (const Test& test : testsOf(number, row)) literals.push_back(test.literal);
    return literals;
}

std::string literal(int number, int row, std::size_t index) { return std::string(literalsOf(number, row).at(index)); }

std::string lastLiteral(int number, int row) { return std::string(literalsOf(number, row).back()); }

std::span<const Test> testsOf(int number, int row) {
    const Row& chosen = rowOf(number, row);
    return family(number).tests.subspan(chosen.firstTest, chosen.testCount);
}

MatchFunction matchFunction(int number) {
#define VRK_MATCH_FUNCTION(NNN) &ProductTables::matchFamily##NNN,
    static constexpr MatchFunction named[] = {VRK_MODEL_TABLE_FAMILIES(VRK_MATCH_FUNCTION)};
#undef VRK_MATCH_FUNCTION
    if (number < 1 || std::size_t(number) > std::size(named))
        throw std::out_of_range("no model table family " + std::to_string(number));
    return named[std::size_t(number) - 1];
}

Values valuesOf(const zelt::core::Device& device) {
    Values all;
    for (auto& [key, value] : attributes(device)) all.emplace(std::move(key), std::move(value));
    return all;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string mixedCase(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); i += 2) out[i] = char(std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

std::string blankRunResized(std::string s, int delta) {
    const std::size_t at = s.find("  ");
    if (at == std::string::npos) throw std::invalid_argument("no run of blanks in " + s);
    if (delta < 0) s.erase(at, 1);
    else s.insert(at, 1, ' ');
    return s;
}

std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
    std::ifstream file(std::string(VRK_MODEL_TABLE_FIXTURES) + "/" + name, std::ios::binary);
    if (!file) throw std::runtime_error("no fixture " + name);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ataText(std::vector<std::uint8_t>& bytes, std::size_t firstWord, std::size_t words, std::string_view value) {
    for (std::size_t i = 0; i < words * 2; ++i)
        bytes.at(firstWord * 2 + (i ^ 1)) = i < value.size() ? std::uint8_t(value[i]) : std::uint8_t(' ');
}

void nvmeText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t length, std::string_view value) {
    for (std::size_t i = 0; i < length; ++i)
        bytes.at(offset + i) = i < value.size() ? std::uint8_t(value[i]) : std::uint8_t(' ');
}

zelt::core::Device identifiedAndMatched(const std::vector<std::uint8_t>& identify, std::string_view commandSet) {
    const std::string set(commandSet);
    auto path = std::make_shared<zelt::testsupport::TestCommandPath>(set + "::golden");
    path->script().output = zelt::core::Payload(identify.data(), identify.size());
    zelt::core::Device device;
    device.addCommandPath(path);
    device.addCommandSet(set, path->getName());
    const zelt::core::Status status = set == "NVME"
                                          ? zelt::protocol_identifiers::nvme::ProtocolIdentifier().identify(device)
                                          : zelt::protocol_identifiers::ata::ProtocolIdentifier().identify(device);
    EXPECT_EQ(status.getCode(), 0) << "identifying the " << set << " drive";
    ProductTables::matchAll(device);
    return device;
}

std::string listing(const zelt::core::Device& device, char separator) {
    std::string out;
    for (const auto& [key, value] : attributes(device)) {
        out += key;
        out += separator;
        out += value;
        out += '\n';
    }
    return out;
}

std::string expectedListing(const std::string& name, const std::string& actual) {
    return expectedListingIn(VRK_MODEL_TABLE_FIXTURES, name, actual);
}

std::string expectedListingIn(const std::string& folder, const std::string& name, const std::string& actual) {
    const std::string path = folder + "/" + name;
    if (std::getenv("VRK_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << actual;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::testing
