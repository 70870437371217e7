/*
 * Matches a device against families by a plain walk: the texts are read in capitals, tests are
 * tried in table order, and the first that holds writes its row's columns to the device. matchAll
 * repeats this family by family and reads the device again each time, so a later family can write
 * over what an earlier one left. corpus() builds devices to run through such matching, with one
 * altered text per table test plus unrelated drives and drives that already carry attributes.
 * sameAttributes then tells whether two devices ended up identical.
 */
#include "ReferenceEvaluator.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"

namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::reference {

namespace attr = zelt::core::attributes;
using zelt::core::Attribute;
using zelt::core::Device;
using zelt::core::Strings;

namespace {

// Steps 1 to 4 of reading a text: the definition's key, find, the value's bytes less the last
// one (count as 32 bits), toupper byte by byte in place.
std::string readText(const Device& device, const Attribute& definition) {
    const std::string key = definition.getName();
    const Attribute* found = device.getAttributes().find(key);
    std::string text;
    // The check for an empty value protects the subtraction below: 0 - 1 in 32 bits is 4294967295,
    // and assign would read that many bytes. An absent or empty attribute therefore yields an
    // empty text.
    if (found != nullptr && found->getValue().size() != 0) {
        const auto count = static_cast<std::uint32_t>(found->getValue().size());
        // The last byte is dropped whatever it holds, so a value of one byte, such as a boolean,
        // reads as an empty text. Because a count is given, zero bytes inside the value are kept
        // and not taken as the end.
        text.assign(reinterpret_cast<const char*>(found->getValue().data()), count - 1);
    }
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An absent attribute, an empty value and a first byte other than 1 all give false. A drive that
// never reported the flag is therefore treated like one that reported it as off.
bool readTcgFlag(const Device& device) {
    static const std::string key = attr::TCGSupported().getName();
    const Attribute* found = device.getAttributes().find(key);
    return found != nullptr && found->getValue().size() >= 1 && found->getValue().data()[0] == 1;
}

// Decides one test on texts that readText has already put in capitals. Exact comparison does no
// folding of its own, so a table literal with a small letter could never be equal.
bool termHolds(const Test& test, const std::string& model, const std::string& serial, const std::string& firmware,
               bool tcg) {
    if (test.kind == Kind::Prefix) {
        // Any subject other than serial or firmware is taken as the model.
        const std::string& tested = test.subject == Subject::Serial     ? serial
                                    : test.subject == Subject::Firmware ? firmware
                                                                        : model;
        std::string copy = tested;
        std::string literal(test.literal);
        return Strings::startsWith(copy, literal, true);
    }
    const std::string& tested = test.subject == Subject::Serial     ? serial
                                : test.subject == Subject::Firmware ? firmware
                                                                    : model;
    if (tested != test.literal) return false; // length and bytes, as std::string compares
    if (test.kind == Kind::ExactAndPattern) {
        // The pattern is put to the serial whatever subject the literal was compared with, and
        // only after the literal has matched. As the serial is in capitals by now, a small-letter
        // serial can satisfy a class of capitals.
        std::string copy = serial;
        return Strings::matchesRegex(copy, std::string(test.pattern));
    }
    // A row can ask for the flag to be off as well as on, so the two values are compared rather
    // than tested for true.
    if (test.kind == Kind::ExactAndTcg) return tcg == test.tcg;
    return true;
}

// Writes the columns of the chosen row. Korvanta, Product, ProductFamily and ProductProtocol are
// added every time, while an empty text column or an unset flag adds nothing and leaves any
// earlier attribute alone.
void applyRow(const Family& family, const Row& row, Device& device) {
    auto& attributes = device.getAttributes();
    attributes.add(Attribute(attr::Korvanta(), true));
    attributes.add(Attribute(attr::Product(), std::string(ProductStrings::familyCodeName[family.number - 1])));
    attributes.add(Attribute(attr::ProductFamily(), std::string(row.productFamily)));
    if (!row.oem.empty()) attributes.add(Attribute(attr::OEM(), std::string(row.oem)));
    if (!row.configId.empty()) attributes.add(Attribute(attr::ConfigID(), std::string(row.configId)));
    if (row.lsi) attributes.add(Attribute(attr::LSI(), true));
    if (row.multiComponentDevice) attributes.add(Attribute(attr::MultiComponentDevice(), true));
    attributes.add(Attribute(attr::ProductProtocol(), std::string(row.protocol)));
    if (!row.formFactor.empty()) attributes.add(Attribute(attr::FormFactor(), std::string(row.formFactor)));
}

} // namespace

void matchFamily(const Family& family, Device& device) {
    // The definitions built once rather than per call: the same keys, and the corpus runs fast.
    static const Attribute firmwareDefinition = attr::Firmware();
    static const Attribute modelDefinition = attr::ModelNumber();
    static const Attribute serialDefinition = attr::SerialNumber();
    // All inputs are read before anything is written, so the attributes a row adds cannot
    // influence the choice of that row.
    const std::string firmware = readText(device, firmwareDefinition);
    const std::string model = readText(device, modelDefinition);
    const std::string serial = readText(device, serialDefinition);
    const bool tcg = readTcgFlag(device);
    // The position of a row is its priority. Where two rows accept the same drive, the earlier one
    // is applied and the later one is never looked at.
    for (const Row& row : family.rows) {
        for (std::size_t t = row.firstTest; t < std::size_t(row.firstTest) + row.testCount; ++t) {
            if (termHolds(family.tests[t], model, serial, firmware, tcg)) {
                applyRow(family, row, device);
                // Leaving at the first hit keeps it to one row per family. If no test holds, the
                // loops run out and the device is unchanged.
                return;
            }
        }
    }
}

void matchAll(std::span<const Family* const> families, Device& device) {
    // The qualified name turns off argument-dependent lookup, which would otherwise also consider
    // a matchFamily in the namespace of Family. Order matters, since later families write over
    // earlier ones.
    for (const Family* family : families) reference::matchFamily(*family, device);
}

void matchAll(Device& device) {
    // Runs through the whole catalogue in ascending family number, the order that decides which
    // value remains when two families know the same drive.
    for (int number = 1; number <= int(ProductStrings::familyCount); ++number)
        reference::matchFamily(family(number), device);
}

bool sameAttributes(const Device& a, const Device& b) {
    const auto& x = a.getAttributes();
    const auto& y = b.getAttributes();
    // With equal sizes the two iterators can advance together and one end check is enough.
    if (x.size() != y.size()) return false;
    for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        const Attribute &p = i->second, &q = j->second;
        // Metadata and raw bytes both count, so equal text under a different type name is a
        // difference. The value sizes are compared first, because std::equal takes its length from
        // the first value only and would read past a shorter second one.
        if (i->first != j->first || p.getName() != q.getName() || p.getDisplayName() != q.getDisplayName() ||
            p.getDescription() != q.getDescription() || p.getTypeName() != q.getTypeName() ||
            p.getValue().size() != q.getValue().size() ||
            !std::equal(p.getValue().data(), p.getValue().data() + p.getValue().size(), q.getValue().data()))
            return false;
    }
    return true;
}

// ---- corpus ----

namespace {

// A null pointer leaves the attribute off the device altogether, which is a different case from an
// empty text or a flag set to false. The model is always set, even if empty.
Device deviceOf(const std::string& model, const std::string* serial, const std::string* firmware, const bool* tcg) {
    Device device;
    device.addAttribute(Attribute(attr::ModelNumber(), model));
    if (serial) device.addAttribute(Attribute(attr::SerialNumber(), *serial));
    if (firmware) device.addAttribute(Attribute(attr::Firmware(), *firmware));
    if (tcg) device.getAttributes().setBooleanAttribute(attr::TCGSupported(), *tcg);
    return device;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Lowers every second character from the first on, so "ABCD" becomes "aBcD".
std::string mixed(std::string text) {
    for (std::size_t i = 0; i < text.size(); i += 2)
        text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return text;
}

// Positions of the character classes of a sample built by sampleFor, and their members.
struct SampledClass {
    // Counts in the sample text and not in the pattern, so it can be used directly to exchange a
    // character of the serial.
    std::size_t position;
    std::string members;
};

// Builds a short text for a pattern of plain characters, dots and bracket classes, with *, ? or +
// behind them. For "A[B-D]+.X?" it gives "AB7": the class offers its first member and is noted at
// position 1 with "BCD", the dot becomes 7, and the optional X is left out. Any other construct
// gives an empty text, and classes noted up to then stay in the list.
std::string sample(std::string_view pattern, std::vector<SampledClass>* classes) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        std::string choice;
        std::string members;
        if (c == '.') {
            choice = "7";
        } else if (c == '[') {
            const std::size_t end = pattern.find(']', i + 1);
            // A class without its closing bracket and a negated class are both given up. The order
            // matters: the next character is read only once a closing bracket has been found.
            if (end == std::string_view::npos || pattern[i + 1] == '^') return {};
            for (std::size_t k = i + 1; k < end; ++k) {
                // A dash forms a range only when a member follows it inside the class. In "[A-]"
                // it is the last character, so both A and the dash become members.
                if (k + 2 < end && pattern[k + 1] == '-') {
                    for (char m = pattern[k]; m <= pattern[k + 2]; ++m) members += m;
                    k += 2;
                } else {
                    members += pattern[k];
                }
            }
            // A range written backwards adds no members, so the class can be empty here and there
            // would be no first member to take.
            if (members.empty()) return {};
            choice = members.substr(0, 1);
            // Moves to the closing bracket, so that the character after it is examined as the
            // quantifier.
            i = end;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ' ') {
            choice = std::string(1, c);
        } else {
            return {}; // a construct the sampler does not know
        }
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // Leaving the element out satisfies both signs. This happens before the class is noted, so
        // every noted class has a character in the sample.
        if (next == '*' || next == '?') {
            ++i;
            continue; // zero times
        }
        if (next == '+') ++i;
        // Has to come before the character is appended, while the length of the text is still its
        // future position.
        if (classes && !members.empty()) classes->push_back({out.size(), members});
        out += choice;
    }
    return out;
}

} // namespace

