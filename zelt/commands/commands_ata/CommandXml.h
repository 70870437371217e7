#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zelt/core/device/Command.h"
#include "zelt/core/xml/XmlNames.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/core/xml/XmlProperty.h"

namespace zelt::commands::xml {

// The property that XmlConverter::attributeToXml makes of an unsigned attribute whose name and
// display name are both name and which has no description ("uint32" 4 bytes, "uint64" 8 bytes),
// built without the attribute's aligned value buffer: the XML form of a command is made for
// every command sent while debug logging is on. The tests hold the two equal.
inline std::unique_ptr<zelt::core::xml::XmlProperty> numberProperty(const char* name, const char* type, unsigned size,
                                                                    uint64_t value) {
    namespace keys = zelt::core::xml::attributeKeys;
    auto property = std::make_unique<zelt::core::xml::XmlProperty>();
    property->setAttribute(keys::category, zelt::core::xml::elementNames::attribute);
    property->setAttribute(keys::displayName, name);
    property->setAttribute(keys::name, name);
    property->setAttribute(keys::size, std::to_string(size));
    property->setAttribute(keys::type, type);
    property->setAttribute(keys::value, std::to_string(value));
    return property;
}

// The element of a command's XML form: category "command", its name and its command set.
inline std::unique_ptr<zelt::core::xml::XmlObject> commandObject(const zelt::core::Command& command) {
    namespace keys = zelt::core::xml::attributeKeys;
    auto object = std::make_unique<zelt::core::xml::XmlObject>();
    object->setAttribute(keys::category, zelt::core::xml::elementNames::command);
    object->setAttribute(keys::name, command.getName());
    object->setAttribute(keys::type, command.getCommandSet());
    return object;
}

} // namespace zelt::commands::xml
