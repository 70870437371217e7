#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Strings.h"

using namespace zelt::core;

namespace {

std::string hexOf(const Attribute& a) { return Strings::toHexString(a.getValue().data(), unsigned(a.getValueSize())); }

enum Outcome { Ok, Invalid, Unknown };

struct RoundTrip {
    const char* type;
    std::string text;
    Outcome outcome;
    const char* storedHex; // the value bytes after a successful set
    const char* shown; // toString afterwards
};

const RoundTrip roundTrips[] = {
    {"string", "Korvanta SSD", Ok, "4B6F7276616E74612053534400", "Korvanta SSD"},
    {"hexValue", "0x00ff", Ok, "30783030666600", "0x00ff"},
    {"uint8", "255", Ok, "FF", "255"},
    {"uint8", "0x7f", Ok, "7F", "127"},
    {"uint8", "256", Invalid, "", ""},
    {"uint16", "0XBEEF", Ok, "EFBE", "48879"},
    {"uint32", "4294967295", Ok, "FFFFFFFF", "4294967295"},
    {"uint32", "-1", Invalid, "", ""},
    {"uint32", "12a", Invalid, "", ""},
    {"uint64", "18446744073709551615", Ok, "FFFFFFFFFFFFFFFF", "18446744073709551615"},
    {"uint64", "18446744073709551616", Invalid, "", ""},
    {"ulong", "1", Ok, "0100000000000000", "1"},
    {"uint128", "0x0102030405060708090A0B0C0D0E0F10", Ok, "100F0E0D0C0B0A090807060504030201",
     "1339673755198158349044581307228491536"},
    {"uint128", "340282366920938463463374607431768211455", Ok, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     "340282366920938463463374607431768211455"},
    {"uint128", "340282366920938463463374607431768211456", Invalid, "", ""},
    {"sint8", "-128", Ok, "80", "-128"},
    {"sint8", "128", Invalid, "", ""},
    {"sint16", "-2", Ok, "FEFF", "-2"},
    {"sint32", "-2147483648", Ok, "00000080", "-2147483648"},
    {"sint64", "9223372036854775807", Ok, "FFFFFFFFFFFFFF7F", "9223372036854775807"},
    {"sint64", "-", Invalid, "", ""},
    {"double", "2.5", Ok, "0000000000000440", "2.5"},
    {"double", "2.5x", Invalid, "", ""},
    {"boolean", "TRUE", Ok, "01", "True"},
    {"boolean", "0", Ok, "00", "False"},
    {"boolean", "yes", Invalid, "", ""},
    {"bytepointer", "00a1FF", Ok, "00A1FF", "00A1FF"},
    {"bytepointer", "0a1", Invalid, "", ""},
    {"bytepointer", "zz", Invalid, "", ""},
    {"list_uint64", "1,0x10", Ok, "01000000000000001000000000000000", "1,16"},
    {"list_uint64", "1,,2", Invalid, "", ""},
    {"vectorOfStrings", "/a~~/b", Ok, "2F6100002F6200", "/a~~/b"},
    {"vectorOfPayloads", "0102~~FF", Ok, "0200000001020000000001000000FF", "0102~~FF"},
    {"vectorOfPayloads", "0102~X", Invalid, "", ""},
    {"uint32", "", Ok, "", ""}, // "" empties the value for every type
    {"mystery", "1", Unknown, "", ""},
};

} // namespace

TEST(Attribute, SetValueFromStringRoundTripsPerType) {
    for (const auto& row : roundTrips) {
        SCOPED_TRACE(std::string(row.type) + " <- " + row.text);
        Attribute a(Attribute("Key", "Display", row.type), uint8_t(0x5A)); // a previous value
        Status status = a.setValueFromString(row.text);
        switch (row.outcome) {
        case Ok:
            EXPECT_EQ(status, Status::completedSuccessfully());
            EXPECT_EQ(hexOf(a), row.storedHex);
            EXPECT_EQ(a.toString(), row.shown);
            EXPECT_EQ(a.getTypeName(), row.type);
            break;
        case Invalid:
            EXPECT_EQ(status, Status::invalidInput());
            EXPECT_EQ(hexOf(a), "5A"); // unchanged
            break;
        case Unknown:
            EXPECT_EQ(status, Status::notImplemented());
            EXPECT_EQ(hexOf(a), "5A");
            break;
        }
    }
}

