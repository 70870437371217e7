#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The shape every product model table shares: a family is an ordered list of rows, a row an
// ordered list of tests (OR) and the values it writes. All tables are constant data walked by
// one engine (Engine.h); nothing here is built at start-up.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {

enum class Kind : std::uint8_t {
    Exact, // the model text equals the literal, same length, same bytes
    Prefix, // the subject begins with the literal, ASCII case ignored
    ExactAndPattern, // Exact, then the whole serial text matches `pattern`
    ExactAndTcg, // Exact, then the "TCGSupported" flag equals `tcg`
};

enum class Subject : std::uint8_t { Model, Serial, Firmware };

struct Test {
    Kind kind;
    Subject subject; // Model for every kind but Prefix
    std::string_view literal; // upper case for the exact kinds
    std::string_view pattern; // ExactAndPattern only
    bool tcg; // ExactAndTcg only: the flag value the row requires
};

// One row: its tests are tests[firstTest, firstTest + testCount) of its family. An empty
// text column is not written; "Korvanta" and "Product" are written by every row.
struct Row {
    std::uint16_t firstTest;
    std::uint16_t testCount;
    std::string_view productFamily; // the marketing string, always written
    std::string_view oem; // "Generic", a customer, or empty
    std::string_view configId; // a literal of the table, or empty
    bool lsi;
    bool multiComponentDevice;
    std::string_view protocol; // always written
    std::string_view formFactor; // or empty
};

struct Family {
    std::uint8_t number; // 1 to 123, the place in matchAll's order
    std::span<const Test> tests;
    std::span<const Row> rows;
};

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
