#include "standins/features_library/InputFiles.h"

#include <boost/json/parse.hpp>

#include <memory>

#include "standins/features_library/DataFiles.h"
#include "standins/features_library/Refusals.h"
#include "zelt/core/File.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/core/xml/XmlProperty.h"

namespace standin::features {

namespace {

namespace xml = zelt::core::xml;
using zelt::core::Status;
using zelt::core::Strings;

constexpr size_t maximumEntries = 127;

bool isSet(const Request& request) { return Strings::equals(request.value("SetGetType"), "set", true); }

// The latency monitoring data structure: the fields the command line gives one by one, each by its row.
bool latencyMonitorFits(const std::string& text) {
    boost::system::error_code failure;
    const boost::json::value parsed = boost::json::parse(text, failure);
    if (failure || !parsed.is_object() || parsed.as_object().size() != 1) return false;
    const boost::json::value* entry = parsed.as_object().if_contains("LatencyMonitoringDataStructureEntry");
    if (entry == nullptr || !entry->is_object()) return false;
    size_t fields = 0;
    for (const PropertyRow& row : propertyRows()) {
        if (std::string_view(row.request) != "OCPLatencyMonitor" || row.words != nullptr) continue;
        ++fields;
        const boost::json::value* found = nullptr;
        for (const auto& member : entry->as_object()) {
            if (!Strings::equals(std::string(member.key()), row.key, true)) continue;
            if (found != nullptr) return false; // a field twice
            found = &member.value();
        }
        if (found == nullptr || !found->is_string()) return false;
        if (!fitsValueForm(row.form, std::string(found->as_string()), ValueBounds{})) return false;
    }
    // Every member is one of the fields.
    return entry->as_object().size() == fields;
}

const EntryProperty* entryProperty(const std::string& kind, const std::string& name) {
    for (const EntryProperty& each : entryProperties()) {
        if ((each.kind[0] == '\0' || Strings::equals(kind, each.kind, true)) &&
            Strings::equals(name, each.name, true)) {
            return &each;
        }
    }
    return nullptr;
}

bool errorInjectionFits(const std::string& text) {
    const std::unique_ptr<xml::XmlElement> parsed = zelt::core::XmlConverter::toXml(text);
    const auto* list = dynamic_cast<const xml::XmlObject*>(parsed.get());
    if (list == nullptr || list->getAttribute(xml::attributeKeys::name) != "Entry List") return false;
    const auto& entries = list->getObjects();
    if (entries.empty() || entries.size() > maximumEntries || !list->getProperties().empty()) return false;
    for (const auto& entry : entries) {
        const std::string kind = entry->getAttribute(xml::attributeKeys::value);
        if (entry->getAttribute(xml::attributeKeys::name) != "Entry" || !entry->getObjects().empty()) return false;
        if (!Strings::equals(kind, "Generic", true) && !Strings::equals(kind, "Panic", true)) return false;
        bool typed = false;
        for (const auto& property : entry->getProperties()) {
            const std::string name = property->getAttribute(xml::attributeKeys::name);
            const EntryProperty* known = entryProperty(kind, name);
            if (known == nullptr ||
                !fitsValueForm(known->form, property->getAttribute(xml::attributeKeys::value), ValueBounds{})) {
                return false;
            }
            typed = typed || Strings::equals(name, "Type", true);
        }
        if (!typed) return false;
    }
    return true;
}

} // namespace

const std::vector<EntryProperty>& entryProperties() {
    static const std::vector<EntryProperty> properties = {
        {"", "Error Injection Enable", "1 bit"},
        {"", "Single Instance", "1 bit"},
        {"", "Type", "16 bit"},
        {"Generic", "Type Specific Data", "64 bit"},
        {"Panic", "Number of Reads to Trigger Device Panic", "16 bit"},
    };
    return properties;
}

Status inputFileRefusal(const Request& request) {
    if (request.type != "Method") return Status::completedSuccessfully();
    std::string bytes;
    bool fits = true;
    if (request.name == "OCPLatencyMonitor" && isSet(request) && !request.value("File").empty()) {
        fits = readDataFile(request.value("File"), formFileLimit, bytes) && latencyMonitorFits(bytes);
    } else if (request.name == "OCPErrorInjection" && isSet(request) && !request.value("File").empty()) {
        fits = readDataFile(request.value("File"), formFileLimit, bytes) && errorInjectionFits(bytes);
    } else if (request.name == "NVMeFeatures" && isSet(request) && !request.value("InputFile").empty()) {
        fits = readDataFile(request.value("InputFile"), featureBufferLimit, bytes) && !bytes.empty();
    } else if (request.name == "HealthScan" && !request.value("DirectoryPath").empty()) {
        fits = zelt::core::File::isDirectory(request.value("DirectoryPath"));
    }
    return fits ? Status::completedSuccessfully() : Status::invalidInput();
}

} // namespace standin::features
