// Payload data files: hand-written dump replies, some carrying identify and log pages read from
// emulated drives, written into a private folder that is the working directory of each test.
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "CLI/ReplyConversion.h"
#include "CLI/tests/reply/ReplyTestSupport.h"
#include "zelt/core/File.h"
#include "zelt/core/tests/TempDir.h"

namespace {

using cli::ssd::excludedProperties;
using zelt::core::File;

// Each test runs inside a fresh temporary folder, because the writers under test turn data names
// into relative paths. A test builds or loads a reply, hands it to a writer, then checks three
// things that must agree: the entries of the result, the bytes of each file, and the set of files
// present. The working directory belongs to the whole process, so it is saved at construction,
// changed in SetUp and put back in TearDown.
class PayloadFiles : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test writes payload files
    // into the directory the program was started from.
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    }
    // Runs before the members are destroyed, so the process has already left the temporary folder
    // when dir goes away.
    void TearDown() override { boost::filesystem::current_path(before); }

    // Lists every entry below the temporary folder, subfolders included, relative to its root and
    // not to the current directory. The set makes comparisons independent of the order in which
    // the file system returns entries, and comparing it whole also catches stray files.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : boost::filesystem::recursive_directory_iterator(dir.path()))
            names.insert(boost::filesystem::relative(entry.path(), dir.path()).string());
        return names;
    }

    // Initialised while the fixture is constructed, which is before SetUp changes the directory.
    // Setting it any later would record the temporary folder itself.
    const boost::filesystem::path before = boost::filesystem::current_path();
    TempDir dir;
};

// The returned reference points into the result, so the caller's pointer must outlive it. A null
// result fails the cast too and throws with an empty text. It throws because a gtest ASSERT needs
// a function returning void; the framework reports the exception as a test failure.
const cli::framework::ObjectResult& asObject(const std::unique_ptr<cli::framework::ResultBase>& result) {
    auto* object = dynamic_cast<const cli::framework::ObjectResult*>(result.get());
    if (object == nullptr) throw std::runtime_error("not an object result: " + (result ? result->outputText() : ""));
    return *object;
}

TEST_F(PayloadFiles, TwoLogsNamedAfterTheirData) {
    auto result = cli::ssd::writeBinaryPayloads(excludedProperties, readTestData("dump_two_logs.xml"), "");
    EXPECT_EQ(
        tree(asObject(result)),
        " [0]\n"
        "  SmartLog_NVMESERIAL0001 = Successfully written SmartLog data to SmartLog_NVMESERIAL0001.bin\n"
        "  FirmwareLog_NVMESERIAL0001 = Successfully written FirmwareLog data to FirmwareLog_NVMESERIAL0001.bin\n");
    EXPECT_EQ(File::readText("SmartLog_NVMESERIAL0001.bin"), readTestData("nvme_smart_log.bin"));
    EXPECT_EQ(File::readText("FirmwareLog_NVMESERIAL0001.bin"), readTestData("nvme_fw_log.bin"));
    // The whole set is compared, so a leftover or an additional file fails the test even when both
    // logs are right.
    EXPECT_EQ(files(), (std::set<std::string>{"SmartLog_NVMESERIAL0001.bin", "FirmwareLog_NVMESERIAL0001.bin"}));
}

// Several data objects and one destination: the first goes there, each later one beside it.
TEST_F(PayloadFiles, OneDestinationKeepsEveryPayload) {
    ASSERT_EQ(::mkdir("out", 0700), 0);
    File::writeText("out/logs.bin", "an older, longer file that is replaced whole", false);
    auto result = cli::ssd::writeBinaryPayloads(excludedProperties, readTestData("dump_two_logs.xml"), "out/logs.bin");
    EXPECT_EQ(
        tree(asObject(result)),
        " [0]\n"
        "  SmartLog_NVMESERIAL0001 = Successfully written SmartLog data to out/logs.bin\n"
        "  FirmwareLog_NVMESERIAL0001 = Successfully written FirmwareLog data to out/logs_FirmwareLog_NVMESERIAL0001.bin\n");
    // Equality with the page also proves that nothing of the earlier text survives in the file.
    EXPECT_EQ(File::readText("out/logs.bin"), readTestData("nvme_smart_log.bin"));
    EXPECT_EQ(File::readText("out/logs_FirmwareLog_NVMESERIAL0001.bin"), readTestData("nvme_fw_log.bin"));

    struct Case {
        std::string destination, second;
    };
    // The later file's name is put in before the extension, and these cases pin down what counts
    // as one. "out/raw" has none, so the name is appended; the leading dot of ".hidden" does not
    // start one; in "out.d/x.y.bin" only the last dot of the file name counts, giving "out.d/x.y",
    // then "_FirmwareLog_NVMESERIAL0001", then ".bin".
    const Case cases[] = {{"out/raw", "out/raw_FirmwareLog_NVMESERIAL0001"},
                          {"out/.hidden", "out/.hidden_FirmwareLog_NVMESERIAL0001"},
                          {"out.d/x.y.bin", "out.d/x.y_FirmwareLog_NVMESERIAL0001.bin"}};
    ASSERT_EQ(::mkdir("out.d", 0700), 0);
    for (const Case& c : cases) {
        auto again =
            cli::ssd::writeBinaryPayloads(excludedProperties, readTestData("dump_two_logs.xml"), c.destination);
        EXPECT_EQ(again->getErrorCode(), 0) << c.destination;
        EXPECT_EQ(File::readText(c.destination), readTestData("nvme_smart_log.bin")) << c.destination;
        EXPECT_EQ(File::readText(c.second), readTestData("nvme_fw_log.bin")) << c.second;
    }
}

