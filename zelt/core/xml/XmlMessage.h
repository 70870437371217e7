#pragma once

#include "zelt/core/xml/XmlObject.h"

namespace zelt::core::xml {

// The element "Message", root of a parsed document; the same children and operations as an Object.
class XmlMessage : public XmlObject {
public:
    XmlMessage() : XmlObject(elementNames::Message) {}
    XmlMessage* clone() const override { return new XmlMessage(*this); }
};

} // namespace zelt::core::xml
