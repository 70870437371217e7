#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include <boost/regex.hpp>

#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {

namespace {

namespace attr = zelt::core::attributes;
using zelt::core::Attribute;

// The definitions the engine reads and writes, held once: a store compares their texts by address.
struct Definitions {
    Attribute korvanta = attr::Korvanta();
    Attribute product = attr::Product();
    Attribute productFamily = attr::ProductFamily();
    Attribute oem = attr::OEM();
    Attribute configId = attr::ConfigID();
    Attribute lsi = attr::LSI();
    Attribute multiComponentDevice = attr::MultiComponentDevice();
    Attribute productProtocol = attr::ProductProtocol();
    Attribute formFactor = attr::FormFactor();
};

const Definitions& definitions() {
    static const Definitions all;
    return all;
}

void upperInPlace(std::string& text) {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z') c = static_cast<char>(u - ('a' - 'A'));
    }
}

unsigned char upperByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - ('a' - 'A')) : u;
}

// Strings::equals ignoring case, inline for the prefix tests.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperByte(a[i]) != upperByte(b[i])) return false;
    return true;
}

bool isExactKind(Kind kind) { return kind != Kind::Prefix; }

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Each distinct pattern compiled once, for the life of the program; null when it does not compile.
const boost::regex* compiled(std::string_view pattern) {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    static std::mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<const boost::regex>, Hash, std::equal_to<>> cache;
    const std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.find(pattern); it != cache.end()) return it->second.get();
    std::unique_ptr<const boost::regex> expression;
    try {
        expression = std::make_unique<const boost::regex>(pattern.begin(), pattern.end());
    } catch (const boost::regex_error&) {
        // Stays null: the pattern is false for every text.
    }
    return cache.emplace(std::string(pattern), std::move(expression)).first->second.get();
}

bool matchesWhole(const std::string& text, std::string_view pattern) {
    const boost::regex* expression = compiled(pattern);
    if (expression == nullptr) return false;
    try {
        return boost::regex_match(text, *expression);
    } catch (const boost::regex_error&) {
        return false; // the matcher gave up (too complex, stack exhausted)
    }
}

// The condition an exact-kind test adds after its model test.
bool secondHolds(const Test& test, const Subjects& subjects) {
    switch (test.kind) {
    case Kind::ExactAndPattern:
        return matchesWhole(subjects.serial, test.pattern);
    case Kind::ExactAndTcg:
        return subjects.tcg == test.tcg;
    default:
        return true;
    }
}

std::span<const Test> testsOf(const Family& family, const Row& row) {
    const std::size_t first = std::min<std::size_t>(row.firstTest, family.tests.size());
    const std::size_t count = std::min<std::size_t>(row.testCount, family.tests.size() - first);
    return family.tests.subspan(first, count);
}

constexpr std::uint32_t noOrdinal = std::numeric_limits<std::uint32_t>::max();

// Turns the buckets' counts into consecutive runs and puts each literal's entry into its bucket's
// run. Literals come in family order, then ordinal order, and the fill keeps that order per run.
template <class Bucket, class Literal, class Entry>
void fillRuns(std::vector<Bucket>& buckets, const std::vector<std::uint32_t>& bucketOf,
              const std::vector<Literal>& literals, std::vector<Entry>& runs) {
    std::uint32_t first = 0;
    for (Bucket& bucket : buckets) {
        bucket.first = first;
        first += bucket.count;
        bucket.count = 0;
    }
    runs.resize(literals.size());
    for (std::size_t i = 0; i < literals.size(); ++i) {
        Bucket& bucket = buckets[bucketOf[i]];
        runs[bucket.first + bucket.count++] = literals[i].second;
    }
}

} // namespace

const std::string& Subjects::of(Subject subject) const {
    switch (subject) {
    case Subject::Serial:
        return serial;
    case Subject::Firmware:
        return firmware;
    default:
        return model;
    }
}

