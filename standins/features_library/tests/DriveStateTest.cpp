// The simulated controller's state: the namespace ids that each command carries, judged as an NVMe
// controller judges them; the statuses it refuses with, the NVMe controller's own as the kit's NVMe
// status table words them; the state file, read and written under one lock by every process.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "standins/features_library/DriveState.h"
#include "standins/features_library/FirmwareImage.h"
#include "standins/features_library/Replies.h"
#include "zelt/core/Status.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/tests/TempDir.h"
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"

namespace {

using namespace standin::features;
namespace nvme = zelt::protocol_results::nvme::status;
using Properties = std::vector<std::pair<std::string, std::string>>;
using zelt::core::Status;

// Builds a Method request with one "Devices" list that selects a drive by its index. Keys and
// values go into the XML unescaped, so callers must pass text without quotes, ampersands or angle
// brackets. In these tests drives 0 and 1 share one NVMe controller, with namespaces 1 and 2 as
// their own, and drive 2 is the SATA drive.
std::string method(const std::string& name, const Properties& properties, const std::string& drive = "0") {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Object name=\"" + name + "\" type=\"Method\">";
    for (const auto& [key, value] : properties) text += "<Property name=\"" + key + "\" value=\"" + value + "\"/>";
    return text + "<List name=\"Devices\"><Object name=\"Device\"><Property name=\"Index\" value=\"" + drive +
           "\"/></Object></List></Object>";
}
// Answers in this process. The inventory is the default one each time; what carries over from one
// call to the next is the drive state chosen by setStateFile.
std::string answer(const std::string& request) { return replyTo(request, defaultInventory()); }
// Looks for the whole status element as the kit writes it, so a reply with the right words but
// another status does not pass.
bool has(const std::string& reply, const Status& status) {
    return reply.find(zelt::core::XmlConverter::statusToXml(status)->write()) != std::string::npos;
}
// The text must match to the letter, name before value with one space between. It serves both to
// build requests and state files and to search what the library writes.
std::string field(const std::string& name, const std::string& value) {
    return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// Size is in blocks. Creating does not attach: the new namespace stays inactive until an "attach"
// names it.
std::string create(const std::string& size) {
    return method("NamespaceManagement", {{"Action", "create"}, {"Size", size}});
}
std::string onNamespace(const std::string& action, const std::string& id, const std::string& drive = "0") {
    return method("NamespaceManagement", {{"Action", action}, {"NamespaceId", id}}, drive);
}
// The structure number is sent as decimal text, so "16" is 10h, the list of allocated namespaces,
// and "18" is 12h, the controllers attached to a namespace.
std::string identify(const std::string& cns, const std::string& id, const std::string& drive = "0") {
    return method("Identify", {{"ControllerNamespaceStructure", cns}, {"NamespaceId", id}}, drive);
}
// The list holds the ids above the one given, so 0 asks for all of them. Detached namespaces are
// in it too, which makes it the view of what exists rather than of what is active.
const std::string allocated = identify("16", "0");
// The ids of an allocated list reply, in order.
std::vector<std::string> idsOf(const std::string& reply) {
    std::vector<std::string> ids;
    // The space at the end of the search text keeps to the numbered "Identifier" properties. Each
    // round starts one character past the last match, and the 7 below is the length of value=" up
    // to the first character of the id.
    for (size_t at = reply.find("name=\"Identifier "); at != std::string::npos;
         at = reply.find("name=\"Identifier ", at + 1)) {
        const size_t value = reply.find("value=\"", at) + 7;
        ids.push_back(reply.substr(value, reply.find('"', value) - value));
    }
    return ids;
}
using Ids = std::vector<std::string>;

// A state file of drives 0 and 1's controller: its namespaces (id, blocks, attached).
std::string stateText(const std::vector<std::tuple<uint64_t, std::string, bool>>& namespaces) {
    // Firmware slots and namespace capacities are left out; a state without them still reads, as
    // AFileWithoutFirmwareOrCapacitiesReadsAsShipped checks. Blocks is text, so that a test can
    // write numbers that the controller could not hold.
    std::string text = "<Object name=\"SimulatedDrives\"><Object name=\"Controller\" key=\"NVMESERIAL0001\">"
                       "<Property name=\"SelfTest\" value=\"\"/>"
                       "<Property name=\"LastSelfTestResult\" value=\"Operation completed without error\"/>";
    for (const auto& [id, blocks, attached] : namespaces) {
        text += "<Object name=\"Namespace\" key=\"" + std::to_string(id) + "\">" + field("Blocks", blocks) +
                field("Attached", attached ? "true" : "false") + "</Object>";
    }
    return text + "</Object></Object>\n";
}
std::string contentOf(const std::string& path) {
    // A file that cannot be opened gives an empty text, so a comparison with it fails in the test
    // instead of throwing.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FeaturesLibraryDriveState, ControllerRefusalsAreTheNVMeStatuses) {
    setStateFile(""); // the drives as shipped, in this process
    // The cases run in order on one state, and some need the one before: the second detach of 2 is
    // refused because the first succeeded, and the short self-test because the extended one is
    // running. The capacity is 3 x 524,288 = 1,572,864 blocks, of which two namespaces hold
    // 1,048,576. That leaves 524,288, so a size of 524,289 is one block too many.
    const struct {
        std::string request;
        Status expected;
    } cases[] = {
        {onNamespace("attach", "1"), nvme::namespaceAlreadyAttached()},
        {create("524289"), nvme::namespaceInsufficientCapacity()},
        {onNamespace("detach", "2"), Status::completedSuccessfully()},
        {onNamespace("detach", "2"), nvme::namespaceNotAttached()},
        {onNamespace("attach", "0"), nvme::invalidNamespaceOrFormat()},
        {onNamespace("attach", "9"), nvme::invalidFieldInCommand()},
        {method("NamespaceManagement", {{"Action", "attach"}, {"NamespaceId", "2"}, {"NVMeControllerID", "99"}}),
         nvme::controllerListInvalid()},
        {method("DriveSelfTest", {{"TestType", "extended"}}), Status::completedSuccessfully()},
        {method("DriveSelfTest", {{"TestType", "short"}}), nvme::deviceSelfTestInProgress()},
    };
    for (const auto& c : cases) {
        const std::string reply = answer(c.request);
        EXPECT_TRUE(has(reply, c.expected)) << c.expected.toString() << "\n" << reply;
        EXPECT_NE(reply.find(field("Message", c.expected.getMessage())), std::string::npos) << reply;
    }
    // Full ids: every id from 1 to the Number of Namespaces (256) is taken, so no id is left.
    TempDir dir;
    setStateFile(dir.file("state.xml"));
    std::vector<std::tuple<uint64_t, std::string, bool>> full;
    // One block each makes 256 blocks in all, far below the capacity, so the refusal can come only
    // from the ids. Two namespaces are attached, as on the drives as shipped.
    for (uint64_t id = 1; id <= 256; ++id) full.emplace_back(id, "1", id <= 2);
    std::ofstream(dir.file("state.xml")) << stateText(full);
    EXPECT_TRUE(has(answer(create("1")), nvme::namespaceIdentifierUnavailable()));
    // The state choice is global to the process. It is put back before the folder goes out of
    // scope, so that the next test does not start on this test's file.
    setStateFile("");
}

// Each case from the drives as shipped: namespaces 1 and 2 attached, 256 ids.
TEST(FeaturesLibraryDriveState, NamespaceIdsAreJudgedAsTheControllerJudgesThem) {
    // The two refusals divide the ids. "invalid" is for an id outside what the command takes:
    // above 256, or 0 or the broadcast id where the command has no use for them. "inactive" is for
    // an id from 1 to 256 that has no active namespace behind it.
    const Status ok = Status::completedSuccessfully(), invalid = nvme::invalidNamespaceOrFormat(),
                 inactive = nvme::invalidFieldInCommand();
    // An abort with no test running completes and starts nothing, so the answer depends on the
    // namespace id alone.
    const auto selfTest = [](const std::string& id, const std::string& drive = "0") {
        return method("DriveSelfTest", {{"TestType", "abort"}, {"NamespaceId", id}}, drive);
    };
    const auto format = [](const std::string& id) {
        return method("Format", {{"Type", "NVMeFormat"}, {"Force", "true"}, {"NamespaceId", id}});
    };
    // A get changes nothing and works for the controller as well as for a namespace, so here 0 and
    // the broadcast id are both taken.
    const auto feature = [](const std::string& id) {
        return method("NVMeFeatures", {{"SetGetType", "get"}, {"FeatureId", "0x6"}, {"NamespaceId", id}});
    };
    // 256 and 257 stand on the two sides of the limit. 4294967296 is 2^32: cut to 32 bits it would
    // become 0, which a feature request accepts as the controller's, so the refusal shows that the
    // full number is judged. "FF" is read as 255, in range but not allocated, hence "inactive" and
    // not "invalid".
    const struct {
        const char* name;
        std::string request;
        Status expected;
    } cases[] = {
        {"self-test: beyond the number of namespaces", selfTest("300"), invalid},
        {"self-test: the highest valid id, not allocated", selfTest("256"), inactive},
        {"self-test: one past it", selfTest("257"), invalid},
        {"self-test: 0 is the controller alone", selfTest("0"), ok},
        {"self-test: every namespace", selfTest("0xFFFFFFFF"), ok},
        {"self-test: an active one, in hexadecimal", selfTest("0x2"), ok},
        {"self-test: a SATA drive has no namespaces", selfTest("1", "2"),
         Status::theSelectedDriveDoesNotSupportThisFeature()},
        {"format: beyond", format("300"), invalid},
        {"format: 0 names no namespace", format("0"), invalid},
        {"format: not allocated", format("9"), inactive},
        {"format: every namespace", format("0xFFFFFFFF"), ok},
        {"format: the drive's other namespace", format("2"), ok},
        {"feature: beyond", feature("300"), invalid},
        {"feature: beyond 32 bits", feature("4294967296"), invalid},
        {"feature: not allocated", feature("9"), inactive},
        {"feature: hexadecimal without 0x, 255", feature("FF"), inactive},
        {"feature: the controller's", feature("0"), ok},
        {"feature: every namespace", feature("0xFFFFFFFF"), ok},
        {"identify namespace: beyond", identify("0", "300"), invalid},
        {"identify namespace: 0", identify("0", "0"), invalid},
        {"identify namespace: not allocated, all zero", identify("0", "9"), ok},
        {"identify namespace: what all have in common", identify("0", "0xFFFFFFFF"), ok},
        {"descriptors: not allocated", identify("3", "9"), inactive},
        {"descriptors: no broadcast", identify("3", "0xFFFFFFFF"), invalid},
        {"descriptors: the drive's own", method("Identify", {{"ControllerNamespaceStructure", "3"}}, "1"), ok},
        {"controllers of a namespace: beyond", identify("18", "300"), invalid},
        {"controllers of a namespace: not allocated, none", identify("18", "9"), ok},
        {"identify controller: no namespace", identify("1", "0"), ok},
        {"attach: beyond", onNamespace("attach", "257"), invalid},
        {"attach: no broadcast", onNamespace("attach", "0xFFFFFFFF"), invalid},
        {"attach: not allocated", onNamespace("attach", "256"), inactive},
        {"attach: no number", onNamespace("attach", "one"), Status::invalidInput()},
        {"detach: 0", onNamespace("detach", "0"), invalid},
        {"delete: not allocated", onNamespace("delete", "9"), inactive},
        {"delete: every namespace", onNamespace("delete", "0xFFFFFFFF"), ok},
        {"detach from a controller not in the list",
         method("NamespaceManagement", {{"Action", "detach"}, {"NamespaceId", "2"}, {"NVMeControllerID", "99"}}),
         nvme::controllerListInvalid()},
        {"detach from the controller there is",
         method("NamespaceManagement", {{"Action", "detach"}, {"NamespaceId", "2"}, {"NVMeControllerID", "0"}}), ok},
        {"trim of the drive's namespace", method("Trim", {{"StartLBA", "0"}, {"Count", "8"}}), ok},
    };
    for (const auto& c : cases) {
        // Some cases delete or detach namespaces; without a new start, deleting every namespace
        // would change the answer of the cases after it.
        setStateFile("");
        const std::string reply = answer(c.request);
        EXPECT_TRUE(has(reply, c.expected)) << c.name << ": expected " << c.expected.getMessage() << "\n" << reply;
    }
    setStateFile("");
}

// A namespace that is made and not attached, or detached, is inactive: Identify Namespace gives
// all zeros, the commands that need it are refused; a drive whose namespace is gone is refused
// what it needs its namespace for.
TEST(FeaturesLibraryDriveState, InactiveAndGoneNamespaces) {
    setStateFile("");
    // Gives the size as the text in the reply. The 28 is the length of name="NamespaceSize"
    // value=", so the number starts right after it. "none" for a missing property differs from
    // "0", which is what an inactive namespace reports.
    const auto size = [](const std::string& reply) {
        const size_t at = reply.find("name=\"NamespaceSize\" value=\"");
        return at == std::string::npos ? std::string("none")
                                       : reply.substr(at + 28, reply.find('"', at + 28) - at - 28);
    };
    // Namespaces 1 and 2 exist, so the new one gets id 3. Its 1,024 blocks are a size that can be
    // told from the zeros of an inactive namespace in the checks below.
    EXPECT_NE(answer(create("1024")).find(field("NamespaceId", "3")), std::string::npos);
    EXPECT_EQ(size(answer(identify("0", "3"))), "0") << "made, not attached";
    EXPECT_TRUE(has(answer(onNamespace("attach", "3")), Status::completedSuccessfully()));
    EXPECT_EQ(size(answer(identify("0", "3"))), "1024");
    EXPECT_TRUE(has(answer(onNamespace("detach", "3")), Status::completedSuccessfully()));
    EXPECT_EQ(size(answer(identify("0", "3"))), "0") << "detached";
    EXPECT_EQ(size(answer(identify("0", "0xFFFFFFFF"))), "0") << "the broadcast id has no size";

    const Status inactive = nvme::invalidFieldInCommand();
    // Namespace 1 is drive 0's own and namespace 2 is drive 1's. Deleting 1 therefore leaves drive
    // 0 without a namespace, while the controller and drive 1 go on.
    EXPECT_TRUE(has(answer(onNamespace("delete", "1")), Status::completedSuccessfully()));
    // The order counts. Namespace 3 is detached but still allocated for the feature and the
    // format, which are refused; the delete after them succeeds, because deleting needs an
    // allocated namespace and not an attached one. A self-test request without a namespace id
    // concerns the controller and so passes although drive 0's namespace is gone.
    const struct {
        const char* name;
        std::string request;
        Status expected;
    } cases[] = {
        {"trim of drive 0, namespace 1", method("Trim", {{"StartLBA", "0"}, {"Count", "8"}}), inactive},
        {"its device identify data", method("Identify", {}), inactive},
        {"its descriptors", method("Identify", {{"ControllerNamespaceStructure", "3"}}), inactive},
        {"its format", method("Format", {{"Type", "NVMeFormat"}, {"Force", "true"}}), inactive},
        {"a self-test of it", method("DriveSelfTest", {{"TestType", "abort"}, {"NamespaceId", "1"}}), inactive},
        {"a feature of detached namespace 3",
         method("NVMeFeatures", {{"SetGetType", "get"}, {"FeatureId", "0x6"}, {"NamespaceId", "3"}}), inactive},
        {"a format of it", method("Format", {{"Type", "NVMeFormat"}, {"Force", "true"}, {"NamespaceId", "3"}}),
         inactive},
        {"deleting it", onNamespace("delete", "3"), Status::completedSuccessfully()},
        {"the controller's other drive", method("Trim", {{"StartLBA", "0"}, {"Count", "8"}}, "1"),
         Status::completedSuccessfully()},
        {"the controller's self-test", method("DriveSelfTest", {{"TestType", "abort"}}),
         Status::completedSuccessfully()},
    };
    for (const auto& c : cases) {
        const std::string reply = answer(c.request);
        EXPECT_TRUE(has(reply, c.expected)) << c.name << ": expected " << c.expected.getMessage() << "\n" << reply;
    }
    EXPECT_EQ(size(answer(identify("0", "1"))), "0") << "a deleted id identifies as zeros";
    // Only namespace 2 is left at this point; the broadcast id succeeds for whatever remains.
    EXPECT_TRUE(has(answer(onNamespace("delete", "0xFFFFFFFF")), Status::completedSuccessfully()));
    EXPECT_EQ(idsOf(answer(allocated)), Ids{}) << "the broadcast id deletes every namespace";
    setStateFile("");
}

// What a state file holds is taken only when it is a state the controller can hold.
TEST(FeaturesLibraryDriveState, AStateIsTakenOnlyWhenTheControllerCanHoldIt) {
    // Two sizes of 2^63 add up to 2^64, which wraps to 0 in 64 bits. A plain sum would take such a
    // file for one that uses no room at all.
    const std::string two63 = "9223372036854775808";
    // A refused file shows as the shipped list, ids 1 and 2, even where the file named only 1 or
    // also 257. In the first case that leaves 524,288 free blocks, so creating 1,572,864 is
    // refused; had the wrapped sum been believed, the whole capacity would have seemed free.
    // 1,572,864 blocks in one namespace are still a valid state, and one block more is not.
    const struct {
        const char* name;
        std::vector<std::tuple<uint64_t, std::string, bool>> namespaces;
        Ids expected; // the allocated list
        std::string create; // a size to create then
        std::string made; // the id it gets, or the refusal
    } cases[] = {
        {"two namespaces whose blocks sum to 2^64",
         {{1, two63, true}, {2, two63, true}},
         {"1", "2"},
         "1572864",
         "Namespace Insufficient Capacity."},
        {"one block beyond the capacity", {{1, "1572865", true}}, {"1", "2"}, "1", "3"},
        {"the whole capacity", {{1, "1572864", true}}, {"1"}, "1", "Namespace Insufficient Capacity."},
        {"an id beyond the number of namespaces", {{1, "1", true}, {257, "1", false}}, {"1", "2"}, "1", "3"},
        {"the highest id taken, one free below",
         {{1, "1", true}, {2, "1", true}, {256, "1", false}},
         {"1", "2", "256"},
         "1",
         "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::ofstream(dir.file("state.xml")) << stateText(c.namespaces);
        setStateFile(dir.file("state.xml"));
        EXPECT_EQ(idsOf(answer(allocated)), c.expected);
        const std::string reply = answer(create(c.create));
        // The value expected is either an id or a message. Both properties are tried, and one
        // cannot be mistaken for the other, since an id is all digits and a message is words.
        EXPECT_TRUE(reply.find(field("NamespaceId", c.made)) != std::string::npos ||
                    reply.find(field("Message", c.made)) != std::string::npos)
            << reply;
    }
    // Every id but one in the middle: that one is handed out, then none is left.
    TempDir dir;
    std::vector<std::tuple<uint64_t, std::string, bool>> full;
    for (uint64_t id = 1; id <= 256; ++id) {
        // The highest id, 256, is taken, so the next id cannot be found by counting up; the one
        // gap at 100 has to be searched for.
        if (id != 100) full.emplace_back(id, "1", id <= 2);
    }
    std::ofstream(dir.file("state.xml")) << stateText(full);
    setStateFile(dir.file("state.xml"));
    EXPECT_NE(answer(create("1")).find(field("NamespaceId", "100")), std::string::npos);
    EXPECT_TRUE(has(answer(create("1")), nvme::namespaceIdentifierUnavailable()));
    // The refused create must not have added an entry, and the one that got id 100 must be in the
    // file.
    EXPECT_EQ(idsOf(answer(allocated)).size(), 256u);
    setStateFile("");
}

// A file kept before the firmware slots and the namespaces' capacities were: the firmware as shipped,
// each namespace's whole size allocated; the next change writes both.
TEST(FeaturesLibraryDriveState, AFileWithoutFirmwareOrCapacitiesReadsAsShipped) {
    TempDir dir;
    std::ofstream(dir.file("state.xml")) << stateText({{1, "524288", true}, {2, "524288", true}, {3, "1000", false}});
    setStateFile(dir.file("state.xml"));
    // The file names no firmware at all, so this revision comes from the state as shipped.
    EXPECT_NE(answer(identify("1", "0")).find(field("FirmwareRevision", "7.2.22")), std::string::npos);
    // 3 x 524,288 blocks of room, of which namespace 3 holds 1,000.
    EXPECT_TRUE(has(answer(create("523289")), nvme::namespaceInsufficientCapacity()));
    // 524,288 free blocks less the 1,000 of namespace 3 are 523,288. The request for one block
    // more was refused and took nothing, so this one fits exactly. It is also the change that
    // makes the library write the file inspected below.
    EXPECT_NE(answer(create("523288")).find(field("NamespaceId", "4")), std::string::npos);
    std::stringstream kept;
    kept << std::ifstream(dir.file("state.xml")).rdbuf();
    // The library writes key before name, while stateText writes name before key; the reader takes
    // both orders. Capacity equals Blocks because a namespace without a capacity counts as fully
    // allocated.
    EXPECT_NE(
        kept.str().find("<Object key=\"3\" name=\"Namespace\">" + field("Blocks", "1000") + field("Capacity", "1000")),
        std::string::npos)
        << kept.str();
    EXPECT_NE(kept.str().find(field("FirmwareSlot1", "7.2.22")), std::string::npos) << kept.str();
    setStateFile("");
}

// The file is read at every request, never through a link nor from what is no regular file, and a
// change that cannot be written fails its reply.
TEST(FeaturesLibraryDriveState, TheStateFile) {
    const std::string failed = field("Message", "Failed to write to file.");
    // Namespace 7 is the marker: a list of 1, 2 and 7 means that the file was taken, a list of 1
    // and 2 that the drives are as shipped. Several tests below use the same sign.
    const std::string other = stateText({{1, "524288", true}, {2, "524288", true}, {7, "8", false}});
    {
        SCOPED_TRACE("read at every request: another process's change is seen");
        TempDir dir;
        setStateFile(dir.file("state.xml"));
        // No file exists yet, and that reads as the drives as shipped.
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2"}));
        std::ofstream(dir.file("state.xml")) << other;
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2", "7"}));
        // The new id is one above the highest taken, 7 + 1, and not the first gap, 3. So the 8
        // also proves that the change was built on the file just written and not on the state read
        // before.
        EXPECT_NE(answer(create("8")).find(field("NamespaceId", "8")), std::string::npos);
        EXPECT_NE(contentOf(dir.file("state.xml")).find("key=\"8\""), std::string::npos) << "kept at once";
    }
    {
        SCOPED_TRACE("a link to a state file is not followed");
        TempDir dir;
        std::ofstream(dir.file("victim.xml")) << other;
        // The link points to a valid state with namespace 7. If the library followed it when
        // reading, the list would show 7; if it followed it when writing, victim.xml would change.
        // Both are checked.
        ASSERT_EQ(::symlink(dir.file("victim.xml").c_str(), dir.file("state.xml").c_str()), 0);
        setStateFile(dir.file("state.xml"));
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2"}));
        EXPECT_NE(answer(create("8")).find(failed), std::string::npos);
        EXPECT_EQ(contentOf(dir.file("victim.xml")), other);
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2"})) << "the change did not happen";
    }
    {
        SCOPED_TRACE("read to its limit at most: a state of 1 MiB is taken, one byte more is none");
        TempDir dir;
        setStateFile(dir.file("state.xml"));
        // 1 MiB is 1,048,576 bytes. The flag "longer" adds to the length as 0 or 1, so the two
        // files have exactly the limit and one byte more.
        const size_t limit = size_t(1) << 20;
        for (const bool longer : {false, true}) {
            // The state, then white space (which a document may end with) to the size.
            std::ofstream(dir.file("state.xml")) << other << std::string(limit - other.size() + longer, ' ');
            EXPECT_EQ(idsOf(answer(allocated)), longer ? (Ids{"1", "2"}) : (Ids{"1", "2", "7"})) << longer;
        }
        // A file far longer than any state, of no memory but its first MiB.
        std::ofstream(dir.file("state.xml")) << other;
        // Extending the file leaves a hole that reads as zero bytes and takes no disk space. The
        // size becomes 4 GiB, which a reader without a limit would try to take in whole.
        ASSERT_EQ(::truncate(dir.file("state.xml").c_str(), off_t(4) << 30), 0);
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2"}));
    }
    // In none of these places is there a regular file to read or a way to write one. All three
    // must give the same picture: the drives as shipped, a failed change, and the shipped drives
    // again.
    for (const char* place : {"folder", "missing folder", "FIFO"}) {
        SCOPED_TRACE(place);
        TempDir dir;
        std::string path = dir.file("state.xml");
        if (std::string(place) == "folder") {
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        }
        if (std::string(place) == "missing folder") path = dir.file("missing/state.xml");
        // A writer waiting on the FIFO goes on only when someone opens it for reading.
        std::atomic<bool> opened{false};
        // Declared outside the branch so that joinable() tells the FIFO case from the others
        // further down.
        std::thread writer;
        if (std::string(place) == "FIFO") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            writer = std::thread([&] {
                // Opening a FIFO for writing alone blocks until a reader opens it. The flag on the
                // next line therefore stays false as long as the library keeps away from the FIFO.
                const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
                opened = true;
                if (fd >= 0) ::close(fd);
            });
        }
        setStateFile(path);
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2"}));
        EXPECT_NE(answer(create("8")).find(failed), std::string::npos);
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2"}));
        if (writer.joinable()) {
            // The pause gives the writer time to get past its open and set the flag, in case a
            // request did open the FIFO; without it the check could run too early and pass.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(opened) << "the FIFO was opened for reading";
            // Opening for reading without blocking returns at once and frees the writer, which
            // would otherwise make join() wait for good. The descriptor is closed after the join,
            // so that the reader is still there when the writer's open completes.
            const int release = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            writer.join();
            if (release >= 0) ::close(release);
        }
    }
    setStateFile("");
}

// Processes that change one state at once: each reads, judges and writes under the lock, so no
// change is lost and no id handed out twice. Room for four namespaces of 131,072 blocks, eight try.
TEST(FeaturesLibraryDriveState, ParallelProcessesShareOneState) {
    TempDir dir;
    setStateFile(dir.file("state.xml"));
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
        // Each child gets a copy of this process with the same state path, so the state file and
        // its lock are what the eight have in common.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string reply = answer(create("131072"));
            const size_t at = reply.find("name=\"NamespaceId\" value=\"");
            // The exit status carries the id back to the parent: it holds 8 bits, enough for the
            // ids 3 to 6, and 0 stands for a refusal. The 26 is the length of name="NamespaceId"
            // value=", and stoi stops at the closing quote. _exit ends the child here without
            // running exit handlers or the rest of the test.
            _exit(at == std::string::npos ? 0 : std::stoi(reply.substr(at + 26)));
        }
        children.push_back(child);
    }
    std::multiset<int> ids;
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ids.insert(WEXITSTATUS(status));
    }
    // The free 524,288 blocks hold four namespaces of 131,072. A multiset is used because the
    // children finish in any order and because repeats matter: a lost change would show as an id
    // given twice or as fewer than four refusals.
    EXPECT_EQ(ids, (std::multiset<int>{0, 0, 0, 0, 3, 4, 5, 6}));
    EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2", "3", "4", "5", "6"}));
    setStateFile("");
}

