/*
 * Looks up a token type's display name in a table indexed by the enum's number.
 */
#include "plugins/plugin.cliframework/Token.h"

namespace plugin::cli {

std::string tokenTypeToString(TokenType kind) {
    // The order must follow the values of TokenType, and the bound below must grow with the table.
    static const char* const names[] = {"UNKNOWN", "Value", "Verb", "Option", "Target", "Property", "Equal", "Comma"};
    const auto index = static_cast<int32_t>(kind);
    if (index < 0 || index > 7) return {};
    return names[index];
}

} // namespace plugin::cli