// The sample is checked against the real matcher, so a text that the pattern does not accept is
// never returned. An empty result means that no usable sample could be made.
std::string sampleFor(std::string_view pattern) {
    std::string text = sample(pattern, nullptr);
    return Strings::matchesRegex(text, std::string(pattern)) ? text : std::string();
}

std::vector<Device> foreignDevices() {
    std::vector<Device> devices;
    const std::string serials[] = {"deadbeef", "QM00001", "1234567890ABCDEF1234"};
    const std::string firmwares[] = {"7.2.22", "2.5+", "1.0"};
    const char* models[] = {
        "QEMU NVMe Ctrl",   "TESTSATA-SSD",        "QEMU HARDDISK", "QEMU DVD-ROM", "",          "A",     "X",
        "SAMSUNG MZ7LH960", "INTEL SSDPE2KX010T8", "Virtual disk",  "ORVEX",        "KORVANTA ", "ORVEX "};
    // Serials and firmwares rotate with the models, three of each over thirteen models. With the
    // three special devices below the function returns sixteen.
    for (std::size_t i = 0; i < std::size(models); ++i) {
        const std::string model = models[i];
        devices.push_back(deviceOf(model, &serials[i % 3], &firmwares[i % 3], nullptr));
    }
    // Carries no attribute at all, which exercises the branch where the lookup finds nothing.
    Device absent;
    devices.push_back(absent);
    Device emptyValue;
    // The model attribute exists but its value has no bytes, the case in which subtracting the
    // last byte would wrap around.
    emptyValue.addAttribute(Attribute(attr::ModelNumber(), static_cast<const void*>(""), 0));
    devices.push_back(emptyValue);
    Device placeholder; // the NVMe finder's one-byte boolean before identify
    placeholder.getAttributes().setBooleanAttribute(attr::ModelNumber(), true);
    devices.push_back(placeholder);
    return devices;
}

