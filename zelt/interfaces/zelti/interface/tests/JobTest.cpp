#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/device/Device.h"
#include "zelt/interfaces/zelti/interface/Job.h"

namespace {

using namespace zelt::interfaces::zelti;
using zelt::core::Status;
using zelt::core::xml::XmlObject;

// A concrete job whose operations record their calls and answer as configured.
class TestJob : public Job {
public:
    explicit TestJob(const std::string& name) : Job(name) {}
    std::string getDescription() const override { return "test job"; }
    std::vector<std::string> getSupportedTypes() const override { return {"Method", "GetProperties", "SetProperty"}; }
    Status runMethod(std::unique_ptr<XmlObject>& output) override {
        ++methodCalls;
        if (fillOutput) output = std::make_unique<XmlObject>("Answer", "", "1");
        return methodStatus;
    }
    Status getProperties(std::unique_ptr<XmlObject>&) override { return Status::notImplemented(); }
    Status setProperty(const zelt::core::Attribute& property) override {
        setName = property.getName();
        setValue = property.toString();
        return Status::failedToWriteToFile();
    }
    using Job::setNotifyProgress;

    int methodCalls = 0;
    bool fillOutput = false;
    Status methodStatus = Status::notImplemented();
    std::string setName, setValue;
};

// The "Properties" object of a request, written by hand as the library would see it.
std::unique_ptr<XmlObject> request(const std::string& name, const std::string& type, const std::string& properties) {
    std::string text = "<Object name=\"" + name + "\" type=\"" + type + "\">" + properties + "</Object>";
    auto root = zelt::core::XmlConverter::toXml(text);
    auto* object = dynamic_cast<XmlObject*>(root.get());
    EXPECT_NE(object, nullptr) << text;
    root.release();
    return std::unique_ptr<XmlObject>(object);
}

const char* const oneProperty =
    R"(<Object name="Properties"><Property category="attribute" name="LogId" type="uint32" size="4" value="7"/></Object>)";

TEST(Job, RunWithoutRequest) {
    TestJob job("A");
    EXPECT_EQ(job.getState(), Job::stateCreated);
    EXPECT_TRUE(job.getStartTime().is_not_a_date_time());
    std::unique_ptr<XmlObject> output;
    Status status = job.run(output);
    EXPECT_EQ(status, Status::noInputXML());
    EXPECT_EQ(status.getMessage(), "No input XML");
    EXPECT_EQ(job.getStatus(), Status::noInputXML());
    EXPECT_EQ(job.getState(), Job::stateFinished);
    EXPECT_FALSE(job.getStartTime().is_not_a_date_time());
    EXPECT_FALSE(job.getEndTime().is_not_a_date_time());
    EXPECT_LE(job.getStartTime(), job.getEndTime());
}

// The dispatch by name and type, with what each concrete operation saw.
TEST(Job, RunDispatchesByNameAndType) {
    struct Case {
        const char* label;
        std::string name, type, properties;
        int drives;
        bool fillOutput;
        Status expected;
        bool setCalled;
    };
    const std::string two =
        R"(<Object name="Properties"><Property category="attribute" name="A" type="string" value="x"/>)"
        R"(<Property category="attribute" name="B" type="string" value="y"/></Object>)";
    const std::string sameNameTwice =
        R"(<Object name="Properties"><Property category="attribute" name="A" type="string" value="x"/>)"
        R"(<Property category="attribute" name="A" type="uint32" size="4" value="9"/></Object>)";
    const std::string noValue =
        R"(<Object name="Properties"><Property category="attribute" name="A" type="string" value=""/></Object>)";
    const std::string otherCategory =
        R"(<Object name="Properties"><Property category="payload" name="A" type="string" value="x"/></Object>)";
    const Case cases[] = {
        {"name differs in case", "a", "Method", "", 0, true, Status::invalidJobName(), false},
        {"unknown type", "A", "Other", "", 0, false, Status::invalidMethodType(), false},
        {"type differs in case", "A", "setproperty", oneProperty, 1, false, Status::invalidMethodType(), false},
        {"method fills its output", "A", "Method", "", 0, true, Status::completedSuccessfully(), false},
        {"method without output", "A", "Method", "", 0, false, Status::notImplemented(), false},
        {"get properties", "A", "GetProperties", "", 0, false, Status::completedSuccessfully(), false},
        {"set without drive", "A", "SetProperty", oneProperty, 0, false, Status::noDriveSelected(), false},
        {"set with two drives", "A", "SetProperty", "", 2, false, Status::multipleDrivesSelected(), false},
        {"set without Properties", "A", "SetProperty", "", 1, false, Status::noPropertiesSpecifiedForThisFeature(),
         false},
        {"set with empty Properties", "A", "SetProperty", R"(<Object name="Properties"/>)", 1, false,
         Status::noPropertiesSpecifiedForThisFeature(), false},
        {"set with another category", "A", "SetProperty", otherCategory, 1, false,
         Status::noPropertiesSpecifiedForThisFeature(), false},
        {"set with two", "A", "SetProperty", two, 1, false, Status::tooManyPropertiesSpecifiedForThisFeature(), false},
        {"set without a value", "A", "SetProperty", noValue, 1, false, Status::noValueAssociatedWithSpecifiedProperty(),
         false},
        {"set with one", "A", "SetProperty", oneProperty, 1, false, Status::failedToWriteToFile(), true},
        {"same name twice counts once", "A", "SetProperty", sameNameTwice, 1, false, Status::failedToWriteToFile(),
         true},
    };
    for (const Case& c : cases) {
        TestJob job("A");
        job.fillOutput = c.fillOutput;
        job.setRequest(*request(c.name, c.type, c.properties));
        for (int i = 0; i < c.drives; ++i) job.getDrives().push_back(std::make_shared<zelt::core::Device>());
        std::unique_ptr<XmlObject> output;
        Status status = job.run(output);
        EXPECT_EQ(status, c.expected) << c.label << ": " << status.getMessage();
        EXPECT_EQ(status.getMessage(), c.expected.getMessage()) << c.label;
        EXPECT_EQ(job.getStatus(), c.expected) << c.label;
        EXPECT_EQ(job.getState(), Job::stateFinished) << c.label;
        EXPECT_EQ(!job.setName.empty(), c.setCalled) << c.label;
    }
    // The property that reached setProperty is the later of two of the same name.
    TestJob job("A");
    job.setRequest(*request("A", "SetProperty", sameNameTwice));
    job.getDrives().push_back(std::make_shared<zelt::core::Device>());
    std::unique_ptr<XmlObject> output;
    job.run(output);
    EXPECT_EQ(job.setName, "A");
    EXPECT_EQ(job.setValue, "9");
}

TEST(Job, BaseOperationsAreNotSupported) {
    struct Plain : Job {
        Plain() : Job("P") {}
        std::string getDescription() const override { return ""; }
        std::vector<std::string> getSupportedTypes() const override { return {}; }
    } job;
    std::unique_ptr<XmlObject> output;
    job.setRequest(*request("P", "Method", ""));
    EXPECT_EQ(job.run(output), Status::featureIsNotSupported());
    EXPECT_EQ(job.setProperty(zelt::core::Attribute("A", "A", "string")), Status::featureIsNotSupported());
    EXPECT_TRUE(job.isStoppable());
}

TEST(Job, XmlForm) {
    TestJob job("A");
    const std::string id = std::to_string(reinterpret_cast<uintptr_t>(&job));
    EXPECT_EQ(job.getIdentifier(), uint64_t(reinterpret_cast<uintptr_t>(&job)));
    EXPECT_EQ(
        job.toXmlObject()->write(),
        "<Object category=\"Job\" identifier=\"" + id +
            "\" name=\"A\"><Property name=\"State\" value=\"2\"/>"
            "<Property name=\"Progress\" value=\"0\"/><Object category=\"status\"><Property name=\"Category\" value=\"0\"/>"
            "<Property name=\"Code\" value=\"0\"/><Property name=\"Message\" value=\"Completed successfully.\"/></Object></Object>");
    job.setState(-3);
    job.setProgress(255);
    job.setStatus(Status::invalidJobName());
    const std::string text = job.toXmlObject()->write();
    EXPECT_NE(text.find(R"(<Property name="State" value="-3"/><Property name="Progress" value="255"/>)"),
              std::string::npos);
    EXPECT_NE(text.find(R"(<Property name="Code" value="3"/><Property name="Message" value="Invalid job name"/>)"),
              std::string::npos);
}

struct Seen {
    Job* job = nullptr;
    int calls = 0;
    uint64_t identifier = 0;
    std::string xml;
    Status statusInside;
    std::unique_ptr<XmlObject> kept;
};

void onProgress(void* context, uint64_t identifier, std::unique_ptr<XmlObject>& xml) {
    auto* seen = static_cast<Seen*>(context);
    ++seen->calls;
    seen->identifier = identifier;
    seen->xml = xml ? xml->write() : "";
    seen->statusInside = seen->job->getStatus(); // would deadlock if the job's lock were held
    seen->kept = std::move(xml); // the callee may take the element over
}

TEST(Job, ProgressCallback) {
    TestJob job("A");
    Seen seen;
    seen.job = &job;
    job.setProgress(10); // no callback, notification off
    EXPECT_EQ(job.getProgress(), 10);
    job.setProgressCallback({&seen, &onProgress});
    job.setProgress(20); // notification still off
    EXPECT_EQ(seen.calls, 0);
    job.setNotifyProgress(true);
    job.setProgressCallback({&seen, nullptr});
    job.setProgress(30); // no function
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(job.getProgress(), 30);

    job.setProgressCallback({&seen, &onProgress});
    job.setStatus(Status::noDriveSelected());
    job.setProgress(42);
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.identifier, job.getIdentifier());
    EXPECT_NE(seen.xml.find(R"(<Property name="Progress" value="42"/>)"), std::string::npos);
    EXPECT_EQ(seen.statusInside, Status::noDriveSelected());
    ASSERT_TRUE(seen.kept);
    EXPECT_EQ(seen.kept->getAttribute("category"), "Job");