// ---- What ends a self-test, what a gone or detached namespace still takes, what the firmware keeps ----

// A request of any type: its own properties, then those of its "Properties" object.
std::string request(const std::string& name, const std::string& type, const Properties& direct, const Properties& named,
                    const std::string& drive = "0") {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Object name=\"" + name + "\" type=\"" + type + "\">";
    for (const auto& [key, value] : direct) text += field(key, value);
    // With nothing named the "Properties" object is left out altogether, which asks for the
    // properties without choosing among them.
    if (!named.empty()) {
        text += "<Object name=\"Properties\">";
        for (const auto& [key, value] : named) text += field(key, value);
        text += "</Object>";
    }
    return text + "<List name=\"Devices\"><Object name=\"Device\"><Property name=\"Index\" value=\"" + drive +
           "\"/></Object></List></Object>";
}
// The value of the reply's first property of the name, "none" without one.
std::string valueOf(const std::string& reply, const std::string& name) {
    // The value is returned as the XML has it, with its escapes. "none" stands for a property that
    // is missing, which differs from one that is there with no text.
    const std::string start = "name=\"" + name + "\" value=\"";
    const size_t at = reply.find(start);
    if (at == std::string::npos) return "none";
    const size_t value = at + start.size();
    return reply.substr(value, reply.find('"', value) - value);
}
// Without an id the NamespaceId property is not sent, and the test is the controller's own. It
// goes to drive 1, while the requests that follow mostly go to drive 0, so the tests also show
// that the self-test belongs to the shared controller.
std::string selfTestOn(const std::string& id) {
    Properties properties = {{"TestType", "short"}};
    if (!id.empty()) properties.emplace_back("NamespaceId", id);
    return method("DriveSelfTest", properties, "1");
}
// Of the commit actions used here, "2" runs the slot from the next controller reset on and "3"
// runs it at once. Both act on an image already in the slot.
std::string activation(const std::string& slot, const std::string& action) {
    return method("FirmwareActivate", {{"FirmwareSlot", slot}, {"CommitAction", action}});
}
std::string reset() { return method("NVMeReset", {}); }
const std::string kRunning = "Short device self-test operation in progress";
const std::string kGoesOn = "Operation completed without error"; // the last result while the test goes on

