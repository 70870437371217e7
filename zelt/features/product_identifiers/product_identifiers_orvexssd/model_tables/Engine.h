#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/device/Device.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Model.h"

// The one engine over the constant model tables. The outcome is always that of the ordered walk:
// rows in table order, a row's tests in order, the first test that holds selects its row, and the
// row's values are written in one fixed order. The catalogue reaches the same outcome through an
// index over the literals, so the cost per drive does not grow with the number of tables.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {

// The three texts the tests look at, read once and upper-cased (a to z only, every other byte
// unchanged, nothing trimmed), and the "TCGSupported" flag.
struct Subjects {
    std::string model, serial, firmware;
    bool tcg = false;

    // Reads "ModelNumber", "SerialNumber", "Firmware" (the value's bytes less the last one, ""
    // when absent or empty) and "TCGSupported" (first byte 1). Changes nothing.
    static Subjects read(const zelt::core::AttributeCollection& attributes);
    // What read gives when these are the entries it finds (null: absent), for a caller that has
    // already walked the collection.
    static Subjects from(const zelt::core::Attribute* model, const zelt::core::Attribute* serial,
                         const zelt::core::Attribute* firmware, const zelt::core::Attribute* tcg);
    const std::string& of(Subject subject) const;
};

// Whether one test holds for these subjects. A pattern that does not compile, or a match the
// regular-expression engine gives up on, is false; std::bad_alloc passes.
bool holds(const Test& test, const Subjects& subjects);

// The ordered walk: the index into family.rows of the first row with a test that holds, or -1.
int chooseRow(const Family& family, const Subjects& subjects);

// The writes of a row in the fixed order: "Korvanta" true, "Product" (the family's code name),
// "ProductFamily", "OEM", "ConfigID", "LSI" true, "MultiComponentDevice" true,
// "ProductProtocol", "FormFactor"; columns the row does not have are skipped.
void writeRow(const Family& family, const Row& row, zelt::core::Device& device);

// One family on its own: read the subjects, choose, write.
void matchFamily(const Family& family, zelt::core::Device& device);

// The OEM every row of the family writes; empty when the rows differ, when one writes none, or
// when the family has no rows.
std::string_view commonOem(const Family& family);

// A set of families in matchAll's order, with an index built once over all their literals. The
// production catalogue holds the 123 tables; tests build others from fixture families.
class Catalogue {
public:
    static constexpr std::size_t maxFamilies = 255;
    static constexpr int noRow = -1;

    // The families must outlive the catalogue. More than maxFamilies: std::length_error.
    explicit Catalogue(std::span<const Family* const> families);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    std::span<const Family* const> families() const { return families_; }
    // The family with that number, or null.
    const Family* find(int number) const;

    // For every family, in order, the index of the row the ordered walk would choose, or noRow.
    // rows must hold families().size() entries.
    void chooseRows(const Subjects& subjects, std::span<int> rows) const;
    // The same for the family at place `index` of families().
    int chooseRow(std::size_t index, const Subjects& subjects) const;

    // Every family in order, each writing its chosen row: subjects read once, rows chosen, then
    // written in ascending family order. An exception from a write stops every later write.
    void matchAll(zelt::core::Device& device) const;
    // The same with the subjects already read from the device; true when a row was written.
    bool matchAll(zelt::core::Device& device, const Subjects& subjects) const;

private:
    // One place where a literal stands: the family's place in families_ and the test's ordinal
    // in that family's flat test array.
    struct Entry {
        std::uint16_t family;
        std::uint16_t ordinal;
    };
    // Open addressing over the distinct exact literals; each slot names its run of entries.
    struct Slot {
        std::string_view key;
        std::uint32_t first = 0, count = 0;
    };
    // A byte trie over the prefix literals, upper-cased; siblings are a linked list.
    struct Node {
        static constexpr std::uint32_t none = 0xFFFFFFFFu;
        std::uint32_t firstChild = none, nextSibling = none;
        std::uint32_t first = 0, count = 0; // the run of prefix entries ending at this node
        unsigned char byte = 0;
    };
    struct SubjectIndex {
        std::vector<Slot> slots; // empty or a power of two in size
        std::vector<Entry> exact;
        std::vector<Node> trie; // empty, or [0] is the root
        std::vector<Entry> prefix;
    };
    struct FamilyIndex {
        std::vector<std::uint16_t> rowOfTest; // row index per test ordinal
        bool walk = false; // rows not laid out in ascending test ranges: take the ordered walk
    };

    void build();
    void buildExact(SubjectIndex& index, std::vector<std::pair<std::string_view, Entry>>& literals);
    void buildPrefix(SubjectIndex& index, std::vector<std::pair<std::string, Entry>>& literals);
    // The best (smallest) ordinal per family found so far, and the families that have one.
    struct Choice {
        std::uint32_t best[maxFamilies];
        std::uint16_t touched[maxFamilies];
        std::size_t touchedCount = 0;
        void offer(std::uint16_t family, std::uint32_t ordinal);
    };
    void choose(const Subjects& subjects, Choice& choice) const;
    void consider(const Subjects& subjects, const SubjectIndex& index, const std::string& text, Choice& choice) const;
    // The row of a family the choice touched.
    int rowOf(std::uint16_t family, const Choice& choice) const;

    std::vector<const Family*> families_;
    std::vector<FamilyIndex> index_;
    std::vector<std::uint16_t> walked_; // places of the families that take the ordered walk
    SubjectIndex subjects_[3]; // by Subject
};

// The 123 families, in order.
const Catalogue& catalogue();
// Family 1 to 123; another number: std::out_of_range.
const Family& family(int number);

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
