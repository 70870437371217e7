#include "zelt/core/XmlConverter.h"

#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/xml/XmlParser.h"

namespace zelt::core {

namespace keys = xml::attributeKeys;
namespace names = xml::elementNames;

std::unique_ptr<xml::XmlElement> XmlConverter::toXml(const std::string& text) {
    xml::ParseError error;
    std::unique_ptr<xml::XmlElement> root = xml::parseDocument(text, error);
    if (!root) {
        ZELT_LOG(error) << "Unable to convert the given xml string to an XmlElement";
        ZELT_LOG(debug) << "XML rejected at offset " << error.offset << ": " << error.reason;
    }
    return root;
}

std::unique_ptr<xml::XmlProperty> XmlConverter::attributeToXml(const Attribute& attribute) {
    auto property = std::make_unique<xml::XmlProperty>();
    property->setAttribute(keys::category, names::attribute);
    if (!attribute.getDescription().empty()) property->setAttribute(keys::description, attribute.getDescription());
    property->setAttribute(keys::displayName, attribute.getDisplayName());
    property->setAttribute(keys::name, attribute.getName());
    property->setAttribute(keys::size, std::to_string(attribute.getValueSize()));
    property->setAttribute(keys::type, attribute.getTypeName());
    property->setAttribute(keys::value, attribute.toString());
    return property;
}

std::unique_ptr<xml::XmlProperty> XmlConverter::bytesToXml(const void* data, size_t size) {
    auto property = std::make_unique<xml::XmlProperty>();
    property->setAttribute(keys::category, names::payload);
    property->setAttribute(keys::displayName, names::payload);
    property->setAttribute(keys::name, names::payload);
    property->setAttribute(keys::size, std::to_string(data ? size : 0));
    property->setAttribute(keys::type, names::bytepointer);
    std::string hex;
    if (data != nullptr) Strings::appendHex(hex, data, size);
    property->setAttribute(keys::value, std::move(hex)); // moved: a large payload is never copied
    return property;
}

std::unique_ptr<xml::XmlProperty> XmlConverter::payloadToXml(const Payload& payload) {
    return bytesToXml(payload.data(), payload.size());
}

std::unique_ptr<xml::XmlObject> XmlConverter::statusToXml(const Status& status) {
    auto object = std::make_unique<xml::XmlObject>();
    object->setAttribute(keys::category, names::status);
    // Set directly, not through addProperty: the message is written as it is, not cleaned.
    auto add = [&](const char* name, std::string value) {
        auto property = std::make_unique<xml::XmlProperty>();
        property->setAttribute(keys::name, name);
        property->setAttribute(keys::value, std::move(value));
        object->addProperty(std::move(property));
    };
    add("Category", std::to_string(status.getCategory()));
    add("Code", std::to_string(status.getCode()));
    add("Message", status.getMessage());
    return object;
}

std::unique_ptr<AttributeCollection> XmlConverter::xmlToAttributeCollection(const xml::XmlElement& element) {
    auto collection = std::make_unique<AttributeCollection>();
    const auto* object = dynamic_cast<const xml::XmlObject*>(&element);
    if (object == nullptr) return collection;
    for (const auto& property : object->getProperties()) {
        if (property->getAttribute(keys::category) != names::attribute) continue;
        collection->add(xmlToAttribute(property->getAttribute(keys::name), property->getAttribute(keys::displayName),
                                       property->getAttribute(keys::description), property->getAttribute(keys::type),
                                       property->getAttribute(keys::size), property->getAttribute(keys::value)));
    }
    return collection;
}

Attribute XmlConverter::xmlToAttribute(const std::string& name, const std::string& displayName,
                                       const std::string& description, const std::string& type, const std::string&,
                                       const std::string& value) {
    Attribute attribute(name, displayName, type);
    attribute.setDescription(description);
    if (attribute.setValueFromString(value) == Status::completedSuccessfully()) return attribute;
    // Shown as the reply sent it rather than lost.
    Attribute text(name, displayName, Attribute::stringType());
    text.setDescription(description);
    return Attribute(text, value);
}

} // namespace zelt::core
