// A sample plug-in, written as an outside author would write one (docs/plugins.md shows it): it is
// built from the program's own plug-in headers, exports "register_features" and
// "initialize_logger" with Boost.DLL's alias, and reaches drives through the drive library.
// Each command has a required option of its own, so that it never takes a built-in line.

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <boost/dll/alias.hpp>

#include "plugins/plugin.cliframework/DeviceManagerAdapter.h"
#include "plugins/plugin.cliframework/FeatureRegistry.h"
#include "plugins/plugin.cliframework/SimpleResult.h"
#include "plugins/plugin.cliframework/StatusResult.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/Log.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"

namespace {

using namespace plugin::cli;
namespace attr = zelt::core::attributes;

std::vector<std::string> callOrder;
std::string loggerSettings = "not told";

std::shared_ptr<CommandSpec> spec(int32_t id, const std::string& name, const std::string& verb,
                                  const std::string& option, const std::string& help) {
    auto made = std::make_shared<CommandSpec>(id, name, verb, help);
    made->addOption(OptionCommandSpecPart(option, true, "", false, "Selects this sample command.", true));
    made->addOption(standard::OUTPUT);
    made->addOption(standard::HELP);
    return made;
}

std::string propertyOf(const Command& command, const std::string& name) {
    const auto part = command.getProperty(name);
    return part ? part->getValue() : std::string();
}

// A whole number of the type's range, in decimal, nothing before or after it: std::stol and its
// kin skip blanks, stop at the first byte that is no digit and take a value that a narrowing cast
// then wraps, so "4294967296" would be a status of 0.
template <class Number>
bool readWhole(const std::string& text, Number& number) {
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, number);
    return failure == std::errc() && stop == end;
}

// The answer to a number that readWhole refuses: the command failed, and the message says what it
// takes. Not a SyntaxStatusResult (such as BadValueStatusResult): from run(), the host takes one
// for a line that no plug-in command matches, and runs the built-in line instead.
template <class Number>
std::shared_ptr<ResultBase> notAWholeNumber(const std::string& name, const std::string& given) {
    return std::make_shared<StatusResult>(
        name + " must be a whole number from " + std::to_string(std::numeric_limits<Number>::min()) + " to " +
            std::to_string(std::numeric_limits<Number>::max()) + ", not '" + given + "'.",
        STATUS_FEATURE_FAILED);
}

// start -sampleecho Status=<n> [Text=<t>]: a status result of that status (a 32-bit signed number).
class EchoFeature : public FeatureBase {
public:
    EchoFeature() : FeatureBase("SampleEcho") {}
    CommandSpecList getCommandSpecs() override {
        auto echo = spec(1, "SampleEcho", standard::VERB_START, "-sampleecho", "Answers with the given status.");
        echo->addProperty(PropertyCommandSpecPart("Status", true, "number", true, "The status to answer with."));
        echo->addProperty(PropertyCommandSpecPart("Text", false, "text", true, "The message; else the status's name."));
        return {echo};
    }
    std::shared_ptr<ResultBase> run(int32_t, Command& command) override {
        // A status is an int32_t, from -2147483648 to 2147483647; anything else is refused.
        const std::string given = propertyOf(command, "Status");
        int32_t status = 0;
        if (!readWhole(given, status)) return notAWholeNumber<int32_t>("Status", given);
        const std::string text = propertyOf(command, "Text");
        if (text.empty()) return std::make_shared<StatusResult>(status);
        return std::make_shared<StatusResult>(text, status);
    }
};

// create -samplenumber|-sampleflag|-sampletext Value=<v>: one simple result of each kind.
class CreateFeature : public FeatureBase {
public:
    CreateFeature() : FeatureBase("SampleCreate") {}
    CommandSpecList getCommandSpecs() override {
        CommandSpecList specs = {spec(1, "SampleNumber", standard::VERB_CREATE, "-samplenumber", "A number."),
                                 spec(2, "SampleFlag", standard::VERB_CREATE, "-sampleflag", "A yes or no."),
                                 spec(3, "SampleText", standard::VERB_CREATE, "-sampletext", "A text.")};
        for (auto& one : specs) one->addProperty(PropertyCommandSpecPart("Value", true, "value", true, "The value."));
        return specs;
    }
    std::shared_ptr<ResultBase> run(int32_t id, Command& command) override {
        const std::string value = propertyOf(command, "Value");
        if (id == 1) {
            int64_t number = 0;
            if (!readWhole(value, number)) return notAWholeNumber<int64_t>("Value", value);
            return std::make_shared<SimpleNumericResult>("Number", number, STATUS_SUCCESS);
        }
        if (id == 2)
            return std::make_shared<SimpleBooleanResult>("Flag", value == "1" || value == "true", STATUS_SUCCESS);
        return std::make_shared<SimpleResult>("Text", value, STATUS_SUCCESS);
    }
};

