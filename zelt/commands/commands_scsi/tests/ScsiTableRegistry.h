#pragma once

// The SCSI command table walked once more, as data: one entry per class row and per setter row.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelt/commands/commands_scsi/Commands_SCSI.h"

namespace zelt::commands::scsi::registry {

struct ClassEntry {
    std::string className;
    std::string categoryName;
    size_t cdbLength;
    std::function<std::unique_ptr<Command>()> make;
};

struct SetterEntry {
    std::string className;
    std::string setterName;
    rules::Mask mask;
    uint64_t allOnes; // the setter's all-ones argument, widened
    std::function<void(Command&, bool ones)> call;
};

template <class T>
T allOnes() {
    if constexpr (std::is_same_v<T, bool>) return true;
    else return T(~T(0));
}

inline const std::vector<ClassEntry>& classEntries() {
    static const std::vector<ClassEntry> entries = {
#define VRK_SCSI_CLASS(Class, Category, length, ...) \
    {#Class, #Category, length, [] { return std::unique_ptr<Command>(new Class()); }},
#define VRK_SCSI_SETTER(...)
#define VRK_SCSI_END
#include "zelt/commands/commands_scsi/CommandTable_SCSI.inc"
#undef VRK_SCSI_CLASS
#undef VRK_SCSI_SETTER
#undef VRK_SCSI_END
    };
    return entries;
}

inline const std::vector<SetterEntry>& setterEntries() {
    static const std::vector<SetterEntry> entries = {
#define VRK_SCSI_CLASS(...)
#define VRK_SCSI_SETTER(Class, setter, ...)                                                     \
    {#Class, #setter, rules::__VA_ARGS__::mask(), uint64_t(allOnes<rules::__VA_ARGS__::Arg>()), \
     [](Command& c, bool ones) {                                                                \
         using Arg = rules::__VA_ARGS__::Arg;                                                   \
         static_cast<Class&>(c).setter(ones ? allOnes<Arg>() : Arg{});                          \
     }},
#define VRK_SCSI_END
#include "zelt/commands/commands_scsi/CommandTable_SCSI.inc"
#undef VRK_SCSI_CLASS
#undef VRK_SCSI_SETTER
#undef VRK_SCSI_END
    };
    return entries;
}

} // namespace zelt::commands::scsi::registry
