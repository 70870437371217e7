#include "standins/features_library/InputFiles.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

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

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = char(std::tolower((unsigned char)c));
    return lower;
}

// A handler of Boost.JSON's parser that sees every key of every object, which the parsed value
// does not: of a key given twice it keeps one. Stops at the first key that an object has already
// had, letter case ignored.
class RepeatedKeys {
public:
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    using Failure = boost::system::error_code;

    bool found() const { return found_; }

    bool on_document_begin(Failure&) { return true; }
    bool on_document_end(Failure&) { return true; }
    bool on_array_begin(Failure&) { return true; }
    bool on_array_end(std::size_t, Failure&) { return true; }
    bool on_object_begin(Failure&) {
        open_.emplace_back();
        return true;
    }
    bool on_object_end(std::size_t, Failure&) {
        open_.pop_back();
        return true;
    }
    bool on_string_part(boost::json::string_view, std::size_t, Failure&) { return true; }
    bool on_string(boost::json::string_view, std::size_t, Failure&) { return true; }
    bool on_key_part(boost::json::string_view part, std::size_t, Failure&) {
        key_.append(part.data(), part.size());
        return true;
    }
    bool on_key(boost::json::string_view last, std::size_t, Failure& failure) {
        key_.append(last.data(), last.size());
        const bool added = open_.back().insert(lowerCase(key_)).second;
        key_.clear();
        if (added) return true;
        found_ = true;
        failure = boost::json::error::syntax;
        return false;
    }
    bool on_number_part(boost::json::string_view, Failure&) { return true; }
    bool on_int64(int64_t, boost::json::string_view, Failure&) { return true; }
    bool on_uint64(uint64_t, boost::json::string_view, Failure&) { return true; }
    bool on_double(double, boost::json::string_view, Failure&) { return true; }
    bool on_bool(bool, Failure&) { return true; }
    bool on_null(Failure&) { return true; }
    bool on_comment_part(boost::json::string_view, Failure&) { return true; }
    bool on_comment(boost::json::string_view, Failure&) { return true; }

private:
    std::vector<std::set<std::string>> open_; // the keys of each object open, lower case
    std::string key_;
    bool found_ = false;
};

bool hasRepeatedKey(const std::string& text) {
    boost::json::basic_parser<RepeatedKeys> parser(boost::json::parse_options{});
    boost::system::error_code failure;
    parser.write_some(false, text.data(), text.size(), failure);
    return parser.handler().found();
}

