#pragma once

#include <span>
#include <vector>

#include "zelt/core/device/Device.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Model.h"

// The tables' algorithm step by step, as plain and slow as it is described: every family reads
// its texts afresh, every prefix test copies its strings into Strings::startsWith, every pattern
// is compiled by Strings::matchesRegex, every write builds an Attribute and adds it. The engine's
// outcome must equal this one for every device (tests, fuzz target and benchmark only).
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::reference {

void matchFamily(const Family& family, zelt::core::Device& device);
// The families in the given order, each once.
void matchAll(std::span<const Family* const> families, zelt::core::Device& device);
// The 123 production families.
void matchAll(zelt::core::Device& device);

// Whether two devices hold the same attributes: keys, texts, type names and value bytes.
bool sameAttributes(const zelt::core::Device& a, const zelt::core::Device& b);

// Devices built from every test of the given families: each literal in upper, lower and mixed
// case, with a trailing blank, one character longer and shorter, each prefix followed by "X",
// with serials, firmware and TCG values that fit and that do not, some with earlier attributes
// ("OEM", "FormFactor", lower-case keys), and the foreign drives.
std::vector<zelt::core::Device> corpus(std::span<const Family* const> families);
// The production families' corpus.
std::vector<zelt::core::Device> corpus();
// The foreign drives alone: emulated drives' strings, empty and one-byte models.
std::vector<zelt::core::Device> foreignDevices();
// A serial text that the pattern accepts (for the simple patterns of the tables), or "" when the
// sampler cannot build one.
std::string sampleFor(std::string_view pattern);

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::reference
