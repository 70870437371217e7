#pragma once

// The settings a controller keeps (DriveState.h keeps them per controller, in the state file): what
// a setting's set command set, which its show then reports, and the NVMe features a Set Features
// command set, which Get Features reports as a controller does.
//
// - A setting with a show of its own (keptSettingNames): each property the set sends is kept as the
//   show words it ("on" shows "On", a read-only/write mode number its mode's name), and the show
//   reports it in place of the value as shipped, for the current and the saved value (a "Select"
//   of the default or of the capabilities reports what it did). A set of the timestamp is the
//   host's: its origin then says so.
// - An NVMe feature (by feature id, and by namespace id for a namespace-specific one): the current
//   value (Dword 11 of the set), and its saved value when the set was saved ("Save" true or 1). Get
//   Features reports, in Completion Dword 0, the current value (Select 0 or none), the default (1:
//   0, the simulated controller's default of every feature), the saved value (2: the default when
//   none was saved) or the capabilities (3: saveable and changeable, and namespace specific where
//   the feature is).
// - The named feature settings set a field of their feature's current value: AggregationThreshold
//   bits 7:0 and AggregationTime bits 15:8 of Interrupt Coalescing (08h), TempThreshold (Celsius)
//   the threshold in Kelvin, bits 15:0, of Temperature Threshold (04h); of Asynchronous Event
//   Configuration (0Bh), SMARTHealthCriticalWarningsConfiguration bits 7:0 and, true or false,
//   NamespaceAttributeNoticesConfiguration bit 8, FirmwareActivationNoticesConfiguration bit 9 and
//   TelemetryLogNoticesConfiguration bit 10.
// - The error injection (OCPErrorInjection): its set, a method, keeps the number of entries it
//   took in (from its file or its list), which its show reports as "ErrorInjectionEntries".
// - A controller level reset: every feature's current value becomes its saved one (the default when
//   none was saved), and the timestamp is cleared to zero again; the other settings stay.
//
// In the state file, on the controller's object:
//   <Object name="Setting" key="<request name>"><Property name="<property>" value="<as shown>"/> ...</Object>
//   <Object name="Feature" key="<feature id>"><Property name="NamespaceId" value="<id>"/>
//     <Property name="Current" value="<dword>"/><Property name="Saved" value="<dword>"/></Object>
//   (Current and Saved each only when set.)

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "standins/features_library/Request.h"

namespace zelt::core::xml {
class XmlObject;
}

namespace standin::features {

struct KeptSettings {
    struct Feature {
        std::optional<uint32_t> current;
        std::optional<uint32_t> saved;
    };
    std::map<std::string, std::map<std::string, std::string>> values; // by request name: property, as shown
    std::map<std::pair<uint32_t, uint32_t>, Feature> features; // by feature id and namespace id
};

// True when the request sets or shows a kept setting, gets or sets an NVMe feature, or sets or
// shows the error injection.
bool usesSettings(const Request& request);

// Keeps what a set of a kept setting sets; false when the request sets none.
bool keepSetting(const Request& request, KeptSettings& settings);

// Keeps the number of entries that a set of the error injection took in (InputFiles.h), which its
// show reports as "ErrorInjectionEntries"; false when it was that already.
bool keepErrorInjection(size_t entries, KeptSettings& settings);

// Puts the kept values of the setting that the query shows into one drive's object of its answer.
void showSettings(const Request& request, const KeptSettings& settings, zelt::core::xml::XmlObject& drive);

// Carries out a Get or Set Features request ("NVMeFeatures" method) and returns its Completion
// Dword 0 ("0x" and eight hexadecimal digits); `changed` is set when a set changed a value.
std::string featureCompletion(const Request& request, KeptSettings& settings, bool& changed);

// What a controller level reset does to the settings; false when it changes none.
bool resetSettings(KeptSettings& settings);

// One object of a controller in the state file: false when it is a "Setting" or "Feature" object
// that does not read as one; `taken` tells whether it was one of them.
bool readSettingObject(const zelt::core::xml::XmlObject& object, KeptSettings& settings, bool& taken);
void writeSettings(zelt::core::xml::XmlObject& controller, const KeptSettings& settings);

} // namespace standin::features
