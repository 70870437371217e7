#pragma once

// The table by which SSDFeature::run picks a handler: one entry per command id 0 to 127.
//
// Each handler file (CLI/OrvexSSDFeature/Handlers*.cpp) defines its SSDFeature handler functions
// and registers its own rows with one DispatchRows object at namespace scope:
//
//     constexpr DispatchRow queryRowList[] = {
//         requestNameRow(0, &SSDFeature::showProperties, "KorvantaSSD"),
//         attributeRow(1, &SSDFeature::setProperty, "NVMeFeatures", &zelt::features::properties::AggregationThreshold),
//         parsedCommandRow(72, &SSDFeature::startScan),
//     };
//     const DispatchRows queryRows(queryRowList);
//
// so files written at the same time add rows without touching one another's lines. The files are
// registered before main runs and their rows enter the table at the first look-up. An id without a row
// is answered with NotImplementedErrorResult. A row outside 0 to 127, without a handler (or an
// attribute row without its definition), or for an id that a row already holds, is refused (the
// first row stays) and listed by dispatchConflicts(), which the table test checks to be empty.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "CLI/OrvexSSDFeature.h"

namespace cli::ssd {

using RequestNameHandler = std::unique_ptr<framework::ResultBase> (SSDFeature::*)(std::string,
                                                                                  framework::ParsedCommand&);
using AttributeHandler = std::unique_ptr<framework::ResultBase> (SSDFeature::*)(zelt::core::Attribute, std::string,
                                                                                framework::ParsedCommand&);
using ParsedCommandHandler = std::unique_ptr<framework::ResultBase> (SSDFeature::*)(framework::ParsedCommand&);

inline constexpr int DISPATCH_TABLE_SIZE = 128;

// One table entry: exactly one handler pointer is set in a filled entry. The request name is
// handed to the handler as a copy of its own; the definition is made anew for each call.
struct DispatchEntry {
    RequestNameHandler byRequestName = nullptr;
    AttributeHandler byAttribute = nullptr;
    ParsedCommandHandler byParsedCommand = nullptr;
    const char* requestName = nullptr;
    Definition definition = nullptr;

    bool empty() const { return !byRequestName && !byAttribute && !byParsedCommand; }
};

struct DispatchRow {
    int id;
    DispatchEntry entry;
};

constexpr DispatchRow requestNameRow(int id, RequestNameHandler handler, const char* requestName) {
    return {id, {handler, nullptr, nullptr, requestName, nullptr}};
}
constexpr DispatchRow attributeRow(int id, AttributeHandler handler, const char* requestName, Definition definition) {
    return {id, {nullptr, handler, nullptr, requestName, definition}};
}
constexpr DispatchRow parsedCommandRow(int id, ParsedCommandHandler handler) {
    return {id, {nullptr, nullptr, handler, nullptr, nullptr}};
}

// Registers a handler file's rows when constructed (at static initialisation). The rows must be
// static: the table is filled from them only when the first command is dispatched, so a start
// that runs no drive command copies none of them.
class DispatchRows {
public:
    explicit DispatchRows(std::span<const DispatchRow> rows);
};

// The entry of an id, or null when the id has no handler.
const DispatchEntry* findDispatchEntry(int id);

// Ids of refused rows (out of range or already taken), in registration order.
const std::vector<int>& dispatchConflicts();

// Calls the entry's handler on the feature; the caller checked that the entry is filled.
std::unique_ptr<framework::ResultBase> callHandler(SSDFeature& feature, const DispatchEntry& entry,
                                                   framework::ParsedCommand& parsed);

}  // namespace cli::ssd
