#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelt/core/device/Device.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Families.h"

// Helpers shared by the model-table case files: devices built the way the protocol identifiers
// leave them, and the tables read by family and row (1-based, as the rows are numbered).
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::testing {

// "ModelNumber" always; "SerialNumber" and "Firmware" when not empty; "TCGSupported" when given.
// Texts are stored as the identifiers store them: the bytes and one NUL.
zelt::core::Device deviceWith(std::string model, std::string serial = "", std::string firmware = "",
                              std::optional<bool> tcg = std::nullopt);

// Every attribute in the collection's order: key, and the value as text (a string without its
// NUL; a one-byte boolean "true" or "false"; anything else in its type's text form).
std::vector<std::pair<std::string, std::string>> attributes(const zelt::core::Device& device);

// A string attribute's text (first key equal ignoring case), "" if absent.
std::string text(const zelt::core::Device& device, std::string_view key);
bool has(const zelt::core::Device& device, std::string_view key);

// The 1-based row that family would write for this device, 0 if none (the device is unchanged).
int selectedRow(int family, const zelt::core::Device& device);
// Row `row` (1-based) of a family; out of range: std::out_of_range.
const Row& rowOf(int family, int row);
// The literals of the row's tests, in the row's order.
std::vector<std::string_view> literalsOf(int family, int row);
// Literal `index` of a row (std::out_of_range past the end), and its last literal.
std::string literal(int family, int row, std::size_t index = 0);
std::string lastLiteral(int family, int row);
// The row's tests, in the row's order.
std::span<const Test> testsOf(int family, int row);

// The named function of a family (1..123; else std::out_of_range).
using MatchFunction = void (*)(zelt::core::Device&);
MatchFunction matchFunction(int family);

// Every attribute by key (the collection's keys are unique): key, value as `attributes` gives it.
using Values = std::map<std::string, std::string>;
Values valuesOf(const zelt::core::Device& device);

// ASCII case changes; `mixedCase` lowers every character at an even index ("AB CD" -> "aB cD").
std::string lower(std::string_view s);
std::string upper(std::string_view s);
std::string mixedCase(std::string_view s);
// The text with its first run of two or more blanks one blank shorter (delta < 0) or longer
// (std::invalid_argument if it has no such run).
std::string blankRunResized(std::string s, int delta);

// ---- whole identifications: the emulated drives' identify data, patched, through a protocol
// identifier and every table; the attribute list compared with a fixture file.

// A file of the fixture folder, whole (std::runtime_error if it cannot be read).
std::vector<std::uint8_t> fixtureBytes(const std::string& name);
// ATA text fields: two characters a word, the first in the high byte, padded with blanks.
void ataText(std::vector<std::uint8_t>& bytes, std::size_t firstWord, std::size_t words, std::string_view value);
// NVMe text fields: bytes in order, padded with blanks, cut to the field.
void nvmeText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t length, std::string_view value);
// A device whose one command path answers every command with `identify`, under `commandSet`
// ("ATA" or "NVME"), after that protocol's identifier (its status must be success) and matchAll.
zelt::core::Device identifiedAndMatched(const std::vector<std::uint8_t>& identify, std::string_view commandSet);
// One "key<separator>value" line per attribute, in the collection's (key) order.
std::string listing(const zelt::core::Device& device, char separator = '=');
// The expected list in fixture file `name`; with VRK_WRITE_GOLDEN=1 in the environment the file
// is first rewritten from `actual` (for review after a deliberate change of tables or identifiers).
std::string expectedListing(const std::string& name, const std::string& actual);
// The same for a file of another folder (a program's own goldens).
std::string expectedListingIn(const std::string& folder, const std::string& name, const std::string& actual);

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::testing
