/*
 * Defines the constructors, the text form and, by expanding the table of statuses, one factory
 * function per row.
 */
#include "zelt/core/Status.h"

namespace zelt::core {

Status::Status() : category_(0), code_(0), fixed_("Completed successfully.") {}

Status::Status(int32_t category, int32_t code, const std::string& message)
    : category_(category), code_(code), message_(message) {}

std::string Status::toString() const {
    return "Category: " + std::to_string(category_) + "\nCode: " + std::to_string(code_) + "\nMessage: " + getMessage();
}

// The FixedText argument selects the constructor that keeps a pointer to the literal.
#define ZELT_STATUS_DEFINE(name, category, code, message) \
    Status Status::name() { return Status(category, code, message, FixedText{}); }
ZELT_STATUS_FACTORIES(ZELT_STATUS_DEFINE)
#undef ZELT_STATUS_DEFINE

} // namespace zelt::core