// Data objects are the direct Object children of the output object. The text goes in verbatim, so
// callers must pass well-formed XML.
std::string dumpReply(const std::string& dataObjects) {
    return R"(<Message><Object category="output">)" + dataObjects + "</Object></Message>";
}
// The value is hexadecimal, two digits to a byte: "0102" becomes the bytes 01 and 02, while the
// single digit "0" cannot be decoded and serves as a broken payload. Name and key are not escaped
// here.
std::string payloadObject(const std::string& name, const std::string& key, const std::string& hex) {
    return "<Object name=\"" + name + "\" key=\"" + key + "\"><Property category=\"payload\" value=\"" + hex +
           "\"/></Object>";
}

// Data names that clean to one file name ("AB/1", "AB_1" and "AB 1" all give "AB_1"), and one that
// equals a numbered name: every object keeps its own file and reports it, in both writers.
TEST_F(PayloadFiles, CoincidingNamesKeepEveryObject) {
    // The first three objects all clean to Log_AB_1, so the second and third get the suffixes _2
    // and _3. The fourth cleans to Log_AB_1_2, which the second has already taken, so it becomes
    // Log_AB_1_2_2. Each payload is a different byte, so a swapped or overwritten file shows up.
    const std::string reply = dumpReply(payloadObject("Log", "AB/1", "01") + payloadObject("Log", "AB_1", "02") +
                                        payloadObject("Log", "AB 1", "03") + payloadObject("Log", "AB_1_2", "04"));
    auto result = cli::ssd::writeBinaryPayloads(excludedProperties, reply, "");
    // The entry names keep the data name as the reply spells it, slash and space included; only
    // the file names are cleaned.
    EXPECT_EQ(tree(asObject(result)), " [0]\n"
                                      "  Log_AB/1 = Successfully written Log data to Log_AB_1.bin\n"
                                      "  Log_AB_1 = Successfully written Log data to Log_AB_1_2.bin\n"
                                      "  Log_AB 1 = Successfully written Log data to Log_AB_1_3.bin\n"
                                      "  Log_AB_1_2 = Successfully written Log data to Log_AB_1_2_2.bin\n");
    EXPECT_EQ(File::readText("Log_AB_1.bin"), "\x01");
    EXPECT_EQ(File::readText("Log_AB_1_2.bin"), "\x02");
    EXPECT_EQ(File::readText("Log_AB_1_3.bin"), "\x03");
    EXPECT_EQ(File::readText("Log_AB_1_2_2.bin"), "\x04");

    // The text writer numbers names the same way. Its .txt extension keeps its files apart from
    // the .bin files already in the folder.
    auto text = cli::ssd::writeTextPayloads(excludedProperties, reply, "");
    EXPECT_EQ(text->getErrorCode(), 0);
    EXPECT_NE(text->outputText().find("Log data to Log_AB_1_3.txt"), std::string::npos) << text->outputText();
    for (const char* name : {"Log_AB_1.txt", "Log_AB_1_2.txt", "Log_AB_1_3.txt", "Log_AB_1_2_2.txt"})
        EXPECT_TRUE(File::exists(name)) << name;

    // Beside a destination the same: "A/1" and "A_1" both give out_Log_A_1.bin.
    auto beside =
        cli::ssd::writeBinaryPayloads(excludedProperties,
                                      dumpReply(payloadObject("Log", "first", "05") +
                                                payloadObject("Log", "A/1", "06") + payloadObject("Log", "A_1", "07")),
                                      "out.bin");
    // The first payload uses up out.bin itself. The other two are built from "out", the cleaned
    // data name and ".bin", and the number for a repeated name goes before the extension.
    EXPECT_EQ(tree(asObject(beside)), " [0]\n"
                                      "  Log_first = Successfully written Log data to out.bin\n"
                                      "  Log_A/1 = Successfully written Log data to out_Log_A_1.bin\n"
                                      "  Log_A_1 = Successfully written Log data to out_Log_A_1_2.bin\n");
    EXPECT_EQ(File::readText("out_Log_A_1.bin"), "\x06");
    EXPECT_EQ(File::readText("out_Log_A_1_2.bin"), "\x07");
}