// version -sample: what the host told the plug-in, and the sizes of the types that cross.
class VersionFeature : public FeatureBase {
public:
    VersionFeature() : FeatureBase("SampleVersion") {}
    CommandSpecList getCommandSpecs() override {
        return {spec(1, "SampleVersion", standard::VERB_VERSION, "-sample", "What the sample plug-in was told.")};
    }
    std::shared_ptr<ResultBase> run(int32_t, Command&) override {
        std::ostringstream text;
        text << "logger " << loggerSettings << "; order";
        for (const auto& call : callOrder) text << " " << call;
        text << "; sizes FeatureRegistry " << sizeof(FeatureRegistry) << " FeatureBase " << sizeof(FeatureBase)
             << " Command " << sizeof(Command) << " CommandSpec " << sizeof(CommandSpec) << " ResultBase "
             << sizeof(ResultBase) << " IDeviceManager " << sizeof(IDeviceManager) << " Device "
             << sizeof(zelt::core::Device) << " DeviceManager " << sizeof(zelt::core::DeviceManager)
             << " AttributeCollection " << sizeof(zelt::core::AttributeCollection);
        ZELT_LOG(info) << "sample version asked";
        return std::make_shared<SimpleResult>("Sample", text.str(), STATUS_SUCCESS);
    }
};

// The identity of one drive as its attributes say and as Identify returns it now.
class DriveResult : public ResultBase {
public:
    DriveResult(std::vector<std::pair<std::string, std::string>> rows, int32_t status)
        : ResultBase("Drive", "", status), rows(std::move(rows)) {}
    std::string outputText(int32_t level) const override {
        std::string out;
        for (const auto& [name, value] : rows)
            out.append(makeIndent(level)).append(name).append(": ").append(value).append("\n");
        return out;
    }
    std::string outputCSV(int32_t) const override {
        std::string names, values;
        for (const auto& [name, value] : rows) {
            if (!names.empty()) names.push_back(','), values.push_back(',');
            text::appendCsv(names, name);
            text::appendCsv(values, value);
        }
        return names + "\n" + values + "\n";
    }
    std::string outputJson(int32_t level) const override {
        std::string out = makeIndent(level) + "\"Drive\": {";
        bool first = true;
        for (const auto& [name, value] : rows) {
            out.append(first ? "\n" : ",\n").append(makeIndent(level + 1)).append("\"");
            text::appendJson(out, name);
            out.append("\": \"");
            text::appendJson(out, value);
            out.append("\"");
            first = false;
        }
        return out + "\n" + makeIndent(level) + "}";
    }
    std::string outputXml(int32_t level) const override {
        std::ostringstream header;
        writeXmlHeader(header, level);
        std::string out = header.str() + makeIndent(level) + "<Drive>\n";
        for (const auto& [name, value] : rows) {
            const std::string element = toXmlElementName(name);
            out.append(makeIndent(level + 1)).append("<").append(element).append(">");
            text::appendXml(out, value);
            out.append("</").append(element).append(">\n");
        }
        return out + makeIndent(level) + "</Drive>\n";
    }

private:
    std::vector<std::pair<std::string, std::string>> rows;
};