    Job::setProgress(nullptr, 5); // no job: nothing happens
    Job::setStatus(nullptr, Status::noDriveSelected());
    EXPECT_FALSE(Job::isStopRequested(nullptr));
    Job::setProgress(&job, 50);
    EXPECT_EQ(seen.calls, 2);
}

// A job running on one thread while another reads progress, state and status.
TEST(Job, WatchedFromAnotherThread) {
    TestJob job("A");
    Seen seen;
    seen.job = &job;
    job.setNotifyProgress(true);
    job.setProgressCallback({&seen, &onProgress});
    std::thread worker([&] {
        for (int i = 0; i <= 100; ++i) job.setProgress(uint8_t(i));
        job.setRequest(*request("A", "GetProperties", ""));
        std::unique_ptr<XmlObject> output;
        job.run(output);
    });
    int last = 0;
    while (job.getState() != Job::stateFinished) {
        int now = job.getProgress();
        EXPECT_GE(now, last);
        last = now;
        (void)job.getStatus();
        (void)job.toXmlObject();
    }
    worker.join();
    EXPECT_EQ(seen.calls, 101);
    EXPECT_EQ(job.getStatus(), Status::completedSuccessfully());
}

TEST(Job, StopFlagAndCopy) {
    TestJob job("A");
    EXPECT_FALSE(job.isStopRequested());
    EXPECT_FALSE(job.requestStop());
    EXPECT_TRUE(job.requestStop());
    EXPECT_TRUE(job.isStopRequested());
    EXPECT_TRUE(Job::isStopRequested(&job));
    EXPECT_FALSE(job.isPauseRequested());

    TestJob source("B");
    source.setStatus(Status::noDriveSelected());
    source.setRequest(*request("B", "Method", oneProperty));
    auto drive = std::make_shared<zelt::core::Device>();
    source.getDrives().push_back(drive);
    source.setProgress(9);
    job.copyFrom(source);
    EXPECT_EQ(job.getStatus(), Status::noDriveSelected());
    ASSERT_TRUE(job.getRequest());
    EXPECT_NE(job.getRequest().get(), source.getRequest().get()); // a deep copy
    EXPECT_EQ(job.getRequest()->write(), source.getRequest()->write());
    ASSERT_EQ(job.getDrives().size(), 1u);
    EXPECT_EQ(job.getDrives()[0], drive); // the handle is shared, not the drive copied
    EXPECT_EQ(job.getName(), "A");
    EXPECT_EQ(job.getProgress(), 0);
    EXPECT_EQ(job.getRequestProperties()->size(), 1u);

    TestJob empty("C");
    job.copyFrom(empty); // no request there: ours stays
    ASSERT_TRUE(job.getRequest());
    EXPECT_TRUE(job.getDrives().empty());
    EXPECT_EQ(empty.getRequestProperties()->size(), 0u);
}

} // namespace