// The destination holds the first payload written, whichever data object carries it: objects
// that failed, carry no payload or do not decode come first and take nothing from it.
TEST_F(PayloadFiles, DestinationGetsTheFirstPayloadWritten) {
    // This object has a non-zero status code and a payload as well. The status must win: the byte
    // EE is written nowhere and the destination stays free.
    const std::string failed =
        R"(<Object name="Log" key="A"><Object category="status"><Property name="Code" value="5"/>)"
        R"(<Property name="Message" value="Busy"/></Object>)"
        R"(<Property category="payload" value="EE"/></Object>)";
    const std::string reply = dumpReply(failed + R"(<Object name="Empty" key="B"/>)" + payloadObject("Odd", "C", "0") +
                                        payloadObject("Log", "D", "0102") + payloadObject("Log", "E", "03"));
    auto result = cli::ssd::writeBinaryPayloads(excludedProperties, reply, "mine.bin");
    // The entry for Odd names mine.bin because that was the path it tried, yet the failed attempt
    // does not claim it: D still gets mine.bin, and only E is moved beside it.
    EXPECT_EQ(tree(asObject(result)), " [3]\n"
                                      "  Error = Busy\n"
                                      "  Empty_B = Out of Memory: No Payload data found\n"
                                      "  Odd_C = Error: Failed to write Odd data to mine.bin\n"
                                      "  Log_D = Successfully written Log data to mine.bin\n"
                                      "  Log_E = Successfully written Log data to mine_Log_E.bin\n");
    EXPECT_EQ(File::readText("mine.bin"), "\x01\x02");
    EXPECT_EQ(File::readText("mine_Log_E.bin"), "\x03");
    EXPECT_EQ(files(), (std::set<std::string>{"mine.bin", "mine_Log_E.bin"}));
}

// Every kind of data object in one reply: a failed status, no payload, a good page, two payloads
// that do not decode (an existing file stays as it was), a name that tries to leave the folder,
// and a failed status without a message. The first non-zero entry code is the result's.
TEST_F(PayloadFiles, MixedDataObjects) {
    // Placed at the very name the undecodable Broken object will be given, so the test can tell
    // that a payload is decoded before its file is touched.
    File::writeText("Broken_C.bin", "kept", false);
    auto result = cli::ssd::writeBinaryPayloads(excludedProperties, readTestData("dump_mixed.xml"), "");
    // A failed status without a message falls back to its category and code, and two entries may
    // both be called Error. In the path-like name each slash becomes an underscore and the leading
    // dots are dropped: "../../etc/passwd_x/y" ends up as "_.._etc_passwd_x_y".
    EXPECT_EQ(tree(asObject(result)),
              " [3]\n"
              "  Error = Busy\n"
              "  Empty_B = Out of Memory: No Payload data found\n"
              "  Identify_NVMESERIAL0001 = Successfully written Identify data to Identify_NVMESERIAL0001.bin\n"
              "  Broken_C = Error: Failed to write Broken data to Broken_C.bin\n"
              "  Bad_D = Error: Failed to write Bad data to Bad_D.bin\n"
              "  ../../etc/passwd_x/y = Successfully written ../../etc/passwd data to _.._etc_passwd_x_y.bin\n"
              "  Error = Category = 11 Code = 17\n");
    EXPECT_EQ(File::readText("Identify_NVMESERIAL0001.bin"), readTestData("nvme_id_ctrl.bin"));
    EXPECT_EQ(File::readText("Broken_C.bin"), "kept");
    EXPECT_EQ(File::readText("_.._etc_passwd_x_y.bin"), "\xCA\xFE");
    EXPECT_EQ(files(),
              (std::set<std::string>{"Broken_C.bin", "Identify_NVMESERIAL0001.bin", "_.._etc_passwd_x_y.bin"}));
}

