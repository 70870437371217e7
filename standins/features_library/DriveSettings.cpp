#include "standins/features_library/DriveSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "zelt/core/Strings.h"
#include "zelt/core/xml/XmlObject.h"

namespace standin::features {

namespace {

namespace xml = zelt::core::xml;
using zelt::core::Strings;

// The settings whose set the stand-in answers and whose show it has (ReplyTable.cpp).
constexpr const char* keptSettingNames[] = {"LedActivity", "Timestamp",   "OCPReadOnlyWriteMode", "VoskErrorInjection",
                                            "OCPIEEESilo", "OCPPLPCheck", "OCPDSSDPowerState",    "SCTFeatureControl"};
// The error injection's set is a method, whose entries the request names (InputFiles.h); its show
// reports how many there are.
constexpr const char* errorInjectionSetting = "OCPErrorInjection";
constexpr const char* errorInjectionEntries = "ErrorInjectionEntries";
constexpr size_t maximumErrorInjectionEntries = 127;
constexpr const char* settingObject = "Setting";
constexpr const char* featureObject = "Feature";
constexpr const char* timestampSetting = "Timestamp";
constexpr const char* timestampOrigin = "TimestampOrigin";
constexpr const char* setByTheHost = "Set by a Set Features command";
// The OCP read-only/write-through mode feature's modes, by number.
constexpr const char* readOnlyWriteModes[] = {"Read Only Mode", "Write Through Mode", "Normal Mode"};
// Get Features' Select field.
enum Select : uint64_t { current = 0, defaultValue = 1, saved = 2, supported = 3 };
// The capabilities a Get Features of them reports: saveable (bit 0), namespace specific (bit 1), changeable (bit 2).
constexpr uint32_t saveable = 1u << 0, namespaceSpecific = 1u << 1, changeable = 1u << 2;
// The features of a namespace: LBA Range Type, Error Recovery, Reservation Notification Mask, Reservation Persistence.
constexpr uint32_t namespaceFeatures[] = {0x03, 0x05, 0x82, 0x83};

// What a request carries beside the settings it sets: the drive scan and the firmware module folders
// that vrk adds to every request, which no show reports.
bool isRequestPlumbing(const std::string& key) { return key == "Scan" || key == "AdditionalModuleDirs"; }

bool isKeptSetting(const std::string& name) {
    return std::any_of(std::begin(keptSettingNames), std::end(keptSettingNames),
                       [&](const char* kept) { return name == kept; });
}

// A setting whose values a show reports: a kept setting's, or the error injection's count.
bool isShownSetting(const std::string& name) { return isKeptSetting(name) || name == errorInjectionSetting; }

bool isNamespaceFeature(uint32_t id) {
    return std::find(std::begin(namespaceFeatures), std::end(namespaceFeatures), id) != std::end(namespaceFeatures);
}

// A value as the show words it: a word with its first letter capital ("on" shows "On", "TRUE"
// "True"), a read-only/write mode by its name, anything else as sent.
std::string shownValue(const std::string& name, const std::string& key, const std::string& value) {
    uint64_t mode = 0;
    if (name == "OCPReadOnlyWriteMode" && Strings::equals(key, "Mode", true) && readNumber(value, mode) && mode >= 1 &&
        mode <= std::size(readOnlyWriteModes)) {
        return readOnlyWriteModes[mode - 1];
    }
    if (value.empty() ||
        !std::all_of(value.begin(), value.end(), [](char c) { return std::isalpha((unsigned char)c); })) {
        return value;
    }
    std::string word = value;
    std::transform(word.begin(), word.end(), word.begin(), [](char c) { return char(std::tolower((unsigned char)c)); });
    word[0] = char(std::toupper((unsigned char)word[0]));
    return word;
}

// A dword as the requests write it: hexadecimal digits with or without 0x, none at all for 0.
bool readDword(const std::string& text, uint32_t& dword) {
    if (text.empty()) {
        dword = 0;
        return true;
    }
    uint64_t number = 0;
    const bool prefixed = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (!Strings::isHex(text) || !readNumber(prefixed ? text : "0x" + text, number) || number > UINT32_MAX)
        return false;
    dword = uint32_t(number);
    return true;
}

std::string dwordText(uint32_t dword) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", dword);
    return text;
}

bool isTrue(const std::string& text) { return Strings::equals(text, "true", true) || text == "1"; }

// The feature the request names, by id and (for a namespace-specific one) namespace id; false when it names none.
bool featureKey(const Request& request, std::pair<uint32_t, uint32_t>& key) {
    uint64_t id = 0, namespaceId = 0;
    if (!readNumber(request.value("FeatureId"), id) || id > 0xFF) return false;
    if (isNamespaceFeature(uint32_t(id)) && !readNamespaceId(request.value("NamespaceId"), namespaceId))
        namespaceId = 0;
    key = {uint32_t(id), isNamespaceFeature(uint32_t(id)) ? uint32_t(std::min<uint64_t>(namespaceId, UINT32_MAX)) : 0};
    return true;
}

// The features that the named NVMe feature settings set: a field of the feature's Dword 11 each.
struct FeatureField {
    const char* property;
    uint32_t feature;
    unsigned shift; // the field's lowest bit
    uint32_t mask; // its bits, from the lowest
    int64_t offset; // added to the value set: the temperature threshold is set in Celsius, kept in Kelvin
};
constexpr FeatureField featureFields[] = {
    {"AggregationThreshold", 0x08, 0, 0xFF, 0}, // Interrupt Coalescing
    {"AggregationTime", 0x08, 8, 0xFF, 0},
    {"TempThreshold", 0x04, 0, 0xFFFF, 273}, // Temperature Threshold of the composite temperature, over
    // Asynchronous Event Configuration: which events the controller reports.
    {"SMARTHealthCriticalWarningsConfiguration", 0x0B, 0, 0xFF, 0},
    {"NamespaceAttributeNoticesConfiguration", 0x0B, 8, 1, 0},
    {"FirmwareActivationNoticesConfiguration", 0x0B, 9, 1, 0},
    {"TelemetryLogNoticesConfiguration", 0x0B, 10, 1, 0},
};

// What a named feature setting sets ("NVMeFeatures" set property): the current value of its feature.
bool keepFeatureFields(const Request& request, KeptSettings& settings) {
    bool changed = false;
    for (size_t i = 0; i < request.requestedKeys.size() && i < request.requestedValues.size(); ++i) {
        for (const FeatureField& field : featureFields) {
            if (!Strings::equals(request.requestedKeys[i], field.property, true)) continue;
            const std::string& text = request.requestedValues[i];
            int64_t value = Strings::equals(text, "true", true) ? 1 : 0;
            uint64_t number = 0;
            if (readNumber(text, number)) {
                value = int64_t(number);
            } else if (!text.empty() && text[0] == '-' && readNumber(text.substr(1), number)) {
                value = -int64_t(number);
            } else if (!Strings::equals(text, "true", true) && !Strings::equals(text, "false", true)) {
                continue; // refused before the reply was made
            }
            value += field.offset;
            KeptSettings::Feature& feature = settings.features[{field.feature, 0}];
            const uint32_t before = feature.current.value_or(feature.saved.value_or(0));
            const uint32_t now =
                (before & ~(field.mask << field.shift)) | ((uint32_t(value) & field.mask) << field.shift);
            changed = changed || !feature.current || now != *feature.current;
            feature.current = now;
        }
    }
    return changed;
}

} // namespace

