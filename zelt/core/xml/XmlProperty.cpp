#include "zelt/core/xml/XmlProperty.h"

namespace zelt::core::xml {

void XmlProperty::writeTo(std::string& out) const {
    writeOpening(out);
    out += "/>";
}

size_t XmlProperty::textSize() const { return openingSize() + 2; }

void XmlProperty::collect(const std::string& tag, const std::string& key, const std::string& value, int,
                          Elements& found) const {
    if (matches(tag, key, value)) found.emplace_back(clone());
}

} // namespace zelt::core::xml
