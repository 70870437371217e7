#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelt/core/Status.h"
#include "zelt/core/xml/XmlObject.h"

namespace standin::features {

// A request as the library reads it: the top Object's name and type, its drive selectors (one per
// "Devices" list, kind and value), the keys of its "Properties" object and its direct properties.
struct Request {
    std::string name;
    std::string type;
    std::vector<std::pair<std::string, std::string>> selectors;
    bool hasProperties = false; // a "Properties" object was sent
    std::vector<std::string> requestedKeys;
    std::vector<std::string> requestedValues; // the values of the "Properties" object, beside its keys
    std::vector<std::pair<std::string, std::string>> values; // direct properties: name, value

    // The value of a direct property (case ignored), "" when absent; of a key sent twice, the later
    // one, as a later property replaces an earlier one.
    std::string value(const std::string& name) const;
};

// What a number too large for 64 bits reads as.
enum class Overflow { Refused, Largest };

// A number as requests and drive attributes write it: decimal digits, or hexadecimal digits after
// 0x; false when it is none, or when it does not fit in 64 bits and overflow is refused (else it
// reads as the largest).
bool readNumber(std::string_view text, uint64_t& number, Overflow overflow = Overflow::Refused);

// A namespace id as requests carry it: decimal digits, or hexadecimal digits with or without 0x (vrk
// sends what it takes as typed); false for no number. Past 64 bits it reads as the largest.
bool readNamespaceId(const std::string& text, uint64_t& id);

// Parses a request text with the kit's XML model. Completed successfully, or the status the reply
// reports: "No input XML" for text that is not a request, "Invalid job name" without a name,
// "Invalid method type" for a type other than "Method", "GetProperties" and "SetProperty".
zelt::core::Status parseRequest(const std::string& text, Request& request);

} // namespace standin::features
