#include "zelt/interfaces/zelti/interface/Job.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/thread/locks.hpp>

#include "zelt/core/Globals.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/attributes/FeatureProperties.h"

namespace zelt::interfaces::zelti {

namespace keys = core::xml::attributeKeys;
using core::Status;
using core::Strings;
using core::xml::XmlList;
using core::xml::XmlObject;
using core::xml::XmlProperty;

namespace {

constexpr const char* devicesList = "Devices";
constexpr const char* deviceObject = "Device";
constexpr const char* propertiesObject = "Properties";

// The selector kind that a drive text names, in the order of the tests.
std::string selectorKind(const std::string& selector) {
    if (Strings::isNumber(selector)) return "Index";
    if (Strings::equals(selector, "bootdrive", true)) return "BootDrive";
    if (core::isNvmeManagementDevicePath(selector)) return "Path";
    return "SerialNumber";
}

// List "Devices" > Object "Device" > the one selector Property.
std::unique_ptr<XmlList> makeDevicesList(const std::string& value, const std::string& name) {
    auto property = std::make_unique<XmlProperty>();
    property->setAttribute(keys::category, core::xml::elementNames::attribute);
    property->setAttribute(keys::name, name);
    property->setAttribute(keys::type, core::Attribute::stringType());
    property->setAttribute(keys::value, value);
    auto device = std::make_unique<XmlObject>();
    device->setAttribute(keys::name, deviceObject);
    device->addProperty(std::move(property));
    auto list = std::make_unique<XmlList>();
    list->setAttribute(keys::name, devicesList);
    list->addObject(std::move(device));
    return list;
}

Request makeTop(const std::string& name, const std::string& type, bool scan) {
    auto request = std::make_unique<XmlObject>();
    request->setAttribute(keys::name, name);
    request->setAttribute(keys::type, type);
    if (scan) addRequestPropertyValue(request, features::properties::Scan(), "true");
    return request;
}

XmlObject* findProperties(const XmlObject& request) {
    for (const auto& child : request.getObjects())
        if (child->getAttribute(keys::name) == propertiesObject) return child.get();
    return nullptr;
}

} // namespace

Request createMethodRequest(const std::string& name, const std::string& type, bool scan, std::string& selector) {
    Request request = makeTop(name, type, scan);
    if (selector.empty()) return request;
    std::string kind = selectorKind(selector);
    if (kind == "Path" && Strings::startsWith(selector, "PHYSICALDRIVE", true)) selector.insert(0, "\\\\.\\");
    request->addList(makeDevicesList(selector, kind));
    return request;
}

Request createMethodRequestForSelector(const std::string& name, const std::string& type, bool scan,
                                       const std::string& selectorValue, const std::string& selectorName) {
    Request request = makeTop(name, type, scan);
    addDeviceSelector(request, selectorValue, selectorName);
    return request;
}

void addDeviceSelector(Request& request, const std::string& value, const std::string& name) {
    if (value.empty()) return;
    request->addList(makeDevicesList(value, name));
}

void addRequestProperty(Request& request, const core::Attribute& attribute) {
    XmlObject* properties = findProperties(*request);
    if (properties == nullptr) {
        auto made = std::make_unique<XmlObject>();
        made->setAttribute(keys::name, propertiesObject);
        properties = made.get();
        request->addObject(std::move(made));
    }
    properties->addProperty(core::XmlConverter::attributeToXml(attribute));
}

void addRequestPropertyValue(Request& request, const core::Attribute& attribute, const std::string& value) {
    auto property = core::XmlConverter::attributeToXml(attribute);
    property->setAttribute(keys::value, value); // size stays the definition's
    request->addProperty(std::move(property));
}

Job::Job(const std::string& name) : name_(name) {}

Job::~Job() { request_.reset(); }

Status Job::run(std::unique_ptr<XmlObject>& output) {
    ZELT_TRACE_SCOPE();
    Status result = Status::noInputXML();
    state_.store(stateRunning);
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        startTime_ = boost::posix_time::microsec_clock::universal_time();
    }
    if (request_) {
        const std::string type = request_->getAttribute(keys::type);
        const std::string name = request_->getAttribute(keys::name);
        ZELT_LOG(info) << "Type = " << type;
        ZELT_LOG(info) << "Method Name = " << name;
        result = Status::invalidJobName();
        if (name == name_) {
            result = Status::invalidMethodType();
            if (type == "Method") {
                result = runMethod(output);
                if (output && !output->isEmpty()) result = Status::completedSuccessfully();
            } else if (type == "GetProperties") {
                getProperties(output); // answered whatever it reports
                result = Status::completedSuccessfully();
            } else if (type == "SetProperty") {
                if (drives_.empty()) {
                    result = Status::noDriveSelected();
                } else if (drives_.size() > 1) {
                    result = Status::multipleDrivesSelected();
                } else {
                    auto properties = std::make_unique<core::AttributeCollection>();
                    result = getRequestedSetProperties(properties);
                    if (result == Status::completedSuccessfully()) result = setProperty(properties->begin()->second);
                }
            }
        }
    }
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        endTime_ = boost::posix_time::microsec_clock::universal_time();
    }
    setStatus(result);
    state_.store(stateFinished);
    return result;
}

