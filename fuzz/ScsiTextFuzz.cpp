// libFuzzer target: the SCSI text and XML forms over any CDB of 0 to 40 bytes. The first byte
// picks the direction flags; the rest (at most 40 bytes) is the CDB. Every layout must read only
// inside the CDB (AddressSanitizer sees the CDB's own allocation) and always finish.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "zelt/commands/commands_scsi/Commands_SCSI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    zelt::commands::scsi::GenericCommand command;
    command.getFlags().DataIn = data[0] & 1;
    command.getFlags().DataOut = data[0] & 2;
    command.getFlags().DataNone = data[0] & 4;
    const size_t length = std::min<size_t>(size - 1, 40);
    command.getCdb() = zelt::core::Payload(data + 1, length);
    const std::string text = command.toString();
    if (text.find("Typical " + std::to_string(length) + "-byte CDB") == std::string::npos) __builtin_trap();
    const std::string xml = command.toXmlObject()->write();
    if (xml.find("size=\"" + std::to_string(length) + "\"") == std::string::npos) __builtin_trap();
    return 0;
}
