// One plug-in command line from words to result: the registry's tokenize and execute over
// commands shaped like the sample plug-in's, with a device-manager factory that answers from a
// table. Aborts when a feature runs without exactly one match, a device manager is made for a
// command without "-ssd", the drive handed over is not the one the "-ssd" value names, or a result
// fails a strict reader.
#include <cstdlib>
#include <iostream>

#include "FuzzInput.h"
#include "PluginForms.h"
#include "plugins/plugin.cliframework/CommandExecution.h"
#include "plugins/plugin.cliframework/FeatureRegistry.h"
#include "plugins/plugin.cliframework/SimpleResult.h"
#include "plugins/plugin.cliframework/StatusResult.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"

using namespace plugin::cli;
namespace attr = zelt::core::attributes;

namespace {

struct Drive {
    const char* path;
    const char* serial;
};
// A drive's position in this table becomes its Index attribute, so reordering the rows changes
// which drive a numeric "-ssd" value names.
const Drive DRIVES[] = {
    {"/dev/disks/t10.ATA_A", "SATA0001"}, {"nvmeMgmt-nvmhba0", "NVME0001"}, {"nvmeMgmt-nvmhba1", "nvme0002"}};

// The factory takes no arguments, so this file-level state is how the target tells TableManager
// what to expect and how it learns how many managers were made. It must be reset for each input
// before execute runs.
struct Run {
    bool driveCommand = false; // the matched command specification has "-ssd"
    int managers = 0;
};
Run run;

std::shared_ptr<zelt::core::Device> device(size_t index) {
    auto made = std::make_shared<zelt::core::Device>();
    made->setStringAttribute(attr::DevicePath(), DRIVES[index].path);
    made->setStringAttribute(attr::SerialNumber(), DRIVES[index].serial);
    made->addAttribute(zelt::core::Attribute(attr::Index(), int32_t(index)));
    return made;
}

class TableManager : public IDeviceManager {
public:
    // Construction itself is the check: making a manager for a command without "-ssd" aborts at
    // once, before any drive can be looked up.
    TableManager() {
        if (!run.driveCommand) std::abort();
        ++run.managers;
        for (size_t i = 0; i < std::size(DRIVES); ++i) devices.push_back(device(i));
    }
    void scan() override {}
    const Devices& getDevices() override { return devices; }
    // A selector matches when any one of its attributes agrees, not all of them. Drives are tried
    // in table order, and for each drive index, serial number and path in turn; an attribute that
    // the selector lacks is skipped. Null means that no drive matched.
    std::shared_ptr<zelt::core::Device> getDevice(const zelt::core::AttributeCollection& selector) override {
        const auto path = attr::DevicePath();
        const auto serial = attr::SerialNumber();
        for (const auto& one : devices) {
            const auto& attributes = one->getAttributes();
            if (selector.contains(attr::Index()) &&
                selector.getInt32Attribute(attr::Index()) == attributes.getInt32Attribute(attr::Index()))
                return one;
            if (selector.contains(serial) && zelt::core::Strings::equals(selector.getStringAttribute(serial),
                                                                         attributes.getStringAttribute(serial), true))
                return one;
            if (selector.contains(path) && selector.getStringAttribute(path) == attributes.getStringAttribute(path))
                return one;
        }
        return nullptr;
    }

private:
    Devices devices;
};

class Feature : public FeatureBase {
public:
    Feature(FeatureRegistry& registry, CommandSpecList specs)
        : FeatureBase("Fuzz"), registry(registry), specs(std::move(specs)) {}
    CommandSpecList getCommandSpecs() override { return specs; }
    // The shared pointer keeps the drive alive after the device manager is gone. The drive has to
    // be registered before run is called, because run compares it with the "-ssd" value.
    void registerDevice(std::shared_ptr<zelt::core::Device>& drive) override { this->drive = drive; }
    // This is where the dispatch is judged: the registry must hold exactly one match with the
    // given id, and a drive must be present exactly when that match has a "-ssd" target.
    std::shared_ptr<ResultBase> run(int32_t id, Command& command) override {
        if (registry.matches.size() != 1 || registry.matches.front()->getId() != id) std::abort();
        const auto ssd = command.getTarget("-ssd");
        if (registry.matches.front()->hasTarget("-ssd")) {
            // The drive must be the one the value names, by index (up to 19 digits, leading zeros too),
            // serial number or path.
            if (!drive || !ssd) std::abort();
            const auto& attributes = drive->getAttributes();
            const std::string& value = ssd->getValue();
            // The order of the tests matters. Only a number of at most 19 digits reaches stoull,
            // and the largest, 9999999999999999999, still fits in 64 bits, where 20 digits could
            // overflow and throw. Leading zeros are accepted, so 0001 names index 1. The serial
            // number is compared with the same call and flag as in TableManager::getDevice, so
            // that lookup and check agree.
            const bool named =
                (zelt::core::Strings::isNumber(value) && value.size() <= 19 &&
                 std::stoull(value) == uint64_t(attributes.getInt32Attribute(attr::Index()))) ||
                zelt::core::Strings::equals(value, attributes.getStringAttribute(attr::SerialNumber()), true) ||
                value == attributes.getStringAttribute(attr::DevicePath());
            if (!named) std::abort();
        } else if (drive) {
            std::abort();
        }
        const auto text = command.getProperty("Text");
        if (id == 2)
            return std::make_shared<SimpleNumericResult>("Number", int64_t(command.getOptions().size()),
                                                         STATUS_SUCCESS);
        // The result carries the Text property, else the "-ssd" value, else nothing, so arbitrary
        // input text reaches the printed forms that checkForms reads back.
        return std::make_shared<SimpleResult>("Text",
                                              text  ? text->getValue()
                                              : ssd ? ssd->getValue()
                                                    : "",
                                              STATUS_SUCCESS);
    }

private:
    // Only a reference is held, so the registry must outlive the feature; the target declares the
    // registry first for that reason to hold.
    FeatureRegistry& registry;
    CommandSpecList specs;
    std::shared_ptr<zelt::core::Device> drive;
};

// The specification's name is the option without its dash: "-sampleecho" gives "sampleecho". The
// option must therefore have at least one character.
std::shared_ptr<CommandSpec> spec(int32_t id, const std::string& verb, const std::string& option) {
    auto made = std::make_shared<CommandSpec>(id, option.substr(1), verb, "A fuzzed command.");
    made->addOption(OptionCommandSpecPart(option, true, "", false, "Its own part.", true));
    made->addOption(standard::OUTPUT);
    made->addOption(standard::HELP);
    return made;
}

// The set is built to strain matching: "-sample" begins several other options and is used by both
// show and version, and specification 5 appears twice with the same verb and option, giving the
// matcher two equal candidates. Specification 3 requires a drive, while 4 takes one optionally.
CommandSpecList sampleSpecs() {
    auto echo = spec(1, "start", "-sampleecho");
    echo->addProperty(PropertyCommandSpecPart("Status", true, "number", true, "Status."));
    echo->addProperty(PropertyCommandSpecPart("Text", false, "text", true, "Text."));
    auto number = spec(2, "create", "-samplenumber");
    number->addProperty(PropertyCommandSpecPart("Value", true, "value", true, "Value."));
    auto drive = spec(3, "show", "-sample");
    drive->addTarget(standard::SSD_REQUIRED);
    drive->addTarget(standard::NAMESPACE);
    auto optional = spec(4, "show", "-sampleoptional");
    optional->addTarget(standard::SSD);
    auto twin = spec(5, "show", "-sampletwin");
    return {echo, number, drive, optional, twin, spec(5, "show", "-sampletwin"), spec(6, "version", "-sample")};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer installs the factory once per process, on the first input; later
    // inputs reuse it.
    static const bool seamSet = [] {
        setDeviceManagerFactory([] { return std::make_unique<TableManager>(); });
        return true;
    }();
    (void)seamSet;
    std::vector<std::string> words = fuzz::words(data, size);
    // A single empty word is treated as an empty command line.
    if (words.size() == 1 && words[0].empty()) words.clear();

    FeatureRegistry registry;
    Feature feature(registry, sampleSpecs());
    registry.registerFeature(&feature);
    registry.tokenize(words);
    // Whether execute will look for a drive: known only after matching, so findCommand runs first
    // on a twin registry over the same words.
    {
        // The probe shares the feature but only finds the command and never executes it, so no run
        // and no drive lookup come from here.
        FeatureRegistry probe;
        probe.registerFeature(&feature);
        probe.tokenize(words);
        run = Run();
        // A null answer from findCommand is taken as a successful match, and only then is the
        // front of matches read; the short circuit keeps an empty list from being touched. The
        // flag has to be set before execute, since TableManager's constructor aborts without it.
        run.driveCommand = probe.findCommand() == nullptr && probe.matches.front()->hasTarget("-ssd");
    }
    // Without a buffer the stream drops what is written and goes into an error state. Setting the
    // old buffer again after execute also clears that state.
    std::streambuf* out = std::cout.rdbuf(nullptr); // "Invalid drive identifier" lines
    std::shared_ptr<ResultBase> result = registry.execute();
    std::cout.rdbuf(out);
    // One command line may make one manager at most. A missing result is accepted, so the forms
    // are checked only when there is one.
    if (run.managers > 1) std::abort();
    if (result) fuzz::checkForms(*result);
    registry.clear();
    return 0;
}