Subjects Subjects::read(const zelt::core::AttributeCollection& attributes) {
    // What getStringAttribute and getBooleanAttribute would find: for each key, the first entry in
    // the collection's order whose key equals it ignoring case (the collection seeks, not walks).
    static const std::string keys[4] = {attr::ModelNumber().getName(), attr::SerialNumber().getName(),
                                        attr::Firmware().getName(), attr::TCGSupported().getName()};
    return from(attributes.find(keys[0]), attributes.find(keys[1]), attributes.find(keys[2]), attributes.find(keys[3]));
}

Subjects Subjects::from(const Attribute* model, const Attribute* serial, const Attribute* firmware,
                        const Attribute* tcg) {
    // The value's bytes less the last one; "" when absent or empty.
    auto textOf = [](const Attribute* attribute, std::string& text) {
        if (attribute == nullptr || attribute->getValueSize() == 0) return;
        text.assign(reinterpret_cast<const char*>(attribute->getValue().data()), attribute->getValueSize() - 1);
        upperInPlace(text);
    };
    Subjects subjects;
    textOf(model, subjects.model);
    textOf(serial, subjects.serial);
    textOf(firmware, subjects.firmware);
    subjects.tcg = tcg != nullptr && tcg->getValueSize() != 0 && tcg->getValue().data()[0] == 1;
    return subjects;
}

bool holds(const Test& test, const Subjects& subjects) {
    const std::string& text = subjects.of(test.subject);
    if (test.kind == Kind::Prefix) return startsWithIgnoringCase(text, test.literal);
    if (std::string_view(text) != test.literal) return false;
    return secondHolds(test, subjects);
}

int chooseRow(const Family& family, const Subjects& subjects) {
    for (std::size_t r = 0; r < family.rows.size(); ++r)
        for (const Test& test : testsOf(family, family.rows[r]))
            if (holds(test, subjects)) return static_cast<int>(r);
    return Catalogue::noRow;
}

void writeRow(const Family& family, const Row& row, zelt::core::Device& device) {
    if (family.number < 1 || family.number > ProductStrings::familyCount)
        throw std::out_of_range("model table family number out of range");
    const Definitions& d = definitions();
    auto& attributes = device.getAttributes();
    attributes.setBooleanAttribute(d.korvanta, true);
    device.setStringAttribute(d.product, std::string(ProductStrings::familyCodeName[family.number - 1]));
    device.setStringAttribute(d.productFamily, std::string(row.productFamily));
    if (!row.oem.empty()) device.setStringAttribute(d.oem, std::string(row.oem));
    if (!row.configId.empty()) device.setStringAttribute(d.configId, std::string(row.configId));
    if (row.lsi) attributes.setBooleanAttribute(d.lsi, true);
    if (row.multiComponentDevice) attributes.setBooleanAttribute(d.multiComponentDevice, true);
    device.setStringAttribute(d.productProtocol, std::string(row.protocol));
    if (!row.formFactor.empty()) device.setStringAttribute(d.formFactor, std::string(row.formFactor));
}

void matchFamily(const Family& family, zelt::core::Device& device) {
    const int row = chooseRow(family, Subjects::read(device.getAttributes()));
    if (row != Catalogue::noRow) writeRow(family, family.rows[static_cast<std::size_t>(row)], device);
}

std::string_view commonOem(const Family& family) {
    if (family.rows.empty()) return {};
    const std::string_view oem = family.rows.front().oem;
    for (const Row& row : family.rows)
        if (row.oem != oem) return {};
    return oem;
}

// ---- Catalogue ----

Catalogue::Catalogue(std::span<const Family* const> families) : families_(families.begin(), families.end()) {
    if (families_.size() > maxFamilies) throw std::length_error("a catalogue holds at most 255 families");
    build();
}

const Family* Catalogue::find(int number) const {
    for (const Family* family : families_)
        if (family->number == number) return family;
    return nullptr;
}

