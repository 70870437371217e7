#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/features/identify/IdentifyRows.h"

namespace identify_test {

using zelt::core::AttributeCollection;
using zelt::core::Payload;
using zelt::core::xml::XmlObject;

// A fixture file of tests/data.
Payload fixture(const std::string& name);
std::string fixtureText(const std::string& name);
// Compares text with the golden file; IDENTIFY_UPDATE_GOLDENS=1 rewrites the file instead.
void expectGolden(const std::string& name, const std::string& text);
// Zeros of size bytes with the given bytes set.
Payload bytes(size_t size, std::initializer_list<std::pair<size_t, uint8_t>> set = {});

constexpr int G11 = 1, G12 = 2, G13 = 4, G14 = 8, G20 = 16;
// The device attributes with the version gates of the mask set to true.
AttributeCollection gates(uint16_t mask);
void addText(AttributeCollection& attributes, const std::string& key, const std::string& text);
void addFlag(AttributeCollection& attributes, const std::string& key, bool value);

// The records that run writes with logging on (the text after the time stamp and severity).
std::vector<std::string> logRecords(const std::function<void()>& run);
bool hasRecord(const std::vector<std::string>& records, const std::string& ending);

std::string attr(const zelt::core::xml::XmlElement& element, const char* key);
// The child objects' names in order.
std::vector<std::string> childNames(const XmlObject& object);
std::vector<std::string> propertyValues(const XmlObject& object);
std::vector<std::string> propertyNames(const XmlObject& object);
// The first child object of that name; fails the test when there is none.
const XmlObject& child(const XmlObject& object, const std::string& name);
bool hasChild(const XmlObject& object, const std::string& name);
// The value of the first property of that name ("<none>" when absent).
std::string property(const XmlObject& object, const std::string& name);
size_t countProperties(const XmlObject& root); // over the whole tree

// Whole-table checks shared by the structures; each adds a failure per faulty row.
struct CheckOptions {
    size_t structureSize;
    std::vector<std::string> wholeByteExceptions; // properties that show a wider field than their name
};
void checkTable(std::span<const zelt::features::identify::rows::Row> table, const CheckOptions& options,
                const std::string& what, size_t base = 0, size_t extent = 0);

} // namespace identify_test
