#include "CLI/OrvexSSDFeature/Dispatch.h"

#include <array>

namespace cli::ssd {

namespace {

// Function-local statics: handler files register from their own static initialisers, in any
// order relative to this unit.
std::array<DispatchEntry, DISPATCH_TABLE_SIZE>& table() {
    static std::array<DispatchEntry, DISPATCH_TABLE_SIZE> entries{};
    return entries;
}

std::vector<int>& conflicts() {
    static std::vector<int> ids;
    return ids;
}

}  // namespace

DispatchRows::DispatchRows(std::initializer_list<DispatchRow> rows) {
    for (const DispatchRow& row : rows) {
        const bool incomplete = row.entry.empty() || (row.entry.byAttribute && !row.entry.definition);
        if (row.id < 0 || row.id >= DISPATCH_TABLE_SIZE || incomplete || !table()[static_cast<size_t>(row.id)].empty()) {
            conflicts().push_back(row.id);
            continue;
        }
        table()[static_cast<size_t>(row.id)] = row.entry;
    }
}

const DispatchEntry* findDispatchEntry(int id) {
    if (id < 0 || id >= DISPATCH_TABLE_SIZE) {
        return nullptr;
    }
    const DispatchEntry& entry = table()[static_cast<size_t>(id)];
    return entry.empty() ? nullptr : &entry;
}

const std::vector<int>& dispatchConflicts() {
    return conflicts();
}

std::unique_ptr<framework::ResultBase> callHandler(SSDFeature& feature, const DispatchEntry& entry,
                                                   framework::ParsedCommand& parsed) {
    if (entry.byRequestName) {
        return (feature.*entry.byRequestName)(std::string(entry.requestName ? entry.requestName : ""), parsed);
    }
    if (entry.byAttribute) {
        return (feature.*entry.byAttribute)(entry.definition(), std::string(entry.requestName ? entry.requestName : ""),
                                            parsed);
    }
    return (feature.*entry.byParsedCommand)(parsed);
}

}  // namespace cli::ssd