void Catalogue::build() {
    std::vector<std::pair<std::string_view, Entry>> exact[3];
    std::vector<std::pair<std::string, Entry>> prefix[3];
    index_.resize(families_.size());
    for (std::size_t f = 0; f < families_.size(); ++f) {
        const Family& family = *families_[f];
        FamilyIndex& familyIndex = index_[f];
        if (family.tests.size() > std::numeric_limits<std::uint16_t>::max())
            throw std::length_error("a model table holds at most 65535 tests");
        familyIndex.rowOfTest.assign(family.tests.size(), std::numeric_limits<std::uint16_t>::max());
        // The index gives the ordered walk's outcome only when the rows' test ranges ascend
        // without overlapping; any other layout takes the walk.
        std::size_t next = 0;
        for (std::size_t r = 0; r < family.rows.size() && !familyIndex.walk; ++r) {
            const Row& row = family.rows[r];
            if (row.firstTest < next || std::size_t(row.firstTest) + row.testCount > family.tests.size())
                familyIndex.walk = true;
            next = std::size_t(row.firstTest) + row.testCount;
            for (std::size_t t = row.firstTest; t < next && !familyIndex.walk; ++t)
                familyIndex.rowOfTest[t] = static_cast<std::uint16_t>(r);
        }
        if (familyIndex.walk) {
            walked_.push_back(static_cast<std::uint16_t>(f));
            continue;
        }
        for (std::size_t t = 0; t < family.tests.size(); ++t) {
            if (familyIndex.rowOfTest[t] == std::numeric_limits<std::uint16_t>::max()) continue; // in no row
            const Test& test = family.tests[t];
            const Entry entry{static_cast<std::uint16_t>(f), static_cast<std::uint16_t>(t)};
            const auto subject = static_cast<std::size_t>(test.subject);
            if (isExactKind(test.kind)) {
                exact[subject].emplace_back(test.literal, entry);
            } else {
                std::string upper(test.literal);
                upperInPlace(upper);
                prefix[subject].emplace_back(std::move(upper), entry);
            }
        }
    }
    for (std::size_t s = 0; s < 3; ++s) {
        buildExact(subjects_[s], exact[s]);
        buildPrefix(subjects_[s], prefix[s]);
    }
}

void Catalogue::buildExact(SubjectIndex& index, std::vector<std::pair<std::string_view, Entry>>& literals) {
    if (literals.empty()) return;
    std::size_t size = 1;
    while (size < 2 * literals.size()) size *= 2;
    index.slots.assign(size, Slot{});
    std::vector<std::uint32_t> slotOf(literals.size());
    std::vector<bool> used(size, false);
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < literals.size(); ++i) {
        std::size_t slot = hash(literals[i].first) & (size - 1);
        while (used[slot] && index.slots[slot].key != literals[i].first) slot = (slot + 1) & (size - 1);
        used[slot] = true;
        index.slots[slot].key = literals[i].first;
        ++index.slots[slot].count;
        slotOf[i] = static_cast<std::uint32_t>(slot);
    }
    // An empty key is a real literal; unused slots are told apart by a count of zero.
    fillRuns(index.slots, slotOf, literals, index.exact);
}

void Catalogue::buildPrefix(SubjectIndex& index, std::vector<std::pair<std::string, Entry>>& literals) {
    if (literals.empty()) return;
    index.trie.assign(1, Node{});
    std::vector<std::uint32_t> nodeOf(literals.size());
    for (std::size_t i = 0; i < literals.size(); ++i) {
        std::uint32_t node = 0;
        for (char c : literals[i].first) {
            const auto byte = static_cast<unsigned char>(c);
            std::uint32_t child = index.trie[node].firstChild;
            while (child != Node::none && index.trie[child].byte != byte) child = index.trie[child].nextSibling;
            if (child == Node::none) {
                child = static_cast<std::uint32_t>(index.trie.size());
                Node added;
                added.byte = byte;
                added.nextSibling = index.trie[node].firstChild;
                index.trie.push_back(added);
                index.trie[node].firstChild = child;
            }
            node = child;
        }
        ++index.trie[node].count;
        nodeOf[i] = node;
    }
    fillRuns(index.trie, nodeOf, literals, index.prefix);
}

