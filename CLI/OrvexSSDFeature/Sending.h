#pragma once

// The exchange every drive-command handler ends with: the request goes to the features library
// with the firmware-module directories, the reply comes back as text and status; and the success
// text of a setting as a result.
//
//     ParsedReply reply;
//     zelt::core::Status status;  // "Completed successfully." unless the reply says otherwise
//     if (auto error = sendRequest(request, reply, status)) return error;
//     return makeSimpleResult("Set " + key + " successful." + statusSuffix(status));

#include <memory>
#include <string>

#include "CLI/ReplyConversion.h"
#include "zelt/core/Status.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"
#include "zelt/interfaces/zelti/interface/Job.h"

namespace cli::ssd {

// The request types of the features library.
inline constexpr const char REQUEST_GET_PROPERTIES[] = "GetProperties";
inline constexpr const char REQUEST_SET_PROPERTY[] = "SetProperty";
inline constexpr const char REQUEST_METHOD[] = "Method";

// Adds "AdditionalModuleDirs" to the request's own properties: firmwareModuleDirectories, then the
// configured additional firmware-module directory when the configuration names a non-empty one,
// joined by "~" (the list is made once per run). Then sends the request through the bridge.
// Null on success: `reply` holds the reply text and its tree, for the conversion, and `status` the
// reply's status when it has one. Otherwise the bridge's error result: 1 library not loaded,
// 2 receiving failed, 3 failed reply.
std::unique_ptr<framework::ErrorResult> sendRequest(zelt::interfaces::zelti::Request& request, ParsedReply& reply,
                                                    zelt::core::Status& status);
// The same with a status of its own, dropped afterwards.
std::unique_ptr<framework::ErrorResult> sendRequest(zelt::interfaces::zelti::Request& request, ParsedReply& reply);

// The same for a request for which the features library writes a file: to `destination`, or, when
// that is empty, to one it names itself in the working folder. A reply that fails with the library's
// "Failed to write to file." is the error of that file (fileNotWritten, code 5), as when this tool
// writes a dump's file itself.
std::unique_ptr<framework::ErrorResult> sendRequestWritingFile(zelt::interfaces::zelti::Request& request,
                                                               ParsedReply& reply, const std::string& destination);

// The command's -destination, checked before anything is sent: a dump names one drive with -ssd,
// else "-destination can only be used when one -ssd is selected." (8); then the file by the rule
// every dump file is written with (zelt::core::File::destinationRefusal), whoever writes it: null
// when none is given or it can be written, else "Failed to write data to <path>: <why>." (5,
// fileNotWritten).
std::unique_ptr<framework::ErrorResult> checkDestination(const framework::ParsedCommand& parsed);

// A result holding the text with an empty detail.
std::unique_ptr<framework::SimpleResult> makeSimpleResult(const std::string& text);

// " " followed by the status message, or nothing when the message is empty: what a setting's
// success text ends with.
std::string statusSuffix(const zelt::core::Status& status);

} // namespace cli::ssd
