#pragma once

namespace zelt::core::xml {

// Keys of the XML attributes that the kit writes and reads.
namespace attributeKeys {
inline constexpr const char* name = "name";
inline constexpr const char* value = "value";
inline constexpr const char* type = "type";
inline constexpr const char* description = "description";
inline constexpr const char* valueDescription = "valueDescription";
inline constexpr const char* category = "category";
inline constexpr const char* displayName = "displayName";
inline constexpr const char* size = "size";
inline constexpr const char* key = "key";
inline constexpr const char* identifier = "identifier";
} // namespace attributeKeys

// The four element tags, and the fixed values of the "category" attribute.
namespace elementNames {
inline constexpr const char* Object = "Object";
inline constexpr const char* List = "List";
inline constexpr const char* Property = "Property";
inline constexpr const char* Message = "Message";
inline constexpr const char* attribute = "attribute";
inline constexpr const char* payload = "payload";
inline constexpr const char* bytepointer = "bytepointer";
inline constexpr const char* status = "status";
inline constexpr const char* command = "command";
inline constexpr const char* commandResult = "commandResult";
inline constexpr const char* commandHistory = "commandHistory";
inline constexpr const char* commandPath = "commandPath";
inline constexpr const char* protocolResult = "protocolResult";
inline constexpr const char* output = "output";
inline constexpr const char* attributeList = "attributeList";
} // namespace elementNames

} // namespace zelt::core::xml
