#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/xml/XmlElement.h"
#include "zelt/core/xml/XmlList.h"
#include "zelt/core/xml/XmlMessage.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/core/xml/XmlProperty.h"

namespace zelt::core {

class CommandResult;
class CommandHistory;

// Conversions between kit objects, XML trees and XML text.
class XmlConverter {
public:
    XmlConverter() = delete;

    // The root of a new tree (a Message, Object, List or Property), or null, with an error record,
    // when the text is not well-formed XML or has another root.
    static std::unique_ptr<xml::XmlElement> toXml(const std::string& text);

    // Property with category "attribute", description (only when not empty), displayName, name,
    // size (value bytes), type and value (Attribute::toString).
    static std::unique_ptr<xml::XmlProperty> attributeToXml(const Attribute& attribute);
    // Property with category, name and displayName "payload", type "bytepointer", size and the bytes
    // as upper-case hex.
    static std::unique_ptr<xml::XmlProperty> bytesToXml(const void* data, size_t size);
    static std::unique_ptr<xml::XmlProperty> payloadToXml(const Payload& payload);
    // Object of category "status" with the Properties Category, Code and Message.
    static std::unique_ptr<xml::XmlObject> statusToXml(const Status& status);

    // One attribute per direct Property child of category "attribute"; never null.
    static std::unique_ptr<AttributeCollection> xmlToAttributeCollection(const xml::XmlElement& element);
    // An attribute from its XML texts; a value that its type does not take is kept as a "string".
    static Attribute xmlToAttribute(const std::string& name, const std::string& displayName,
                                    const std::string& description, const std::string& type, const std::string& size,
                                    const std::string& value);

    // Built with the device model (XmlConverter_Commands.cpp).
    static std::unique_ptr<xml::XmlObject> commandResultToXml(const CommandResult& result);
    static std::unique_ptr<xml::XmlList> commandHistoryToXml(const CommandHistory& history);
};

} // namespace zelt::core
