#pragma once

// The kit interface's requests and its abstract job.
//
// A request is one top Object (name, type) that the features library answers: its direct
// Properties first (the scan flag, the command's arguments), then one "Devices" List per drive
// selector, then at most one child Object named "Properties". The text form of this tree is the
// contract with the library, so the builders below never reorder or drop what is already there.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/thread/mutex.hpp>

#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Status.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::core {
class Device;
}

namespace zelt::interfaces::zelti {

using Request = std::unique_ptr<core::xml::XmlObject>;

// A new request. With scan, the Scan property valued "true". A non-empty selector adds one
// "Devices" list whose selector kind comes from the text: digits only "Index", "bootdrive" (any
// case) "BootDrive", a device path "Path", anything else "SerialNumber". A path that starts with
// "PHYSICALDRIVE" gets "\\.\" in front, in the request and in the caller's text.
Request createMethodRequest(const std::string& name, const std::string& type, bool scan, std::string& selector);
// The same, with the selector's kind and text given as they are (no classification).
Request createMethodRequestForSelector(const std::string& name, const std::string& type, bool scan,
                                       const std::string& selectorValue, const std::string& selectorName);
// Appends one more "Devices" list holding the selector name = value; nothing for an empty value.
void addDeviceSelector(Request& request, const std::string& value, const std::string& name);
// Appends the attribute, with its value, to the request's "Properties" object (made on first use).
void addRequestProperty(Request& request, const core::Attribute& attribute);
// Appends the attribute's property with its value text replaced by value to the request's own
// properties; the attribute is not changed.
void addRequestPropertyValue(Request& request, const core::Attribute& attribute, const std::string& value);

// One unit of work answering one request (the drives it works on are zelt::core::Device handles). The base checks the request against the job, dispatches
// it by its type and keeps state, progress, status and times for other threads to read; a concrete
// job supplies the work.
class Job {
public:
    // context is handed back unchanged; the callee may move the XML form out of xml.
    using ProgressFunction = void (*)(void* context, uint64_t identifier, std::unique_ptr<core::xml::XmlObject>& xml);
    struct ProgressCallback {
        void* context = nullptr;
        ProgressFunction function = nullptr;
    };
    using Drives = std::vector<std::shared_ptr<core::Device>>;

    // The states the base sets; any other value comes only through setState.
    static constexpr int32_t stateCreated = 2;
    static constexpr int32_t stateRunning = 4;
    static constexpr int32_t stateFinished = 7;

    explicit Job(const std::string& name);
    virtual ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Checks the request's name against the job's and dispatches on its type; the status is also
    // stored as the job's.
    virtual core::Status run(std::unique_ptr<core::xml::XmlObject>& output);
    // What the job is, for a reader of the kit interface.
    virtual std::string getDescription() const = 0;
    // The request types that the concrete job answers.
    virtual std::vector<std::string> getSupportedTypes() const = 0;
    // Whether the concrete job honours requestStop.
    virtual bool isStoppable() const { return true; }
    // Status, request (a deep copy, when the other holds one) and drive list.
    virtual void copyFrom(const Job& other);
    virtual core::Status runMethod(std::unique_ptr<core::xml::XmlObject>& output);
    virtual core::Status getProperties(std::unique_ptr<core::xml::XmlObject>& output);
    virtual core::Status setProperty(const core::Attribute& property);

    std::string getName() const { return name_; }
    uint8_t getProgress() const { return progress_.load(); }
    // Stores the progress and, when notification is on and a function is set, calls it with the
    // job's XML form on this thread, no lock held.
    void setProgress(uint8_t progress);
    int32_t getState() const { return state_.load(); }
    void setState(int32_t state) { state_.store(state); }
    bool getNotifyProgress() const { return notifyProgress_; }
    // Raises the stop flag; true when it was already raised.
    bool requestStop() { return stopRequested_.exchange(true); }
    bool isStopRequested() const { return stopRequested_.load(); }
    bool isPauseRequested() const { return pauseRequested_.load(); }
    boost::posix_time::ptime getStartTime() const { return startTime_; }
    boost::posix_time::ptime getEndTime() const { return endTime_; }
    // The job's address: unique among live jobs.
    uint64_t getIdentifier() const { return uint64_t(reinterpret_cast<uintptr_t>(this)); }

    std::unique_ptr<core::xml::XmlObject>& getRequest() { return request_; }
    void setRequest(const core::xml::XmlObject& request);
    Drives& getDrives() { return drives_; }
    void setDrives(const Drives& drives) { drives_ = drives; }
    void setProgressCallback(const ProgressCallback& callback) { progressCallback_ = callback; }
    core::Status getStatus() const;
    void setStatus(const core::Status& status);

    // Object(category "Job", identifier, name) with the Properties State and Progress and the
    // status object.
    std::unique_ptr<core::xml::XmlObject> toXmlObject() const;

    // The attributes of the request's "Properties" object; empty, never null, without one.
    std::unique_ptr<core::AttributeCollection> getRequestProperties() const;
    // The one property of a "SetProperty" request, with a value; properties is left empty on failure.
    core::Status getRequestedSetProperties(std::unique_ptr<core::AttributeCollection>& properties);

    // Forms for code that may hold no job.
    static bool isStopRequested(const Job* job) { return job != nullptr && job->isStopRequested(); }
    static void setStatus(Job* job, const core::Status& status);
    static void setProgress(Job* job, uint8_t progress);

protected:
    // Concrete jobs choose whether setProgress reports to the callback; the base never does.
    void setNotifyProgress(bool notify) { notifyProgress_ = notify; }

private:
    Drives drives_;
    std::unique_ptr<core::xml::XmlObject> request_;
    const std::string name_;
    bool notifyProgress_ = false;
    ProgressCallback progressCallback_;
    std::atomic<uint8_t> progress_{0};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> pauseRequested_{false};
    std::atomic<int32_t> state_{stateCreated};
    mutable boost::mutex mutex_;
    core::Status status_;
    boost::posix_time::ptime startTime_;
    boost::posix_time::ptime endTime_;
};

} // namespace zelt::interfaces::zelti
