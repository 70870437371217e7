#include "zelt/interfaces/cli/cliframework/PropertyListResult.h"

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/PropertyListResult";
constexpr const char* DEFAULT_LIST_NAME = "Root";

std::string valueText(const std::shared_ptr<ResultBase>& value) { return writers::valueText(value.get()); }

// Spaces become "_", and so does every character that cannot stand in a name.
void appendElementName(std::string& out, const std::string& name) { writers::appendXmlName(out, name); }
} // namespace

PropertyListResult::PropertyListResult() : name(DEFAULT_LIST_NAME) { CLI_TRACE_SCOPE(UNIT); }

PropertyListResult::~PropertyListResult() = default;

void PropertyListResult::insert(const std::string& propertyName, const std::string& text) {
    CLI_TRACE_SCOPE(UNIT);
    properties.emplace_back(propertyName, std::make_shared<SimpleResult>(text));
}

void PropertyListResult::insert(const std::string& propertyName, ResultBase* value) {
    CLI_TRACE_SCOPE(UNIT);
    properties.emplace_back(propertyName, std::shared_ptr<ResultBase>(value));
}

void PropertyListResult::insert(const std::string& propertyName, std::shared_ptr<ResultBase> value) {
    CLI_TRACE_SCOPE(UNIT);
    properties.emplace_back(propertyName, std::move(value));
}

const PropertyListResult::Entry* PropertyListResult::find(const std::string& propertyName) const {
    for (const Entry& entry : properties) {
        if (stringsIEqual(entry.first, propertyName)) {
            return &entry;
        }
    }
    return nullptr;
}

std::string PropertyListResult::operator[](const std::string& propertyName) const {
    CLI_TRACE_SCOPE(UNIT);
    const Entry* entry = find(propertyName);
    return entry != nullptr ? valueText(entry->second) : std::string();
}

bool PropertyListResult::contains(const std::string& propertyName) const {
    CLI_TRACE_SCOPE(UNIT);
    return find(propertyName) != nullptr;
}

std::size_t PropertyListResult::getCount() const {
    CLI_TRACE_SCOPE(UNIT);
    return properties.size();
}

void PropertyListResult::setName(const std::string& value) {
    CLI_TRACE_SCOPE(UNIT);
    name = value;
}

std::string PropertyListResult::outputText() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    appendText(out);
    return out;
}

void PropertyListResult::appendText(std::string& out) const {
    if (properties.empty()) {
        out += NO_RESULTS_TEXT;
        out += '\n';
        return;
    }
    for (const Entry& entry : properties) {
        out += entry.first;
        out += ": ";
        out += valueText(entry.second);
        out += '\n';
    }
}

std::string PropertyListResult::outputXml() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    appendXml(out);
    return out;
}

void PropertyListResult::appendXml(std::string& out) const {
    out += '<';
    appendElementName(out, name);
    out += '>';
    if (!properties.empty()) {
        out += '\n';
    }
    for (const Entry& entry : properties) {
        out += "\t<";
        appendElementName(out, entry.first);
        out += '>';
        writers::appendXmlEscaped(out, valueText(entry.second));
        out += "</";
        appendElementName(out, entry.first);
        out += ">\n";
    }
    out += "</";
    appendElementName(out, name);
    out += ">\n";
}

std::string PropertyListResult::outputEsxXml() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    appendEsx(out);
    return out;
}

void PropertyListResult::appendEsx(std::string& out) const {
    out += ESX_OUTPUT_BEGIN;
    out += ESX_LIST_STRUCTURE_BEGIN;
    for (const Entry& entry : properties) {
        out += ESX_STRUCTURE_KEY_VALUE_BEGIN;
        out += ESX_FIELD_ATTRIBUTE_NAME_BEGIN;
        out += ESX_STRING_BEGIN;
        writers::appendXmlEscaped(out, entry.first);
        out += ESX_STRING_END;
        out += ESX_FIELD_END;
        out += ESX_FIELD_VALUE_BEGIN;
        out += ESX_STRING_BEGIN;
        writers::appendXmlEscaped(out, valueText(entry.second));
        out += ESX_STRING_END;
        out += ESX_FIELD_END;
        out += ESX_STRUCTURE_END;
    }
    out += ESX_LIST_END;
    out += ESX_OUTPUT_END;
}

std::string PropertyListResult::outputJson() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    appendJson(out);
    return out;
}

void PropertyListResult::appendJson(std::string& out) const {
    out += "\t{\n";
    const std::string lead = "\t\t";
    for (std::size_t i = 0; i < properties.size(); ++i) {
        writers::appendJsonProperty(out, lead, properties[i].first, valueText(properties[i].second),
                                    i + 1 < properties.size());
    }
    out += "\t}";
}

std::string PropertyListResult::outputCSV() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    appendCsv(out);
    return out;
}

void PropertyListResult::appendCsv(std::string& out) const {
    for (const Entry& entry : properties) {
        writers::appendCsvProperty(out, entry.first, valueText(entry.second));
    }
}

} // namespace cli::framework
