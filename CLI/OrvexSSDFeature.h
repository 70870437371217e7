#pragma once

// The drive feature: the built-in drive commands on the -ssd target. It hands the framework its
// command specs (Specifications.inc), and its run picks a handler by the chosen command's id
// from the drive command table (OrvexSSDFeature/Dispatch.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CLI/OrvexSSDFeature/HelpTexts.h"
#include "CLI/OrvexSSDFeature/Parts.h"
#include "zelt/core/Attribute.h"
#include "zelt/core/Status.h"
#include "zelt/interfaces/cli/cliframework/ConfirmPrompt.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/FeatureBase.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/zelti/ZeltInterfaceLibrary.h"
#include "zelt/interfaces/zelti/interface/Job.h"

namespace cli::ssd {

// An attribute definition function of the catalogue: each call makes a new definition.
using Definition = zelt::core::Attribute (*)();

// The unit's own words. Constant data, like the shared vocabulary, so that any unit may read
// them during static initialisation.
inline constexpr const char FEATURE_NAME[] = "KorvantaSSD";
inline constexpr const char VERB_ATTACH[] = "attach";
inline constexpr const char VERB_DETACH[] = "detach";
inline constexpr const char VERB_STOP[] = "stop"; // also tells the stop form of a start/stop command
inline constexpr const char VERB_RUN[] = "run"; // no command uses it
// The firmware-module directory below the install directory (first install layout).
inline constexpr const char FIRMWARE_MODULES[] = "FirmwareModules";

// One row of the drive command table (Dispatch.h).
struct DriveCommand;

class SSDFeature : public framework::FeatureBase {
public:
    SSDFeature();
    ~SSDFeature() override;

    SSDFeature(const SSDFeature&) = delete;
    SSDFeature& operator=(const SSDFeature&) = delete;

    // The bridge's load error when the features library did not load, else the handler of the
    // command's id (Dispatch.h), else NotImplementedErrorResult.
    std::unique_ptr<framework::ResultBase> run(const framework::CommandSpec& spec,
                                               framework::ParsedCommand& parsed) override;

    // run's second step: the handler of the command's id, or NotImplementedErrorResult.
    std::unique_ptr<framework::ResultBase> dispatch(const framework::CommandSpec& spec,
                                                    framework::ParsedCommand& parsed);

    // Appends the drive command specifications in their fixed order.
    void getPaths(std::vector<framework::CommandSpec>& paths) override;
    void getPathsWithoutHelpTexts(std::vector<framework::CommandSpec>& paths) override;
    bool mayConcern(const std::vector<framework::LinePiece>& pieces, std::vector<std::string>& verbs) override;

    // Collects a reply through the feature's own receive entry, as the bridge does with the
    // library's: 1 without the entry, 2 when receiving fails, else the reply's status check. The
    // entry is never set in this system, so the answer is error 1 "ZELT Interface not loaded"; the
    // drive commands receive their replies through the bridge.
    std::unique_ptr<framework::ErrorResult> receiveResponse(uint64_t handle, std::string& reply,
                                                            zelt::core::Status& status);

    const std::string& getName() const { return name; }