void Job::copyFrom(const Job& other) {
    setStatus(other.getStatus());
    if (other.request_) setRequest(*other.request_);
    drives_ = other.drives_;
}

Status Job::runMethod(std::unique_ptr<XmlObject>&) { return Status::featureIsNotSupported(); }
Status Job::getProperties(std::unique_ptr<XmlObject>&) { return Status::featureIsNotSupported(); }
Status Job::setProperty(const core::Attribute&) { return Status::featureIsNotSupported(); }

void Job::setProgress(uint8_t progress) {
    progress_.store(progress);
    if (!notifyProgress_ || progressCallback_.function == nullptr) return;
    std::unique_ptr<XmlObject> xml = toXmlObject();
    progressCallback_.function(progressCallback_.context, getIdentifier(), xml);
}

void Job::setRequest(const XmlObject& request) { request_.reset(request.clone()); }

Status Job::getStatus() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return status_;
}

void Job::setStatus(const Status& status) {
    boost::lock_guard<boost::mutex> lock(mutex_);
    status_ = status;
}

std::unique_ptr<XmlObject> Job::toXmlObject() const {
    auto object = std::make_unique<XmlObject>();
    object->setAttribute(keys::category, "Job");
    object->setAttribute(keys::identifier, std::to_string(getIdentifier()));
    object->setAttribute(keys::name, name_);
    auto add = [&](const char* name, std::string value) {
        auto property = std::make_unique<XmlProperty>();
        property->setAttribute(keys::name, name);
        property->setAttribute(keys::value, std::move(value));
        object->addProperty(std::move(property));
    };
    add("State", std::to_string(state_.load()));
    add("Progress", std::to_string(unsigned(progress_.load())));
    object->addObject(core::XmlConverter::statusToXml(getStatus()));
    return object;
}

std::unique_ptr<core::AttributeCollection> Job::getRequestProperties() const {
    const XmlObject* properties = request_ ? findProperties(*request_) : nullptr;
    if (properties == nullptr) return std::make_unique<core::AttributeCollection>();
    return core::XmlConverter::xmlToAttributeCollection(*properties);
}

Status Job::getRequestedSetProperties(std::unique_ptr<core::AttributeCollection>& properties) {
    Status status;
    properties = getRequestProperties();
    if (properties->size() > 1) {
        ZELT_LOG(info) << "Too many properties";
        status = Status::tooManyPropertiesSpecifiedForThisFeature();
        properties.reset();
    } else if (properties->size() == 0) {
        ZELT_LOG(info) << "No properties found";
        status = Status::noPropertiesSpecifiedForThisFeature();
        properties.reset();
    } else if (properties->begin()->second.getValueSize() == 0) {
        ZELT_LOG(info) << "Property has no value";
        status = Status::noValueAssociatedWithSpecifiedProperty();
        properties.reset();
    }
    return status;
}

void Job::setStatus(Job* job, const Status& status) {
    if (job != nullptr) job->setStatus(status);
}

void Job::setProgress(Job* job, uint8_t progress) {
    if (job != nullptr) job->setProgress(progress);
}

} // namespace zelt::interfaces::zelti
