/*
 * Expands the row list of the header twice, into one builder function for each row and into the
 * constant table that statusTable hands out. Both come from the same rows, so a builder and its
 * table entry agree.
 */
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"

namespace zelt::protocol_results::nvme::status {

core::Status makeCommandSpecific(int32_t code, const std::string& message) {
    return core::Status(commandSpecificCategory, code, message);
}
core::Status makeGeneric(int32_t code, const std::string& message) {
    return core::Status(genericCategory, code, message);
}
core::Status makeMediaError(int32_t code, const std::string& message) {
    return core::Status(mediaErrorCategory, code, message);
}
core::Status makePathError(int32_t code, const std::string& message) {
    return core::Status(pathErrorCategory, code, message);
}

// The row writeFault, 2, 0x80 becomes a function that returns category 24, code 128 and its
// message.
#define ZELT_NVME_STATUS_DEFINE(name, sct, sc, message) \
    core::Status name() { return core::Status(categoryOf(sct), sc, message); }
ZELT_NVME_STATUS_ROWS(ZELT_NVME_STATUS_DEFINE)
#undef ZELT_NVME_STATUS_DEFINE

namespace {
#define ZELT_NVME_STATUS_ROW(name, sct, sc, message) StatusRow{#name, sct, sc, message, &name},
constexpr StatusRow rows[] = {ZELT_NVME_STATUS_ROWS(ZELT_NVME_STATUS_ROW)};
#undef ZELT_NVME_STATUS_ROW
} // namespace

std::span<const StatusRow> statusTable() { return rows; }

} // namespace zelt::protocol_results::nvme::status
