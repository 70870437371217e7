#include "zelt/interfaces/cli/cliframework/ObjectResult.h"

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/ObjectResult";
constexpr const char* DEFAULT_NAME = "";
constexpr const char* UNNAMED_ELEMENT = "vrk";
constexpr const char* XML_PROLOG = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";
constexpr const char* VALUE_NOT_FOUND = "Value not found";

// Shared by the writers of every object: the switch that turns on the
// indentation of the text form, and the prefix of the current nesting level.
char indentationSwitch = '\0';
std::string indentation;

// Lengthens the shared indentation for the children of one object and puts
// it back however the writing ends.
class IndentationGuard {
public:
    explicit IndentationGuard(const char* extra) : savedSize(indentation.size()) { indentation += extra; }
    ~IndentationGuard() { indentation.resize(savedSize); }
    IndentationGuard(const IndentationGuard&) = delete;
    IndentationGuard& operator=(const IndentationGuard&) = delete;

private:
    std::size_t savedSize;
};

// Element name of an object: blanks (space and tab) become "_", colons and
// slashes "-". Property element names also lose their parentheses.
// What remains is then made a valid XML name.
void appendElementName(std::string& out, const std::string& name, bool dropParentheses) {
    std::string mapped;
    mapped.reserve(name.size());
    for (const char c : name) {
        switch (c) {
        case ' ':
        case '\t':
            mapped += '_';
            break;
        case ':':
        case '/':
            mapped += '-';
            break;
        case '(':
        case ')':
            if (!dropParentheses) {
                mapped += c;
            }
            break;
        default:
            mapped += writers::xmlNameChar(c);
        }
    }
    writers::appendXmlName(out, mapped);
}

void appendObjectElementName(std::string& out, const std::string& name) {
    if (name.empty()) {
        out += UNNAMED_ELEMENT;
    } else {
        appendElementName(out, name, false);
    }
}
} // namespace

ObjectResult::ObjectResult() : name(DEFAULT_NAME) { CLI_TRACE_SCOPE(UNIT); }

ObjectResult::ObjectResult(const std::string& name) : name(name) { CLI_TRACE_SCOPE(UNIT); }

ObjectResult::~ObjectResult() {
    children.clear();
    properties.clear();
}

void ObjectResult::setRoot(const std::string& value) {
    CLI_TRACE_SCOPE(UNIT);
    name = value;
}

std::string ObjectResult::getRoot() const { return name; }

void ObjectResult::setTab(char tab) {
    CLI_TRACE_SCOPE(UNIT);
    indentationSwitch = tab;
}

std::size_t ObjectResult::getCount() const {
    CLI_TRACE_SCOPE(UNIT);
    return children.size();
}

bool ObjectResult::contains(const std::string& propertyName) const {
    CLI_TRACE_SCOPE(UNIT);
    for (const Property& property : properties) {
        if (stringsIEqual(property.first, propertyName)) {
            return true;
        }
    }
    return false;
}

void ObjectResult::insert(const std::string& childName, ObjectResult* child) {
    CLI_TRACE_SCOPE(UNIT);
    if (child == nullptr || child == this) {
        return;
    }
    std::unique_ptr<ObjectResult> owned(child);
    owned->setRoot(childName);
    children.push_back(std::move(owned));
}

void ObjectResult::insert(const std::string& propertyName, const std::string& text, const std::string& detail) {
    CLI_TRACE_SCOPE(UNIT);
    properties.emplace_back(propertyName, std::make_unique<SimpleResult>(text, detail));
}

void ObjectResult::insert(const std::string& propertyName, ResultBase* value) {
    CLI_TRACE_SCOPE(UNIT);
    properties.emplace_back(propertyName, std::unique_ptr<ResultBase>(value));
}

void ObjectResult::insert(const std::string& propertyName, const std::string& text) {
    CLI_TRACE_SCOPE(UNIT);
    properties.emplace_back(propertyName, std::make_unique<SimpleResult>(text));
}

