#pragma once

#include <memory>
#include <string>

#include "zelt/core/Status.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::core {

// The protocol-level answer a command path brings back besides status and data: the returned ATA
// task file, the SCSI sense data or the NVMe completion entry. A command record keeps a clone.
class ProtocolResult {
public:
    explicit ProtocolResult(std::string name) : name_(std::move(name)) {}
    virtual ~ProtocolResult() = default;

    // A new result of the same dynamic type and content.
    virtual std::unique_ptr<ProtocolResult> clone() const = 0;
    virtual std::string toString() const = 0;
    virtual std::unique_ptr<xml::XmlObject> toXmlObject() const = 0;
    // Only the NVMe result decodes a status; the others answer "Not implemented.".
    virtual Status getStatus() const { return Status::notImplemented(); }
    // Copies the name only, whatever the dynamic types.
    virtual void copyFrom(const ProtocolResult& other) { name_ = other.getName(); }

    std::string getName() const { return name_; }

protected:
    ProtocolResult(const ProtocolResult&) = default;
    ProtocolResult& operator=(const ProtocolResult&) = default;

    // The object every subclass's toXmlObject starts from: category "protocolResult" and the name.
    std::unique_ptr<xml::XmlObject> newXmlObject() const;

private:
    std::string name_;
};

} // namespace zelt::core
