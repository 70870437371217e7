#pragma once

// Checks shared by the plug-in fuzz targets: every form of a plug-in result, printed on its own,
// is read by its reader.

#include <cstdlib>
#include <string>
#include <string_view>

#include "FormReaders.h"
#include "plugins/plugin.cliframework/ResultBase.h"

namespace fuzz {

// RFC 4180 fields: a quoted field ends at a lone quote followed by a comma, a line feed or the end;
// a bare field holds no quote and no carriage return. The text is UTF-8.
inline bool csvReadable(std::string_view text) {
    if (!zelt::core::utf8::isValid(text)) return false;
    size_t p = 0;
    bool fieldStart = true;
    while (p < text.size()) {
        if (fieldStart && text[p] == '"') {
            ++p;
            while (true) {
                if (p >= text.size()) return false;
                if (text[p] == '"') {
                    if (p + 1 < text.size() && text[p + 1] == '"') {
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                ++p;
            }
            if (p < text.size() && text[p] != ',' && text[p] != '\n') return false;
            fieldStart = false;
            continue;
        }
        if (text[p] == ',' || text[p] == '\n') fieldStart = true;
        else if (text[p] == '"' || text[p] == '\r') return false;
        else fieldStart = false;
        ++p;
    }
    return true;
}

// Prints the result in the three machine forms and aborts when a reader refuses one.
inline void checkForms(plugin::cli::ResultBase& result) {
    result.setOutputType(plugin::cli::OUTPUT_TYPE_JSON);
    if (!jsonParses(result.output(0))) std::abort();
    result.setOutputType(plugin::cli::OUTPUT_TYPE_XML);
    if (!xmlWellFormed(result.output(0))) std::abort();
    result.setOutputType(plugin::cli::OUTPUT_TYPE_CSV);
    if (!csvReadable(result.output(0))) std::abort();
    result.setOutputType(plugin::cli::OUTPUT_TYPE_TEXT);
    (void)result.output(0);
}

} // namespace fuzz
