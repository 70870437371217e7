# Writes a C++ file that holds each fixture file as a byte array (vmkmgmt_standin::fixtures::<name>).
file(WRITE ${OUTPUT} "// Generated from ${DATA_DIR}; do not edit.\n#include <cstddef>\n#include <cstdint>\nnamespace vmkmgmt_standin::fixtures {\n")
string(REPLACE "," ";" NAMES "${NAMES}")
foreach(name IN LISTS NAMES)
  file(READ ${DATA_DIR}/${name}.bin content HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
  file(APPEND ${OUTPUT} "extern const uint8_t ${name}[] = {${bytes}};\nextern const size_t ${name}_size = sizeof(${name});\n")
endforeach()
file(APPEND ${OUTPUT} "}\n")