// A failed data object's entry is its status message as the reply gives it, even when the
// message itself holds the error words of the text form.
TEST_F(PayloadFiles, FailedDataObjectKeepsItsWholeMessage) {
    // The message contains "Error: " in its middle, so code that looked for those words to find
    // the message would cut it down to "Busy".
    const std::string reply = R"(<Message><Object category="output"><Object name="A"><Object category="status">)"
                              R"(<Property name="Code" value="4"/><Property name="Message" value="Drive Error: Busy"/>)"
                              R"(</Object></Object></Object></Message>)";
    auto result = cli::ssd::writeBinaryPayloads(excludedProperties, reply, "");
    EXPECT_EQ(tree(asObject(result)), " [3]\n  Error = Drive Error: Busy\n");
    EXPECT_TRUE(files().empty());
}

// The result's code is the first failure's, whatever follows it.
TEST_F(PayloadFiles, FirstFailureDecides) {
    struct Case {
        const char* label;
        std::string dataObjects;
        int code;
    };
    // The three building blocks give distinct codes: 0 for a written payload, 2 for an object
    // without one and 5 for one that does not decode.
    const std::string good = R"(<Object name="G"><Property category="payload" value="00"/></Object>)";
    const std::string noPayload = R"(<Object name="N"/>)";
    const std::string odd = R"(<Object name="O"><Property category="payload" value="0"/></Object>)";
    // "failure then success" shows that a later success does not reset the code. "two failures"
    // meets 2 and then 5 and must stay at 2, which rules out both the last and the largest code.
    const Case cases[] = {
        {"success only", good, 0},
        {"failure then success", odd + good, 5},
        {"success then failure", good + noPayload, 2},
        {"two failures", noPayload + odd, 2},
    };
    for (const Case& c : cases) {
        const std::string reply = R"(<Message><Object category="output">)" + c.dataObjects + "</Object></Message>";
        EXPECT_EQ(cli::ssd::writeBinaryPayloads(excludedProperties, reply, "")->getErrorCode(), c.code) << c.label;
    }
}

TEST_F(PayloadFiles, RepliesWithoutData) {
    struct Case {
        const char* label;
        std::string reply;
        int code;
        std::string text;
    };
    // Only Object children directly below the output object of a Message count as data. A payload
    // on the output object itself, an Object inside a List and an output object under a List root
    // are therefore all reported as no data, with code 2. Only the truncated reply gives the XML
    // error, code 3.
    const Case cases[] = {
        {"no output object",
         R"(<Message><Object category="status"><Property name="Code" value="0"/></Object></Message>)", 2,
         "Out of Memory: No Payload data found"},
        {"output without data objects",
         R"(<Message><Object category="output"><Property category="payload" value="00"/><List><Object/></List></Object></Message>)",
         2, "Out of Memory: No Payload data found"},
        {"a List root", R"(<List><Object category="output"><Object name="D"/></Object></List>)", 2,
         "Out of Memory: No Payload data found"},
        {"not XML", R"(<Message><Object category="output"><Object name="D">)", 3,
         "Error: The ZELT Interface returned a reply that is not valid XML."},
    };
    for (const Case& c : cases) {
        auto binary = cli::ssd::writeBinaryPayloads(excludedProperties, c.reply, "");
        EXPECT_EQ(binary->getErrorCode(), c.code) << c.label;
        EXPECT_EQ(binary->outputText(), c.text) << c.label;
        auto text = cli::ssd::writeTextPayloads(excludedProperties, c.reply, "");
        EXPECT_EQ(text->getErrorCode(), c.code) << c.label;
    }
    // Checked after both writers have run on each case, so neither may leave even an empty file
    // behind.
    EXPECT_TRUE(files().empty());
}

