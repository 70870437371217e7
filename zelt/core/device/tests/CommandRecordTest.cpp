// The command record (deep copies, shared payloads, the text report) and the bounded history,
// with both XML forms.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "zelt/core/XmlConverter.h"
#include "zelt/core/device/CommandHistory.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/core/testsupport/TestDoubles.h"

namespace zelt::core {
namespace {

using testsupport::TestCommand;
using testsupport::TestCommandPath;
using testsupport::TestProtocolResult;

CommandResult recordNamed(const std::string& name) {
    CommandResult result;
    result.setCommand(TestCommand("ATA", name));
    return result;
}

std::string commandName(const CommandResult& result) { return result.getCommand()->getName(); }

TEST(CommandHistoryTest, KeepsTheNewestRecordsUpToItsMaximum) {
    struct Row {
        int32_t maxSize;
        int adds;
        size_t size;
        const char* first; // "" when empty
        const char* last;
    };
    const Row rows[] = {
        {1, 2, 1, "c1", "c1"}, // the default keeps only the newest
        {3, 4, 3, "c1", "c3"}, // the fourth drops the first
        {0, 2, 0, "", ""},
        {-1, 2, 0, "", ""}, // stored as 0: keeps nothing, never pops an empty queue
    };
    for (const Row& row : rows) {
        CommandHistory history;
        if (row.maxSize != 1) history.setMaxSize(row.maxSize);
        EXPECT_EQ(history.getMaxSize(), row.maxSize < 0 ? 0 : row.maxSize);
        for (int i = 0; i < row.adds; ++i) history.add(recordNamed("c" + std::to_string(i)));
        EXPECT_EQ(history.size(), row.size) << row.maxSize;
        if (row.size == 0) {
            try {
                history.getLast();
                ADD_FAILURE() << "no throw at " << row.maxSize;
            } catch (const Status& status) {
                EXPECT_EQ(status.getCode(), 13);
                EXPECT_EQ(status.getMessage(), "Device's command history is empty.");
            }
            EXPECT_THROW(history.getFirst(), Status);
            history.removeFirst(); // nothing to drop, no failure
            continue;
        }
        EXPECT_EQ(commandName(history.getFirst()), row.first);
        EXPECT_EQ(commandName(history.getLast()), row.last);
    }
}

TEST(CommandHistoryTest, LoweringTheMaximumDropsTheOldestAtOnceAndCopiesAreIndependent) {
    CommandHistory history;
    history.setMaxSize(5);
    for (int i = 0; i < 5; ++i) history.add(recordNamed("c" + std::to_string(i)));
    CommandHistory copy(history);
    history.setMaxSize(2);
    ASSERT_EQ(history.size(), 2U);
    EXPECT_EQ(commandName(history.getFirst()), "c3");
    EXPECT_EQ(commandName(history.getLast()), "c4");
    EXPECT_EQ(copy.size(), 5U);
    EXPECT_EQ(copy.getMaxSize(), 5);
    copy = copy;
    EXPECT_EQ(copy.size(), 5U);
    history.clear();
    EXPECT_EQ(history.size(), 0U);
}

TEST(CommandHistoryTest, ConcurrentAddsKeepTheBoundAndReadersSeeWholeRecords) {
    CommandHistory history;
    history.setMaxSize(16);
    const CommandResult record = recordNamed("c");
    std::atomic<bool> done{false};
    auto writer = [&] {
        for (int i = 0; i < 2000; ++i) history.add(record);
    };
    auto reader = [&] {
        int seen = 0;
        while (!done.load()) {
            try {
                seen += history.getLast().getCommand()->getName() == "c";
            } catch (const Status&) {}
        }
        return seen;
    };
    auto readerDone = std::async(std::launch::async, reader);
    std::vector<std::future<void>> writers;
    for (int t = 0; t < 4; ++t) writers.push_back(std::async(std::launch::async, writer));
    for (auto& w : writers) ASSERT_EQ(w.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    done = true;
    ASSERT_EQ(readerDone.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    readerDone.get();
    EXPECT_EQ(history.size(), 16U);
}

TEST(CommandResultTest, CopiesOwnTheirClonesAndShareThePayloadBytes) {
    const Payload output(Payload("\x01\x02\x03", 3));
    TestCommandPath path("test::path");
    path.setTimeout(7);
    auto original = std::make_unique<CommandResult>();
    original->setCommand(TestCommand("NVME", "Identify"));
    original->setProtocolResult(TestProtocolResult("sense"));
    original->setCommandPath(path);
    original->setOutputPayload(output);
    original->setStatus(Status::notRun());

    CommandResult copy(*original);
    EXPECT_NE(copy.getCommand().get(), original->getCommand().get());
    EXPECT_NE(copy.getProtocolResult().get(), original->getProtocolResult().get());
    EXPECT_NE(copy.getCommandPath().get(), original->getCommandPath().get());
    original.reset();
    EXPECT_EQ(copy.getCommand()->getName(), "Identify");
    EXPECT_EQ(copy.getProtocolResult()->toString(), "sense");
    EXPECT_EQ(copy.getCommandPath()->getTimeoutSeconds(), 7);
    EXPECT_EQ(copy.getOutputPayload().data(), output.data());
    EXPECT_EQ(copy.getStatus().getCode(), 1);

    // Assigned to itself, a record keeps what it holds.
    CommandResult& self = copy;
    copy = self;
    ASSERT_NE(copy.getCommand(), nullptr);
    ASSERT_NE(copy.getProtocolResult(), nullptr);
    ASSERT_NE(copy.getCommandPath(), nullptr);
    EXPECT_EQ(copy.getCommand()->getName(), "Identify");

    // Wiping zeroes the shared buffer for every holder.
    CommandResult other = copy;
    other.wipeOutputPayload();
    EXPECT_EQ(output, Payload(3));
    EXPECT_EQ(copy.getOutputPayload(), Payload(3));
}

TEST(CommandResultTest, ANewRecordHasTheDefaults) {
    CommandResult result;
    EXPECT_EQ(result.getCommand(), nullptr);
    EXPECT_EQ(result.getProtocolResult(), nullptr);
    EXPECT_EQ(result.getCommandPath(), nullptr);
    EXPECT_EQ(result.getStatus(), Status::completedSuccessfully());
    EXPECT_TRUE(result.getStartTime().is_not_a_date_time());
    EXPECT_TRUE(result.getEndTime().is_not_a_date_time());
    EXPECT_EQ(result.getDuration().total_microseconds(), 0);
    EXPECT_FALSE(result.getQuietToXml());
}

TEST(CommandResultTest, DurationTextHasTheTimeLibraryDefaultForm) {
    using boost::posix_time::hours;
    using boost::posix_time::microseconds;
    using boost::posix_time::seconds;
    struct Row {
        CommandResult::Duration duration;
        const char* text;
    };
    const Row rows[] = {
        {seconds(0), "00:00:00"},   {microseconds(1'500'000), "00:00:01.500000"}, {microseconds(1), "00:00:00.000001"},
        {seconds(-2), "-00:00:02"}, {hours(100) + seconds(61), "100:01:01"},
    };
    for (const Row& row : rows) EXPECT_EQ(durationText(row.duration), row.text);
}

TEST(CommandResultTest, TextReportGoldens) {
    struct Row {
        const char* name;
        bool withCommand;
        bool withProtocolResult;
        bool withPath;
        Payload input;
        const char* commandName;
        const char* expected;
    };
    const Payload bytes("ABCDEFGHIJKLMNOPQ", 17);
    const Row rows[] = {
        {"bare record, empty payloads", false, false, false, Payload(), "Identify",
         "Input Payload (0 bytes)\n"
         "\n\n"
         "Output Payload (0 bytes)\n"
         "\n\n"
         "Status Code: 35\n"
         "Status Category: 0\n"
         "Status Message: Device does not support this command set.\n"
         "Duration: 00:00:01.250000\n"},
        {"every part", true, true, true, bytes, "Identify",
         "ATA:Identify\n"
         "Input Payload (17 bytes)\n"
         "0000: 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\n"
         "0010: 51  Q\n\n"
         "sense words\n"
         "Output Payload (17 bytes)\n"
         "0000: 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\n"
         "0010: 51  Q\n\n"
         "Status Code: 35\n"
         "Status Category: 0\n"
         "Status Message: Device does not support this command set.\n"
         "Duration: 00:00:01.250000\n"
         "Command Path Name: test::path\n"
         "Command Path Timeout (seconds): 3\n"},
        {"a secret: sizes, no dump rows", true, false, false, bytes, "SecuritySetPassword",
         "ATA:SecuritySetPassword\n"
         "Input Payload (17 bytes)\n"
         "\n\n"
         "Output Payload (17 bytes)\n"
         "\n\n"
         "Status Code: 35\n"
         "Status Category: 0\n"
         "Status Message: Device does not support this command set.\n"
         "Duration: 00:00:01.250000\n"},
    };
    for (const Row& row : rows) {
        CommandResult result;
        if (row.withCommand) result.setCommand(TestCommand("ATA", row.commandName));
        if (row.withProtocolResult) result.setProtocolResult(TestProtocolResult("sense words"));
        if (row.withPath) {
            TestCommandPath path("test::path");
            path.setTimeoutNanoseconds(2'000'000'001ULL);
            result.setCommandPath(path);
        }
        result.setInputPayload(row.input);
        result.setOutputPayload(row.input);
        result.setStatus(Status::deviceDoesNotSupportThisCommandSet());
        result.setDuration(boost::posix_time::microseconds(1'250'000));
        EXPECT_EQ(result.toString(), row.expected) << row.name;
    }
}

TEST(CommandResultXmlTest, RecordShowsPayloadsOnlyWhenNeitherQuietNorSecret) {
    struct Row {
        const char* commandName;
        bool quiet;
        bool payloads;
    };
    const Row rows[] = {{"Identify", false, true}, {"Identify", true, false}, {"SecurityUnlock", false, false}};
    for (const Row& row : rows) {
        CommandResult result;
        result.setCommand(TestCommand("ATA", row.commandName));
        result.setProtocolResult(TestProtocolResult("x"));
        TestCommandPath path("ata::scsi_sg");
        path.setTimeoutNanoseconds(1);
        result.setCommandPath(path);
        result.setInputPayload(Payload("\xAB", 1));
        result.setOutputPayload(Payload("\x01\x02", 2));
        result.setQuietToXml(row.quiet);
        result.setStartTime(
            boost::posix_time::ptime(boost::gregorian::date(2026, 1, 2), boost::posix_time::seconds(3)));

        std::unique_ptr<xml::XmlObject> object = XmlConverter::commandResultToXml(result);
        const std::string text = object->write();
        // A standard reader takes it back.
        ASSERT_NE(XmlConverter::toXml(text), nullptr) << text;
        EXPECT_EQ(object->getAttribute("category"), "commandResult");
        EXPECT_EQ(object->getAttribute("name"), row.commandName);
        EXPECT_EQ(text.find("name=\"inputPayload\"") != std::string::npos, row.payloads) << text;
        EXPECT_EQ(text.find("value=\"0102\"") != std::string::npos, row.payloads) << text;
        EXPECT_NE(text.find("name=\"quiet\" value=\"" + std::string(row.quiet ? "True" : "False") + "\""),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("value=\"2026-Jan-02 00:00:03\""), std::string::npos) << text;
        EXPECT_NE(text.find("value=\"not-a-date-time\""), std::string::npos) << text;
        // Child objects: command, status, protocol result, path (timeout in whole seconds).
        const auto& children = object->getObjects();
        ASSERT_EQ(children.size(), 4U);
        EXPECT_EQ(children[0]->getAttribute("category"), "command");
        EXPECT_EQ(children[1]->getAttribute("category"), "status");
        EXPECT_EQ(children[2]->getAttribute("category"), "protocolResult");
        EXPECT_EQ(children[3]->getAttribute("category"), "commandPath");
        EXPECT_EQ(children[3]->getAttribute("name"), "ata::scsi_sg");
        EXPECT_NE(children[3]->write().find("name=\"timeout\" value=\"1\""), std::string::npos);
    }
}

TEST(CommandResultXmlTest, HistoryListsRecordsOldestFirstAndLeavesTheHistoryAlone) {
    CommandHistory history;
    history.setMaxSize(4);
    for (const char* name : {"a", "b", "c"}) history.add(recordNamed(name));
    std::unique_ptr<xml::XmlList> list = XmlConverter::commandHistoryToXml(history);
    EXPECT_EQ(list->getAttribute("category"), "commandHistory");
    EXPECT_EQ(list->getAttribute("size"), "3");
    EXPECT_EQ(list->getAttribute("maxSize"), "4");
    ASSERT_EQ(list->getObjects().size(), 3U);
    EXPECT_EQ(list->getObjects()[0]->getAttribute("name"), "a");
    EXPECT_EQ(list->getObjects()[2]->getAttribute("name"), "c");
    EXPECT_EQ(history.size(), 3U);
    EXPECT_NE(XmlConverter::toXml(list->write()), nullptr);

    CommandHistory empty;
    EXPECT_EQ(XmlConverter::commandHistoryToXml(empty)->getObjects().size(), 0U);
}

} // namespace
} // namespace zelt::core
