#pragma once

// The output forms of a result by name. ResultBase and the interfaces keep the
// plain int (its values are part of the contract); code compares and sets it
// through these names instead of bare numbers. Scoped, so that the short names
// stay out of the namespace.

namespace cli::framework {

enum class OutputType : int {
    Text = 0,
    NvmXml = 1,
    Esx = 2,
    TextTable = 3,
    Json = 4,
    Csv = 5,
};

constexpr int toInt(OutputType type) { return static_cast<int>(type); }

} // namespace cli::framework
