/*
 * Takes one plug-in command line from words to a result. tokenize fills the tokens and the parser,
 * findCommand narrows the registered specifications to matches, and executeFound resolves the
 * drive if the first match has an "-ssd" target, then runs help or the feature. The order matters,
 * since each step reads what the one before left in the registry. A result from findCommand ends
 * the run; an empty one lets executeFound go on.
 */
#include "plugins/plugin.cliframework/CommandExecution.h"

#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>

#include "plugins/plugin.cliframework/CommandSpecFilter.h"
#include "plugins/plugin.cliframework/FeatureRegistry.h"
#include "plugins/plugin.cliframework/HelpFeature.h"
#include "plugins/plugin.cliframework/OutputOptionHelper.h"
#include "plugins/plugin.cliframework/PluginLoader.h"
#include "plugins/plugin.cliframework/StatusResult.h"
#include "zelt/core/Globals.h"
#include "zelt/core/Status.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"

namespace plugin::cli {

using zelt::core::Attribute;
using zelt::core::Strings;
namespace attr = zelt::core::attributes;

namespace {

const char* const SSD = "-ssd";
const char* const NAMESPACE = "-namespace";

// The static lives inside the function so that the default is in place at the first call, whenever
// that comes. The reference lets setDeviceManagerFactory swap the stored function.
DeviceManagerFactory& factory() {
    static DeviceManagerFactory instance = openDriveLibraryManager;
    return instance;
}

// A decimal number of at most the given value; false for anything else (no sign, no hex, no blank).
bool readBounded(const std::string& text, uint64_t most, uint64_t& value) {
    // Twenty digits may already exceed 64 bits, where toInt would wrap.
    if (!Strings::isNumber(text) || text.size() > 19) return false;
    // At most nineteen digits get here, and 9999999999999999999 is below 2^64 (about 1.8e19), so
    // nothing wraps. Leading zeros count towards the nineteen.
    value = Strings::toInt<uint64_t>(text);
    return value <= most;
}

} // namespace

// An empty replacement is accepted: resolveDriveTarget then gets no manager and selects no drive.
DeviceManagerFactory setDeviceManagerFactory(DeviceManagerFactory replacement) {
    DeviceManagerFactory previous = std::move(factory());
    factory() = std::move(replacement);
    return previous;
}

std::shared_ptr<zelt::core::Device> resolveDriveTarget(Command& command) {
    zelt::core::AttributeCollection selection;
    if (const auto ssd = command.getTarget(SSD)) {
        const std::string& value = ssd->getValue();
        if (value.empty()) return {}; // as a serial it would pick the first drive without one
        uint64_t index = 0;
        // The order decides how a value is read: a path first, then a number, and only the rest as
        // a serial. So "12" is index 12, and digits beyond 2147483647 select nothing instead of
        // being tried as a serial.
        if (zelt::core::isNvmeManagementDevicePath(value)) {
            selection.add(Attribute(attr::DevicePath(), value));
        } else if (Strings::isNumber(value)) {
            // Read as signed 32-bit, a larger number would wrap onto another drive.
            if (!readBounded(value, uint64_t(std::numeric_limits<int32_t>::max()), index)) return {};
            selection.add(Attribute(attr::Index(), int32_t(index)));
        } else {
            selection.add(Attribute(attr::SerialNumber(), value));
        }
    }
    if (const auto ns = command.getTarget(NAMESPACE)) {
        uint64_t id = 0;
        // 4294967295 still passes and 4294967296 does not. A bad namespace ends the resolution
        // even when "-ssd" was good.
        if (!readBounded(ns->getValue(), std::numeric_limits<uint32_t>::max(), id)) return {};
        selection.add(Attribute(attr::NamespaceId(), uint32_t(id)));
    }
    // The first call fetches the stored function and the second runs it. It is tested beforehand
    // because calling an empty std::function throws.
    std::unique_ptr<IDeviceManager> manager = factory() ? factory()() : nullptr;
    if (!manager) return {};
    // Through the interface, as the drive library's free getDevice does: the program links no kit.
    return manager->getDevice(selection);
}

bool FeatureRegistry::tokenize(const std::vector<std::string>& words) {
    tokens = Lexer::tokenize(words, commandSpecs);
    parser = std::make_unique<Parser>(tokens);
    return true;
}

std::shared_ptr<ResultBase> FeatureRegistry::findCommand() {
    // Cleared first, so that a line ending in help or an error leaves no match from the line
    // before.
    matches.clear();
    if (tokens.empty()) {
        HelpFeature help(commandSpecs);
        Command none;
        return help.run(help.getCommandSpecs().front()->getId(), none);
    }
    const bool ok = parser->parse();
    const Command command = parser->getCommand();
    // Filtering works on a copy, which keeps commandSpecs whole for the next line. The first pass
    // runs even after a syntax error, because what it leaves becomes the error's suggestions.
    CommandSpecList candidates = commandSpecs;
    bool found = filterCommandSpecs(candidates, command, false);
    if (!ok) {
        std::shared_ptr<SyntaxStatusResult> result = parser->getResult();
        result->setPotentialCommands(candidates);
        return result;
    }
    if (found) found = filterCommandSpecs(candidates, command, true);
    if (!found) {
        auto result = std::make_shared<InvalidCommandStatusResult>();
        result->setPotentialCommands(candidates);
        return result;
    }
    // Stored before the check for several matches, but execute runs none of them in that case,
    // since the result returned is not empty.
    matches = candidates;
    if (matches.size() > 1)
        return std::make_shared<SyntaxStatusResult>(
            "More than one command found after filtering. This means that there might be more than one command "
            "with the same required syntax.");
    return {};
}

std::shared_ptr<ResultBase> FeatureRegistry::execute() {
    if (auto result = findCommand()) return result;
    return executeFound();
}

bool FeatureRegistry::asksForHelp() const {
    const Command& command = parser->getCommand();
    // After a target the lexer makes every dash word a target, "-help" too: it still asks for help.
    return command.hasOption(standard::HELP.getName()) || command.hasTarget(standard::HELP.getName());
}

std::shared_ptr<ResultBase> FeatureRegistry::executeFound() {
    // front() needs at least one match, so this may only follow a findCommand that returned an
    // empty result.
    const std::shared_ptr<CommandSpec> spec = matches.front();
    Command command = parser->getCommand();
    std::shared_ptr<zelt::core::Device> drive;
    // This comes before the check for help, so a drive that does not resolve ends the run even
    // when "-help" was typed. The message is printed here and the result is empty.
    if (spec->hasTarget(SSD)) {
        drive = resolveDriveTarget(command);
        if (!drive) {
            std::cout << std::endl << zelt::core::Status::invalidDriveIdentifier().getMessage() << std::endl;
            return {};
        }
    }
    std::shared_ptr<ResultBase> result;
    if (asksForHelp()) {
        HelpFeature help(spec);
        result = help.run(spec->getId(), command);
    } else {
        // Looked up by the address of the specification, so the match must be the registered
        // object and not a copy of it. Copying the lists copies only pointers and keeps that
        // address.
        FeatureBase* feature = featureBySpec.at(spec.get());
        // The plug-in's exception is copied and gone before anything else happens.
        std::optional<std::string> failure;
        try {
            // The feature gets its drive before it runs; the drive is null when the specification
            // has no "-ssd" target.
            feature->registerDevice(drive);
            result = feature->run(spec->getId(), command);
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "an exception of unknown type";
        }
        // The output type travels in the exception because there is no result to carry it.
        if (failure) throw FeatureFailure(*failure, OutputOptionHelper(spec).getOutputType(command));
    }
    if (result) result->setOutputType(OutputOptionHelper(spec).getOutputType(command));
    return result;
}

} // namespace plugin::cli