// Texts derived from the tests of the given families follow the foreign drives. The form a literal
// takes depends on its position in the whole list, so the corpus of one family alone is not a
// subset of the full one.
std::vector<Device> corpus(std::span<const Family* const> families) {
    std::vector<Device> devices = foreignDevices();
    const std::string none;
    const std::string fitting = "SN-FIT";
    std::size_t ordinal = 0;
    for (const Family* family : families) {
        for (const Test& test : family->tests) {
            const std::string literal(test.literal);
            // One form per test, taking turns over the tests so that every form occurs
            // throughout the catalogue (the whole set per test would make the corpus slow).
            const std::size_t turn = ordinal++;
            // One character less than the literal is the nearest text that must fail on length. An
            // empty literal stays empty, as its size less one would wrap.
            const std::string shorter = literal.empty() ? literal : literal.substr(0, literal.size() - 1);
            std::vector<std::string> texts;
            if (test.kind == Kind::Prefix) {
                const std::string forms[] = {literal + "X", lower(literal) + "x", mixed(literal) + "X", literal,
                                             shorter};
                // For a prefix the first four forms satisfy the test and the fifth falls short. A
                // test with turn 7 gets the form at index 2, mixed case with an X added.
                texts = {forms[turn % 5]};
            } else {
                const std::string forms[] = {literal,       lower(literal), mixed(literal),
                                             literal + " ", literal + "X",  shorter};
                // Here only the first three forms equal the literal once case is folded. A blank,
                // an X or a missing character at the end makes the comparison fail.
                texts = {forms[turn % 6]};
                // A test with a second condition reaches it only if its literal matches, so the
                // literal is added unless the turn has already chosen it at index 0.
                if (test.kind != Kind::Exact && turn % 6 != 0)
                    texts.push_back(literal); // the second condition's variants
            }
            for (std::size_t v = 0; v < texts.size(); ++v) {
                const std::string& text = texts[v];
                switch (test.kind) {
                case Kind::Exact:
                    devices.push_back(deviceOf(text, nullptr, nullptr, nullptr));
                    break;
                case Kind::Prefix:
                    // The text goes to the one attribute that the test reads. For serial and
                    // firmware a fixed model keeps the drive otherwise neutral.
                    if (test.subject == Subject::Model) devices.push_back(deviceOf(text, nullptr, nullptr, nullptr));
                    if (test.subject == Subject::Serial) devices.push_back(deviceOf("MODEL", &text, nullptr, nullptr));
                    if (test.subject == Subject::Firmware)
                        devices.push_back(deviceOf("MODEL", nullptr, &text, nullptr));
                    break;
                case Kind::ExactAndTcg: {
                    const bool on = true, off = false;
                    devices.push_back(deviceOf(text, nullptr, nullptr, nullptr));
                    devices.push_back(deviceOf(text, nullptr, nullptr, &on));
                    // The flag explicitly set to false is tried with the first text only, while
                    // absent and true are tried with each.
                    if (v == 0) devices.push_back(deviceOf(text, nullptr, nullptr, &off));
                    break;
                }
                case Kind::ExactAndPattern: {
                    devices.push_back(deviceOf(text, &fitting, nullptr, nullptr));
                    // With any other text the literal comparison is not the plain one, so the many
                    // serial variants are made for the literal alone and the rest get just the
                    // fixed serial.
                    if (texts[v] != literal) break; // the serial variants with the literal itself
                    std::vector<SampledClass> classes;
                    const std::string serial = sample(test.pattern, &classes);
                    // A pattern that the sampler cannot handle ends here and keeps only the device
                    // with the fixed serial.
                    if (serial.empty()) break;
                    devices.push_back(deviceOf(text, &serial, nullptr, nullptr));
                    // Text beyond the sample shows whether the pattern may be followed by more
                    // characters, and the shortened serial further down shows whether its end is
                    // required.
                    const std::string longer = serial + "ABC";
                    devices.push_back(deviceOf(text, &longer, nullptr, nullptr));
                    const std::string small = lower(serial);
                    devices.push_back(deviceOf(text, &small, nullptr, nullptr));
                    const std::string shorter = serial.substr(0, serial.size() - 1);
                    devices.push_back(deviceOf(text, &shorter, nullptr, nullptr));
                    // Each class position with the letters around 005's and 080's classes.
                    for (std::size_t k = 0; k < classes.size(); ++k) {
                        const SampledClass& c = classes[k];
                        // The first class is tried with eight letters and every later one with
                        // five, so a pattern with two classes adds thirteen devices. Each changes
                        // a single position and leaves the rest of the sample intact.
                        for (char letter : std::string(k == 0 ? "RSTUVWXY" : "AFGLM")) {
                            std::string changed = serial;
                            changed[c.position] = letter;
                            devices.push_back(deviceOf(text, &changed, nullptr, nullptr));
                        }
                    }
                    break;
                }
                }
            }
        }
    }
    // Earlier attributes that the rows overwrite or keep, on a few drives of each family.
    for (const Family* family : families) {
        for (std::size_t r = 0; r < family->rows.size(); ++r) {
            const Row& row = family->rows[r];
            if (row.testCount == 0) continue;
            const Test& test = family->tests[row.firstTest];
            // Only the first test of a row is used, and a row whose first test reads the serial or
            // firmware is passed over, because the literal is placed in the model here.
            if (test.subject != Subject::Model) continue;
            // Both branches give a std::string, and an empty one leads to a null pointer below, so
            // a drive without a usable sample has no serial attribute at all.
            const std::string serial = test.kind == Kind::ExactAndPattern ? sampleFor(test.pattern) : none;
            const bool tcg = test.tcg;
            Device device =
                deviceOf(std::string(test.literal) + (test.kind == Kind::Prefix ? "X" : ""),
                         serial.empty() ? nullptr : &serial, nullptr, test.kind == Kind::ExactAndTcg ? &tcg : nullptr);
            device.setStringAttribute(attr::OEM(), "Earlier OEM");
            device.setStringAttribute(attr::FormFactor(), "Earlier Form");
            // These two names differ from OEM and ProductFamily only in case. Matching that
            // ignored case in attribute names would change them or take them for the real ones.
            device.addAttribute(Attribute(Attribute("oem", "OEM", Attribute::stringType()), std::string("lower oem")));
            device.addAttribute(Attribute(Attribute("productfamily", "Marketing String", Attribute::stringType()),
                                          std::string("lower family")));
            devices.push_back(std::move(device));
        }
    }
    return devices;
}

std::vector<Device> corpus() {
    std::vector<const Family*> all;
    // The addresses are kept beyond the call, so family() has to return references to tables that
    // outlive the list.
    for (int number = 1; number <= int(ProductStrings::familyCount); ++number) all.push_back(&family(number));
    return corpus(all);
}

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables::reference
