#include "zelt/core/device/ProtocolResult.h"

namespace zelt::core {

std::unique_ptr<xml::XmlObject> ProtocolResult::newXmlObject() const {
    auto object = std::make_unique<xml::XmlObject>();
    object->setAttribute("category", "protocolResult");
    object->setAttribute("name", name_);
    return object;
}

} // namespace zelt::core
