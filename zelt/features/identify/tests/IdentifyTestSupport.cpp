#include "IdentifyTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cctype>
#include <set>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "zelt/core/Attribute.h"
#include "zelt/core/Log.h"

namespace identify_test {

namespace rows = zelt::features::identify::rows;

std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(IDENTIFY_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void expectGolden(const std::string& name, const std::string& text) {
    if (std::getenv("IDENTIFY_UPDATE_GOLDENS") != nullptr) {
        std::ofstream(std::string(IDENTIFY_TEST_DATA) + "/" + name, std::ios::binary) << text;
        return;
    }
    const std::string golden = fixtureText(name);
    if (text == golden) return;
    // Only where they part: the whole texts are long.
    size_t at = 0;
    while (at < text.size() && at < golden.size() && text[at] == golden[at]) ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    ADD_FAILURE() << name << " differs at " << at << "\n got:    " << text.substr(from, 200)
                  << "\n golden: " << golden.substr(from, 200);
}

Payload fixture(const std::string& name) {
    const std::string text = fixtureText(name);
    return Payload(text.data(), text.size());
}

Payload bytes(size_t size, std::initializer_list<std::pair<size_t, uint8_t>> set) {
    Payload payload(size);
    for (auto [offset, value] : set) payload.at(offset) = value;
    return payload;
}

void addText(AttributeCollection& attributes, const std::string& key, const std::string& text) {
    attributes.add(zelt::core::Attribute(zelt::core::Attribute(key, key, zelt::core::Attribute::stringType()), text));
}

void addFlag(AttributeCollection& attributes, const std::string& key, bool value) {
    attributes.add(zelt::core::Attribute(zelt::core::Attribute(key, key, zelt::core::Attribute::booleanType()), value));
}

AttributeCollection gates(uint16_t mask) {
    static const char* keys[] = {"NVMe1Point1OrGreater", "NVMe1Point2OrGreater", "NVMe1Point3OrGreater",
                                 "NVMe1Point4OrGreater", "NVMe2Point0OrGreater"};
    AttributeCollection attributes;
    for (int i = 0; i < 5; ++i)
        if (mask & (1u << i)) addFlag(attributes, keys[i], true);
    return attributes;
}

std::vector<std::string> logRecords(const std::function<void()>& run) {
    // One file per process: ctest runs the tests that use it in parallel processes.
    const std::string path = ::testing::TempDir() + "identify_records_" + std::to_string(::getpid()) + ".log";
    EXPECT_TRUE(zelt::core::log::enable(path));
    run();
    zelt::core::log::disable();
    std::ifstream in(path);
    std::vector<std::string> records;
    for (std::string line; std::getline(in, line);) records.push_back(line);
    std::remove(path.c_str());
    return records;
}

bool hasRecord(const std::vector<std::string>& records, const std::string& ending) {
    for (const auto& r : records)
        if (r.size() >= ending.size() && r.compare(r.size() - ending.size(), ending.size(), ending) == 0) return true;
    return false;
}

std::string attr(const zelt::core::xml::XmlElement& element, const char* key) {
    const auto& map = element.getAttributes();
    auto it = map.find(key);
    return it == map.end() ? "<none>" : it->second;
}

std::vector<std::string> childNames(const XmlObject& object) {
    std::vector<std::string> names;
    for (const auto& o : object.getObjects()) names.push_back(attr(*o, "name"));
    return names;
}

std::vector<std::string> propertyValues(const XmlObject& object) {
    std::vector<std::string> values;
    for (const auto& p : object.getProperties()) values.push_back(attr(*p, "value"));
    return values;
}

std::vector<std::string> propertyNames(const XmlObject& object) {
    std::vector<std::string> names;
    for (const auto& p : object.getProperties()) names.push_back(attr(*p, "name"));
    return names;
}

bool hasChild(const XmlObject& object, const std::string& name) {
    for (const auto& o : object.getObjects())
        if (attr(*o, "name") == name) return true;
    return false;
}

const XmlObject& child(const XmlObject& object, const std::string& name) {
    for (const auto& o : object.getObjects())
        if (attr(*o, "name") == name) return *o;
    ADD_FAILURE() << "no child " << name;
    static const XmlObject none;
    return none;
}

std::string property(const XmlObject& object, const std::string& name) {
    for (const auto& p : object.getProperties())
        if (attr(*p, "name") == name) return attr(*p, "value");
    return "<none>";
}

size_t countProperties(const XmlObject& root) {
    size_t n = root.getProperties().size();
    for (const auto& o : root.getObjects()) n += countProperties(*o);
    return n;
}

namespace {
std::multiset<long> numbersIn(const std::string& name) {
    std::multiset<long> numbers;
    for (size_t i = 0; i < name.size();) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) {
            ++i;
            continue;
        }
        long n = 0;
        for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) n = n * 10 + (name[i] - '0');
        numbers.insert(n);
    }
    return numbers;
}
std::multiset<long> span(long first, long last) {
    return first == last ? std::multiset<long>{first} : std::multiset<long>{first, last};
}
size_t fieldBits(const rows::Row& row) { return row.bitCount != 0 ? row.bitCount : size_t(row.width) * 8; }
size_t neededHexDigits(size_t bits) { return (bits + 3) / 4; }
} // namespace