// Data names drawn at random from the bytes that could steer a path, written from a folder one
// level down: every file the writer makes is a plain file directly in that folder.
TEST_F(PayloadFiles, RandomNamesStayInTheFolder) {
    // The extra level makes an escape visible: a file written through "../" would land in the
    // temporary folder, where the walk below finds it.
    ASSERT_EQ(::mkdir("work", 0700), 0);
    ASSERT_EQ(::chdir("work"), 0);
    // The dot and the slash are listed twice to be drawn more often. The last two entries are
    // complete multi-byte UTF-8 sequences, so the reply remains valid XML.
    const std::vector<std::string> pieces = {".", ".", "/",  "/",  "..", "\\", "~", " ", "-",        "_",           "a",
                                             "Z", "9", "\t", "\n", ":",  "*",  "?", "%", "\xC3\xA9", "\xE2\x80\xAE"};
    // The fixed seed yields the same names on every run, so a failure can be repeated. The
    // unsigned arithmetic of the generator wraps modulo 2^32, which is well defined.
    uint32_t seed = 20261221;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // Tab and newline must be written as character references, because an XML parser turns the raw
    // characters inside an attribute into spaces and the writer would never see them.
    auto escaped = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            default:
                out += c;
            }
        }
        return out;
    };
    std::string objects;
    for (int i = 0; i < 200; ++i) {
        std::string name, key;
        // The length is drawn once, giving 0 to 11 pieces, so empty names occur too. The shift by
        // 8 drops the low bits, which repeat after short periods in a generator of this kind.
        for (uint32_t n = next() % 12; n > 0; --n) name += pieces[(next() >> 8) % pieces.size()];
        for (uint32_t n = next() % 6; n > 0; --n) key += pieces[(next() >> 8) % pieces.size()];
        objects += "<Object name=\"" + escaped(name) + "\" key=\"" + escaped(key) +
                   "\"><Property category=\"payload\" value=\"00\"/></Object>";
    }
    auto result = cli::ssd::writeBinaryPayloads(
        excludedProperties, R"(<Message><Object category="output">)" + objects + "</Object></Message>", "");
    ASSERT_NE(dynamic_cast<cli::framework::ObjectResult*>(result.get()), nullptr);
    // The result takes the first non-zero entry code, so 0 means that not one of the 200 objects
    // failed, however odd its name.
    EXPECT_EQ(result->getErrorCode(), 0);
    const boost::filesystem::path work = boost::filesystem::path(dir.path()) / "work";
    size_t count = 0;
    for (const auto& entry : boost::filesystem::recursive_directory_iterator(dir.path())) {
        // The walk also returns the work folder itself, the one entry allowed to sit directly in
        // the temporary folder.
        if (entry.path() == work) continue;
        ++count;
        EXPECT_EQ(entry.path().parent_path(), work) << entry.path();
        // symlink_status looks at the entry itself and does not follow it, so a link to a regular
        // file fails here, as does a subfolder made from a slash in a name.
        EXPECT_TRUE(boost::filesystem::is_regular_file(boost::filesystem::symlink_status(entry.path())))
            << entry.path();
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
    // Without this the loop above would pass even if no file had been written.
    EXPECT_GT(count, 100u);
}

// A destination that is a symbolic link is refused, not followed; the link's target stays.
TEST_F(PayloadFiles, DestinationLinkIsNotFollowed) {
    File::writeText("target", "target", false);
    ASSERT_EQ(::symlink("target", "link.bin"), 0);
    auto result = cli::ssd::writeBinaryPayloads(excludedProperties, readTestData("dump_two_logs.xml"), "link.bin");
    // The refusal gives the same code, 5, as a payload that cannot be decoded.
    EXPECT_EQ(result->getErrorCode(), 5);
    EXPECT_EQ(File::readText("target"), "target");
    // The link must survive as a link, so a writer that replaced it with a new regular file would
    // fail too.
    EXPECT_TRUE(File::isSymlink("link.bin"));
}

TEST_F(PayloadFiles, TextFilesHoldTheWholeConvertedReply) {
    const std::string reply = readTestData("drive_properties.xml");
    std::string expected = cli::ssd::responseToObjectResult(excludedProperties, reply)->outputText();
    // Two data objects below the output: the Namespace and Status objects; attribute lists and
    // the empty object count as data objects too.
    auto result = cli::ssd::writeTextPayloads(excludedProperties, reply, "");
    // A space in a data name becomes an underscore in the file name but stays in the entry. Where
    // nothing follows the object's name, the separating underscore remains, as in "SelfTest_.txt".
    EXPECT_EQ(tree(asObject(result)),
              " [0]\n"
              "  not used_Identify = Successfully written not used data to not_used_Identify.txt\n"
              "  Namespace_1 = Successfully written Namespace data to Namespace_1.txt\n"
              "  SelfTest_ = Successfully written SelfTest data to SelfTest_.txt\n"
              "  Empty_ = Successfully written Empty data to Empty_.txt\n");
    cli::framework::ObjectResult::setTab(1);
    // The text is produced after setTab(1), because the files are expected to hold the reply at
    // that indentation.
    expected = cli::ssd::responseToObjectResult(excludedProperties, reply)->outputText();
    // These two checks keep the comparison below meaningful: the expected text must really carry
    // the drive's data and must leave out the raw identify payload. Each of the four files then
    // holds this same complete text, not just the part for its own data object.
    EXPECT_NE(expected.find("NVMESERIAL0001"), std::string::npos);
    EXPECT_EQ(expected.find("VendorUniqueIdentifyPayload = 361BF41A"), std::string::npos);
    for (const char* name : {"not_used_Identify.txt", "Namespace_1.txt", "SelfTest_.txt", "Empty_.txt"})
        EXPECT_EQ(File::readText(name), expected) << name;
}

} // namespace