TEST(Attribute, ConstructorsEncodeLittleEndianAndKeepTheDefinitionsType) {
    Attribute def("SerialNumber", "Serial Number", Attribute::uint16Type());
    def.setDescription("unit");
    struct Row {
        Attribute attribute;
        const char* hex;
    };
    const std::vector<uint8_t> raw = {1, 2, 3};
    const Row rows[] = {
        {Attribute(def, std::string("ab")), "616200"},
        {Attribute(def, "ab"), "616200"}, // a literal is text, not a boolean
        {Attribute(def, true), "01"},
        {Attribute(def, uint8_t(0x12)), "12"},
        {Attribute(def, uint16_t(0x1234)), "3412"},
        {Attribute(def, uint32_t(0x12345678)), "78563412"},
        {Attribute(def, uint64_t(1)), "0100000000000000"},
        {Attribute(def, int8_t(-1)), "FF"},
        {Attribute(def, int16_t(-2)), "FEFF"},
        {Attribute(def, int32_t(-2)), "FEFFFFFF"},
        {Attribute(def, int64_t(-2)), "FEFFFFFFFFFFFFFF"},
        {Attribute(def, boost::multiprecision::uint128_t(1) << 120), "00000000000000000000000000000001"},
        {Attribute(def, 1.0), "000000000000F03F"},
        {Attribute(def, raw.data(), 3), "010203"},
        {Attribute(def, std::vector<std::string>{"a", ""}), "610000"},
        {Attribute(def, std::vector<uint64_t>{2}), "0200000000000000"},
        {Attribute(def, std::vector<Payload>{Payload(raw.data(), 2)}), "020000000102"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(hexOf(row.attribute), row.hex);
        EXPECT_EQ(row.attribute.getTypeName(), "uint16");
        EXPECT_EQ(row.attribute.getName(), "SerialNumber");
        EXPECT_EQ(row.attribute.getDisplayName(), "Serial Number");
        EXPECT_EQ(row.attribute.getDescription(), "unit");
    }

    Payload shared(4);
    Attribute sharing(def, shared);
    shared[0] = 9;
    EXPECT_EQ(sharing.getValue()[0], 9);
    Attribute copy = sharing;
    EXPECT_EQ(copy.getValue().data(), shared.data());

    Attribute settable(def);
    settable.setValue(uint32_t(7));
    EXPECT_EQ(hexOf(settable), "07000000");
    settable.setValue(uint16_t(7));
    EXPECT_EQ(settable.getValueSize(), 2u);
    EXPECT_EQ(Attribute(Attribute("k", "d", "sint32"), uint8_t(0xFF)).toString(), "-1"); // sign from the bytes held
    EXPECT_EQ(Attribute(Attribute("k", "d", "mystery"), uint16_t(0xABCD)).toString(), "CDAB");
}

TEST(Attribute, ComparisonIgnoresCaseOfNamesOnly) {
    Attribute a("Oem", "x", "string"), b("OEM", "y", "string"), c("OEM", "x", "uint8");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(Attribute("apple", "", "") < Attribute("Banana", "", ""));
    EXPECT_EQ(Attribute::vectorOfPayloadsType(), "vectorOfPayloads");
    EXPECT_EQ(Attribute::list_uint64Type(), "list_uint64");
    EXPECT_EQ(Attribute::bytepointerType(), "bytepointer");
}

TEST(Attribute, EveryCopyKeepsItsOwnTexts) {
    // Attributes made from one definition share its texts until one of them changes a text.
    const Attribute definition("Temperature", "Temperature", "uint8");
    Attribute a(definition, uint8_t(40));
    a.setDescription("Celsius");
    EXPECT_EQ(definition.getDescription(), "");
    Attribute b = a;
    b.setDescription("Kelvin");
    EXPECT_EQ(a.getDescription(), "Celsius");
    EXPECT_EQ(b.getDescription(), "Kelvin");
    EXPECT_EQ(b.getName(), "Temperature");

    // A store takes the definition's texts, whatever the stored entry carried.
    AttributeCollection c;
    c.add(b);
    c.setUInt8Attribute(definition, 41);
    EXPECT_EQ(c.find("temperature")->getDescription(), "");
    c.setUInt8Attribute(a, 42);
    EXPECT_EQ(c.find("temperature")->getDescription(), "Celsius");

    Attribute moved = std::move(b);
    EXPECT_EQ(moved.getDescription(), "Kelvin");
    b = a; // a moved-from attribute takes a new value as any other
    EXPECT_EQ(b.getDescription(), "Celsius");
}

TEST(AttributeCollection, AddFindAndRemoveByName) {
    AttributeCollection c;
    Attribute oem("Oem", "OEM", "string");
    c.add(Attribute(oem, "first"));
    c.add(Attribute(Attribute("OEM", "OEM", "string"), "second"));
    EXPECT_EQ(c.size(), 2u); // differing case stays beside
    ASSERT_NE(c.find("oem"), nullptr);
    EXPECT_EQ(c.find("oem")->getName(), "OEM"); // byte-wise first
    c.add(Attribute(oem, "replaced"));
    EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(c.getStringAttribute(Attribute("Oem", "", "")), "second"); // lookup ignores case: first is "OEM"
    EXPECT_TRUE(c.contains("oEM"));
    EXPECT_TRUE(c.contains(oem));
    EXPECT_FALSE(c.contains("Oe"));
    c.remove(Attribute("oem", "", ""));
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(c.begin()->first, "Oem");
    EXPECT_EQ(c.begin()->second.toString(), "replaced");

    AttributeCollection copy = c;
    copy.add(Attribute(Attribute("New", "", "string"), "x"));
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(copy.size(), 2u);
}

TEST(AttributeCollection, FindGivesTheFirstSpellingInMapOrder) {
    // Keys over a few letters in both cases and the bytes that sort among them ('[' '_' '`' lie
    // between 'Z' and 'a'): every lookup must give what a walk over the whole map gives.
    const std::string alphabet = "aAbBzZ_[`1";
    std::mt19937 random(5);
    auto word = [&](size_t length) {
        std::string text;
        for (size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
        return text;
    };
    for (int round = 0; round < 40; ++round) {
        AttributeCollection c;
        std::vector<std::string> names;
        for (int i = 0; i < 60; ++i) {
            names.push_back(word(1 + random() % 4));
            c.add(Attribute(Attribute(names.back(), "", "string"), std::to_string(i)));
        }
        for (int i = 0; i < 60; ++i) names.push_back(word(random() % 5));
        for (const std::string& name : names) {
            const Attribute* walked = nullptr;
            for (const auto& entry : c)
                if (Strings::equals(entry.first, name, true)) {
                    walked = &entry.second;
                    break;
                }
            ASSERT_EQ(c.find(name), walked) << "'" << name << "' in round " << round;
        }
    }

    // The cases that pin the order: capitals sort before small letters, shorter before longer.
    struct Case {
        std::vector<std::string> keys;
        std::string name;
        const char* found; // null: none
    };
    const Case cases[] = {
        {{"smi", "SmI", "sMI"}, "SMI", "SmI"},
        {{"Serial", "SerialNumber", "SERIALNUMBERX", "serialnumber"}, "serialNUMBER", "SerialNumber"},
        {{"Ab", "AB_", "ab"}, "ab", "Ab"},
        {{"A_b", "A[b", "A`b"}, "a_B", "A_b"},
        {{"AB", "ABC", "abc"}, "Abc", "ABC"},
        {{"ab1", "AB2"}, "AB", nullptr},
        {{"", "a"}, "", ""},
        {{"x"}, "", nullptr},
    };
    for (const Case& t : cases) {
        AttributeCollection c;
        for (const std::string& key : t.keys) c.add(Attribute(Attribute(key, "", "string"), key));
        const Attribute* found = c.find(t.name);
        if (t.found == nullptr) {
            EXPECT_EQ(found, nullptr) << t.name;
            continue;
        }
        ASSERT_NE(found, nullptr) << t.name;
        EXPECT_EQ(found->getName(), t.found);
    }

    // remove takes the same entry.
    AttributeCollection c;
    for (const char* key : {"oem", "OEm", "Oem"}) c.add(Attribute(Attribute(key, "", "string"), key));
    c.remove(Attribute("OEM", "", ""));
    EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(c.find("oem")->getName(), "Oem");
}

TEST(AttributeCollection, StoreReplacesLikeAddAndKeepsOtherHoldersValues) {
    AttributeCollection c;
    const Attribute first("Flag", "First name", "boolean");
    const Attribute second("Flag", "Second name", "uint8");
    c.setBooleanAttribute(first, true);
    const Payload held = c.find("Flag")->getValue(); // another holder of the stored bytes
    const uint64_t changes = c.entryChanges();

    c.setUInt8Attribute(second, 0); // same size: the stored value changes, the held one does not
    EXPECT_EQ(c.entryChanges(), changes) << "no entry added";
    EXPECT_EQ(held[0], 1);
    const Attribute* stored = c.find("Flag");
    EXPECT_EQ(stored->getDisplayName(), "Second name");
    EXPECT_EQ(stored->getTypeName(), "uint8");
    EXPECT_EQ(stored->getValue()[0], 0);

    // Sole holder now: written in place, and every form equals what add gives.
    const uint8_t* bytes = stored->getValue().data();
    c.setBooleanAttribute(first, true);
    EXPECT_EQ(c.find("Flag")->getValue().data(), bytes);
    EXPECT_EQ(c.find("Flag")->getDisplayName(), "First name");
    c.setUInt16Attribute(second, 0x1234); // another size: a new buffer
    AttributeCollection added;
    added.add(Attribute(second, uint16_t(0x1234)));
    EXPECT_EQ(c.find("Flag")->getValue(), added.find("Flag")->getValue());
    c.store(first, "ab", 3);
    EXPECT_EQ(c.getStringAttribute(first), "ab");
    c.store(first, nullptr, 0);
    EXPECT_EQ(c.find("Flag")->getValueSize(), 0u);

    // Only an entry of exactly the name is replaced; another spelling gets an entry of its own.
    c.setBooleanAttribute(Attribute("FLAG", "", "boolean"), false);
    EXPECT_EQ(c.size(), 2u);
    EXPECT_GT(c.entryChanges(), changes);
    const uint64_t beforeRemove = c.entryChanges();
    c.remove(Attribute("flag", "", ""));
    EXPECT_GT(c.entryChanges(), beforeRemove);
    const uint64_t beforeAssign = c.entryChanges();
    c = added;
    EXPECT_NE(c.entryChanges(), beforeAssign) << "an assigned collection has other entries";
    const uint64_t beforeMove = c.entryChanges();
    AttributeCollection taken = std::move(c);
    EXPECT_NE(c.entryChanges(), beforeMove) << "its entries went elsewhere";
    EXPECT_EQ(taken.size(), 1u);
}

TEST(AttributeCollection, TypedGettersAndSetters) {
    AttributeCollection c;
    Attribute number("Number", "", "uint32");
    Attribute flag("Flag", "", "boolean");
    Attribute text("Text", "", "string");
    Attribute missing("Missing", "", "uint32");

    EXPECT_EQ(c.getInt32Attribute(missing), -1);
    EXPECT_EQ(c.getUInt32Attribute(missing), 0u);
    EXPECT_EQ(c.getUInt8Attribute(missing), 0u);
    EXPECT_EQ(c.getIntegerAttribute(missing), 0u);
    EXPECT_EQ(c.getStringAttribute(missing), "");
    EXPECT_FALSE(c.getBooleanAttribute(missing));
    c.add(Attribute(missing, Payload()));
    EXPECT_EQ(c.getInt32Attribute(missing), -1); // empty value reads as missing

    c.add(Attribute(number, uint8_t(0xFF)));
    EXPECT_EQ(c.getInt32Attribute(number), 255); // zero-extended
    EXPECT_EQ(c.getUInt32Attribute(number), 255u);
    c.add(Attribute(number, uint64_t(0x1122334455667788ull)));
    EXPECT_EQ(c.getUInt32Attribute(number), 0x55667788u);
    EXPECT_EQ(c.getIntegerAttribute(number), 0x1122334455667788ull);
    EXPECT_EQ(c.getUInt8Attribute(number), 0x88u);

    c.add(Attribute(text, "12"));
    EXPECT_EQ(c.getIntegerAttribute(text), 0x3231u); // text is not parsed
    EXPECT_EQ(c.getStringAttribute(text), "12");

    c.setBooleanAttribute(flag, true);
    EXPECT_TRUE(c.getBooleanAttribute(flag));
    c.add(Attribute(flag, uint8_t(2)));
    EXPECT_FALSE(c.getBooleanAttribute(flag));
    c.setUInt16Attribute(number, 0xABCD);
    EXPECT_EQ(c.find("number")->getValueSize(), 2u);
    EXPECT_EQ(c.getUInt32Attribute(number), 0xABCDu);
    c.setUInt8Attribute(number, 7);
    EXPECT_EQ(c.find("NUMBER")->toString(), "7");
}

namespace {

// Runs work in a child process whose address space may grow by at most budget bytes; true when
// the child finished normally. Under AddressSanitizer (which reserves terabytes up front) the
// child's peak resident size is checked instead.
bool runsWithin(size_t budget, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
#if defined(__SANITIZE_ADDRESS__)
        work();
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        ::_exit(size_t(usage.ru_maxrss) * 1024 < budget * 8 ? 0 : 1);
#else
        std::ifstream status("/proc/self/statm");
        size_t pages = 0;
        status >> pages;
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + budget;
        struct rlimit rl {
            limit, limit
        };
        ::setrlimit(RLIMIT_AS, &rl);
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
#endif
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// A value of many separators is one buffer, not one per item: a megabyte of them stays within a
// small multiple of the text for every vector type, both ways.
TEST(Attribute, VectorValuesOfManySeparatorsStayWithinMemoryBounds) {
    constexpr size_t megabyte = 1 << 20;
    struct Row {
        const char* type;
        std::string text;
    };
    const Row rows[] = {
        {"vectorOfPayloads", std::string(megabyte, '~')},
        {"vectorOfPayloads",
         [] {
             std::string t;
             while (t.size() < megabyte) t += "AB~";
             return t;
         }()},
        {"vectorOfStrings", std::string(megabyte, '~')},
        {"list_uint64",
         [] {
             std::string t = "1";
             while (t.size() < megabyte) t += ",1";
             return t;
         }()},
        {"list_uint64", std::string(megabyte, ',')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_TRUE(runsWithin(64 * megabyte, [&] {
            Attribute a(Attribute("Key", "Display", row.type), std::string());
            if (a.setValueFromString(row.text) == Status::completedSuccessfully() && a.toString() != row.text)
                ::_exit(2);
        }));
    }
}
