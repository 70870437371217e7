/*
 * Checks what the Json tree shows to its callers: the exact text it writes, how a parse merges
 * into an existing tree, how byte buffers become numbers, what copies share and which paths a file
 * load refuses. Expected texts are compared byte for byte, so a change of indentation, separator
 * or number format fails here. Many steps go on using the tree the steps before them built, so
 * their order matters. The file test works in a temporary directory that it removes at its end.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <limits>

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "zelt/features/json/Json.h"

namespace zelt::features {
namespace {

TEST(JsonWriter, Layouts) {
    Json fresh;
    EXPECT_EQ(fresh.toString(), "{\n}");
    Json emptyArray;
    // Appending an empty list adds no child, yet it turns the node into an array, hence brackets
    // instead of braces.
    emptyArray.appendStrings({});
    EXPECT_EQ(emptyArray.toString(), "[\n]");
    Json scalar;
    scalar.setInt64(-5);
    EXPECT_EQ(scalar.toString(), "-5");
    std::ostringstream deep;
    // The second argument is a nesting level of two spaces each, so level 2 puts four spaces
    // before -5.
    scalar.toString(deep, 2);
    EXPECT_EQ(deep.str(), "    -5");
    Json root;
    root.getChild("Count").setUInt32(7);
    std::ostringstream child;
    root.getChild("Count").toString(child, 1);
    EXPECT_EQ(child.str(), "  \"Count\": 7");
    // Looking up an existing name adds nothing, while "count" differs in case and becomes a second
    // child.
    root.getChild("Count");
    root.getChild("count").setString("x");
    EXPECT_EQ(root.getChildren().size(), 2u);
    EXPECT_TRUE(root.hasChild("count"));
    EXPECT_FALSE(root.hasChild("COUNT"));
    // The string does not show and the children survive: the root still prints as an object.
    root.setString("hidden");
    EXPECT_EQ(root.toString(), "{\n  \"Count\": 7,\n  \"count\": \"x\"\n}");
    // An unnamed append turns the node into an array, and the earlier children still print with
    // their keys.
    root.appendInt8(-1);
    EXPECT_EQ(root.toString(), "[\n  \"Count\": 7,\n  \"count\": \"x\",\n  -1\n]");
    Json status;
    status.getChild("Description").setString("Done");
    status.getChild("Type").setInt32(0);
    std::ostringstream atOne;
    atOne << status;
    EXPECT_EQ(atOne.str(), "{\n  \"Description\": \"Done\",\n  \"Type\": 0\n}");
    std::ostringstream indented;
    status.toString(indented, 1);
    EXPECT_EQ(indented.str(), "  {\n    \"Description\": \"Done\",\n    \"Type\": 0\n  }");
    Json quoted;
    quoted.getChild("a\"b").setUInt8(1);
    EXPECT_EQ(quoted.toString(), "{\n  \"a\\\"b\": 1\n}");
    Json unnamedMember;
    unnamedMember.getChild("").setString("x");
    EXPECT_EQ(unnamedMember.toString(), "{\n  \"\": \"x\"\n}");
    Json other;
    other.setKind(9);
    EXPECT_EQ(other.toString(), "");
    status.clearChildren();
    EXPECT_EQ(status.toString(), "{\n}");
}

TEST(JsonWriter, EscapesAndDoubles) {
    // Control bytes without a short form become a four-digit lower-case hex escape, while 0x7f,
    // the slash and valid UTF-8 pass unchanged. The lone byte 0xff is not valid UTF-8 and is
    // escaped by its value. The explicit length 3 keeps the zero byte inside the last string.
    const std::pair<std::string, std::string> escapes[] = {
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"\t", "\\t"},
        {"\b\f\r\n", "\\b\\f\\r\\n"},
        {"\x01", "\\u0001"},
        {"\x1b", "\\u001b"},
        {"\x7f", "\x7f"},
        {"/", "/"},
        {"\xc3\xa9", "\xc3\xa9"},
        {"\xff", "\\u00ff"},
        {std::string("a\0b", 3), "a\\u0000b"},
    };
    for (const auto& [text, expected] : escapes) EXPECT_EQ(Json::escape(text), expected);
    // Six significant digits, as a stream prints by default: 1234567 rounds to 1.23457e+06. JSON
    // has no NaN or infinity, so they become null.
    const std::pair<double, const char*> doubles[] = {{0.1, "0.1"},
                                                      {100.0, "100"},
                                                      {1e20, "1e+20"},
                                                      {1234567.0, "1.23457e+06"},
                                                      {0.00001, "1e-05"},
                                                      {std::nan(""), "null"},
                                                      {std::numeric_limits<double>::infinity(), "null"}};
    for (const auto& [value, text] : doubles) {
        Json node;
        node.setDouble(value);
        EXPECT_EQ(node.toString(), text);
    }
    // The text is built apart from the stream, but numbers still follow a stream's own format.
    Json mixed;
    mixed.getChild("a").setUInt32(255);
    mixed.getChild("b").setInt32(-2);
    mixed.getChild("c").setDouble(1.23456);
    mixed.getChild("d").setString("x");
    std::ostringstream plain, formatted;
    plain << "[";
    mixed.toString(plain, 1);
    EXPECT_EQ(plain.str(), "[  {\n    \"a\": 255,\n    \"b\": -2,\n    \"c\": 1.23456,\n    \"d\": \"x\"\n  }");
    // The caller's hex and precision reach the numbers: 255 prints as ff and 1.23456 as 1.23. The
    // -2 was set from 32 bits but is held in 64, so its two's complement has sixteen digits.
    formatted << std::hex << std::setprecision(3);
    mixed.toString(formatted, 0);
    EXPECT_EQ(formatted.str(), "{\n  \"a\": ff,\n  \"b\": fffffffffffffffe,\n  \"c\": 1.23,\n  \"d\": \"x\"\n}");
}

TEST(JsonParse, ConversionMergeAndFailures) {
    Json tree;
    ASSERT_TRUE(Json::parse(R"({"a": true, "b": [1, "x"], "c": {"d": 2.5}})", tree));
    ASSERT_EQ(tree.getChildren().size(), 3u);
    // A parsed true is stored as the signed number 1, and so it prints as 1 below.
    EXPECT_EQ(tree.getChild("a").getKind(), Json::SIGNED);
    EXPECT_EQ(tree.getChild("a").getInt64(), 1);
    Json& b = tree.getChild("b");
    EXPECT_EQ(b.getKind(), Json::ARRAY);
    ASSERT_EQ(b.getChildren().size(), 2u);
    EXPECT_EQ(b.getChildren()[0]->getInt64(), 1);
    EXPECT_EQ(b.getChildren()[1]->getString(), "x");
    EXPECT_EQ(tree.getChild("c").getChild("d").getDouble(), 2.5);
    EXPECT_EQ(tree.toString(),
              "{\n  \"a\": 1,\n  \"b\": [\n    1,\n    \"x\"\n  ],\n  \"c\": {\n    \"d\": 2.5\n  }\n}");

    // A second parse merges: scalars overwrite, objects append their children.
    ASSERT_TRUE(Json::parse(R"({"a": 7, "c": {"e": "y"}, "f": 18446744073709551615})", tree));
    EXPECT_EQ(tree.getChild("a").getInt64(), 7);
    EXPECT_EQ(tree.getChild("c").getChildren().size(), 2u);
    // The number is 2^64 - 1, beyond the signed 64-bit range, so the kind has to be unsigned.
    EXPECT_EQ(tree.getChild("f").getKind(), Json::UNSIGNED);
    // Four and not six: "a" and "c" met their existing children, "b" stayed although the second
    // text lacks it, and "f" is new.
    EXPECT_EQ(tree.getChildren().size(), 4u);

    Json untouched;
    untouched.getChild("keep").setInt32(1);
    // Valid text whose top level is not an object returns false and leaves the target alone;
    // malformed text throws instead, as tested below.
    for (const char* text : {"[1, 2]", "5", "\"s\""}) EXPECT_FALSE(Json::parse(text, untouched)) << text;
    EXPECT_EQ(untouched.getChildren().size(), 1u);
    EXPECT_EQ(Json("[1]").toString(), "{\n}");

    for (const char* text : {R"({"a": null})", R"({"a": [1, {"b": null}]})"}) {
        Json target;
        try {
            Json::parse(text, target);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unrecgnized JSON value.");
        }
    }
    std::string nested32, nested33;
    // 31 wrappers around one empty object make 32 levels, the deepest that still parses; nested33
    // adds one more and throws.
    for (int i = 0; i < 31; ++i) nested32 += "{\"a\":";
    nested32 += "{}";
    for (int i = 0; i < 31; ++i) nested32 += "}";
    nested33 = "{\"a\":" + nested32 + "}";
    Json deep;
    EXPECT_TRUE(Json::parse(nested32, deep));
    EXPECT_THROW(Json::parse(nested33, deep), std::runtime_error);
    for (const char* bad : {"", "{", "{\"a\":1,}", "{/*c*/}", "{\"a\":\"\xff\"}"}) {
        Json target;
        EXPECT_THROW(Json::parse(bad, target), std::runtime_error) << bad;
    }

    Json cut;
    // The escaped zero character ends both the key and the value, so the child is found as "ke"
    // and holds "va".
    ASSERT_TRUE(Json::parse(R"({"ke\u0000y": "va\u0000lue"})", cut));
    EXPECT_TRUE(cut.hasChild("ke"));
    EXPECT_EQ(cut.getChild("ke").getString(), "va");
}