bool usesSettings(const Request& request) {
    if (request.name == "NVMeFeatures") return request.type == "Method";
    if (request.name == errorInjectionSetting) return request.type == "Method" || request.type == "GetProperties";
    return (request.type == "SetProperty" || request.type == "GetProperties") && isKeptSetting(request.name);
}

bool keepSetting(const Request& request, KeptSettings& settings) {
    if (request.type == "SetProperty" && request.name == "NVMeFeatures") return keepFeatureFields(request, settings);
    if (request.type != "SetProperty" || !isKeptSetting(request.name)) return false;
    std::map<std::string, std::string>& values = settings.values[request.name];
    const std::map<std::string, std::string> before = values;
    // What the set sends: the properties it names and those it carries beside them.
    for (size_t i = 0; i < request.requestedKeys.size() && i < request.requestedValues.size(); ++i) {
        if (!request.requestedValues[i].empty()) {
            values[request.requestedKeys[i]] =
                shownValue(request.name, request.requestedKeys[i], request.requestedValues[i]);
        }
    }
    for (const auto& [key, value] : request.values) {
        if (!isRequestPlumbing(key) && !value.empty()) values[key] = shownValue(request.name, key, value);
    }
    if (request.name == timestampSetting && values.count(timestampSetting) != 0) values[timestampOrigin] = setByTheHost;
    const bool changed = values != before;
    if (values.empty()) settings.values.erase(request.name); // values is gone with it
    return changed;
}

bool keepErrorInjection(size_t entries, KeptSettings& settings) {
    std::string& kept = settings.values[errorInjectionSetting][errorInjectionEntries];
    const std::string now = std::to_string(entries);
    return std::exchange(kept, now) != now;
}

void showSettings(const Request& request, const KeptSettings& settings, xml::XmlObject& drive) {
    if (request.type != "GetProperties") return;
    const auto kept = settings.values.find(request.name);
    if (kept == settings.values.end()) return;
    uint64_t select = current;
    // The default and the capabilities are what they were as shipped.
    if (readNumber(request.value("Select"), select) && select != current && select != saved) return;
    for (auto& property : drive.getProperties()) {
        const std::string name = property->getAttribute(xml::attributeKeys::name);
        for (const auto& [key, value] : kept->second) {
            if (Strings::equals(key, name, true)) property->setAttribute(xml::attributeKeys::value, value);
        }
    }
}