// Each case in a fresh state file, which every request reads again: a test is started (on drive 1,
// of the namespace given), then one request, then what the controller reports.
TEST(FeaturesLibraryDriveState, WhatResetsOrRemovesWhatASelfTestRunsOnEndsIt) {
    const std::string removed = "Operation was aborted due to the removal of a namespace from the namespace inventory";
    const std::string byReset = "Operation was aborted by a Controller Level Reset";
    // What decides is whether the request touches what the test covers. A test of namespace 2
    // survives the deletion of 1, a test of all namespaces ends when any is deleted, and the
    // controller's own test does not mind a deletion. An activation at once resets the controller
    // and ends the test, while one left for the next reset does not.
    const struct {
        const char* name;
        std::string tested; // the test's namespace id, "" for none
        std::string request;
        std::string result; // the last result afterwards; kGoesOn while it runs
    } cases[] = {
        {"delete the tested namespace", "2", onNamespace("delete", "2"), removed},
        {"delete another one", "2", onNamespace("delete", "1"), kGoesOn},
        {"delete every namespace", "2", onNamespace("delete", "0xFFFFFFFF"), removed},
        {"delete one of a test of every namespace", "0xFFFFFFFF", onNamespace("delete", "1"), removed},
        {"delete one of the controller's own test", "", onNamespace("delete", "2"), kGoesOn},
        {"detach the tested namespace", "2", onNamespace("detach", "2"), "Operation was aborted for unknown reason"},
        {"detach another one", "2", onNamespace("detach", "1"), kGoesOn},
        {"a controller reset", "", reset(), byReset},
        {"a controller reset, a namespace tested", "2", reset(), byReset},
        {"an activation at once", "", activation("1", "3"), byReset},
        {"an activation at the next reset", "", activation("1", "2"), kGoesOn},
        {"a format of the tested namespace", "2", method("Format", {{"Type", "NVMeFormat"}, {"NamespaceId", "2"}}),
         "Operation was aborted by a Format NVM command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        setStateFile(dir.file("state.xml"));
        // A test must really be running, or the cases that expect it to go on would have nothing
        // to show; the assertion stops here if it did not start.
        ASSERT_TRUE(has(answer(selfTestOn(c.tested)), Status::completedSuccessfully()));
        EXPECT_TRUE(has(answer(c.request), Status::completedSuccessfully()));
        const std::string shown = answer(request("DriveSelfTest", "GetProperties", {}, {}));
        EXPECT_EQ(valueOf(shown, "LastSelfTestResult"), c.result);
        // kGoesOn doubles as the mark for a running test: its text is the last result from before,
        // which stays in place until the new test ends.
        EXPECT_EQ(valueOf(shown, "CurrentSelfTestOperation"),
                  c.result == kGoesOn ? kRunning : "No device self-test operation in progress");
    }
    setStateFile("");
}

// What acts on the drive's own namespace is refused once it is detached or deleted; the
// controller's other drive, and the SATA drive, which has none, go on.
TEST(FeaturesLibraryDriveState, WhatActsOnTheDrivesOwnNamespaceNeedsItAttached) {
    const std::string maximum = request("MaxAddress", "SetProperty", {}, {{"MaximumLBA", "100%"}});
    const std::string trim = method("Trim", {{"StartLBA", "0"}, {"Count", "8"}});
    // Both ways of losing the namespace must give the same refusals, although a detached one still
    // exists and a deleted one does not.
    for (const char* action : {"detach", "delete"}) {
        SCOPED_TRACE(action);
        TempDir dir;
        setStateFile(dir.file("state.xml"));
        // The same request succeeds first, so the refusal afterwards comes from the missing
        // namespace and not from the setting or its value.
        EXPECT_TRUE(has(answer(maximum), Status::completedSuccessfully())) << "before";
        EXPECT_TRUE(has(answer(onNamespace(action, "1")), Status::completedSuccessfully()));
        // Four ways of using the drive's own namespace: a setting, a trim, identify data asked for
        // without a structure number, and an I/O command. None of them names a namespace id, so
        // the library has to find the drive's own and judge it.
        for (const std::string& each :
             {maximum, trim, method("Identify", {}), method("NVMeIoCommand", {{"Opcode", "0x02"}})}) {
            EXPECT_TRUE(has(answer(each), nvme::invalidFieldInCommand())) << each;
        }
        // Drive 1 shares the controller but has namespace 2, and drive 2 is the SATA drive;
        // neither may lose anything by what happened to namespace 1.
        EXPECT_TRUE(has(answer(request("MaxAddress", "SetProperty", {}, {{"MaximumLBA", "100%"}}, "1")),
                        Status::completedSuccessfully()));
        EXPECT_TRUE(has(answer(request("MaxAddress", "SetProperty", {}, {{"MaximumLBA", "100%"}}, "2")),
                        Status::completedSuccessfully()));
        EXPECT_TRUE(
            has(answer(method("Trim", {{"StartLBA", "0"}, {"Count", "8"}}, "1")), Status::completedSuccessfully()));
    }
    setStateFile("");
}

// The firmware a run leaves is what the next run reads: an image in the last slot, an activation
// left for the next reset, and the reset that carries it out, each through the file.
TEST(FeaturesLibraryDriveState, TheFirmwareIsKeptFromRunToRun) {
    TempDir dir;
    setStateFile(dir.file("state.xml"));
    const std::string model = defaultInventory()[0].text("ModelNumber");
    // Writes an image made for drive 0's model and gives its path. The temporary stream is closed
    // at the end of its statement, so the file is complete before a request names it.
    const auto image = [&](const std::string& version) {
        const std::string path = dir.file(version + ".bin");
        std::ofstream(path, std::ios::binary) << firmwareImage::make(model, version);
        return path;
    };
    // Commit action 0 writes the slot and activates nothing, which keeps writing and activating
    // apart in the steps below.
    const auto update = [&](const std::string& version, const std::string& slot) {
        return method("FirmwareUpdate",
                      {{"FirmwareFile", image(version)}, {"FirmwareSlot", slot}, {"CommitAction", "0"}});
    };
    const auto slotLog = [] { return answer(method("NVMeLog", {{"LogId", "3"}})); };
    // An extra namespace, so that the lists further down can show that writing firmware does not
    // drop other parts of the state.
    EXPECT_NE(answer(create("1024")).find(field("NamespaceId", "3")), std::string::npos);
    // Slot 7 is filled while slot 3 is still empty, so the file has to keep the slot's number and
    // not just the order of the images.
    EXPECT_TRUE(has(answer(update("7.7.7", "7")), Status::completedSuccessfully()));
    EXPECT_TRUE(has(answer(update("3.3.3", "3")), Status::completedSuccessfully()));
    EXPECT_EQ(valueOf(slotLog(), "FirmwareSlot7"), "7.7.7") << "an image in slot 7 is read back";
    EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2", "3"})) << "and the rest of the state with it";
    EXPECT_TRUE(has(answer(activation("3", "2")), Status::completedSuccessfully()));
    EXPECT_EQ(valueOf(slotLog(), "NextResetFirmwareSlot"), "3") << "the activation for the next reset is kept";
    // Three stages are told apart: the image is in slot 3, the activation is noted, and the old
    // revision still runs until the reset below.
    EXPECT_EQ(valueOf(answer(identify("1", "0")), "FirmwareRevision"), "7.2.22") << "not yet";
    EXPECT_TRUE(has(answer(reset()), Status::completedSuccessfully()));
    const std::string after = slotLog();
    EXPECT_EQ(valueOf(after, "ActiveFirmwareSlot"), "3");
    EXPECT_EQ(valueOf(after, "NextResetFirmwareSlot"), "none") << "the reset carried it out";
    EXPECT_EQ(valueOf(answer(identify("1", "0")), "FirmwareRevision"), "3.3.3");
    // Action 3 needs no reset request: the next identify already reports the new revision.
    EXPECT_TRUE(has(answer(activation("7", "3")), Status::completedSuccessfully()));
    EXPECT_EQ(valueOf(answer(identify("1", "0")), "FirmwareRevision"), "7.7.7") << "slot 7 runs";
    EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2", "3"}));
    setStateFile("");
}

// An image of the running revision is up to date only where the update leaves the slot to the
// library: with a slot named it is a commit, carried out as a controller carries out any; an image
// run at once (the running slot's own rewritten too) ends the self-test as a controller reset does.
TEST(FeaturesLibraryDriveState, AnImageOfTheRunningRevisionIsUpToDateOnlyWithoutASlot) {
    // The image is made once, in a folder that outlives the cases; each case has its own folder
    // for its state.
    TempDir images;
    const std::string running = images.file("running.bin");
    std::ofstream(running, std::ios::binary)
        << firmwareImage::make(defaultInventory()[0].text("ModelNumber"), "7.2.22");
    const std::string byReset = "Operation was aborted by a Controller Level Reset";
    // On the drives as shipped slot 2 is running and slot 3 is empty. A named slot without an
    // action behaves like action 3: the image is run at once. Where the running slot is rewritten,
    // the slot log looks the same before and after, so only the ended self-test shows that the
    // image was run. The refused factory slot leaves both the slots and the self-test as they
    // were.
    const struct {
        const char* name;
        Properties slot;
        std::string answer; // the FirmwareUpdateStatus, or the refusal's message
        std::string active, slot3; // the slot log after it
        std::string result; // the self-test's last result afterwards
    } cases[] = {
        {"no slot: up to date", {}, "The drive's firmware is up to date.", "2", "none", kGoesOn},
        {"slot 3, run at once",
         {{"FirmwareSlot", "3"}, {"CommitAction", "3"}},
         "The drive's firmware was updated to 7.2.22.",
         "3",
         "7.2.22",
         byReset},
        {"slot 3, no action",
         {{"FirmwareSlot", "3"}},
         "The drive's firmware was updated to 7.2.22.",
         "3",
         "7.2.22",
         byReset},
        {"slot 3, written only",
         {{"FirmwareSlot", "3"}, {"CommitAction", "0"}},
         "The firmware 7.2.22 was written to slot 3; it is not activated.",
         "2",
         "7.2.22",
         kGoesOn},
        {"the running slot rewritten and run",
         {{"FirmwareSlot", "2"}, {"CommitAction", "3"}},
         "The drive's firmware was updated to 7.2.22.",
         "2",
         "none",
         byReset},
        {"the factory slot",
         {{"FirmwareSlot", "1"}, {"CommitAction", "3"}},
         "Invalid Firmware Slot.",
         "2",
         "none",
         kGoesOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        setStateFile(dir.file("state.xml"));
        // The self-test serves as a probe: its last result tells whether the update went through a
        // controller reset.
        ASSERT_TRUE(has(answer(selfTestOn("")), Status::completedSuccessfully()));
        Properties properties = {{"FirmwareFile", running}};
        properties.insert(properties.end(), c.slot.begin(), c.slot.end());
        const std::string reply = answer(method("FirmwareUpdate", properties));
        std::string written = c.answer; // as the reply's XML writes it
        // valueOf returns the text still escaped, so the apostrophe of "drive's" must be looked
        // for as &apos;.
        zelt::core::Strings::replaceAll(written, "'", "&apos;");
        // An update that is carried out, or not needed, reports in FirmwareUpdateStatus; a refusal
        // has its words in Message. Either may hold the expected text.
        EXPECT_TRUE(valueOf(reply, "FirmwareUpdateStatus") == written || valueOf(reply, "Message") == written) << reply;
        const std::string slots = answer(method("NVMeLog", {{"LogId", "3"}}));
        EXPECT_EQ(valueOf(slots, "ActiveFirmwareSlot"), c.active);
        EXPECT_EQ(valueOf(slots, "FirmwareSlot3"), c.slot3);
        EXPECT_EQ(valueOf(answer(request("DriveSelfTest", "GetProperties", {}, {})), "LastSelfTestResult"), c.result);
    }
    setStateFile("");
}

// ---- Settings that read back (DriveSettings.h) ----

std::string getFeature(const std::string& id, const std::string& select = "") {
    // Select chooses which value is returned: 0 the current one, 1 the default, 2 the saved one, 3
    // what the feature can do. When it is left out the current value is returned.
    Properties properties = {{"SetGetType", "get"}, {"FeatureId", id}};
    if (!select.empty()) properties.emplace_back("Select", select);
    return valueOf(answer(method("NVMeFeatures", properties)), "CompletionDword0");
}
// Returns the whole reply, unlike getFeature, so that a caller can look for a failure in it too.
// Without Save the property is not sent, and only the current value changes.
std::string setFeature(const std::string& id, const std::string& dword, const std::string& save = "") {
    Properties properties = {{"SetGetType", "set"}, {"FeatureId", id}, {"DWORD11", dword}};
    if (!save.empty()) properties.emplace_back("Save", save);
    return answer(method("NVMeFeatures", properties));
}
// Reads one property of a show, with nothing named, so no filter hides it. The direct properties
// are there for those shows that take a Select.
std::string shown(const std::string& name, const std::string& property, const std::string& drive = "0",
                  const Properties& direct = {}) {
    return valueOf(answer(request(name, "GetProperties", direct, {}, drive)), property);
}

TEST(FeaturesLibraryDriveState, AFeatureReportsWhatItWasSetToAsAControllerDoes) {
    TempDir dir;
    setStateFile(dir.file("state.xml"));
    const struct {
        const char* select;
        const char* expected;
    } shipped[] = {
        {"", "0x00000000"}, {"0", "0x00000000"}, {"1", "0x00000000"}, {"2", "0x00000000"}, {"3", "0x00000005"}};
    for (const auto& c : shipped) EXPECT_EQ(getFeature("0x6", c.select), c.expected) << "select " << c.select;
    // The capabilities are bits: 0 for a value that can be saved, 1 for one kept per namespace, 2
    // for one that can be changed. Feature 0x6 has bits 0 and 2, which is 5; error recovery has
    // bit 1 as well, which is 7.
    EXPECT_EQ(getFeature("0x5", "3"), "0x00000007") << "error recovery is a namespace's";
    EXPECT_EQ(valueOf(setFeature("0x6", "1", "true"), "CompletionDword0"), "0x00000000");
    EXPECT_EQ(getFeature("0x6"), "0x00000001");
    EXPECT_EQ(getFeature("6", "0"), "0x00000001") << "the id in either form";
    EXPECT_EQ(getFeature("0x6", "2"), "0x00000001") << "saved";
    EXPECT_EQ(getFeature("0x6", "1"), "0x00000000") << "the default stays";
    setFeature("0x6", "0");
    EXPECT_EQ(getFeature("0x6"), "0x00000000") << "a set without save changes the current value";
    EXPECT_EQ(getFeature("0x6", "2"), "0x00000001") << "and not the saved one";
    // Saves 0x40A and then sets 0xFF without saving. The two values now differ, so the later
    // checks can tell which one a request or a reset uses.
    setFeature("0x8", "0x40A", "1");
    setFeature("0x8", "ff");
    EXPECT_EQ(getFeature("0x8"), "0x000000FF");
    // The named feature settings: a field of their feature's current value each.
    answer(request("NVMeFeatures", "SetProperty", {}, {{"AggregationTime", "3"}}));
    // Only bits 15:8 are replaced: 0xFF stays in the low byte and 3 goes above it, 0x3FF. The
    // threshold set next replaces the low byte and keeps the 3, giving 0x301.
    EXPECT_EQ(getFeature("0x8"), "0x000003FF") << "interrupt coalescing's aggregation time, bits 15:8";
    answer(request("NVMeFeatures", "SetProperty", {}, {{"AggregationThreshold", "1"}}));
    EXPECT_EQ(getFeature("0x8"), "0x00000301");
    EXPECT_EQ(getFeature("0x8", "2"), "0x0000040A") << "not saved";
    answer(request("NVMeFeatures", "SetProperty", {}, {{"TempThreshold", "-5"}}));
    // The setting is given in degrees Celsius and the feature holds Kelvin: -5 + 273 = 268, which
    // is 0x10C.
    EXPECT_EQ(getFeature("0x4"), "0x0000010C") << "268 Kelvin";
    answer(request("NVMeFeatures", "SetProperty", {}, {{"SMARTHealthCriticalWarningsConfiguration", "0x1F"}}));
    answer(request("NVMeFeatures", "SetProperty", {}, {{"FirmwareActivationNoticesConfiguration", "true"}}));
    // Two settings share this feature. The warnings fill the low byte with 0x1F and the notices
    // are bit 9, 0x200, which together make 0x21F. Turning the notices off must clear that bit
    // alone, as the next check shows.
    EXPECT_EQ(getFeature("0xB"), "0x0000021F") << "asynchronous events: the warnings, firmware activation notices";
    answer(request("NVMeFeatures", "SetProperty", {}, {{"FirmwareActivationNoticesConfiguration", "false"}}));
    EXPECT_EQ(getFeature("0xB"), "0x0000001F");
    EXPECT_NE(contentOf(dir.file("state.xml")).find("name=\"Feature\""), std::string::npos) << "kept in the file";
    // A controller reset: the saved values, the default where none was saved.
    EXPECT_TRUE(has(answer(reset()), Status::completedSuccessfully()));
    // Feature 0x6 goes back to its saved 1 although its current value was 0, and 0x8 from 0x301 to
    // 0x40A. The temperature threshold was set without being saved, so it falls back to the
    // default.
    EXPECT_EQ(getFeature("0x6"), "0x00000001");
    EXPECT_EQ(getFeature("0x8"), "0x0000040A");
    EXPECT_EQ(getFeature("0x4"), "0x00000000");
    setStateFile("");
}

TEST(FeaturesLibraryDriveState, ASettingsShowReportsWhatItsSetSet) {
    TempDir dir;
    setStateFile(dir.file("state.xml"));
    // A setting's values travel in the "Properties" object, not as direct properties of the
    // request.
    const auto set = [](const std::string& name, const Properties& named, const std::string& drive = "0") {
        return answer(request(name, "SetProperty", {}, named, drive));
    };
    EXPECT_EQ(shown("LedActivity", "IdleState"), "Off");
    EXPECT_TRUE(has(set("LedActivity", {{"IdleState", "on"}}), Status::completedSuccessfully()));
    EXPECT_TRUE(has(set("LedActivity", {{"IoOnMultiplier", "15"}}), Status::completedSuccessfully()));
    // The second set named only IoOnMultiplier; IdleState must still be on, so a set changes what
    // it names and keeps the rest.
    EXPECT_EQ(shown("LedActivity", "IdleState"), "On");
    EXPECT_EQ(shown("LedActivity", "IoOnMultiplier"), "15");
    EXPECT_EQ(shown("LedActivity", "IdleState", "1"), "On") << "the controller's other drive";
    EXPECT_EQ(shown("LedActivity", "IdleState", "2"), "Off") << "the SATA drive is its own";
    set("OCPReadOnlyWriteMode", {{"Mode", "1"}});
    EXPECT_EQ(shown("OCPReadOnlyWriteMode", "Mode"), "Read Only Mode");
    // Select goes in as a direct property. The default is still the normal mode, so the set above
    // changed the current value only and did not move the default.
    EXPECT_EQ(shown("OCPReadOnlyWriteMode", "Mode", "0", {{"Select", "1"}}), "Normal Mode") << "the default";
    set("OCPIEEESilo", {{"Enable", "true"}});
    EXPECT_EQ(shown("OCPIEEESilo", "Enable"), "True");
    set("OCPPLPCheck", {{"PLPCheckInterval", "90"}});
    // Select 2 asks for the saved value, so this set reached the saved value too.
    EXPECT_EQ(shown("OCPPLPCheck", "PLPCheckInterval", "0", {{"Select", "2"}}), "90");
    set("Timestamp", {{"Timestamp", "31"}});
    EXPECT_EQ(shown("Timestamp", "Timestamp"), "31");
    // The origin says how the timestamp came to be, so the reset below has to change it together
    // with the number.
    EXPECT_EQ(shown("Timestamp", "TimestampOrigin"), "Set by a Set Features command");
    set("SCTFeatureControl", {{"TemperatureLoggingInterval", "10"}}, "2");
    EXPECT_EQ(shown("SCTFeatureControl", "TemperatureLoggingInterval", "2"), "10");
    // A controller reset clears the timestamp; the rest stays.
    EXPECT_TRUE(has(answer(reset()), Status::completedSuccessfully()));
    EXPECT_EQ(shown("Timestamp", "Timestamp"), "0");
    EXPECT_EQ(shown("Timestamp", "TimestampOrigin"), "Cleared to zero by a controller level reset");
    EXPECT_EQ(shown("LedActivity", "IdleState"), "On");
    setStateFile("");
}

// An error injection set keeps the number of entries it took in, from its file or its list, which the
// show reports for the controller's drives; a set that is refused changes nothing, and a count
// that a set could not have made in the file is no state.
TEST(FeaturesLibraryDriveState, AnErrorInjectionSetReadsBack) {
    TempDir dir;
    setStateFile(dir.file("state.xml"));
    // Writes an entry file with the given number of entries, named after that number, and returns
    // its path. A second call with the same count rewrites the same file.
    const auto entryList = [&](size_t count) {
        std::string text = "<Object name=\"Entry List\">";
        for (size_t i = 0; i < count; ++i)
            text += "<Object name=\"Entry\" value=\"Panic\">" + field("Type", "1") + "</Object>";
        const std::string path = dir.file(std::to_string(count) + ".xml");
        std::ofstream(path) << text << "</Object>";
        return path;
    };
    const auto set = [](const std::string& key, const std::string& value) {
        return answer(method("OCPErrorInjection", {{"FeatureId", "192"}, {"SetGetType", "set"}, {key, value}}));
    };
    const auto entries = [](const std::string& drive = "0") {
        return shown("OCPErrorInjection", "ErrorInjectionEntries", drive);
    };
    EXPECT_EQ(entries(), "0") << "as shipped";
    // The cases run in order, and a refused set must still show the count of the last one taken.
    // 127 entries are the most a set takes and 128 are refused, from a file and from a list alike.
    // The character ~ separates list entries, so "5" is one entry and not five, and an empty entry
    // is refused at the start, in the middle or at the end.
    const struct {
        std::string key, value;
        bool taken;
        const char* entries; // shown afterwards
    } sets[] = {
        {"File", entryList(2), true, "2"},
        {"File", entryList(127), true, "127"},
        {"File", entryList(128), false, "127"},
        {"ErrorInjectionEntries", "1~2~3", true, "3"},
        {"ErrorInjectionEntries", "5", true, "1"},
        {"ErrorInjectionEntries", "1~~2", false, "1"},
        {"ErrorInjectionEntries", "~1", false, "1"},
        {"ErrorInjectionEntries", "1~", false, "1"},
        {"ErrorInjectionEntries",
         [] {
             std::string list = "1";
             for (int i = 1; i < 128; ++i) list += "~1";
             return list;
         }(),
         false, "1"},
        {"File", entryList(2), true, "2"},
    };
    for (const auto& c : sets) {
        SCOPED_TRACE(c.key + "=" + c.value.substr(0, 40));
        EXPECT_TRUE(has(set(c.key, c.value), c.taken ? Status::completedSuccessfully() : Status::invalidInput()));
        EXPECT_EQ(entries(), c.entries);
    }
    EXPECT_EQ(entries("1"), "2") << "the controller's other drive";
    EXPECT_EQ(entries("2"), "0") << "the SATA drive is its own";
    setStateFile(dir.file("state.xml"));
    EXPECT_EQ(entries(), "2") << "kept in the file";
    // A count no set makes is no state: the drives as shipped (namespace 7 not there).
    const std::string state = stateText({{1, "524288", true}, {2, "524288", true}, {7, "8", false}});
    // The counts 0 and 128 lie just outside the range 1 to 127. The others are a count that is no
    // number, an extra property beside a valid count, and a setting with no property at all.
    for (const std::string& kept : {field("ErrorInjectionEntries", "0"), field("ErrorInjectionEntries", "128"),
                                    field("ErrorInjectionEntries", "x"),
                                    field("ErrorInjectionEntries", "2") + field("Other", "1"), std::string()}) {
        SCOPED_TRACE(kept);
        std::string text = state;
        // The last two closing tags belong to the controller and the root, so the setting is
        // placed inside the controller, after its namespaces.
        text.insert(text.rfind("</Object></Object>"),
                    "<Object name=\"Setting\" key=\"OCPErrorInjection\">" + kept + "</Object>");
        std::ofstream(dir.file("state.xml")) << text;
        // Namespace 7 is gone from the list: a bad setting makes the whole file count as no state,
        // and not merely the setting.
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2"}));
    }
    std::string text = state;
    // The same place and form with a valid count is accepted, which shows that the files above
    // were refused for their counts and properties and not for the way they were put together.
    text.insert(text.rfind("</Object></Object>"), "<Object name=\"Setting\" key=\"OCPErrorInjection\">" +
                                                      field("ErrorInjectionEntries", "9") + "</Object>");
    std::ofstream(dir.file("state.xml")) << text;
    EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2", "7"}));
    EXPECT_EQ(entries(), "9");
    setStateFile("");
}

// Every answer goes through the one place where the state is kept: a setting's set, whose answer is
// its status alone, fails when it cannot be kept, and then never happened.
TEST(FeaturesLibraryDriveState, ASetThatCannotBeKeptFailsAndNeverHappened) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("state.xml").c_str(), 0700), 0); // no file can be written in its place
    setStateFile(dir.file("state.xml"));
    const std::string failed = field("Message", "Failed to write to file.");
    // The failure replaces the status that this set would otherwise answer with, and the show on
    // the next line must still give the shipped value. The feature set below goes through a Method
    // request and has to behave the same.
    EXPECT_NE(answer(request("LedActivity", "SetProperty", {}, {{"IdleState", "on"}})).find(failed), std::string::npos);
    EXPECT_EQ(shown("LedActivity", "IdleState"), "Off");
    EXPECT_NE(setFeature("0x6", "1", "true").find(failed), std::string::npos);
    EXPECT_EQ(getFeature("0x6"), "0x00000000");
    setStateFile("");
}

