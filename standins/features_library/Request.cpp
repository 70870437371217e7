#include "standins/features_library/Request.h"

#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"

namespace standin::features {

namespace xml = zelt::core::xml;
using zelt::core::Status;

std::string Request::value(const std::string& key) const {
    for (auto at = values.rbegin(); at != values.rend(); ++at) {
        if (zelt::core::Strings::equals(at->first, key, true)) return at->second;
    }
    return std::string();
}

Status parseRequest(const std::string& text, Request& request) {
    const std::unique_ptr<xml::XmlElement> root = zelt::core::XmlConverter::toXml(text);
    const auto* top = dynamic_cast<const xml::XmlObject*>(root.get());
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

} // namespace standin::features
