/*
 * Builds XML requests as text, hands them to the simulated features library with an inventory of
 * drives, and checks the reply text, mostly in full or by its status code. Request texts come from
 * request(), withProperties() can add properties to them, and replyTo() turns them into replies
 * without keeping a handle. The protocol tests go through the process-wide Library instead, where
 * send() stores a reply under a handle until receive() collects it or unload() drops it. The
 * refusal tests call the value checks directly with hand-made bounds, then check how those bounds
 * are derived from a drive and a request.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "standins/features_library/Library.h"
#include "standins/features_library/Refusals.h"
#include "standins/features_library/Replies.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/tests/TempDir.h"
#include "zelt/interfaces/zelti/ZeltInterfaceLibrary.h"

namespace {

using namespace standin::features;

// Starts the requests and the replies alike. Expected replies are compared as whole strings, so a
// change in spacing or attribute order in the library's output fails these tests.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
// The status object that comes first in a successful reply, ahead of the Output object when there
// is one.
const std::string kSuccess =
    "<Object category=\"status\"><Property name=\"Category\" value=\"0\"/><Property name=\"Code\" value=\"0\"/>"
    "<Property name=\"Message\" value=\"Completed successfully.\"/></Object>";

// The reply that consists of a status alone, with no Output object after it. The message is
// inserted without escaping, so it must hold no XML special characters.
std::string statusReply(int category, int code, const std::string& message) {
    return kHead + "<Message><Object category=\"status\"><Property name=\"Category\" value=\"" +
           std::to_string(category) + "\"/><Property name=\"Code\" value=\"" + std::to_string(code) +
           "\"/><Property name=\"Message\" value=\"" + message + "\"/></Object></Message>";
}

// A request as the tool writes it: name, type, selectors (kind, value) and requested keys.
std::string request(const std::string& name, const std::string& type,
                    const std::vector<std::pair<std::string, std::string>>& selectors = {},
                    const std::vector<std::string>* keys = nullptr) {
    // The Scan property is written in every request, and withProperties() relies on it as the
    // place to insert after. Names and values go in unescaped, so callers must pass text that is
    // already valid inside an attribute.
    std::string text = kHead + "<Object name=\"" + name + "\" type=\"" + type + "\">" +
                       "<Property category=\"attribute\" displayName=\"Scan\" name=\"Scan\" size=\"0\" "
                       "type=\"boolean\" value=\"true\"/>";
    // Each selector gets its own Devices list, so two selectors give two lists with one Device
    // each, not one list with two.
    for (const auto& [kind, value] : selectors) {
        text += "<List name=\"Devices\"><Object name=\"Device\"><Property category=\"attribute\" name=\"" + kind +
                "\" type=\"string\" value=\"" + value + "\"/></Object></List>";
    }
    // A null pointer leaves the Properties object out, which asks for all attributes of the drive.
    // An empty vector would still write an empty Properties object, which is a different request.
    if (keys != nullptr) {
        text += "<Object name=\"Properties\">";
        for (const std::string& key : *keys) {
            text += "<Property category=\"attribute\" displayName=\"\" name=\"" + key +
                    "\" size=\"0\" type=\"string\" value=\"\"/>";
        }
        text += "</Object>";
    }
    return text + "</Object>";
}

// Walks the whole reply table, so a new row is covered as soon as it is added. A row passes only
// if its pair of name and type is unique, its body agrees with its form, its reply parses as XML
// and carries the expected code, and a lookup leads back to it.
TEST(FeaturesLibraryReplies, EveryRowAnswersWithWellFormedReply) {
    std::set<std::pair<std::string, std::string>> keys;
    for (const ReplyRow& row : replyRows()) {
        // The second member of the result is false when the pair is already in the set, which is
        // how a duplicate row shows up.
        EXPECT_TRUE(keys.emplace(row.name, row.type).second) << "twice: " << row.name << " " << row.type;
        EXPECT_TRUE(std::string(row.type) == "Method" || std::string(row.type) == "GetProperties" ||
                    std::string(row.type) == "SetProperty")
            << row.type;
        // Only these three forms take text from the row. Any other form must leave its body null
        // or empty, and the comparison below checks both directions.
        const bool hasBody = row.form == ReplyForm::FixedOutput || row.form == ReplyForm::PerDriveOutput ||
                             row.form == ReplyForm::PerDriveTable;
        EXPECT_EQ(hasBody, row.body != nullptr && row.body[0] != '\0') << row.name << " " << row.type;
        // A row with an empty name answers for names that have no row of their own. It is tried
        // with an invented name, which must not become the name of a real row, or the lookup at
        // the end of the loop would find that row instead.
        const std::string name = row.name[0] != '\0' ? row.name : "AnyRequest";
        const std::string reply = replyTo(request(name, row.type), defaultInventory());
        const auto tree = zelt::core::XmlConverter::toXml(reply);
        ASSERT_NE(tree, nullptr) << reply;
        // A trim without its range is refused, as the library refuses one that names no blocks, and
        // a namespace request without its action.
        const bool incomplete = std::string(row.name) == "Trim" || std::string(row.name) == "NamespaceManagement";
        // The order of the choice matters: a request lacking its required values is refused before
        // the row's own status counts. Otherwise a row with a status function answers with what it
        // returns, and a row without one answers with the default status, whose code stands for
        // success.
        const zelt::core::Status expected = incomplete              ? zelt::core::Status::invalidInput()
                                            : row.status != nullptr ? row.status()
                                                                    : zelt::core::Status();
        EXPECT_NE(reply.find("<Property name=\"Code\" value=\"" + std::to_string(expected.getCode()) + "\"/>"),
                  std::string::npos)
            << reply;
        // Compares addresses, so the loop has to bind the row by reference; a copy would never be
        // equal to the row that the lookup returns.
        EXPECT_EQ(findReplyRow(name, row.type), &row);
    }
}

// Requested keys match without regard to case and are answered in the spelling of the drive, and a
// key the drive does not have is left out without an error. The size of a string counts one more
// than its characters: NVMESERIAL0001-2 has 16, so 17 is reported. The boolean and the sint32
// report the fixed sizes 1 and 4.
TEST(FeaturesLibraryReplies, DriveListWithRequestedKeys) {
    const std::vector<std::string> keys = {"SerialNumber", "multicomponentdevice", "NoSuchKey", "Index"};
    EXPECT_EQ(
        replyTo(request("KorvantaSSD", "GetProperties", {{"Index", "1"}}, &keys), defaultInventory()),
        kHead + "<Message>" + kSuccess +
            "<Object category=\"Output\" name=\"KorvantaSSD\"><Object category=\"attributeList\" key=\"Drive 1\">"
            "<Property category=\"attribute\" displayName=\"Serial Number\" name=\"SerialNumber\" size=\"17\" "
            "type=\"string\" value=\"NVMESERIAL0001-2\"/>"
            "<Property category=\"attribute\" displayName=\"Multi Component Device\" name=\"MultiComponentDevice\" "
            "size=\"1\" type=\"boolean\" value=\"True\"/>"
            "<Property category=\"attribute\" displayName=\"Index\" name=\"Index\" size=\"4\" type=\"sint32\" "
            "value=\"1\"/></Object></Object></Message>");
}

// Selectors of one kind add up: Index 2 and Index 0 give both drives, in inventory order and not
// in request order. Selectors of different kinds narrow: Index 0 with a serial number that matches
// nothing selects nothing. An index is compared as a number, so 002 means 2. A serial number is
// compared whole and without case, so nvmeserial0001 does not also pick NVMESERIAL0001-2, and the
// bare prefix NVMESERIAL picks no drive.
TEST(FeaturesLibraryReplies, DriveSelection) {
    // Each case: the selectors and the keys of the drives answered ("" = "No drive selected.").
    const struct {
        std::vector<std::pair<std::string, std::string>> selectors;
        std::string drives;
    } cases[] = {
        {{}, "Drive 0,Drive 1,Drive 2,"},
        {{{"Index", "2"}}, "Drive 2,"},
        {{{"Index", "002"}}, "Drive 2,"},
        {{{"SerialNumber", "nvmeserial0001"}}, "Drive 0,"},
        {{{"SerialNumber", "SATASERIAL01"}}, "Drive 2,"},
        {{{"Path", "nvmeMgmt-nvmhba1"}}, "Drive 1,"},
        {{{"Index", "2"}, {"Index", "0"}}, "Drive 0,Drive 2,"},
        {{{"Index", "7"}}, ""},
        {{{"SerialNumber", "NVMESERIAL"}}, ""},
        {{{"Index", "0"}, {"SerialNumber", "missing"}}, ""},
        {{{"BootDrive", "bootdrive"}}, ""},
    };
    for (const auto& c : cases) {
        const std::string reply = replyTo(request("KorvantaSSD", "GetProperties", c.selectors), defaultInventory());
        // With no drive selected the whole reply is the refusal, so there are no keys to collect
        // from it.
        if (c.drives.empty()) {
            EXPECT_EQ(reply, statusReply(10, 5, "No drive selected.")) << reply;
            continue;
        }
        std::string drives;
        // Collects the key of each drive in reply order. The 5 is the length of the text searched
        // for, so the substring runs from just after the opening quote up to the closing one:
        // key="Drive 1" adds "Drive 1," to the list.
        for (size_t at = reply.find("key=\""); at != std::string::npos; at = reply.find("key=\"", at + 1)) {
            drives += reply.substr(at + 5, reply.find('"', at + 5) - at - 5) + ",";
        }
        EXPECT_EQ(drives, c.drives) << reply;
    }
    // Without a Properties object every attribute of the drive is listed, the model saying it is simulated.
    const std::string all = replyTo(request("KorvantaSSD", "GetProperties", {{"Index", "2"}}), defaultInventory());
    EXPECT_NE(all.find("value=\"Korvanta Simulated SATA SSD\""), std::string::npos) << all;
    size_t properties = 0;
    // The closing quote in the search text matters: without it the attributeList object around the
    // properties would be counted as well, and the total would be one too high.
    for (size_t at = all.find("category=\"attribute\""); at != std::string::npos;
         at = all.find("category=\"attribute\"", at + 1)) {
        ++properties;
    }
    EXPECT_EQ(properties, defaultInventory()[2].attributes.size());
}

TEST(FeaturesLibraryReplies, GenericRepliesAndRefusedRequests) {
    // A Method or GetProperties request answered generically still gets an empty Output object,
    // while a SetProperty gets the status alone. A selector that matches no drive refuses even a
    // SetProperty. Empty text, cut-off XML and a root that is not an Object share one refusal,
    // whereas a root without a name and an unknown type have their own codes.
    const struct {
        std::string request;
        std::string reply;
    } cases[] = {
        {request("ForceFlush", "Method"),
         kHead + "<Message>" + kSuccess + "<Object category=\"Output\" name=\"ForceFlush\"></Object></Message>"},
        {request("Smart", "GetProperties", {{"Index", "0"}}),
         kHead + "<Message>" + kSuccess + "<Object category=\"Output\" name=\"Smart\"></Object></Message>"},
        {request("Timestamp", "SetProperty"), kHead + "<Message>" + kSuccess + "</Message>"},
        {request("Timestamp", "SetProperty", {{"Index", "9"}}), statusReply(10, 5, "No drive selected.")},
        {"", statusReply(11, 2, "No input XML")},
        {"<Object name=\"x\"", statusReply(11, 2, "No input XML")},
        {"<List name=\"KorvantaSSD\"/>", statusReply(11, 2, "No input XML")},
        {"<Object type=\"Method\"/>", statusReply(11, 3, "Invalid job name")},
        {"<Object name=\"KorvantaSSD\" type=\"Delete\"/>", statusReply(11, 5, "Invalid method type")},
    };
    for (const auto& c : cases) EXPECT_EQ(replyTo(c.request, defaultInventory()), c.reply) << c.request;
}

// The request of the first text with its own properties (name, value) added before its selectors.
std::string withProperties(std::string text, const std::vector<std::pair<std::string, std::string>>& properties) {
    std::string added;
    for (const auto& [name, value] : properties) {
        added += "<Property category=\"attribute\" name=\"" + name + "\" type=\"string\" value=\"" + value + "\"/>";
    }
    // Finds the end of the Scan property and steps past its two closing characters. The text must
    // come from request(): without a Scan property the search gives npos, adding 2 wraps round to
    // 1, and the insertion lands inside the XML declaration.
    const size_t at = text.find("/>", text.find("name=\"Scan\"")) + 2;
    return text.insert(at, added);
}

std::string contentOf(const std::string& path) {
    // A file that cannot be opened gives an empty string, so the comparisons of the callers fail
    // instead of the read throwing. Links are followed, so a link yields the content of its
    // target.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file the library writes for a request is written the safe way: a link at the path is
// refused and its target kept, a FIFO neither blocks nor is opened, a directory or a missing
// folder is refused; each refusal fails the reply ("Failed to write to file.", 10/168) instead of
// answering as if the file were there. A named file that nothing is written to fails it too.
TEST(FeaturesLibraryReplies, FilesAreWrittenSafelyAndFailuresReported) {
    // One kind of request that writes a file. The property that carries the path is named
    // differently from request to request, so it is kept beside the other properties the request
    // needs.
    struct Form {
        const char* label;
        const char* name;
        const char* fileProperty;
        std::vector<std::pair<std::string, std::string>> properties;
    };
    const Form forms[] = {
        {"identify", "Identify", "File", {}},
        {"NVMe log", "NVMeLog", "File", {{"LogId", "2"}}},
        {"telemetry", "TelemetryLog", "TelemetryBinaryFilePath", {}},
        {"workload tracker",
         "WorkloadTrackerTimedLog",
         "file",
         {{"WorkloadLogTime", "60"}, {"WorkloadLogInterval", "5"}}},
    };
    enum class At { Nothing, File, Link, Fifo, Folder, MissingFolder };
    // The flag tells whether the write must succeed. Only a free path and an existing regular file
    // are accepted; with the four forms this makes 24 requests.
    const std::pair<At, bool> places[] = {{At::Nothing, true}, {At::File, true},    {At::Link, false},
                                          {At::Fifo, false},   {At::Folder, false}, {At::MissingFolder, false}};
    const std::string failed = "<Property name=\"Code\" value=\"168\"/>";
    for (const Form& form : forms) {
        for (const auto& [at, written] : places) {
            // A fresh folder for each combination, so that a file, link or FIFO left by one
            // request cannot change the result of the next.
            TempDir dir;
            const std::string victim = dir.file("victim");
            std::string path = dir.file("out.bin");
            switch (at) {
            case At::Nothing:
                break;
            case At::File:
                // The temporary stream is destroyed at the end of the statement, so the content is
                // flushed and the file closed before the request is sent.
                std::ofstream(path) << "old";
                break;
            case At::Link:
                std::ofstream(victim) << "precious";
                ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
                break;
            case At::Fifo:
                // Nothing reads from this FIFO, so a plain blocking open for writing would hang
                // the test here instead of failing it.
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            case At::Folder:
                ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
                break;
            case At::MissingFolder:
                // The parent folder is never created, so the request must fail and not create it
                // on the way.
                path = dir.file("missing/out.bin");
                break;
            }
            auto properties = form.properties;
            properties.emplace_back(form.fileProperty, path);
            const std::string reply =
                replyTo(withProperties(request(form.name, "Method", {{"Index", "0"}}), properties), defaultInventory());
            SCOPED_TRACE(std::string(form.label) + " at " + path + ": " + reply);
            // The failure code has to be absent exactly when the write is expected to succeed, so
            // one comparison covers both outcomes.
            EXPECT_EQ(reply.find(failed) == std::string::npos, written);
            namespace fs = std::filesystem;
            if (written) {
                // symlink_status does not follow links, so this holds only if the path itself is a
                // regular file.
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
                // The file prepared above holds the three bytes of "old", so a reply that reports
                // success but leaves that file untouched does not pass.
                EXPECT_GT(contentOf(path).size(), 3u);
            }
            if (at == At::Link) {
                // Both halves are needed: the link must not have been replaced by a file, and its
                // target must keep its content.
                EXPECT_TRUE(fs::is_symlink(path));
                EXPECT_EQ(contentOf(victim), "precious");
            }
        }
    }
    // A log page that does not exist writes nothing: the request is refused.
    TempDir dir;
    const std::string none = replyTo(
        withProperties(request("NVMeLog", "Method", {{"Index", "0"}}), {{"LogId", "9"}, {"File", dir.file("x.bin")}}),
        defaultInventory());
    // The refusal has to come before the file is created, which is why the path is checked as well
    // as the message.
    EXPECT_NE(none.find("The selected drive does not support this feature."), std::string::npos) << none;
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.bin")));
    // The list of log pages is no file: nothing fails.
    const std::string list = replyTo(
        withProperties(request("NVMeLog", "Method", {{"Index", "0"}}), {{"List", "True"}, {"File", dir.file("x.bin")}}),
        defaultInventory());
    EXPECT_EQ(list.find(failed), std::string::npos) << list;
}

TEST(FeaturesLibraryProtocol, ReceiveInTwoCalls) {
    Library& library = Library::instance();
    const std::string text = request("KorvantaSSD", "GetProperties", {{"Index", "0"}});
    const uint64_t handle = library.send(text.data(), text.size());
    // Computed apart from the library instance, which therefore has to answer from the default
    // inventory for the texts to agree.
    const std::string expected = replyTo(text, defaultInventory());

    uint64_t length = 0;
    // The first call passes no buffer and only learns the length; the reply stays stored under its
    // handle.
    EXPECT_EQ(library.receive(handle, nullptr, &length), ZELT_RECEIVE_BUFFER_TOO_SMALL);
    ASSERT_EQ(length, expected.size());
    // One byte more than the reply, filled with a marker, so that a terminator written past the
    // end can be seen.
    std::vector<char> buffer(length + 1, '#');
    // A buffer one byte short is refused too. The call puts the full length back and keeps the
    // reply, so the next call can succeed without setting the length again.
    length = expected.size() - 1;
    EXPECT_EQ(library.receive(handle, buffer.data(), &length), ZELT_RECEIVE_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(library.receive(handle, buffer.data(), &length), 0);
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(std::string(buffer.data(), expected.size()), expected);
    EXPECT_EQ(buffer.back(), '#') << "no NUL or other byte after the reply";
    // Collected once: the handle names nothing any more.
    EXPECT_EQ(library.receive(handle, buffer.data(), &length), 3);
    EXPECT_EQ(library.receive(handle + 1000, nullptr, &length), 3);
    // The handle is already used up, so a result of 6 and not 3 shows that the null length is
    // checked before the handle is looked up.
    EXPECT_EQ(library.receive(handle, nullptr, nullptr), 6);

    const uint64_t next = library.send(text.data(), text.size());
    // Handles grow and are not reused after collection, so an old handle cannot pick up a later
    // reply.
    EXPECT_GT(next, handle);
    // Drops the reply that was sent but not yet collected. The library is shared by the tests in
    // this process, so a test must not count on a handle from before an unload.
    library.unload();
    length = 0;
    EXPECT_EQ(library.receive(next, nullptr, &length), 3);
}

TEST(FeaturesLibraryProtocol, EnableLogger) {
    Library& library = Library::instance();
    // Starting the logger needs an absolute path, so a relative or an empty one is refused. With
    // stop set the file does not matter, and an empty name is accepted.
    const struct {
        std::string file;
        int stop;
        int result;
    } cases[] = {
        {"/var/log/simulated.log", 0, 0},
        {"relative.log", 0, ZELT_ENABLE_LOGGER_FILE_REFUSED},
        {"", 0, ZELT_ENABLE_LOGGER_FILE_REFUSED},
        {"", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library.enableLogger(c.file.data(), c.file.size(), 0, c.stop), c.result) << c.file;
    }
}

} // namespace

namespace {

// The value words of a command specification as the library reads them.
TEST(FeaturesLibraryRefusals, ValueWords) {
    // In -273-80 the first minus is a sign and the second separates the ends. A 0x value is
    // accepted in a decimal range, so 0x10 is 16 and exceeds 15. In a 0x range even a value
    // without the prefix is read as hexadecimal: 100000000 is one above 0xFFFFFFFF and is refused,
    // though as a decimal it would fit. A number too large for 64 bits is refused and does not
    // wrap. For quoted booleans 1 stands for 'true' and 0 for 'false', and only if that word is
    // listed.
    const struct {
        const char* words;
        const char* value;
        bool fits;
    } cases[] = {
        {"on|off", "on", true},
        {"on|off", "OFF", true},
        {"on|off", "maybe", false},
        {"on|off", "", false},
        {"25|50", "50", true},
        {"25|50", "30", false},
        {"0-15", "0", true},
        {"0-15", "15", true},
        {"0-15", "16", false},
        {"0-15", "-1", false},
        {"0-15", "0x5", true},
        {"0-15", "0x10", false},
        {"-273-80", "-5", true},
        {"-273-80", "-274", false},
        {"-273-80", "81", false},
        {"0-15", "99999999999999999999", false},
        {"1.5|3|6", "1.5", true},
        {"1.5|3|6", "12", false},
        {"1.5|3|6", "1", false},
        {"'true'|'false'", "TRUE", true},
        {"'true'|'false'", "1", true},
        {"'true'|'false'", "0", true},
        {"'true'|'false'", "2", false},
        {"'true'", "0", false},
        // One quote around the whole list.
        {"'1|2|3|4|5|6|7'", "1", true},
        {"'1|2|3|4|5|6|7'", "7", true},
        {"'1|2|3|4|5|6|7'", "0", false},
        {"'1|2|3|4|5|6|7'", "9", false},
        {"'1|2|3|4|5|6|7'", "'1", false},
        // Parentheses around the whole list.
        {"(true|false)", "True", true},
        {"(true|false)", "(true", false},
        {"(true)", "true", true},
        {"(true)", "false", false},
        {"(0-127)", "127", true},
        {"(0-127)", "128", false},
        // A range in 0x takes 0x numbers, to its 64-bit top and no further.
        {"0x00 - 0xFFFFFFFF", "0x0", true},
        {"0x00 - 0xFFFFFFFF", "0xffffffff", true},
        {"0x00 - 0xFFFFFFFF", "0x100000000", false},
        {"0x00 - 0xFFFFFFFF", "12", true},
        {"0x00 - 0xFFFFFFFF", "100000000", false},
        {"0x00 - 0xFFFFFFFF", "xyz", false},
        {"0x00 - 0xFFFFFFFFFFFFFFFF", "0xFFFFFFFFFFFFFFFF", true},
        {"0x00 - 0xFFFFFFFFFFFFFFFF", "0x10000000000000000", false},
        {"0-18446744073709551615", "18446744073709551615", true},
        {"0-18446744073709551615", "18446744073709551616", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fitsValueWords(c.words, c.value), c.fits) << c.words << " " << c.value;
    // Every row's words are words the library reads: the first of them fits (for a range, its low end).
    for (const PropertyRow& row : propertyRows()) {
        if (row.words == nullptr) continue;
        std::string first(row.words);
        // Drops an opening parenthesis or quote, so '1|2|3 begins with 1. The words must hold at
        // least one other character, or substr would throw.
        first = first.substr(first.find_first_not_of("('"));
        // The search starts at the second character so that a leading minus stays part of the
        // number: -273-80 gives -273. If no separator follows, the whole text is the first word.
        first = first.substr(0, first.find_first_of("|-' )", 1));
        EXPECT_TRUE(fitsValueWords(row.words, first)) << row.request << " " << row.key << ": " << row.words;
    }
}

// The value forms besides the words: percentages, gigabytes, widths, hexadecimal of a width, and
// bounds that the drive or the request gives (both ends of each).
TEST(FeaturesLibraryRefusals, ValueForms) {
    // The bounds agree with each other as those of a real drive would: 524288 blocks end at block
    // 524287, and at 512 bytes each they hold less than one gigabyte, so that bound is 0 and not
    // unset.
    ValueBounds drive;
    drive.maximumLBA = 524287;
    drive.blocks = 524288;
    drive.gigabytes = 0;
    drive.lbaFormats = 7;
    drive.size = 100;
    // With no bound set, a form that names one accepts nothing, even 0 or 1, while fixed widths
    // and plain ranges work as usual.
    const ValueBounds none;
    // Four alternatives in one form; a value fits if any of them takes it. So 1 fits as a block
    // number although 1GB does not fit, and 101% fits none of them.
    const char* maximumLBA = "1-{Capacity}GB|1-100%|0-{MaxLBA}|'native'";
    const struct {
        const char* form;
        const char* value;
        bool fits;
        // Null selects the bounds with two gigabytes set below, so that the gigabyte form can be
        // tried at its upper end.
        const ValueBounds* bounds;
    } cases[] = {
        {maximumLBA, "native", true, &drive},
        {maximumLBA, "NATIVE", true, &drive},
        {maximumLBA, "50%", true, &drive},
        {maximumLBA, "1%", true, &drive},
        {maximumLBA, "100%", true, &drive},
        {maximumLBA, "0%", false, &drive},
        {maximumLBA, "101%", false, &drive},
        {maximumLBA, "-5%", false, &drive},
        {maximumLBA, "%", false, &drive},
        {maximumLBA, "0", true, &drive},
        {maximumLBA, "1", true, &drive},
        {maximumLBA, "524287", true, &drive},
        {maximumLBA, "524288", false, &drive},
        {maximumLBA, "9999999", false, &drive},
        {maximumLBA, "-5", false, &drive},
        {maximumLBA, "bogus", false, &drive},
        // A drive of 268 MB holds no whole gigabyte.
        {maximumLBA, "1GB", false, &drive},
        {maximumLBA, "0GB", false, &drive},
        {maximumLBA, "1", false, &none},
        {"1-{Capacity}GB", "2gb", true, nullptr},
        {"1-{Capacity}GB", "3GB", false, nullptr},
        {"1-{Capacity}GB", "2", false, nullptr},
        {"0-{NumLBAFormats}", "0", true, &drive},
        {"0-{NumLBAFormats}", "7", true, &drive},
        {"0-{NumLBAFormats}", "8", false, &drive},
        {"0-{NumLBAFormats}", "99", false, &drive},
        {"0-{NumLBAFormats}", "0", false, &none},
        {"1-{Size}", "0", false, &drive},
        {"1-{Size}", "1", true, &drive},
        {"1-{Size}", "100", true, &drive},
        {"1-{Size}", "101", false, &drive},
        {"1-{Unknown}", "1", false, &drive},
        {"4 bit", "0", true, &none},
        {"4 bit", "15", true, &none},
        {"4 bit", "0xF", true, &none},
        {"4 bit", "16", false, &none},
        {"4 bit", "99", false, &none},
        {"4 bit", "-3", false, &none},
        {"4 bit", "F", false, &none},
        {"8 bit", "0xFF", true, &none},
        {"8 bit", "0x100", false, &none},
        {"8 bit", "0x", false, &none},
        {"8 bit", "12345678901234567890123", false, &none},
        {"48 bit", "281474976710655", true, &none},
        {"48 bit", "281474976710656", false, &none},
        {"64 bit", "18446744073709551615", true, &none},
        {"64 bit", "18446744073709551616", false, &none},
        {"32 bit hex", "0xDEADBEEF", true, &none},
        {"32 bit hex", "DEADBEEF", true, &none},
        {"32 bit hex", "0", true, &none},
        {"32 bit hex", "0x1FFFFFFFF", false, &none},
        {"32 bit hex", "zz", false, &none},
        {"32 bit hex", "-1", false, &none},
        {"number", "99999999999999999999999", true, &none},
        {"number", "0x400", true, &none},
        {"number", "big", false, &none},
        {"0-100", "101", false, &none},
        {"true|false", "True", true, &none},
    };
    // Makes 1-{Capacity}GB the range 1 to 2: 2gb fits, 3GB is too large, and 2 without its unit is
    // not a gigabyte value.
    ValueBounds twoGigabytes;
    twoGigabytes.gigabytes = 2;
    for (const auto& c : cases) {
        EXPECT_EQ(fitsValueForm(c.form, c.value, c.bounds != nullptr ? *c.bounds : twoGigabytes), c.fits)
            << c.form << " " << c.value;
    }
}

} // namespace

namespace {

// The bounds of a value form come from the drive: its blocks and the gigabytes they hold (of its
// sector size), the NLBAF of its Identify Namespace data (NVMe only); the size from the request.
TEST(FeaturesLibraryRefusals, BoundsComeFromTheDriveAndTheRequest) {
    Request request;
    request.values = {{"Size", "100"}};
    const Inventory& shipped = defaultInventory();
    const ValueBounds nvme = valueBounds(request, shipped[0]);
    // The bounds are optional values, and comparing an unset one with a number gives false, so an
    // unknown bound fails the check instead of throwing.
    EXPECT_TRUE(nvme.blocks == 524288u && nvme.maximumLBA == 524287u && nvme.gigabytes == 0u);
    EXPECT_TRUE(nvme.lbaFormats == 7u);
    EXPECT_TRUE(nvme.size == 100u);
    const ValueBounds sata = valueBounds(Request(), shipped[2]);
    EXPECT_TRUE(sata.blocks == 524288u && sata.maximumLBA == 524287u);
    EXPECT_FALSE(sata.lbaFormats.has_value()) << "no LBA formats on an ATA drive";
    EXPECT_FALSE(sata.size.has_value());
    // 1,000,000 blocks of 4096 bytes are 4,096,000,000 bytes, which is 4 whole gigabytes of 10^9
    // bytes; counted in units of 2^30 it would be 3. The block count is MaximumLBA plus one, and
    // the fraction is dropped.
    const ValueBounds large = valueBounds(
        Request(), makeDrive({{"ProductProtocol", "ATA"}, {"MaximumLBA", "999999"}, {"SectorDataSize", "4096"}}));
    EXPECT_TRUE(large.gigabytes == 4u) << "1,000,000 blocks of 4096 bytes";
    // Without a MaximumLBA the three bounds derived from it stay unset and do not become 0, since
    // 0 would wrongly allow block 0.
    const ValueBounds unknown = valueBounds(Request(), makeDrive({{"ProductProtocol", "NVMe"}}));
    EXPECT_FALSE(unknown.blocks.has_value() || unknown.maximumLBA.has_value() || unknown.gigabytes.has_value());
    // A drive without a size takes no value that its bounds decide.
    EXPECT_FALSE(fitsValueForm("0-{MaxLBA}", "0", unknown));
}

} // namespace

namespace {

// The range check of a trim holds at the top of the block numbers, where MaximumLBA + 1 and
// StartLBA + Count no longer fit in 64 bits.
TEST(FeaturesLibraryRefusals, TrimRangeAtTheTopOfTheBlockNumbers) {
    const Inventory drives = {makeDrive({{"SerialNumber", "WIDE"},
                                         {"Index", "0"},
                                         {"ProductProtocol", "NVMe"},
                                         {"MaximumLBA", "18446744073709551615"}})};
    // A range is allowed if its last block, start plus count minus one, is at most MaximumLBA.
    // Start 18446744073709551608 with count 8 ends exactly on the last block although the sum is
    // 2^64. Start 2 with the largest count ends one block beyond it and is refused. A check that
    // adds the two in 64 bits would wrap and get such cases wrong.
    const struct {
        const char* start;
        const char* count;
        bool refused;
    } cases[] = {
        {"0", "8", false},
        {"18446744073709551608", "8", false},
        {"0", "18446744073709551615", false},
        {"18446744073709551615", "1", false},
        {"18446744073709551615", "2", true},
        {"1", "18446744073709551615", false},
        {"2", "18446744073709551615", true},
    };
    for (const auto& c : cases) {
        const std::string reply = replyTo(
            withProperties(request("Trim", "Method", {{"Index", "0"}}), {{"StartLBA", c.start}, {"Count", c.count}}),
            drives);
        // Only the refusal text is looked for, so an accepted range is recognised by its absence
        // and the rest of the reply is not checked.
        EXPECT_EQ(reply.find("Invalid input") != std::string::npos, c.refused) << c.start << " " << c.count << reply;
    }
}

} // namespace
