#pragma once

// The reply operations of the drive commands: the status check of a reply (or of one data object),
// the conversion of a reply's output object into an object result, and the writing of the data
// that a dump reply carries to files. Every result is new and the caller's. A reply comes from the
// exchange already parsed (ParsedReply), so a reply read for its status and then converted is
// parsed once; the forms that take a reply text parse it themselves.
//
// Each operation takes first the names of the properties that are taken out of a reply before it
// is converted; the drive feature passes its own list (excludedProperties below).

#include <memory>
#include <string>
#include <vector>

#include "zelt/core/Status.h"
#include "zelt/core/xml/XmlElement.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/ObjectResult.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::ssd {

// A reply as the exchange hands it to the handler: its text and the tree parsed from it (null
// when the text is not XML). The handler passes it on to a conversion, which takes the tree over.
struct ParsedReply {
    std::string text;
    std::unique_ptr<zelt::core::xml::XmlElement> tree;
};

// The reply text with its tree.
ParsedReply parseReply(std::string text);

// The vendor-unique identify payload is never shown in a printed result.
inline const std::vector<std::string> excludedProperties{"VendorUniqueIdentifyPayload"};

// A reply text that does not parse (error code 3).
inline constexpr const char* invalidReplyMessage = "The ZELT Interface returned a reply that is not valid XML.";
// A dump reply without data, or a data object without a payload (error code 2).
inline constexpr const char* noPayloadMessage = "No Payload data found";

// The one status object (category exactly "status") among the element and its direct children is
// read into status (Category, Code, Message). Error code 3 when its Code is not 0, or is not empty
// and reads as no number; the message is the reply's, or "Category = <c> Code = <c>" without one.
// Null, status untouched, when there is not exactly one status object.
std::unique_ptr<framework::ErrorResult> responseStatusToErrorResult(const std::vector<std::string>& excluded,
                                                                    const zelt::core::xml::XmlElement& element,
                                                                    zelt::core::Status& status);

// One Object (or Message) as an object result: its description and value first, its Properties
// ("name - description", value, valueDescription as detail), its child Objects recursively and its
// attribute lists sorted by name; Lists are not carried. Status objects and "HealthScanStatusCode"
// set the error code (3 for a code that is not a number or does not fit a positive 32-bit value).
std::unique_ptr<framework::ObjectResult> xmlToObjectResult(const std::vector<std::string>& excluded,
                                                           const zelt::core::xml::XmlObject& object);

// The reply's first direct child Object of category "output" (any case) as an object result,
// after the excluded properties are taken out; an empty result when there is none or the text
// does not parse.
std::unique_ptr<framework::ObjectResult> responseToObjectResult(const std::vector<std::string>& excluded,
                                                                ParsedReply reply);
std::unique_ptr<framework::ObjectResult> responseToObjectResult(const std::vector<std::string>& excluded,
                                                                const std::string& reply);
inline std::unique_ptr<framework::ObjectResult> responseToObjectResult(const std::string& reply) {
    return responseToObjectResult(excludedProperties, reply);
}

// Writes each data object's payload (hexadecimal text) to a binary file and reports each file as
// one property of an object result. Without a destination each file is named after its data
// object ("<name>_<key>.bin", cleaned by cleanFileName); with one, the first payload written goes
// to the destination (data objects that failed or carry no payload before it take nothing from
// it) and each later one to "<stem>_<cleaned data name><extension>" beside it. A file name that
// this call already wrote gets "_2", "_3", ... before its extension, so no data object's file
// replaces another's; each entry names its own file. A payload that does not decode leaves every
// file untouched (code 5). The error code is the first
// non-zero entry code. A reply without data objects gives the error "No Payload data found" (2),
// one that does not parse invalidReplyMessage (3).
// Pass the reply with std::move: its text is dropped as soon as it is parsed, which bounds the
// memory of large dumps to about twice the reply.
std::unique_ptr<framework::ResultBase> writeBinaryPayloads(const std::vector<std::string>& excluded, ParsedReply reply,
                                                           std::string destination);
std::unique_ptr<framework::ResultBase> writeBinaryPayloads(const std::vector<std::string>& excluded, std::string reply,
                                                           std::string destination);
// The same files, each holding the whole reply converted to text (responseToObjectResult).
std::unique_ptr<framework::ResultBase> writeTextPayloads(const std::vector<std::string>& excluded, std::string reply,
                                                         std::string destination);

// The mode of a new dump file: a drive's data that root reads out stays root's to read (a replaced file
// keeps its bits, never group or other write).
inline constexpr unsigned dumpFileMode = 0600;

// The error (code 5) of a dump file that was not written, whoever was to write it: "Failed to write
// <what> data to <path>" ("Failed to write data to <path>" without `what`), then ": <why>." when the
// reason is known: `why` when given, else what the path and its folder tell (the path is no regular
// file; its folder is read-only, full or not writable). An empty path stands for the file that the
// features library names itself in the working folder: "a file in <working folder>".
std::unique_ptr<framework::ErrorResult> fileNotWritten(const std::string& path, const std::string& what = "",
                                                       const char* why = nullptr);

// A file name from reply texts that stays in its folder: every byte but letters, digits, ".",
// "_" and "-" becomes "_", and leading dots are dropped.
std::string cleanFileName(const std::string& text);

} // namespace cli::ssd