    // ---- Handlers, reached only through run's drive command table (Dispatch.h) ---------------
    // Each is given its command's row: the request name, the setting's definition and the variant.
    std::unique_ptr<framework::ResultBase> showProperties(const DriveCommand& command,
                                                          framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> runMethod(const DriveCommand& command, framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> dumpLog(const DriveCommand& command, framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> dumpTelemetryLog(const DriveCommand& command,
                                                            framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> parseTelemetryLog(const DriveCommand& command,
                                                             framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> eraseDrive(const DriveCommand& command, framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> manageNamespace(const DriveCommand& command,
                                                           framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> runWorkloadTrackerTimedLog(const DriveCommand& command,
                                                                      framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> setProperty(const DriveCommand& command, framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> setWorkloadTracker(const DriveCommand& command,
                                                              framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> setTimestamp(const DriveCommand& command, framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> setHostBehaviorSupport(const DriveCommand& command,
                                                                  framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> setLedActivity(const DriveCommand& command,
                                                          framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> showIdentifyDevice(const DriveCommand& command,
                                                              framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> showIdentifyController(const DriveCommand& command,
                                                                  framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> showIdentifyControllerList(const DriveCommand& command,
                                                                      framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> showIdentifyNamespace(const DriveCommand& command,
                                                                 framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> showIdentifyNamespaceIdDescriptorList(const DriveCommand& command,
                                                                                 framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> showIdentifyNamespaceList(const DriveCommand& command,
                                                                     framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> showIdentifyNamespaceGranularityList(const DriveCommand& command,
                                                                                framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> showIdentifyUUIDList(const DriveCommand& command,
                                                                framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> showIdentifyIOCommandSet(const DriveCommand& command,
                                                                    framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> startScan(const DriveCommand& command, framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> dumpVTHisto(const DriveCommand& command, framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> parsePersistentEventLog(const DriveCommand& command,
                                                                   framework::ParsedCommand& parsed);

    // ---- Job handlers: finish a request that runMethod made (showProperties for ForceFlush) ----
    // Each checks that the request is its job ("Invalid Job.", 8), asks where it destroys data
    // unless force, checks its values and adds its properties. Null: the request is ready to send;
    // otherwise the result ends the command (an error, or "Cancelled") and nothing is sent.
    std::unique_ptr<framework::ResultBase> runDriveSelfTest(zelt::interfaces::zelti::Request& request,
                                                            const framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> runTrim(zelt::interfaces::zelti::Request& request,
                                                   const framework::ParsedCommand& parsed, bool force);
    std::unique_ptr<framework::ResultBase> runFirmwareUpdate(zelt::interfaces::zelti::Request& request,
                                                             const framework::ParsedCommand& parsed, bool force);
    std::unique_ptr<framework::ResultBase> runFirmwareActivate(zelt::interfaces::zelti::Request& request,
                                                               const framework::ParsedCommand& parsed);
    std::unique_ptr<framework::ResultBase> runPSIDRevert(zelt::interfaces::zelti::Request& request,
                                                         const framework::ParsedCommand& parsed, bool force);
    std::unique_ptr<framework::ResultBase> runWriteSame(zelt::interfaces::zelti::Request& request,
                                                        const framework::ParsedCommand& parsed, bool force);
    std::unique_ptr<framework::ResultBase> runForceFlush(zelt::interfaces::zelti::Request& request,
                                                         const framework::ParsedCommand& parsed);

    // The firmware update of one component of a multi-component drive goes to all components:
    // adds an "Index" selector for every sibling to the request. Null: go on with the update;
    // otherwise the error (drive selection, or a failed query) that ends the command.
    std::unique_ptr<framework::ResultBase> addMultiComponentSelectors(zelt::interfaces::zelti::Request& request,
                                                                      const framework::ParsedCommand& parsed);

    // "KorvantaSSD".
    std::string name;
    // Same signature as the features library's ReceiveXMLMessage; null from construction on.
    ZeltReceiveXMLMessageFunction receiveEntry;
    // Reply properties that no command shows ("VendorUniqueIdentifyPayload"): the one list that
    // the reply conversion keeps, the same object for every command.
    const std::vector<std::string>& excludedProperties;
};

// The feature object and the framework it registered with: made and registered before main,
// reachable from any unit's static initialisation.
SSDFeature& feature();
framework::Framework& featureFramework();

// The data below is built during this unit's static initialisation, after the registration; read
// it from main on.

// Directories in which the features library looks for firmware modules: the install layout's
// directory from start-up on. The sending step names them, then the configured one.
extern std::vector<std::string> firmwareModuleDirectories;

// The properties that the drive list shows by default (before -all or -display change it).
extern const std::vector<std::string> defaultDisplayProperties;

// The confirmation that setting a property calls for, by property key.
extern const std::map<std::string, framework::ConfirmPrompt> confirmPrompts;

// A new error result with the code, the message and an empty detail, for the caller's result slot.
std::unique_ptr<framework::ErrorResult> makeErrorResult(int code, std::string message);
std::unique_ptr<framework::ErrorResult> makeErrorResult(int code, const char* message);

// Adds the definition with a copy of the value text to the request's own properties.
void addPropertyValue(zelt::interfaces::zelti::Request& request, const zelt::core::Attribute& definition,
                      const std::string& value);

// ---- Drive selection and argument checks -------------------------------------------------
// Each returns null when the handler may go on, else the error result that ends the command.
// What a check accepts it adds to the request, in call order; a failed check leaves what it
// added in place (the handler drops the request unsent).

// Reads the -ssd value into selection by the policy's required and value-required flags (one of
// the four -ssd parts): errors 8 "-ssd target not found." and "Must specify an ssd index.".
std::unique_ptr<framework::ErrorResult> getDriveSelection(const framework::ParsedCommand& parsed,
                                                          std::string& selection,
                                                          const framework::CommandSpecPart& policy);

// The definition's property, when given, must be "true" or "false" in any letter case.
std::unique_ptr<framework::ErrorResult> parseBooleanProperty(const framework::ParsedCommand& parsed,
                                                             zelt::interfaces::zelti::Request& request,
                                                             const zelt::core::Attribute& definition);

// "Select" as a position: current 0, default 1, saved 2, capabilities 3.
std::unique_ptr<framework::ErrorResult> parseSelectValue(zelt::interfaces::zelti::Request& request,
                                                         const framework::ParsedCommand& parsed);

// The latency-monitor settings: "Save", then a "File" or all ten fields in hexadecimal text.
std::unique_ptr<framework::ErrorResult> parseSetFeatureArguments(zelt::interfaces::zelti::Request& request,
                                                                 const framework::ParsedCommand& parsed);

// The NVMe pass-through arguments: opcode, dwords, data direction and files.
std::unique_ptr<framework::ErrorResult> parsePassThroughArguments(zelt::interfaces::zelti::Request& request,
                                                                  const framework::ParsedCommand& parsed);

// "errorinfo", "DWORD12" and "DWORD13", each in hexadecimal text when given.
std::unique_ptr<framework::ErrorResult> parseHexProperty(zelt::interfaces::zelti::Request& request,
                                                         const framework::ParsedCommand& parsed);

// The definition's property, when given, in hexadecimal text.
std::unique_ptr<framework::ErrorResult> parseHexValue(zelt::interfaces::zelti::Request& request,
                                                      const zelt::core::Attribute& definition,
                                                      const framework::ParsedCommand& parsed);

} // namespace cli::ssd
