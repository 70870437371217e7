#include "CLI/ReplyConversion.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>
#include <utility>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/File.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

namespace cli::ssd {

namespace {

namespace keys = zelt::core::xml::attributeKeys;
namespace names = zelt::core::xml::elementNames;
using framework::ErrorResult;
using framework::ObjectResult;
using framework::ResultBase;
using framework::SimpleResult;
using zelt::core::Strings;
using zelt::core::xml::XmlElement;
using zelt::core::xml::XmlObject;
using zelt::core::xml::XmlProperty;

// A code text's number, which an error code must carry: 3 when it is not a positive 32-bit value
// (it would wrap to 0 or a negative number, and be taken for success).
int errorCodeOf(const std::string& text) {
    const uint64_t number = Strings::toInt<unsigned long>(text);
    return number > uint64_t(std::numeric_limits<int32_t>::max()) ? 3 : int(number);
}

// A status Code that stands for success: empty, or a number that reads as zero. "xyz" or a bare
// "0x" also convert to 0, but they are no number, so they must not pass as success (the bridge's
// check of every reply reads codes the same way).
bool isZeroCode(const std::string& text) {
    if (text.empty()) return true;
    if (Strings::toInt<unsigned long>(text) != 0) return false;
    if (Strings::isHex(text)) return text != "0x" && text != "0X";
    std::istringstream stream(text);
    unsigned long value = 0;
    return static_cast<bool>(stream >> value);
}

// The attribute read without a copy; "" when absent.
const std::string& attribute(const XmlElement& element, const char* key) {
    static const std::string none;
    const auto& attributes = element.getAttributes();
    const auto found = attributes.find(key);
    return found == attributes.end() ? none : found->second;
}

bool hasCategory(const XmlElement& element, const char* category, bool ignoreCase) {
    return Strings::equals(attribute(element, keys::category), category, ignoreCase);
}

// The name, followed by a blank and the key when there is one.
std::string nameWithKey(const XmlElement& element) {
    const std::string& key = attribute(element, keys::key);
    return key.empty() ? attribute(element, keys::name) : attribute(element, keys::name) + " " + key;
}

const XmlObject* findOutput(const XmlObject& root) {
    for (const auto& child : root.getObjects())
        if (hasCategory(*child, names::output, true)) return child.get();
    return nullptr;
}

// The parsed reply's root when it can hold an output object (a Message or an Object).
XmlObject* asRoot(const std::unique_ptr<XmlElement>& parsed) {
    if (!parsed) return nullptr;
    const std::string& tag = parsed->getTag();
    if (tag != names::Message && tag != names::Object) return nullptr;
    return static_cast<XmlObject*>(parsed.get());
}

void insertAttributeList(ObjectResult& result, const XmlObject& list) {
    // The collection iterates in byte order of the names, which is the order shown.
    const auto collection = zelt::core::XmlConverter::xmlToAttributeCollection(list);
    auto child = std::make_unique<ObjectResult>();
    for (const auto& [name, value] : *collection) {
        const std::string unit = value.getDescription();
        child->insert(name, unit.empty() ? value.toString() : value.toString() + " " + unit);
    }
    result.insert(attribute(list, keys::key), child.release());
}

// Where the extension of a path's file name starts (its last "."; the end when there is none, and
// ".hidden" has none).
size_t extensionStart(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || dot <= nameStart ? path.size() : dot;
}

// The file of each data object after the first when a destination is given:
// "<stem>_<data name><extension>" in the destination's folder.
std::string besideDestination(const std::string& destination, const std::string& dataName) {
    const size_t dot = extensionStart(destination);
    return destination.substr(0, dot) + "_" + cleanFileName(dataName) + destination.substr(dot);
}

// What the payload writers share: the data objects in order, their file names and the entries.
class PayloadFiles {
public:
    PayloadFiles(std::string destination, const char* extension)
        : destination_(std::move(destination)), generated_(destination_.empty()), extension_(extension) {}

    std::string dataName(const XmlObject& data) const {
        return attribute(data, keys::name) + "_" + attribute(data, keys::key);
    }

    // The file that the data object is to be written to. The destination is the first file
    // written, whichever data object that is. Names are cleaned, so two data names can give one
    // file: a name already written in this command gets "_2", "_3", ... before its extension, so
    // no object's data replaces another's.
    std::string pathFor(const std::string& dataName) const {
        std::string path;
        if (generated_) path = cleanFileName(dataName) + extension_;
        else path = written_.empty() ? destination_ : besideDestination(destination_, dataName);
        if (written_.count(path) == 0) return path;
        const size_t dot = extensionStart(path);
        for (size_t number = 2;; ++number) {
            std::string numbered = path.substr(0, dot) + "_" + std::to_string(number) + path.substr(dot);
            if (written_.count(numbered) == 0) return numbered;
        }
    }