std::string ObjectResult::outputText() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    appendText(out);
    return out;
}

void ObjectResult::appendText(std::string& out) const {
    if (!name.empty()) {
        out += '\n';
        out += indentation;
        out += "- ";
        out += name;
        out += " -\n";
    }
    if (!properties.empty()) {
        out += '\n';
        for (const Property& property : properties) {
            const std::string value = writers::valueText(property.second.get());
            out += indentation;
            out += property.first;
            out += " : ";
            out += value.empty() ? VALUE_NOT_FOUND : value;
            out += '\n';
        }
    }
    const bool indentChildren = indentationSwitch != '\0' && !name.empty();
    for (const auto& child : children) {
        if (indentChildren) {
            IndentationGuard guard("  ");
            child->appendText(out);
        } else {
            child->appendText(out);
        }
    }
    if (properties.empty() && children.empty()) {
        out += '\n';
        out += indentation;
        out += NO_RESULTS_TEXT;
        out += '\n';
    }
}

std::string ObjectResult::outputXml() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    // The declaration opens the document only: an unnamed child inside it is an element like
    // any other, and a second declaration would make the document unreadable.
    if (name.empty()) {
        out += XML_PROLOG;
    }
    appendXml(out);
    return out;
}

void ObjectResult::appendXml(std::string& out) const {
    out += indentation;
    out += '<';
    appendObjectElementName(out, name);
    out += '>';
    for (const Property& property : properties) {
        out += '\n';
        out += indentation;
        out += "\t<";
        appendElementName(out, property.first, true);
        out += '>';
        writers::appendXmlEscaped(out, writers::valueText(property.second.get()));
        out += "</";
        appendElementName(out, property.first, true);
        out += '>';
    }
    if (!properties.empty()) {
        out += '\n';
    }
    if (!children.empty()) {
        IndentationGuard guard("\t");
        out += '\n';
        for (const auto& child : children) {
            child->appendXml(out);
        }
    }
    if (properties.empty() && children.empty()) {
        out += '\n';
    }
    out += indentation;
    out += "</";
    appendObjectElementName(out, name);
    out += ">\n";
}

std::string ObjectResult::outputEsxXml() const {
    CLI_TRACE_SCOPE(UNIT);
    return std::string();
}

void ObjectResult::OutputPropertyJson(const Properties& list, const std::string& prefix, std::string& out) const {
    CLI_TRACE_SCOPE(UNIT);
    const std::string lead = "\t" + indentation + prefix;
    for (std::size_t i = 0; i < list.size(); ++i) {
        writers::appendJsonProperty(out, lead, list[i].first, writers::valueText(list[i].second.get()),
                                    i + 1 < list.size() || !children.empty());
    }
}

std::string ObjectResult::outputJson() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    appendJson(out);
    return out;
}

void ObjectResult::appendJson(std::string& out) const {
    if (indentation.empty() && properties.empty() && children.empty()) {
        return;
    }
    out += indentation;
    out += "{\n";
    OutputPropertyJson(properties, std::string(), out);
    if (!children.empty()) {
        IndentationGuard guard("\t");
        for (std::size_t i = 0; i < children.size(); ++i) {
            out += indentation;
            out += '"';
            writers::appendJsonEscaped(out, children[i]->name);
            out += "\":\n";
            children[i]->appendJson(out);
            if (i + 1 < children.size()) {
                out += ',';
            }
            out += '\n';
        }
    }
    out += indentation;
    out += '}';
}

std::string ObjectResult::outputCSV() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    appendCsv(out);
    return out;
}

void ObjectResult::appendCsv(std::string& out) const {
    for (const Property& property : properties) {
        writers::appendCsvProperty(out, property.first, writers::valueText(property.second.get()));
    }
    for (const auto& child : children) {
        // A child's name is a heading, not a field: a comma in it stays
        // unquoted; only a double quote forces quoting.
        writers::appendCsvField(out, child->name, false);
        out += ",\n";
        child->appendCsv(out);
        out += ",\n";
    }
}

} // namespace cli::framework
