#include "zelt/interfaces/cli/cliframework/ObjectListResult.h"

#include <algorithm>
#include <unordered_map>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/ObjectListResult";
constexpr const char* DEFAULT_ROOT = "Root";

// The list's root made a valid XML name: a space, which would end the tag's
// name, becomes "_" like every character a name cannot hold.
void appendRootName(std::string& out, const std::string& root) { writers::appendXmlName(out, root + LIST_NAME); }

void appendPadded(std::string& out, const std::string& text, std::size_t width) {
    out += text;
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
    out += ' ';
}

// The value texts of one object, written once, and where the first property
// of each name (letter case ignored) stands.
struct TableRow {
    std::vector<std::string> values;
    std::unordered_map<std::string, std::size_t> firstByName;

    explicit TableRow(const PropertyListResult& list) {
        for (auto entry = list.propertiesBegin(); entry != list.propertiesEnd(); ++entry) {
            firstByName.emplace(toLower(entry->first), values.size());
            values.push_back(writers::valueText(entry->second.get()));
        }
    }

    std::size_t lengthOf(const std::string& loweredName) const {
        const auto found = firstByName.find(loweredName);
        return found != firstByName.end() ? values[found->second].size() : 0;
    }
};
} // namespace

ObjectListResult::ObjectListResult() : root(DEFAULT_ROOT) { CLI_TRACE_SCOPE(UNIT); }

ObjectListResult::~ObjectListResult() = default;

void ObjectListResult::insert(const std::string& name, PropertyListResult& list) {
    CLI_TRACE_SCOPE(UNIT);
    list.setName(name);
    objects.emplace_back(name, list);
}

void ObjectListResult::setRoot(const std::string& value) {
    CLI_TRACE_SCOPE(UNIT);
    root = value;
}

std::size_t ObjectListResult::getCount() const {
    CLI_TRACE_SCOPE(UNIT);
    return objects.size();
}

std::size_t ObjectListResult::getColumnWidth(const std::string& column) const {
    std::size_t width = column.size();
    for (const Object& object : objects) {
        width = std::max(width, object.second[column].size());
    }
    return width;
}

std::string ObjectListResult::outputText() const {
    CLI_TRACE_SCOPE(UNIT);
    if (objects.empty()) {
        return NO_RESULTS_TEXT;
    }
    std::string out;
    for (const Object& object : objects) {
        out += "- ";
        out += object.first;
        out += " -\n";
        if (object.second.getOutputType() == toInt(OutputType::Text)) {
            object.second.appendText(out);
        } else {
            out += object.second.output();
        }
        out += '\n';
    }
    return out;
}

std::string ObjectListResult::outputXml() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = "<";
    appendRootName(out, root);
    out += '>';
    if (!objects.empty()) {
        out += '\n';
    }
    for (const Object& object : objects) {
        object.second.appendXml(out);
    }
    out += "</";
    appendRootName(out, root);
    out += ">\n";
    return out;
}

std::string ObjectListResult::outputEsxXml() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    if (objects.size() == 1) {
        objects.front().second.appendEsx(out);
        return out;
    }
    out += ESX_OUTPUT_BEGIN;
    out += ESX_LIST_STRUCTURE_BEGIN;
    for (const Object& object : objects) {
        writers::appendEsxFragment(out, ESX_STRUCTURE_BEGIN_FORMAT, root);
        for (auto entry = object.second.propertiesBegin(); entry != object.second.propertiesEnd(); ++entry) {
            writers::appendEsxFragment(out, ESX_FIELD_BEGIN_FORMAT, entry->first);
            out += ESX_STRING_BEGIN;
            writers::appendXmlEscaped(out, writers::valueText(entry->second.get()));
            out += ESX_STRING_END;
            out += ESX_FIELD_END;
        }
        out += ESX_STRUCTURE_END;
    }
    out += ESX_LIST_END;
    out += ESX_OUTPUT_END;
    return out;
}

std::string ObjectListResult::outputTextTable() const {
    CLI_TRACE_SCOPE(UNIT);
    if (objects.empty()) {
        return NO_RESULTS_TEXT;
    }
    std::vector<TableRow> rows;
    rows.reserve(objects.size());
    for (const Object& object : objects) {
        rows.emplace_back(object.second);
    }

    const PropertyListResult& first = objects.front().second;
    std::vector<std::string> columns;
    std::vector<std::size_t> widths;
    for (auto entry = first.propertiesBegin(); entry != first.propertiesEnd(); ++entry) {
        const std::string lowered = toLower(entry->first);
        std::size_t width = entry->first.size();
        for (const TableRow& row : rows) {
            width = std::max(width, row.lengthOf(lowered));
        }
        columns.push_back(entry->first);
        widths.push_back(width);
    }

    std::string out;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        appendPadded(out, columns[c], widths[c]);
    }
    out += '\n';
    for (const TableRow& row : rows) {
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            // A row longer than the header has no column for its extra values.
            appendPadded(out, row.values[i], i < widths.size() ? widths[i] : 0);
        }
        out += '\n';
    }
    return out;
}

std::string ObjectListResult::outputJson() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = "{\n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        out += "\t\"";
        writers::appendJsonEscaped(out, objects[i].first, false);
        out += "\":\n";
        objects[i].second.appendJson(out);
        if (i + 1 < objects.size()) {
            out += ',';
        }
        out += '\n';
    }
    out += "}\n";
    return out;
}

std::string ObjectListResult::outputCSV() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    for (const Object& object : objects) {
        // Commas in object names stay unquoted by design; only a double
        // quote forces quoting.
        writers::appendCsvField(out, object.first, false);
        out += ",\n";
        object.second.appendCsv(out);
        out += ",\n";
    }
    return out;
}

} // namespace cli::framework
