#pragma once

#include <optional>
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

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::testing
