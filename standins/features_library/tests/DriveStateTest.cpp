// The statuses with which the simulated controller refuses namespace and self-test requests are the
// NVMe controller's own, as the kit's NVMe status table words them.
#include <string>

#include <gtest/gtest.h>

#include "standins/features_library/DriveState.h"
#include "standins/features_library/Replies.h"
#include "zelt/core/Status.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"

namespace {

using namespace standin::features;
namespace nvme = zelt::protocol_results::nvme::status;

std::string method(const std::string& name, const std::string& properties) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Object name=\"" + name + "\" type=\"Method\">" + properties +
           "<List name=\"Devices\"><Object name=\"Device\"><Property name=\"Index\" value=\"0\"/></Object></List>"
           "</Object>";
}
std::string property(const std::string& name, const std::string& value) {
    return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
}

TEST(FeaturesLibraryDriveState, ControllerRefusalsAreTheNVMeStatuses) {
    setStateFile(""); // the drives as shipped, in this process
    const struct {
        std::string request;
        zelt::core::Status expected;
    } cases[] = {
        {method("NamespaceManagement", property("Action", "attach") + property("NamespaceId", "1")),
         nvme::namespaceAlreadyAttached()},
        {method("NamespaceManagement", property("Action", "create") + property("Size", "524289")),
         nvme::namespaceInsufficientCapacity()},
        {method("NamespaceManagement", property("Action", "detach") + property("NamespaceId", "2")),
         zelt::core::Status::completedSuccessfully()},
        {method("NamespaceManagement", property("Action", "detach") + property("NamespaceId", "2")),
         nvme::namespaceNotAttached()},
        {method("DriveSelfTest", property("TestType", "extended")), zelt::core::Status::completedSuccessfully()},
        {method("DriveSelfTest", property("TestType", "short")), nvme::deviceSelfTestInProgress()},
    };
    for (const auto& c : cases) {
        const std::string reply = replyTo(c.request, defaultInventory());
        EXPECT_NE(reply.find(zelt::core::XmlConverter::statusToXml(c.expected)->write()), std::string::npos)
            << c.expected.toString() << "\n"
            << reply;
    }
    setStateFile("");
}

} // namespace