void Catalogue::Choice::offer(std::uint16_t family, std::uint32_t ordinal) {
    if (best[family] == noOrdinal) touched[touchedCount++] = family;
    if (ordinal < best[family]) best[family] = ordinal;
}

void Catalogue::consider(const Subjects& subjects, const SubjectIndex& index, const std::string& text,
                         Choice& choice) const {
    if (!index.slots.empty()) {
        const std::size_t mask = index.slots.size() - 1;
        const std::string_view key(text);
        for (std::size_t slot = std::hash<std::string_view>{}(key)&mask; index.slots[slot].count != 0;
             slot = (slot + 1) & mask) {
            const Slot& found = index.slots[slot];
            if (found.key != key) continue;
            for (std::uint32_t i = found.first; i < found.first + found.count; ++i) {
                const Entry& entry = index.exact[i];
                if (entry.ordinal >= choice.best[entry.family]) continue;
                if (secondHolds(families_[entry.family]->tests[entry.ordinal], subjects))
                    choice.offer(entry.family, entry.ordinal);
            }
            break;
        }
    }
    if (!index.trie.empty()) {
        std::uint32_t node = 0;
        std::size_t depth = 0;
        while (true) {
            const Node& here = index.trie[node];
            for (std::uint32_t i = here.first; i < here.first + here.count; ++i)
                choice.offer(index.prefix[i].family, index.prefix[i].ordinal);
            if (depth == text.size()) break;
            const auto byte = static_cast<unsigned char>(text[depth++]);
            std::uint32_t child = here.firstChild;
            while (child != Node::none && index.trie[child].byte != byte) child = index.trie[child].nextSibling;
            if (child == Node::none) break;
            node = child;
        }
    }
}

void Catalogue::choose(const Subjects& subjects, Choice& choice) const {
    std::fill_n(choice.best, families_.size(), noOrdinal);
    consider(subjects, subjects_[0], subjects.model, choice);
    consider(subjects, subjects_[1], subjects.serial, choice);
    consider(subjects, subjects_[2], subjects.firmware, choice);
    // The families the index cannot serve: their walk's test ordinal stands in as the best.
    for (std::uint16_t f : walked_) {
        const int row = model_tables::chooseRow(*families_[f], subjects);
        if (row != noRow) choice.offer(f, static_cast<std::uint32_t>(row));
    }
}

int Catalogue::rowOf(std::uint16_t family, const Choice& choice) const {
    // A walked family's best is already its row; an indexed one's is a test ordinal.
    const FamilyIndex& index = index_[family];
    return index.walk ? int(choice.best[family]) : index.rowOfTest[choice.best[family]];
}

void Catalogue::chooseRows(const Subjects& subjects, std::span<int> rows) const {
    if (rows.size() < families_.size()) throw std::invalid_argument("chooseRows needs a place per family");
    Choice choice;
    choose(subjects, choice);
    std::fill_n(rows.begin(), families_.size(), noRow);
    for (std::size_t t = 0; t < choice.touchedCount; ++t) rows[choice.touched[t]] = rowOf(choice.touched[t], choice);
}

int Catalogue::chooseRow(std::size_t index, const Subjects& subjects) const {
    if (index >= families_.size()) throw std::out_of_range("no family at this catalogue index");
    std::array<int, maxFamilies> rows;
    chooseRows(subjects, std::span<int>(rows.data(), families_.size()));
    return rows.at(index);
}

void Catalogue::matchAll(zelt::core::Device& device) const { matchAll(device, Subjects::read(device.getAttributes())); }

bool Catalogue::matchAll(zelt::core::Device& device, const Subjects& subjects) const {
    Choice choice;
    choose(subjects, choice);
    // Ascending family order; there are rarely more than two.
    std::sort(choice.touched, choice.touched + choice.touchedCount);
    for (std::size_t t = 0; t < choice.touchedCount; ++t) {
        const std::uint16_t f = choice.touched[t];
        writeRow(*families_[f], families_[f]->rows[static_cast<std::size_t>(rowOf(f, choice))], device);
    }
    return choice.touchedCount != 0;
}

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
