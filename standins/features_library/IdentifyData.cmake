# The identify data and log pages that the simulated library answers with: the bytes in data/*.bin, compiled in as
# arrays so that no run depends on a file beside the library.
set(VRK_STANDIN_DATA_FILES ata_identify nvme_id_ctrl nvme_id_ns1 nvme_id_ns2 nvme_ns_descs
                           nvme_smart_log nvme_error_log nvme_fw_log nvme_effects_log)
set(VRK_STANDIN_DATA_ARRAYS "")
set(VRK_STANDIN_DATA_ROWS "")
foreach(stem IN LISTS VRK_STANDIN_DATA_FILES)
  set(file ${CMAKE_CURRENT_SOURCE_DIR}/data/${stem}.bin)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND VRK_STANDIN_DATA_ARRAYS "const uint8_t ${stem}[] = {${bytes}};\n")
  string(APPEND VRK_STANDIN_DATA_ROWS "    {\"${stem}\", ${stem}},\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/IdentifyDataFiles.cpp CONTENT [[
// Made by IdentifyData.cmake from data/*.bin.
#include <cstdint>
#include <span>
#include <string>

#include "standins/features_library/IdentifyData.h"

namespace standin::features {
namespace {
@VRK_STANDIN_DATA_ARRAYS@
struct DataFile { const char* stem; std::span<const uint8_t> bytes; };
const DataFile dataFiles[] = {
@VRK_STANDIN_DATA_ROWS@};
} // namespace

std::span<const uint8_t> fixtureBytes(const std::string& stem) {
    for (const DataFile& file : dataFiles) {
        if (stem == file.stem) return file.bytes;
    }
    return {};
}
} // namespace standin::features
]] @ONLY)
target_sources(features_library_engine PRIVATE IdentifyData.cpp ${CMAKE_CURRENT_BINARY_DIR}/IdentifyDataFiles.cpp)
