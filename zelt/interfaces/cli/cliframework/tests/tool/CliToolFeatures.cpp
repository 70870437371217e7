// The test program's fake features, registered the way the real ones are (from static
// initialisers); shared by the test program and the command-line fuzz target.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/FeatureBase.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

namespace {

using namespace cli::framework;

// Builds the -ssd target shared by the drive commands. The one flag sets both required and
// valueRequired: with true, the target must be present and have an index; with false, it may be
// left out or given without one.
CommandSpecPart drivePart(bool required) {
    CommandSpecPart part;
    part.name = "-ssd";
    part.required = required;
    part.values = "index";
    part.valueRequired = required;
    part.description = "Drive index.";
    return part;
}

// Drive-like commands; run answers with the command's name and the values it was given.
class FakeDriveFeature : public FeatureBase {
public:
    std::unique_ptr<ResultBase> run(const CommandSpec& spec, ParsedCommand& parsed) override {
        // Id 4 is ResetDrive, the command without output. The test program's main treats a null
        // result as nothing to print and exits with code 0.
        if (spec.id == 4) {
            return nullptr;
        }
        // Echoes the command name and the parsed values, so the output shows which spec was
        // matched and what the parser made of the line.
        return std::make_unique<SimpleResult>(spec.name + ": " + testing::describeParsed(parsed));
    }

    // Ids are local to a feature: FakeVersionFeature and FakeNestingFeature use 0 as well. The id
    // returns in the spec passed to run, so the check for 4 there must stay in step with the
    // number given to ResetDrive here.
    void getPaths(std::vector<CommandSpec>& paths) override {
        CommandSpec list(0, "ListDrives", VERB_SHOW, "List the drives.");
        list.addOption(OPTION_ALL);
        list.addOption(OPTION_DISPLAY);
        list.addOption(OPTION_HELP);
        list.addTarget(drivePart(false));
        paths.push_back(list);

        // Shares its verb with ListDrives; the required -smart target is what tells the two apart.
        CommandSpec smart(1, "ShowSmart", VERB_SHOW, "Show SMART data.");
        smart.addOption(OPTION_HELP);
        smart.addTarget(drivePart(true));
        smart.addTarget("-smart", true, "", false, "SMART data.");
        paths.push_back(smart);

        CommandSpec set(2, "SetDrive", VERB_SET, "Change a drive setting.");
        set.addOption(OPTION_FORCE);
        set.addOption(OPTION_HELP);
        set.addTarget(drivePart(true));
        // Feature must be given while Value may be left out, but either one needs a value when it
        // is present.
        set.addProperty("Feature", true, "name", true, "Setting to change.");
        set.addProperty("Value", false, "value", true, "New value.");
        paths.push_back(set);

        CommandSpec dump(3, "DumpLog", VERB_DUMP, "Dump a log.");
        // Uses the required form of the destination option and the output option that also lists
        // csv, so both variants appear in the fake commands.
        dump.addOption(OPTION_DESTINATION_REQUIRED);
        dump.addOption(OPTION_OUTPUT_CSV);
        dump.addOption(OPTION_HELP);
        dump.addTarget(drivePart(true));
        paths.push_back(dump);

        CommandSpec reset(4, "ResetDrive", VERB_RESET, "Reset a drive; prints nothing.");
        reset.addTarget(drivePart(true));
        paths.push_back(reset);

        // Two commands with the same syntax.
        CommandSpec deleteA(5, "DeleteLogA", VERB_DELETE, "");
        // The specs differ in id and name but not in verb or target, so a delete line that fits
        // one fits the other too, which gives the framework an ambiguous command to handle.
        deleteA.addTarget(drivePart(true));
        paths.push_back(deleteA);
        CommandSpec deleteB(6, "DeleteLogB", VERB_DELETE, "");
        deleteB.addTarget(drivePart(true));
        paths.push_back(deleteB);
    }
};

class FakeVersionFeature : public FeatureBase {
public:
    std::unique_ptr<ResultBase> run(const CommandSpec&, ParsedCommand&) override {
        // A fixed text, whatever options were given, keeps the expected output stable.
        return std::make_unique<SimpleResult>("Version 1.0.0");
    }

    void getPaths(std::vector<CommandSpec>& paths) override {
        CommandSpec version(0, "Version", VERB_VERSION, "Show tool version information.");
        version.addOption(OPTION_ALL);
        version.addOption(OPTION_DISPLAY);
        version.addOption(OPTION_HELP);
        paths.push_back(version);
    }
};

// Runs the one-word command line "Version" from inside its own run.
class FakeNestingFeature : public FeatureBase {
public:
    std::unique_ptr<ResultBase> run(const CommandSpec&, ParsedCommand&) override {
        // Calls execute() again while the outer call may still be using its own state, so this
        // exercises re-entry. The inner result is handed back as the result of the outer command.
        return Framework::getInstance().execute(std::vector<std::string>{"Version"});
    }

    void getPaths(std::vector<CommandSpec>& paths) override {
        CommandSpec nested(0, "StartNested", VERB_START, "");
        nested.addTarget("-nested", true, "", false, "");
        paths.push_back(nested);
    }
};

// Objects in one unit are initialised from top to bottom, so the framework reference and the
// features must stay above the registrations that use them. The features are static because
// addFeature receives their addresses, which must not point to objects that have gone out of
// scope.
Framework& framework = Framework::getInstance();
FakeDriveFeature driveFeature;
FakeVersionFeature versionFeature;
FakeNestingFeature nestingFeature;
// The flag exists so that its initialiser runs the registration before main; its value is not
// read, hence the attribute.
[[maybe_unused]] const bool driveRegistered = framework.addFeature("FakeDrive", &driveFeature);
[[maybe_unused]] const bool versionRegistered = framework.addFeature("Version", &versionFeature);
[[maybe_unused]] const bool nestingRegistered = framework.addFeature("Nesting", &nestingFeature);

} // namespace
