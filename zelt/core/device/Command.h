#pragma once

#include <memory>
#include <string>

#include "zelt/core/xml/XmlObject.h"

namespace zelt::core {

// A command to a drive: its command set ("ATA", "NVME", "SCSI") and its own name. The command
// families add the protocol fields; clone copies into the family's base class.
class Command {
public:
    Command(std::string commandSet, std::string name) : commandSet_(std::move(commandSet)), name_(std::move(name)) {}
    virtual ~Command() = default;

    virtual std::unique_ptr<Command> clone() const = 0;
    virtual std::string toString() const = 0;
    virtual std::unique_ptr<xml::XmlObject> toXmlObject() const = 0;
    virtual void copyFrom(const Command& other) {
        commandSet_ = other.commandSet_;
        name_ = other.name_;
    }

    std::string getCommandSet() const { return commandSet_; }
    std::string getName() const { return name_; }

protected:
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;

private:
    std::string commandSet_;
    std::string name_;
};

} // namespace zelt::core
