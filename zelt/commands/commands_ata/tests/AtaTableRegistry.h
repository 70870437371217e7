#pragma once

// The command table walked once more, as data: one entry per class row and per setter row, so
// that the sweeps reach every class and setter without a list of their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelt/commands/commands_ata/Commands_ATA.h"

namespace zelt::commands::ata::registry {

struct ClassEntry {
    std::string className;
    std::string baseName;
    bool isBase; // a base with setters of its own (built here with its class name)
    std::function<std::unique_ptr<Command>()> make;
};

struct SetterEntry {
    std::string className;
    std::string setterName;
    rules::Mask mask;
    bool takesValue;
    // Calls the setter with its all-ones value or with zero (setters without a value ignore it).
    std::function<void(Command&, bool ones)> call;
};

template <class T>
T allOnes() {
    if constexpr (std::is_same_v<T, bool>) return true;
    else return T(~T(0));
}

inline const std::vector<ClassEntry>& classEntries() {
    static const std::vector<ClassEntry> entries = {
#define VRK_ATA_CLASS(Class, Base, ...) {#Class, #Base, false, [] { return std::unique_ptr<Command>(new Class()); }},
#define VRK_ATA_CLASS_NAMED(Class, Name, Base, ...) VRK_ATA_CLASS(Class, Base)
#define VRK_ATA_BASE(Class, Base, ...) \
    {#Class, #Base, true, [] { return std::unique_ptr<Command>(new Class(#Class)); }},
#define VRK_ATA_SETTER(...)
#define VRK_ATA_ACTION(...)
#define VRK_ATA_END
#include "zelt/commands/commands_ata/CommandTable_ATA.inc"
#undef VRK_ATA_CLASS
#undef VRK_ATA_CLASS_NAMED
#undef VRK_ATA_BASE
#undef VRK_ATA_SETTER
#undef VRK_ATA_ACTION
#undef VRK_ATA_END
    };
    return entries;
}

inline const std::vector<SetterEntry>& setterEntries() {
    static const std::vector<SetterEntry> entries = {
#define VRK_ATA_CLASS(...)
#define VRK_ATA_CLASS_NAMED(...)
#define VRK_ATA_BASE(...)
#define VRK_ATA_SETTER(Class, setter, ...)                                          \
    {#Class, #setter, rules::__VA_ARGS__::mask(), true, [](Command& c, bool ones) { \
         using Arg = rules::__VA_ARGS__::Arg;                                       \
         static_cast<Class&>(c).setter(ones ? allOnes<Arg>() : Arg{});              \
     }},
#define VRK_ATA_ACTION(Class, setter, ...) \
    {#Class, #setter, rules::__VA_ARGS__::mask(), false, [](Command& c, bool) { static_cast<Class&>(c).setter(); }},
#define VRK_ATA_END
#include "zelt/commands/commands_ata/CommandTable_ATA.inc"
#undef VRK_ATA_CLASS
#undef VRK_ATA_CLASS_NAMED
#undef VRK_ATA_BASE
#undef VRK_ATA_SETTER
#undef VRK_ATA_ACTION
#undef VRK_ATA_END
    };
    return entries;
}

} // namespace zelt::commands::ata::registry
