#pragma once

#include <memory>
#include <vector>

#include "zelt/core/xml/XmlElement.h"

namespace zelt::core::xml {

class XmlObject;

// The element "List": attributes and owned Objects in order of appending.
class XmlList : public XmlElement {
public:
    XmlList();
    XmlList(const XmlList& other);
    ~XmlList() override;

    XmlList* clone() const override { return new XmlList(*this); }
    bool isEmpty() const override;
    void writeTo(std::string& out) const override;
    size_t textSize() const override;
    void collect(const std::string& tag, const std::string& key, const std::string& value, int depth,
                 Elements& found) const override;

    void addObject(std::unique_ptr<XmlObject> object);
    std::vector<std::unique_ptr<XmlObject>>& getObjects() { return objects_; }
    const std::vector<std::unique_ptr<XmlObject>>& getObjects() const { return objects_; }

private:
    std::vector<std::unique_ptr<XmlObject>> objects_;
};

} // namespace zelt::core::xml
