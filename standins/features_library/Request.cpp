/*
 * Turns a request text into the Request struct and reads the numbers that requests carry.
 * parseRequest walks the parsed tree once, copying attribute texts in document order, and judges
 * the name and type last. Request::value then searches the copied pairs. readNamespaceId adds bare
 * hexadecimal to readNumber, which holds the rules for digits and overflow.
 */
#include "standins/features_library/Request.h"

#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"

namespace standin::features {

namespace xml = zelt::core::xml;
using zelt::core::Status;

std::string Request::value(const std::string& key) const {
    // Searching from the back lets parsing append duplicates freely: after Size=1 and size=2 the
    // key "Size" gives 2.
    for (auto at = values.rbegin(); at != values.rend(); ++at) {
        if (zelt::core::Strings::equals(at->first, key, true)) return at->second;
    }
    return std::string();
}

Status parseRequest(const std::string& text, Request& request) {
    const std::unique_ptr<xml::XmlElement> root = zelt::core::XmlConverter::toXml(text);
    const auto* top = dynamic_cast<const xml::XmlObject*>(root.get());
    // The cast gives null both for a null root and for an element of another kind, so one test
    // refuses both.
    if (top == nullptr || top->getTag() != xml::elementNames::Object) return Status::noInputXML();

    request.name = top->getAttribute(xml::attributeKeys::name);
    request.type = top->getAttribute(xml::attributeKeys::type);
    for (const auto& property : top->getProperties()) {
        request.values.emplace_back(property->getAttribute(xml::attributeKeys::name),
                                    property->getAttribute(xml::attributeKeys::value));
    }
    for (const auto& list : top->getLists()) {
        if (list->getAttribute(xml::attributeKeys::name) != "Devices") continue;
        for (const auto& device : list->getObjects()) {
            for (const auto& selector : device->getProperties()) {
                request.selectors.emplace_back(selector->getAttribute(xml::attributeKeys::name),
                                               selector->getAttribute(xml::attributeKeys::value));
            }
        }
    }
    for (const auto& child : top->getObjects()) {
        if (child->getAttribute(xml::attributeKeys::name) != "Properties") continue;
        request.hasProperties = true;
        for (const auto& property : child->getProperties()) {
            // Key and value are pushed together, so an index means the same property in both
            // vectors. The break below leaves a second "Properties" object unread.
            request.requestedKeys.push_back(property->getAttribute(xml::attributeKeys::name));
            request.requestedValues.push_back(property->getAttribute(xml::attributeKeys::value));
        }
        break;
    }

    if (request.name.empty()) return Status::invalidJobName();
    if (request.type != "Method" && request.type != "GetProperties" && request.type != "SetProperty") {
        return Status::invalidMethodType();
    }
    return Status::completedSuccessfully();
}

bool readNumber(std::string_view text, uint64_t& number, Overflow overflow) {
    // A bare "0x" is too short to count as hexadecimal; it is read as decimal and refused at the
    // x.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) text.remove_prefix(2);
    if (text.empty()) return false;
    const unsigned base = hex ? 16 : 10;
    uint64_t result = 0;
    bool overflowed = false;
    for (const char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = unsigned(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = unsigned(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = unsigned(c - 'A' + 10);
        } else {
            return false;
        }
        // Past 64 bits the rest must still be digits.
        overflowed = overflowed || result > (UINT64_MAX - digit) / base;
        // The test above is result * base + digit > UINT64_MAX, rearranged so that nothing wraps:
        // in decimal, 1844674407370955161 may still take a 5 but not a 6.
        if (!overflowed) result = result * base + digit;
    }
    if (overflowed && overflow == Overflow::Refused) return false;
    number = overflowed ? UINT64_MAX : result;
    return true;
}

bool readNamespaceId(const std::string& text, uint64_t& id) {
    // Decimal goes first, so "10" is ten and "0x10" sixteen; "FF" fails here and is read again
    // with 0x before it.
    if (readNumber(text, id, Overflow::Largest)) return true;
    return !text.empty() && zelt::core::Strings::isHex(text) && readNumber("0x" + text, id, Overflow::Largest);
}

} // namespace standin::features