// The latency monitoring data structure: the fields the command line gives one by one, each by its
// row, each once.
bool latencyMonitorFits(const std::string& text) {
    if (hasRepeatedKey(text)) return false;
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
            if (Strings::equals(std::string(member.key()), row.key, true)) found = &member.value();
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

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What a well-formed XML text holds beside the tree that the kit's reader makes of it: its
// elements, counted (the reader drops those it has no place for, with what they hold), and whether
// it has any text but white space (which the reader skips, CDATA included).
struct Markup {
    size_t elements = 0;
    bool text = false;
};

Markup markupOf(std::string_view text) {
    Markup found;
    const auto past = [&](size_t from, std::string_view end) {
        const size_t at = text.find(end, from);
        return at == std::string_view::npos ? text.size() : at + end.size();
    };
    for (size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        if (rest[0] != '<') {
            found.text = found.text || !isSpace(rest[0]);
            ++at;
        } else if (rest.starts_with("<!--")) {
            at = past(at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            found.text = true;
            at = past(at + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = past(at + 2, "?>");
        } else {
            if (rest.size() > 1 && rest[1] != '/') ++found.elements;
            // To the tag's end, past the quoted attribute values (which may hold ">").
            char quote = 0;
            for (++at; at < text.size() && (quote != 0 || text[at] != '>'); ++at) {
                if (quote == 0 && (text[at] == '"' || text[at] == '\'')) quote = text[at];
                else if (text[at] == quote) quote = 0;
            }
            ++at;
        }
    }
    return found;
}

bool hasOnlyAttributes(const xml::XmlElement& element, size_t count) {
    const auto& attributes = element.getAttributes();
    return attributes.size() == count && attributes.count(xml::attributeKeys::name) == 1 &&
           (count == 1 || attributes.count(xml::attributeKeys::value) == 1);
}

// The number of entries of an entry list of the documented form, 0 for any other text.
size_t errorInjectionEntries(const std::string& text) {
    const std::unique_ptr<xml::XmlElement> parsed = zelt::core::XmlConverter::toXml(text);
    const auto* list = dynamic_cast<const xml::XmlObject*>(parsed.get());
    // An Object alone: a Message is an Object to the reader, with its own tag.
    if (list == nullptr || list->getTag() != xml::elementNames::Object || !hasOnlyAttributes(*list, 1) ||
        list->getAttribute(xml::attributeKeys::name) != "Entry List") {
        return 0;
    }
    const auto& entries = list->getObjects();
    if (entries.empty() || entries.size() > maximumEntries || !list->getProperties().empty() ||
        !list->getLists().empty()) {
        return 0;
    }
    size_t elements = 1 + entries.size();
    for (const auto& entry : entries) {
        const std::string kind = entry->getAttribute(xml::attributeKeys::value);
        if (!hasOnlyAttributes(*entry, 2) || entry->getAttribute(xml::attributeKeys::name) != "Entry" ||
            !entry->getObjects().empty() || !entry->getLists().empty()) {
            return 0;
        }
        if (!Strings::equals(kind, "Generic", true) && !Strings::equals(kind, "Panic", true)) return 0;
        std::vector<const EntryProperty*> given;
        for (const auto& property : entry->getProperties()) {
            const EntryProperty* known = entryProperty(kind, property->getAttribute(xml::attributeKeys::name));
            if (known == nullptr || !hasOnlyAttributes(*property, 2) ||
                std::find(given.begin(), given.end(), known) != given.end() ||
                !fitsValueForm(known->form, property->getAttribute(xml::attributeKeys::value), ValueBounds{})) {
                return 0;
            }
            given.push_back(known);
        }
        if (std::none_of(given.begin(), given.end(),
                         [](const EntryProperty* each) { return std::string_view(each->name) == "Type"; })) {
            return 0;
        }
        elements += given.size();
    }
    // Every element of the text is one of these, and it holds no text.
    const Markup markup = markupOf(text);
    return markup.elements == elements && !markup.text ? entries.size() : 0;
}

// The entries of the command line's list, "~" between them; 0 for a list of no entry, an empty
// one or more than the field holds.
size_t listedEntries(const std::string& list) {
    size_t count = 1;
    for (size_t at = 0; at < list.size(); ++at) {
        if (list[at] != '~') continue;
        if (at == 0 || list[at - 1] == '~') return 0;
        ++count;
    }
    return list.empty() || list.back() == '~' || count > maximumEntries ? 0 : count;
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

TakenInput takeInput(const Request& request) {
    TakenInput taken;
    if (request.type != "Method") return taken;
    std::string bytes;
    bool fits = true;
    if (request.name == "OCPLatencyMonitor" && isSet(request) && !request.value("File").empty()) {
        fits = readDataFile(request.value("File"), formFileLimit, bytes) && latencyMonitorFits(bytes);
    } else if (request.name == "OCPErrorInjection" && isSet(request)) {
        const std::string file = request.value("File");
        const size_t entries = !file.empty()
                                   ? (readDataFile(file, formFileLimit, bytes) ? errorInjectionEntries(bytes) : 0)
                                   : listedEntries(request.value("ErrorInjectionEntries"));
        fits = entries != 0;
        if (fits) taken.errorInjectionEntries = entries;
    } else if (request.name == "NVMeFeatures" && isSet(request) && !request.value("InputFile").empty()) {
        fits = readDataFile(request.value("InputFile"), featureBufferLimit, bytes) && !bytes.empty();
    } else if (request.name == "HealthScan" && !request.value("DirectoryPath").empty()) {
        fits = zelt::core::File::isDirectory(request.value("DirectoryPath"));
    }
    if (!fits) taken = {Status::invalidInput(), std::nullopt};
    return taken;
}

} // namespace standin::features
