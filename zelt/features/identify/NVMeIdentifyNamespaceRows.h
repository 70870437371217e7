// Hand-aligned rows, one per line: the formatter leaves this file as it is.
// clang-format off
#pragma once

// The Identify Namespace data structure, bytes 0 to 191, by version gate. Bytes 30 to 127 exist
// only from NVMe 1.2 on; all 16 LBA formats are shown, decoded up to NLBAF (byte 25).

#include "zelt/features/identify/IdentifyRows.h"

namespace zelt::features::identify::nvme::namespaceRows {

using namespace rows;

inline constexpr size_t structureSize = 4096;

// Offsets within one 4-byte LBA format.
inline constexpr Row lbaFormatRows[] = {
    O(0, 4, Format::HexMin, 8, Decoded, 0, "Bytes {l}:{f}", "LBA Format {n} Support"),
    P(0, 4, 26, 6, Format::HexMin, 1, 0, 0, "Bits 31:26", "Reserved"),
    P(0, 4, 24, 2, Format::HexSuffix, RelativePerformance, 0, 0, "Bits 25:24", "Relative Performance"),
    P(0, 4, 16, 8, Format::HexMin, 2, 0, 0, "Bits 23:16", "LBA Data Size"),
    P(0, 4, 0, 16, Format::HexMin, 4, 0, 0, "Bits 15:0", "Metadata Size"),
    O(0, 4, Format::HexMin, 8, 0, Decoded, "Bytes {l}:{f}", "LBA Format {n} Support (N/A)"),
};
inline constexpr Group lbaFormats{CountRule::Fixed, 0, 0, 16, 0, 0, 25, lbaFormatRows};

inline constexpr Row table[] = {
    O(  0, 8, Format::Dec,      0, 0,       0,   "Bytes 07:00", "Namespace Size"),
    O(  8, 8, Format::Dec,      0, 0,       0,   "Bytes 15:08", "Namespace Capacity"),
    O( 16, 8, Format::Dec,      0, 0,       0,   "Bytes 23:16", "Namespace Utilization"),
    O( 24, 1, Format::HexMin,   2, 0,       0,   "Byte 24", "Namespace Features"),
    P( 24, 1, 5, 3, Format::Dec, 0, 0,      0,   "Bits 7:5", "Reserved"),
    P( 24, 1, 4, 1, Format::Dec, 0, V14,    0,   "Bit 4", "NPWG, NPWA, NPDG, NPDA, NOWS Fields Support"),
    P( 24, 1, 3, 1, Format::Dec, 0, V13,    0,   "Bit 3", "Non-Zero NGUID and EUI64 Non-Reuse Support"),
    P( 24, 1, 2, 1, Format::Dec, 0, V12,    0,   "Bit 2", "Unwritten Logical Block Error Support"),
    P( 24, 1, 1, 1, Format::Dec, 0, V12,    0,   "Bit 1", "NAWUN, NAWUPF, NACWU Fields Support"),
    P( 24, 1, 0, 1, Format::Dec, 0, 0,      0,   "Bit 0", "Thin Provisioning Support"),
    O( 25, 1, Format::HexMin,   2, 0,       0,   "Byte 25", "Number of LBA Formats"),
    O( 26, 1, Format::HexMin,   2, 0,       0,   "Byte 26", "Formatted LBA Size"),
    P( 26, 1, 5, 3, Format::Dec, 0, 0,      0,   "Bits 7:5", "Reserved"),
    P( 26, 1, 4, 1, Format::Dec, 0, 0,      0,   "Bit 4", "Metadata transfer bit"),
    P( 26, 1, 0, 4, Format::Dec, 0, 0,      0,   "Bits 0:3", "LBA Format Support"),
    O( 27, 1, Format::HexMin,   2, 0,       0,   "Byte 27", "Metadata Capabilities"),
    P( 27, 1, 2, 6, Format::Dec, 0, 0,      0,   "Bits 7:2", "Reserved"),
    P( 27, 1, 1, 1, Format::Dec, 0, 0,      0,   "Bit 1", "Metadata transfered as part of a separate buffer support"),
    P( 27, 1, 0, 1, Format::Dec, 0, 0,      0,   "Bit 0", "Metadata transfered part of extended data LBA Support"),
    O( 28, 1, Format::HexMin,   2, 0,       0,   "Byte 28", "End-to-end Data Protection Capabilities"),
    P( 28, 1, 5, 3, Format::Dec, 0, 0,      0,   "Bits 7:5", "Reserved"),
    P( 28, 1, 4, 1, Format::Dec, 0, 0,      0,   "Bit 4", "Protection Info transfered as last 8 bytes of metadata Support"),
    P( 28, 1, 3, 1, Format::Dec, 0, 0,      0,   "Bit 3", "Protection Info transfered as first 8 bytes of metadata Support"),
    P( 28, 1, 2, 1, Format::Dec, 0, 0,      0,   "Bit 2", "Protection Type 3 Support"),
    P( 28, 1, 1, 1, Format::Dec, 0, 0,      0,   "Bit 1", "Protection Type 2 Support"),
    P( 28, 1, 0, 1, Format::Dec, 0, 0,      0,   "Bit 0", "Protection Type 1 Support"),
    O( 29, 1, Format::HexMin,   2, 0,       0,   "Byte 29", "End-to-end Data Protection Type Settings"),
    P( 29, 1, 4, 4, Format::HexMin, 1, 0,   0,   "Bits 7:4", "Reserved"),
    P( 29, 1, 3, 1, Format::DecSuffix, ProtectionTransfer, 0, 0, "Bit 3", "Protection Information Transfer"),
    P( 29, 1, 0, 3, Format::DecSuffix, ProtectionType, 0, 0, "Bits 2:0", "Protection Type Information"),
    O( 30, 1, Format::HexDigits, 2, V12,    0,   "Byte 30", "Namespace Multi-path I/O and Sharing Capabilities"),
    P( 30, 1, 1, 7, Format::HexMin, 1, 0,   0,   "Bits 7:1", "Reserved"),
    P( 30, 1, 0, 1, Format::Dec, 0, 0,      0,   "Bit 0", "Namespace is Private/Shared"),
    O( 31, 1, Format::HexMin,   2, V12,     0,   "Byte 31", "Reservation Capabilities"),
    P( 31, 1, 7, 1, Format::Dec, 0, V13,    0,   "Bit 7", "Ignore Existing Key Revision Support"),
    P( 31, 1, 6, 1, Format::Dec, 0, 0,      0,   "Bit 6", "Exclusive Access All Registrants supported"),
    P( 31, 1, 5, 1, Format::Dec, 0, 0,      0,   "Bit 5", "Write Exclusive All Registrants supported"),
    P( 31, 1, 4, 1, Format::Dec, 0, 0,      0,   "Bit 4", "Exclusive Access Registrants Only supported "),
    P( 31, 1, 3, 1, Format::Dec, 0, 0,      0,   "Bit 3", "Write Exclusive Registrants Only supported"),
    P( 31, 1, 2, 1, Format::Dec, 0, 0,      0,   "Bit 2", "Exclusive Access supported"),
    P( 31, 1, 1, 1, Format::Dec, 0, 0,      0,   "Bit 1", "Write Exclusive supported"),
    P( 31, 1, 0, 1, Format::Dec, 0, 0,      0,   "Bit 0", "Persist Through Power Loss Support"),
    O( 32, 1, Format::HexMin,   2, V12,     0,   "Byte 32", "Format Progress Indicator"),
    P( 32, 1, 7, 1, Format::Dec, 0, 0,      0,   "Bit 7", "Supported"),
    P( 32, 1, 0, 7, Format::Dec, 0, 0,      0,   "Bits 6:0", "Percentage Remaining"),
    O( 33, 1, Format::HexMin,   2, V12|V13, 0,   "Byte 33", "Deallocate Logical Block Features"),
    P( 33, 1, 5, 3, Format::HexMin, 1, 0,   0,   "Bits 7:5", "Reserved"),
    P( 33, 1, 4, 1, Format::Dec, 0, 0,      0,   "Bit 4", "Guard Field for Deallocated Logical Blocks Value"),
    P( 33, 1, 3, 1, Format::Dec, 0, 0,      0,   "Bit 3", "Deallocate Bit in Write Zeroes Command Supported"),
    P( 33, 1, 0, 3, Format::Dec, 0, 0,      0,   "Bits 2:0", "Deallocated Logical Block and Metadata Value"),
    O( 33, 1, Format::Empty,    0, V12,     V13, "Byte 33", "Reserved"),
    O( 34, 2, Format::HexMin,   4, V12,     0,   "Bytes 35:34", "Namespace Atomic Write Unit Normal"),
    O( 36, 2, Format::HexMin,   4, V12,     0,   "Bytes 37:36", "Namespace Atomic Write Unit Power Fail"),
    O( 38, 2, Format::HexMin,   4, V12,     0,   "Bytes 39:38", "Namespace Atomic Compare & Write Unit"),
    O( 40, 2, Format::HexMin,   4, V12,     0,   "Bytes 41:40", "Namespace Atomic Boundary Size Normal"),
    O( 42, 2, Format::HexMin,   4, V12,     0,   "Bytes 43:42", "Namespace Atomic Boundary Offset"),
    O( 44, 2, Format::HexMin,   4, V12,     0,   "Bytes 45:44", "Namespace Atomic Boundary Size Power Fail"),
    O( 46, 2, Format::HexMin,   4, V12|V13, 0,   "Bytes 47:46", "Namespace Optimal I/O Boundary"),
    O( 46, 2, Format::Empty,    0, V12,     V13, "Bytes 47:46", "Reserved"),
    O( 48, 16, Format::Hex128,  0, V12,     0,   "Bytes 63:48", "NVM Capacity"),
    O( 64, 2, Format::HexMin,   4, V12|V14, 0,   "Bytes 65:64", "Namespace Preferred Write Granularity"),
    O( 66, 2, Format::HexMin,   4, V12|V14, 0,   "Bytes 67:66", "Namespace Preferred Write Alignment"),
    O( 68, 2, Format::HexMin,   4, V12|V14, 0,   "Bytes 69:68", "Namespace Preferred Deallocate Granularity"),
    O( 70, 2, Format::HexMin,   4, V12|V14, 0,   "Bytes 71:70", "Namespace Preferred Deallocate Alignment"),
    O( 72, 2, Format::HexMin,   4, V12|V14, 0,   "Bytes 73:72", "Namespace Optimal Write Size"),
    O( 74, 18, Format::Empty,   0, V12|V14, 0,   "Bytes 91:74", "Reserved"),
    O( 92, 4, Format::HexMin,   8, V12|V14, 0,   "Bytes 95:92", "ANA Group Identifier"),
    O( 96, 3, Format::Empty,    0, V12|V14, 0,   "Bytes 98:96", "Reserved"),
    O( 99, 1, Format::HexMin,   2, V12|V14, 0,   "Byte 99", "Namespace Attributes"),
    P( 99, 1, 1, 7, Format::HexMin, 1, 0,   0,   "Bits 7:1", "Reserved"),
    P( 99, 1, 0, 1, Format::Dec, 0, 0,      0,   "Bit 0", "Write Protected"),
    O(100, 2, Format::HexMin,   4, V12|V14, 0,   "Bytes 101:100", "NVM Set Identifier"),
    O(102, 2, Format::HexMin,   4, V12|V14, 0,   "Bytes 103:102", "Endurance Group Identifer"),
    O( 64, 40, Format::Empty,   0, V12,     V14, "Bytes 103:64", "Reserved"),
    O(104, 16, Format::Hex128,  0, V12,     0,   "Bytes 119:104", "Namespace Globally Unique Identifier"),
    P(104, 8, 0, 0, Format::HexMin, 16, 0,  0,   "Bytes 111:104", "Vendor Specific Extension"),
    P(112, 3, 0, 0, Format::HexMin, 6, 0,   0,   "Bytes 114:112", "Organizationally Unique Identifier"),
    P(115, 5, 0, 0, Format::HexMin, 10, 0,  0,   "Bytes 119:115", "Extension Identifier"),
    O(120, 8, Format::HexMin,  16, V12,     0,   "Bytes 127:120", "IEEE Extended Unique Identifier"),
    G(128, 4, lbaFormats),
};


static_assert(fieldsInside(table, 192)); // nothing beyond the 16th LBA format is read

} // namespace zelt::features::identify::nvme::namespaceRows
