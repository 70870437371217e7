#pragma once

// A request text in one line, for tables of expected requests.

#include <memory>
#include <string>

#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlList.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/core/xml/XmlProperty.h"

namespace ssd_requests {

// One request in a line: "<name> <type> | <own properties name=value, in order> | <selectors
// kind=value> | <Properties: name[=value] in order>"; the last two parts only when present.
// AdditionalModuleDirs is kept: it goes with every request.
inline std::string shortForm(const zelt::core::xml::XmlObject& request) {
    const zelt::core::xml::XmlObject* top = &request;
    std::string line = top->getAttribute("name") + " " + top->getAttribute("type") + " |";
    for (const auto& property : top->getProperties()) {
        line += " " + property->getAttribute("name") + "=" + property->getAttribute("value");
    }
    std::string selectors;
    for (const auto& list : top->getLists()) {
        for (const auto& device : list->getObjects()) {
            for (const auto& property : device->getProperties()) {
                selectors += " " + property->getAttribute("name") + "=" + property->getAttribute("value");
            }
        }
    }
    if (!selectors.empty()) line += " | Devices:" + selectors;
    for (const auto& child : top->getObjects()) {
        line += " | " + child->getAttribute("name") + ":";
        for (const auto& property : child->getProperties()) {
            line += " " + property->getAttribute("name");
            const std::string value = property->getAttribute("value");
            if (!value.empty()) line += "=" + value;
        }
    }
    return line;
}

inline std::string shortForm(const std::string& requestText) {
    std::unique_ptr<zelt::core::xml::XmlElement> parsed = zelt::core::XmlConverter::toXml(requestText);
    const auto* top = dynamic_cast<const zelt::core::xml::XmlObject*>(parsed.get());
    return top == nullptr ? "not a request: " + requestText : shortForm(*top);
}

} // namespace ssd_requests