    // Records the outcome of writing the data object's file.
    void report(const XmlObject& data, const std::string& dataName, const std::string& path, bool written) {
        if (written) {
            written_.insert(path);
            add(dataName, SimpleResult("Successfully written " + attribute(data, keys::name) + " data to " + path));
        } else {
            add(dataName, *fileNotWritten(path, attribute(data, keys::name)));
        }
    }

    void add(const std::string& name, const ResultBase& entry) {
        result_->insert(name, entry.outputText());
        if (result_->getErrorCode() == 0) result_->setErrorCode(entry.getErrorCode());
    }

    std::unique_ptr<ResultBase> finish() { return std::move(result_); }

private:
    std::string destination_;
    bool generated_;
    const char* extension_;
    std::set<std::string> written_;
    std::unique_ptr<ObjectResult> result_ = std::make_unique<ObjectResult>();
};

// The parsed dump reply's data objects, or the error that stands for the whole reply.
struct DumpReply {
    std::unique_ptr<XmlElement> tree;
    XmlObject* root = nullptr;
    const XmlObject* output = nullptr;
    std::unique_ptr<ResultBase> error;
};

DumpReply parseDump(ParsedReply& reply) {
    DumpReply dump;
    dump.tree = std::move(reply.tree);
    std::string().swap(reply.text); // the tree holds everything needed from here on
    if (!dump.tree) {
        dump.error = std::make_unique<ErrorResult>(3, invalidReplyMessage);
        return dump;
    }
    dump.root = asRoot(dump.tree);
    dump.output = dump.root ? findOutput(*dump.root) : nullptr;
    if (dump.output == nullptr || dump.output->getObjects().empty())
        dump.error = std::make_unique<ErrorResult>(2, noPayloadMessage);
    return dump;
}

XmlProperty* findPayload(const XmlObject& data) {
    for (const auto& property : data.getProperties())
        if (hasCategory(*property, names::payload, true)) return property.get();
    return nullptr;
}

} // namespace

ParsedReply parseReply(std::string text) {
    ParsedReply reply{std::move(text), nullptr};
    reply.tree = zelt::core::XmlConverter::toXml(reply.text);
    return reply;
}

std::string cleanFileName(const std::string& text) { return zelt::core::File::cleanFileName(text); }

std::unique_ptr<ErrorResult> fileNotWritten(const std::string& path, const std::string& what, const char* why) {
    std::string message = "Failed to write " + (what.empty() ? std::string() : what + " ") + "data to ";
    if (path.empty()) {
        std::error_code failed;
        const std::filesystem::path folder = std::filesystem::current_path(failed);
        message += failed ? std::string("a file in the working folder") : "a file in " + folder.string();
    } else {
        message += path;
    }
    if (why == nullptr) why = zelt::core::File::writeFailure(path);
    if (why != nullptr) message += std::string(": ") + why + ".";
    return std::make_unique<ErrorResult>(5, message);
}

namespace {

// The status check of responseStatusToErrorResult: true when the one status object reports a
// failure, with its message in `failure`.
bool statusFailed(const XmlElement& element, zelt::core::Status& status, std::string& failure) {
    // The element itself and its direct child Objects (of a Message, Object or List); nothing is
    // copied, however large the data.
    const XmlObject* found = nullptr;
    int count = 0;
    auto consider = [&](const XmlObject& candidate) {
        if (attribute(candidate, keys::category) != names::status) return;
        found = &candidate;
        ++count;
    };
    if (const auto* object = dynamic_cast<const XmlObject*>(&element)) {
        if (element.getTag() == names::Object) consider(*object);
        for (const auto& child : object->getObjects()) consider(*child);
    } else if (const auto* list = dynamic_cast<const zelt::core::xml::XmlList*>(&element)) {
        for (const auto& child : list->getObjects()) consider(*child);
    }
    if (count != 1) return false;

    std::string category, code, message;
    for (const auto& property : found->getProperties()) {
        const std::string& name = attribute(*property, keys::name);
        if (name == "Category") category = attribute(*property, keys::value);
        else if (name == "Code") code = attribute(*property, keys::value);
        else if (name == "Message") message = attribute(*property, keys::value);
    }
    const uint64_t codeNumber = Strings::toInt<unsigned long>(code);
    status.setCategory(int32_t(uint32_t(Strings::toInt<unsigned long>(category))));
    status.setCode(int32_t(uint32_t(codeNumber)));
    status.setMessage(message);
    if (isZeroCode(code)) return false;
    failure = message.empty() ? "Category = " + category + " Code = " + code : message;
    return true;
}

} // namespace

std::unique_ptr<ErrorResult> responseStatusToErrorResult(const std::vector<std::string>&, const XmlElement& element,
                                                         zelt::core::Status& status) {
    std::string failure;
    if (!statusFailed(element, status, failure)) return nullptr;
    return std::make_unique<ErrorResult>(3, failure);
}

std::unique_ptr<ObjectResult> xmlToObjectResult(const std::vector<std::string>& excluded, const XmlObject& object) {
    auto result = std::make_unique<ObjectResult>();
    result->setRoot(nameWithKey(object));
    const std::string& description = attribute(object, keys::description);
    if (!description.empty()) result->insert(description, attribute(object, keys::value));

    const bool statusObject = hasCategory(object, names::status, true);
    for (const auto& property : object.getProperties()) {
        const std::string& value = attribute(*property, keys::value);
        const std::string& propertyDescription = attribute(*property, keys::description);
        std::string label = attribute(*property, keys::name);
        if (!propertyDescription.empty()) label += " - " + propertyDescription;
        if (statusObject) {
            if (Strings::equals(label, "Message", true)) {
                result->insert("Status", value);
            } else if (Strings::equals(label, "Code", true) && value != "0") {
                result->setErrorCode(Strings::isNumber(value) ? errorCodeOf(value) : 3);
            }
        } else if (Strings::equals(label, "HealthScanStatusCode", true)) {
            if (Strings::isNumber(value)) result->setErrorCode(errorCodeOf(value));
        } else {
            result->insert(label, value, attribute(*property, keys::valueDescription));
        }
    }

    for (const auto& child : object.getObjects()) {
        if (hasCategory(*child, names::attributeList, true)) {
            insertAttributeList(*result, *child);
            continue;
        }
        std::unique_ptr<ObjectResult> converted = xmlToObjectResult(excluded, *child);
        if (converted->getErrorCode() > 0) result->setErrorCode(converted->getErrorCode());
        result->insert(nameWithKey(*child), converted.release());
    }
    return result;
}

std::unique_ptr<ObjectResult> responseToObjectResult(const std::vector<std::string>& excluded,
                                                     const std::string& reply) {
    ParsedReply parsed{std::string(), zelt::core::XmlConverter::toXml(reply)};
    return responseToObjectResult(excluded, std::move(parsed));
}

std::unique_ptr<ObjectResult> responseToObjectResult(const std::vector<std::string>& excluded, ParsedReply reply) {
    XmlObject* root = asRoot(reply.tree);
    if (root == nullptr) return std::make_unique<ObjectResult>();
    root->setAttributes(excluded); // the tree is ours: no copy is needed to take them out
    const XmlObject* output = findOutput(*root);
    if (output == nullptr) return std::make_unique<ObjectResult>();
    return xmlToObjectResult(excluded, *output);
}

std::unique_ptr<ResultBase> writeBinaryPayloads(const std::vector<std::string>& excluded, std::string reply,
                                                std::string destination) {
    return writeBinaryPayloads(excluded, parseReply(std::move(reply)), std::move(destination));
}

std::unique_ptr<ResultBase> writeBinaryPayloads(const std::vector<std::string>&, ParsedReply reply,
                                                std::string destination) {
    DumpReply dump = parseDump(reply);
    if (dump.error) return std::move(dump.error);
    PayloadFiles files(std::move(destination), ".bin");
    for (const auto& data : dump.output->getObjects()) {
        const std::string dataName = files.dataName(*data);
        zelt::core::Status status;
        std::string failure;
        if (statusFailed(*data, status, failure)) {
            SimpleResult entry(failure);
            entry.setErrorCode(3); // a failed piece of data is not success
            files.add("Error", entry);
            continue;
        }
        XmlProperty* payload = findPayload(*data);
        if (payload == nullptr) {
            files.add(dataName, ErrorResult(2, noPayloadMessage));
            continue;
        }
        // Decoded before any file is opened, so a bad payload leaves every file as it was; the
        // text is freed once its bytes exist.
        auto& attributes = payload->getAttributes();
        auto value = attributes.find(keys::value);
        zelt::core::Payload bytes;
        if (value != attributes.end()) {
            bytes = Strings::hexToPayload(value->second, "");
            std::string().swap(value->second);
        }
        const std::string path = files.pathFor(dataName);
        files.report(*data, dataName, path,
                     bytes.data() != nullptr &&
                         zelt::core::File::writeAtomically(path, bytes.data(), bytes.size(), dumpFileMode));
    }
    return files.finish();
}

std::unique_ptr<ResultBase> writeTextPayloads(const std::vector<std::string>& excluded, std::string reply,
                                              std::string destination) {
    ParsedReply parsed = parseReply(std::move(reply));
    DumpReply dump = parseDump(parsed);
    if (dump.error) return std::move(dump.error);
    // Every file holds the same converted reply, so it is converted once. Taking the excluded
    // properties out leaves the data objects as they are.
    dump.root->setAttributes(excluded);
    ObjectResult::setTab(1);
    const std::string content = xmlToObjectResult(excluded, *dump.output)->outputText();
    PayloadFiles files(std::move(destination), ".txt");
    for (const auto& data : dump.output->getObjects()) {
        const std::string dataName = files.dataName(*data);
        const std::string path = files.pathFor(dataName);
        files.report(*data, dataName, path,
                     zelt::core::File::writeAtomically(path, content.data(), content.size(), dumpFileMode));
    }
    return files.finish();
}

} // namespace cli::ssd