void checkTable(std::span<const rows::Row> table, const CheckOptions& options, const std::string& what, size_t base,
                size_t extent) {
    if (extent == 0) extent = options.structureSize;
    const rows::Row* object = nullptr;
    for (const rows::Row& row : table) {
        const std::string where = what + " row \"" + row.name + "\"";
        const bool templated = std::string(row.name).find('{') != std::string::npos;
        if (row.kind == rows::Kind::Group) {
            const auto& g = *row.group;
            const size_t count = g.max;
            // The last possible instance lies inside the structure.
            const size_t lastInstance = base + row.offset + (count - 1) * row.width;
            EXPECT_LE(lastInstance + std::max<size_t>(row.width, 1), base + extent) << where << " group";
            const size_t instanceExtent = row.width != 0 ? row.width : extent - row.offset;
            checkTable(g.rows, options, what + " group", row.width != 0 ? lastInstance : base,
                       row.width != 0 ? instanceExtent : extent);
            if (g.rule == rows::CountRule::UntilZero || g.rule == rows::CountRule::FirstThenUntilZero) {
                EXPECT_LE(g.zeroOffset + g.zeroWidth, std::max<size_t>(row.width, 1)) << where;
            }
            continue;
        }
        // Every field lies inside the structure (or the group instance).
        EXPECT_LE(size_t(row.offset) + row.width, extent) << where;
        EXPECT_LE(base + row.offset + row.width, base + extent) << where;
        if (row.kind != rows::Kind::Property) object = &row;
        if (row.kind == rows::Kind::Property) {
            EXPECT_LE(size_t(row.lowBit) + row.bitCount, size_t(row.width) * 8) << where;
            if (object != nullptr) {
                EXPECT_TRUE(row.offset >= object->offset && row.offset + row.width <= object->offset + object->width)
                    << where << " outside its object";
            }
        }
        // Digits enough for the field.
        if (row.format == rows::Format::HexDigits) {
            const size_t needed = neededHexDigits(fieldBits(row));
            const bool oneMore = std::find(options.wholeByteExceptions.begin(), options.wholeByteExceptions.end(),
                                           what + ":" + std::string(row.name) + "@" + std::to_string(row.offset)) !=
                                 options.wholeByteExceptions.end();
            EXPECT_EQ(size_t(row.param), needed + (oneMore ? 1 : 0)) << where;
        }
        if (row.format == rows::Format::ByteDump) {
            EXPECT_EQ(size_t(row.param), size_t(row.width) * 2) << where;
        }
        // The numbers of the name agree with the field.
        const auto numbers = numbersIn(row.name);
        if (templated || numbers.empty()) continue;
        const std::string name = row.name;
        const std::string trimmed = name.substr(name.find_first_not_of(' '));
        if (trimmed.rfind("Word", 0) == 0) {
            EXPECT_EQ(numbers, span(row.offset / 2, (row.offset + row.width) / 2 - 1)) << where;
        } else if (trimmed.rfind("Byte", 0) == 0) {
            EXPECT_EQ(numbers, span(row.offset, row.offset + row.width - 1)) << where;
        } else if (trimmed.rfind("Bit", 0) == 0) {
            const long relative = object != nullptr ? 8 * (long(row.offset) - long(object->offset)) : 0;
            const long low = relative + row.lowBit;
            const long high = low + long(fieldBits(row)) - 1;
            const bool whole = std::find(options.wholeByteExceptions.begin(), options.wholeByteExceptions.end(),
                                         name) != options.wholeByteExceptions.end();
            if (!whole) {
                EXPECT_EQ(numbers, span(high, low)) << where;
            }
        }
    }
}

} // namespace identify_test