std::string featureCompletion(const Request& request, KeptSettings& settings, bool& changed) {
    std::pair<uint32_t, uint32_t> key;
    if (!featureKey(request, key)) return dwordText(0);
    if (Strings::equals(request.value("SetGetType"), "set", true)) {
        uint32_t dword = 0;
        if (!readDword(request.value("DWORD11"), dword)) return dwordText(0);
        KeptSettings::Feature& feature = settings.features[key];
        const KeptSettings::Feature before = feature;
        feature.current = dword;
        if (isTrue(request.value("Save"))) feature.saved = dword;
        changed = changed || feature.current != before.current || feature.saved != before.saved;
        return dwordText(0);
    }
    uint64_t select = current;
    readNumber(request.value("Select"), select);
    if (select == supported)
        return dwordText(saveable | changeable | (isNamespaceFeature(key.first) ? namespaceSpecific : 0));
    const auto found = settings.features.find(key);
    if (select == defaultValue || found == settings.features.end()) return dwordText(0);
    const KeptSettings::Feature& feature = found->second;
    if (select == saved) return dwordText(feature.saved.value_or(0));
    return dwordText(feature.current.value_or(feature.saved.value_or(0)));
}

bool resetSettings(KeptSettings& settings) {
    bool changed = settings.values.erase(timestampSetting) != 0;
    for (auto at = settings.features.begin(); at != settings.features.end();) {
        KeptSettings::Feature& feature = at->second;
        if (feature.current && feature.current != feature.saved) changed = true;
        feature.current.reset(); // the saved value, else the default
        at = feature.saved ? std::next(at) : settings.features.erase(at);
    }
    return changed;
}

bool readSettingObject(const xml::XmlObject& object, KeptSettings& settings, bool& taken) {
    const std::string name = object.getAttribute(xml::attributeKeys::name);
    const std::string key = object.getAttribute(xml::attributeKeys::key);
    taken = name == settingObject || name == featureObject;
    if (name == settingObject) {
        if (!isShownSetting(key) || settings.values.count(key) != 0 || !object.getObjects().empty()) return false;
        std::map<std::string, std::string>& values = settings.values[key];
        for (const auto& property : object.getProperties()) {
            values[property->getAttribute(xml::attributeKeys::name)] =
                property->getAttribute(xml::attributeKeys::value);
        }
        if (key != errorInjectionSetting) return !values.empty();
        // The error injection keeps its count alone, as a set takes it.
        uint64_t entries = 0;
        const auto count = values.find(errorInjectionEntries);
        return values.size() == 1 && count != values.end() && Strings::isNumber(count->second) &&
               readNumber(count->second, entries) && entries >= 1 && entries <= maximumErrorInjectionEntries;
    }
    if (name != featureObject) return true;
    uint64_t id = 0, namespaceId = 0;
    KeptSettings::Feature feature;
    for (const auto& property : object.getProperties()) {
        const std::string field = property->getAttribute(xml::attributeKeys::name);
        const std::string value = property->getAttribute(xml::attributeKeys::value);
        uint64_t number = 0;
        if (!readNumber(value, number) || (field != "NamespaceId" && number > UINT32_MAX)) return false;
        if (field == "NamespaceId") {
            namespaceId = number;
        } else if (field == "Current") {
            feature.current = uint32_t(number);
        } else if (field == "Saved") {
            feature.saved = uint32_t(number);
        } else {
            return false;
        }
    }
    if (!readNumber(key, id) || id > 0xFF || namespaceId > UINT32_MAX ||
        (namespaceId != 0 && !isNamespaceFeature(uint32_t(id))) || (!feature.current && !feature.saved)) {
        return false;
    }
    return settings.features.emplace(std::pair{uint32_t(id), uint32_t(namespaceId)}, feature).second;
}

void writeSettings(xml::XmlObject& controller, const KeptSettings& settings) {
    for (const auto& [name, values] : settings.values) {
        auto object = std::make_unique<xml::XmlObject>();
        object->setAttribute(xml::attributeKeys::name, settingObject);
        object->setAttribute(xml::attributeKeys::key, name);
        for (const auto& [key, value] : values) object->addProperty(key, value);
        controller.addObject(std::move(object));
    }
    for (const auto& [key, feature] : settings.features) {
        auto object = std::make_unique<xml::XmlObject>();
        object->setAttribute(xml::attributeKeys::name, featureObject);
        object->setAttribute(xml::attributeKeys::key, std::to_string(key.first));
        object->addProperty("NamespaceId", std::to_string(key.second));
        if (feature.current) object->addProperty("Current", std::to_string(*feature.current));
        if (feature.saved) object->addProperty("Saved", std::to_string(*feature.saved));
        controller.addObject(std::move(object));
    }
}

} // namespace standin::features