// Printable ASCII of an identify field, trailing blanks dropped; ATA swaps each word's bytes.
std::string identifyText(const zelt::core::Payload& data, size_t offset, size_t length, bool swapped) {
    std::string text;
    for (size_t i = 0; i < length && offset + i < data.size(); ++i) {
        const size_t at = offset + (swapped ? (i ^ 1) : i);
        const auto byte = static_cast<unsigned char>(data[at]);
        text.push_back(byte >= 0x20 && byte < 0x7F ? char(byte) : '.');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// show -sample -ssd <id> [-namespace <n>]: the drive's identity; show -sampledevices: every drive.
class DriveFeature : public FeatureBase {
public:
    DriveFeature() : FeatureBase("SampleDrive") {}
    ~DriveFeature() override { drive.reset(); }
    CommandSpecList getCommandSpecs() override {
        auto show = spec(1, "SampleDrive", standard::VERB_SHOW, "-sample", "Identifies one drive.");
        show->addTarget(standard::SSD_REQUIRED);
        show->addTarget(standard::NAMESPACE);
        return {show, spec(2, "SampleDevices", standard::VERB_SHOW, "-sampledevices", "Lists every drive.")};
    }
    void registerDevice(std::shared_ptr<zelt::core::Device>& device) override { drive = device; }
    std::shared_ptr<ResultBase> run(int32_t id, Command&) override {
        if (id == 2) return listDevices();
        std::vector<std::pair<std::string, std::string>> rows;
        const auto& attributes = drive->getAttributes();
        for (const auto& definition : {attr::DevicePath(), attr::SerialNumber(), attr::ModelNumber(), attr::Product()})
            rows.emplace_back(definition.getName(), attributes.getStringAttribute(definition));
        rows.emplace_back("NamespaceId", std::to_string(attributes.getUInt32Attribute(attr::NamespaceId())));
        zelt::core::CommandResult record;
        bool swapped = false;
        size_t serialAt = 0, modelAt = 0, modelLength = 40;
        if (drive->supports("NVME")) {
            zelt::commands::nvme::Identify identify;
            identify.setCNS(1);
            record = drive->execute(identify);
            serialAt = 4, modelAt = 24;
        } else {
            zelt::commands::ata::IdentifyDevice identify;
            record = drive->execute(identify);
            swapped = true, serialAt = 20, modelAt = 54;
        }
        const zelt::core::Payload& data = record.getOutputPayload();
        const bool ok = record.getStatus() == zelt::core::Status::completedSuccessfully();
        rows.emplace_back("Identify", ok ? "ok" : record.getStatus().getMessage());
        rows.emplace_back("IdentifySerialNumber", ok ? identifyText(data, serialAt, 20, swapped) : "");
        rows.emplace_back("IdentifyModelNumber", ok ? identifyText(data, modelAt, modelLength, swapped) : "");
        return std::make_shared<DriveResult>(rows, ok ? STATUS_SUCCESS : STATUS_FEATURE_FAILED);
    }

private:
    std::shared_ptr<ResultBase> listDevices() {
        std::unique_ptr<IDeviceManager> manager = createDeviceManager();
        manager->scan();
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto& device : manager->getDevices()) {
            const auto& attributes = device->getAttributes();
            rows.emplace_back("Drive" + std::to_string(attributes.getInt32Attribute(attr::Index())),
                              attributes.getStringAttribute(attr::DevicePath()) + " namespace " +
                                  std::to_string(attributes.getUInt32Attribute(attr::NamespaceId())) + " serial " +
                                  attributes.getStringAttribute(attr::SerialNumber()));
        }
        return std::make_shared<DriveResult>(rows, rows.empty() ? STATUS_NO_DEVICE : STATUS_SUCCESS);
    }

    std::shared_ptr<zelt::core::Device> drive;
};

EchoFeature echo;
CreateFeature create;
VersionFeature version;
DriveFeature driveFeature;

void registerFeatures(FeatureRegistry* registry) {
    callOrder.push_back("register_features");
    for (FeatureBase* feature : std::initializer_list<FeatureBase*>{&echo, &create, &version, &driveFeature})
        registry->registerFeature(feature);
}

void initializeLogger(bool enabled, const std::string& fileName) {
    callOrder.push_back("initialize_logger");
    loggerSettings = std::string(enabled ? "on " : "off ") + fileName;
    // Appends to the program's log; never zelt::core::log::enable, which would empty it.
    zelt::core::log::follow(enabled, fileName);
    ZELT_LOG(info) << "sample plug-in follows the log";
}

} // namespace

BOOST_DLL_ALIAS(registerFeatures, register_features)
BOOST_DLL_ALIAS(initializeLogger, initialize_logger)
