#include "CLI/OrvexSSDFeature/Dispatch.h"

#include <array>

#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"

namespace cli::ssd {

namespace {

// Function-local statics: handler files register from their own static initialisers, in any
// order relative to this unit.
std::vector<std::span<const DispatchRow>>& registered() {
    static std::vector<std::span<const DispatchRow>> files;
    return files;
}

struct Table {
    std::array<DispatchEntry, DISPATCH_TABLE_SIZE> entries{};
    std::vector<int> conflicts;
};

// Filled at the first look-up, in registration order, so the first row of an id stays.
const Table& table() {
    static const Table filled = [] {
        Table table;
        for (const std::span<const DispatchRow>& rows : registered()) {
            for (const DispatchRow& row : rows) {
                const bool incomplete = row.entry.empty() || (row.entry.byAttribute && !row.entry.definition);
                if (row.id < 0 || row.id >= DISPATCH_TABLE_SIZE || incomplete ||
                    !table.entries[static_cast<size_t>(row.id)].empty()) {
                    table.conflicts.push_back(row.id);
                    continue;
                }
                table.entries[static_cast<size_t>(row.id)] = row.entry;
            }
        }
        return table;
    }();
    return filled;
}

}  // namespace

DispatchRows::DispatchRows(std::span<const DispatchRow> rows) {
    registered().push_back(rows);
}

const DispatchEntry* findDispatchEntry(int id) {
    if (id < 0 || id >= DISPATCH_TABLE_SIZE) {
        return nullptr;
    }
    const DispatchEntry& entry = table().entries[static_cast<size_t>(id)];
    return entry.empty() ? nullptr : &entry;
}

const std::vector<int>& dispatchConflicts() {
    return table().conflicts;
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

// The feature's unit runs the chosen command through here, so that it needs nothing of the table.
std::unique_ptr<framework::ResultBase> SSDFeature::dispatch(const framework::CommandSpec& spec,
                                                            framework::ParsedCommand& parsed) {
    const DispatchEntry* entry = findDispatchEntry(spec.id);
    if (!entry) {
        return std::make_unique<framework::NotImplementedErrorResult>(spec.id, name);
    }
    return callHandler(*this, *entry, parsed);
}

}  // namespace cli::ssd