TEST(JsonParse, LargeObjectsMergeInOrder) {
    std::string text = "{";
    // Names repeat after 50000: k3 is written with 3 and again with 50003, and must keep its place
    // at index 3. With so many names, a linear search for each member would need over a billion
    // comparisons.
    for (int i = 0; i < 100000; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i % 50000) + "\":" + std::to_string(i);
    text += "}";
    Json tree;
    ASSERT_TRUE(Json::parse(text, tree));
    ASSERT_EQ(tree.getChildren().size(), 50000u);
    EXPECT_EQ(tree.getChildren()[3]->getInt64(), 50003); // the later member updates the first child
}

TEST(JsonBytes, Constructors) {
    const uint8_t twoBytes[] = {0x01, 0x02};
    // The first byte is the lowest: 1 + 2 * 256 = 513.
    EXPECT_EQ(Json(twoBytes, 2).getUInt64(), 513u);
    EXPECT_EQ(Json(twoBytes, 2).getKind(), Json::UNSIGNED);
    EXPECT_EQ(Json(twoBytes, 0).getUInt64(), 0u);
    const uint8_t zeros[9] = {};
    EXPECT_EQ(Json(zeros, 9).getKind(), Json::SIGNED);
    EXPECT_EQ(Json(zeros, 9).getInt64(), 0);
    uint8_t nine[9] = {0x01};
    // Nine bytes exceed a 64-bit number, so a nonzero value becomes hex text with the highest byte
    // first: nine[0] gives the last two digits.
    EXPECT_EQ(Json(nine, 9).getString(), "0x00000000000000000"
                                         "1");
    EXPECT_EQ(nine[0], 0x01); // the caller's buffer is not reversed
    const uint8_t ff[] = {0xFF, 0xFF, 0xFF};
    // The third argument asks for a signed reading. One or two 0xFF bytes extend to -1, but three
    // match no integer width and give the positive 16777215, still of signed kind.
    EXPECT_EQ(Json(ff, 1, false).getUInt64(), 255u);
    EXPECT_EQ(Json(ff, 1, true).getInt64(), -1);
    EXPECT_EQ(Json(ff, 2, true).getInt64(), -1);
    EXPECT_EQ(Json(ff, 3, true).getInt64(), (1 << 24) - 1);
    EXPECT_EQ(Json(ff, 3, true).getKind(), Json::SIGNED);
    try {
        Json(nine, 9, true);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Specified buffer size larger than size of UINT_64 type");
    }
}