// A state whose lock cannot be taken (a lock file planted at its path) is neither read nor changed:
// every request that uses it fails, a query as well as a change, and standard error names the lock
// file and why, as the configuration's lock refusal does.
TEST(FeaturesLibraryDriveState, AStateWithoutItsLockAnswersNothing) {
    // Each entry plants one thing at the lock's path. The functions take the path and capture
    // nothing, so they fit a plain function pointer; an assertion that fails inside one leaves
    // only that function. The link points to a name that does not exist, so an open that followed
    // it could create a file there.
    const struct {
        const char* name;
        bool othersFile; // another user's (root alone can make one)
        void (*plant)(const std::string& lock);
    } planted[] = {
        {"a link", false,
         [](const std::string& lock) { ASSERT_EQ(::symlink((lock + ".x").c_str(), lock.c_str()), 0); }},
        {"a FIFO", false, [](const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
        {"a folder", false, [](const std::string& lock) { ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0); }},
        {"a file open to others", false,
         [](const std::string& lock) {
             std::ofstream{lock};
             ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
         }},
        {"another user's file", true,
         [](const std::string& lock) {
             std::ofstream{lock};
             ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
             ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
         }},
    };
    for (const auto& c : planted) {
        // Giving a file to another user needs root's rights, so this case is left out for other
        // users.
        if (c.othersFile && ::geteuid() != 0) continue;
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string lock = dir.file("state.xml.lock");
        // The state itself is valid and holds namespace 7, so the failures below come from the
        // lock alone.
        std::ofstream(dir.file("state.xml")) << stateText({{1, "524288", true}, {2, "524288", true}, {7, "8", false}});
        c.plant(lock);
        setStateFile(dir.file("state.xml"));
        const std::string failed = field("Message", "Failed to write to file.");
        testing::internal::CaptureStderr();
        EXPECT_NE(answer(allocated).find(failed), std::string::npos);
        EXPECT_NE(answer(create("8")).find(failed), std::string::npos);
        const std::string refusal = "Unable to lock the drive state file: " + lock +
                                    ": it is not a lock file of root's (a regular file of root's, one link, mode "
                                    "0600); delete it\n";
        // A query and a change were sent, so the same line must appear twice and nothing else may
        // be on standard error.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), refusal + refusal) << "one line for each request";
        // remove_all takes away a folder as well as a file and removes a link itself, not what it
        // points to, so one call clears each kind of planted lock.
        std::filesystem::remove_all(lock);
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2", "7"})) << "nothing changed";
    }
    setStateFile("");
}

// What root reports is decided by root's own state file alone: one that others may write, or that
// another user owns, is the drives as shipped; a written one has mode 0644 whatever the umask, and
// a rewrite never widens the mode.
TEST(FeaturesLibraryDriveState, OnlyTheProcesssOwnUnwritableStateFileDecides) {
    const std::string other = stateText({{1, "524288", true}, {2, "524288", true}, {7, "8", false}});
    // Keeps the permission bits and drops the file type. A file that cannot be examined gives 0,
    // which matches none of the modes expected below.
    const auto mode = [](const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    // Writable by the group, by others, and by both. The mode is set with chmod after the file is
    // made, because the umask would otherwise take bits away from it.
    for (const unsigned foreign : {0664u, 0646u, 0666u}) {
        SCOPED_TRACE(foreign);
        TempDir dir;
        std::ofstream(dir.file("state.xml")) << other;
        ASSERT_EQ(::chmod(dir.file("state.xml").c_str(), foreign), 0);
        setStateFile(dir.file("state.xml"));
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2"}));
        ASSERT_EQ(::chmod(dir.file("state.xml").c_str(), 0644), 0);
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2", "7"})) << "the same file, writable by its owner alone";
    }
    if (::geteuid() == 0) {
        SCOPED_TRACE("owned by another user");
        TempDir dir;
        std::ofstream(dir.file("state.xml")) << other;
        // The mode is one that is accepted for the process's own file, so the owner is the only
        // reason left to refuse this one.
        ASSERT_EQ(::chmod(dir.file("state.xml").c_str(), 0644), 0);
        ASSERT_EQ(::chown(dir.file("state.xml").c_str(), 65534, 65534), 0);
        setStateFile(dir.file("state.xml"));
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2"}));
        // A change replaces it with the process's own file.
        EXPECT_NE(answer(create("8")).find(field("NamespaceId", "3")), std::string::npos);
        struct stat status {};
        ASSERT_EQ(::stat(dir.file("state.xml").c_str(), &status), 0);
        // A new owner means that the file was replaced: rewriting it in place would have kept the
        // other user's id. The id 3 given above shows as well that the change started from the
        // drives as shipped; from the refused file it would have been 8.
        EXPECT_EQ(status.st_uid, ::geteuid());
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2", "3"}));
    }
    for (const mode_t mask : {mode_t(0), mode_t(077)}) {
        SCOPED_TRACE(mask);
        TempDir dir;
        setStateFile(dir.file("state.xml"));
        // The umask belongs to the whole process, so the old one is remembered and put back before
        // the next round. With 077 a newly made file would normally lose all rights for group and
        // others; with 0 it would lose none.
        const mode_t before = ::umask(mask);
        answer(create("8"));
        EXPECT_EQ(mode(dir.file("state.xml")), 0644u) << "made";
        // The owner narrows the file to 0600. The next create must keep that mode although a newly
        // made file gets 0644.
        ASSERT_EQ(::chmod(dir.file("state.xml").c_str(), 0600), 0);
        answer(create("8"));
        EXPECT_EQ(mode(dir.file("state.xml")), 0600u) << "a rewrite never widens it";
        ::umask(before);
        // Both creates took effect, so the file with mode 0600 was also read as a valid state.
        EXPECT_EQ(idsOf(answer(allocated)), (Ids{"1", "2", "3", "4"}));
    }
    setStateFile("");
}

} // namespace
