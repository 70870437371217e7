// The XML forms of the command record and the command history, built with the device model
// because they need its types.
#include <boost/date_time/posix_time/posix_time.hpp>

#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/device/Command.h"
#include "zelt/core/device/CommandHistory.h"
#include "zelt/core/device/CommandPath.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/core/device/ProtocolResult.h"

namespace zelt::core {

namespace {

std::string timeText(const boost::posix_time::ptime& time) { return boost::posix_time::to_simple_string(time); }

std::unique_ptr<xml::XmlProperty> namedPayload(const Payload& payload, const char* name) {
    auto property = XmlConverter::payloadToXml(payload);
    property->setAttribute("name", name);
    return property;
}

} // namespace

std::unique_ptr<xml::XmlObject> XmlConverter::commandResultToXml(const CommandResult& result) {
    auto object = std::make_unique<xml::XmlObject>();
    object->setAttribute("category", "commandResult");
    object->setAttribute("name", result.getCommand() ? result.getCommand()->getName() : std::string());
    object->addProperty("quiet", Strings::toString(result.getQuietToXml()));
    object->addProperty("startTime", timeText(result.getStartTime()));
    object->addProperty("endTime", timeText(result.getEndTime()));
    object->addProperty("duration", durationText(result.getDuration()));
    // Records of commands that carry secrets never show their buffers, quiet flag or not.
    if (result.showsPayloads()) {
        object->addProperty(namedPayload(result.getInputPayload(), "inputPayload"));
        object->addProperty(namedPayload(result.getOutputPayload(), "outputPayload"));
    }
    if (result.getCommand()) object->addObject(result.getCommand()->toXmlObject());
    object->addObject(statusToXml(result.getStatus()));
    if (result.getProtocolResult()) object->addObject(result.getProtocolResult()->toXmlObject());
    if (result.getCommandPath()) {
        auto path = std::make_unique<xml::XmlObject>();
        path->setAttribute("category", "commandPath");
        path->setAttribute("name", result.getCommandPath()->getName());
        path->addProperty("timeout", Strings::toString(result.getCommandPath()->getTimeoutSeconds()));
        object->addObject(std::move(path));
    }
    return object;
}

std::unique_ptr<xml::XmlList> XmlConverter::commandHistoryToXml(const CommandHistory& history) {
    auto list = std::make_unique<xml::XmlList>();
    list->setAttribute("category", "commandHistory");
    list->setAttribute("size", std::to_string(history.size()));
    list->setAttribute("maxSize", std::to_string(history.getMaxSize()));
    CommandHistory copy(history);
    while (copy.size() != 0) {
        list->addObject(commandResultToXml(copy.getFirst()));
        copy.removeFirst();
    }
    return list;
}

} // namespace zelt::core