TEST(JsonCopy, SharesChildrenAndSelfCopyIsNoOp) {
    Json node;
    node.getChild("a").setInt32(1);
    // A copy that cleared the target before reading the source would lose the child here.
    node.copyFrom(node);
    EXPECT_EQ(node.getChildren().size(), 1u);
    Json array;
    array.appendInt32(1);
    Json text;
    text.setString("old");
    text.copyFrom(array);
    EXPECT_EQ(text.getKind(), Json::ARRAY);
    EXPECT_EQ(text.getString(), "old");
    // The pointers are compared, not the values: both trees hold the same child object, so a
    // change made through one shows in the other.
    EXPECT_EQ(text.getChildren()[0], array.getChildren()[0]);
    EXPECT_EQ(text.toString(), "[\n  1\n]");
    Json holder;
    holder.appendNode(node);
    EXPECT_EQ(holder.getChildren()[0]->getChildren()[0], node.getChildren()[0]);
}

TEST(JsonFiles, MissingDirectoryAndFifoAreFalseAtOnce) {
    const auto dir = std::filesystem::temp_directory_path() / ("json-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "fifo";
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so a load that
    // did so would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto good = dir / "good.json";
    std::ofstream(good) << R"({"a": 1})";
    const auto array = dir / "array.json";
    std::ofstream(array) << "[1]";
    for (const auto& path : {dir / "missing", dir, fifo}) {
        Json node;
        EXPECT_FALSE(node.loadFile(path)) << path;
        // The 5 is a marker: a refused path must leave the caller's value as it was.
        boost::json::value value = 5;
        EXPECT_FALSE(readJsonFile(value, path)) << path;
        EXPECT_EQ(value, boost::json::value(5));
    }
    Json loaded;
    EXPECT_TRUE(loaded.loadFile(good));
    EXPECT_EQ(loaded.getChild("a").getInt64(), 1);
    boost::json::value value;
    EXPECT_TRUE(readJsonFile(value, good));
    EXPECT_TRUE(jsonHasKey(value, "a"));
    EXPECT_FALSE(jsonHasKey(value, "A"));
    // The array is parsed into the value although the result is false, unlike the refused paths
    // above, which change nothing.
    EXPECT_FALSE(readJsonFile(value, array));
    EXPECT_TRUE(value.is_array());
    EXPECT_FALSE(jsonHasKey(value, "a"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zelt::features
