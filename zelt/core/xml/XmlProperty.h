#pragma once

#include "zelt/core/xml/XmlElement.h"

namespace zelt::core::xml {

// The self-closing element "Property": attributes only.
class XmlProperty : public XmlElement {
public:
    XmlProperty() : XmlElement(elementNames::Property) {}
    XmlProperty* clone() const override { return new XmlProperty(*this); }
    bool isEmpty() const override { return getAttributes().empty(); }
    void writeTo(std::string& out) const override;
    size_t textSize() const override;
    void collect(const std::string& tag, const std::string& key, const std::string& value, int depth,
                 Elements& found) const override;
};

} // namespace zelt::core::xml
