// Seeded random damage to well-formed documents: the parser must reject or accept each one
// without reading out of range (the sanitizer build runs this), and whatever it accepts must
// write back to a text that parses to the same text again.
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "zelt/core/xml/XmlParser.h"

namespace xml = zelt::core::xml;

namespace {

const char* const kSeeds[] = {
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><Message><Object category=\"status\"><Property name=\"Code\" "
    "value=\"0\"/></Object><Object category=\"output\" name=\"Drives\"><List name=\"Devices\"><Object "
    "name=\"Device\"><Property name=\"Serial\" value=\"A&amp;B&#10;&lt;x&gt;\"/></Object></List></Object>"
    "</Message>",
    "<Object name='q' value=\"&quot;&apos;&#x41;\"><!-- note --><?pi data?><Unknown a=\"1\"><Object/></Unknown>"
    "text<![CDATA[<raw>]]><Property/></Object>",
    "<List><Object><Object><Object><Property name=\"deep\" value=\"\xC3\xA9\"/></Object></Object></Object></List>",
};

const char kAlphabet[] = "<>/=\"'&;#x!-?[]AOLPaz01 \t\n";

std::string damage(std::string text, std::mt19937& random) {
    std::uniform_int_distribution<int> edits(1, 4);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> letter(0, sizeof kAlphabet - 2);
    for (int n = edits(random); n > 0 && !text.empty(); --n) {
        std::uniform_int_distribution<size_t> at(0, text.size() - 1);
        const size_t position = at(random);
        switch (kind(random)) {
        case 0:
            text.erase(position, 1);
            break;
        case 1:
            text.insert(position, 1, kAlphabet[letter(random)]);
            break;
        default:
            text.resize(position); // truncated reply
            break;
        }
    }
    return text;
}

TEST(XmlHostileInput, DamagedDocumentsAreRejectedOrRoundTrip) {
    std::mt19937 random(20261221);
    int accepted = 0;
    for (const char* seed : kSeeds) {
        for (int i = 0; i < 4000; ++i) {
            const std::string text = damage(seed, random);
            xml::ParseError error;
            const auto tree = xml::parseDocument(text, error);
            if (!tree) {
                EXPECT_LE(error.offset, text.size()) << text;
                continue;
            }
            ++accepted;
            const std::string written = tree->write();
            xml::ParseError again;
            const auto reparsed = xml::parseDocument(written, again);
            ASSERT_TRUE(reparsed) << "input: " << text << "\nwritten: " << written << "\nreason: " << again.reason;
            EXPECT_EQ(reparsed->write(), written) << text;
        }
    }
    EXPECT_GT(accepted, 0); // the damage leaves some documents well-formed, so both roads run
}

TEST(XmlHostileInput, DeepNestingIsRefusedNotRecursedInto) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "<Object>";
    xml::ParseError error;
    EXPECT_FALSE(xml::parseDocument(text, error));
}

// Exactly as many nested elements as the cap allows are read; one level more is refused.
TEST(XmlHostileInput, TheNestingCapIsExact) {
    for (const size_t depth : {xml::maximumNesting, xml::maximumNesting + 1}) {
        std::string text;
        for (size_t i = 0; i < depth; ++i) text += "<Object name=\"n\">";
        for (size_t i = 0; i < depth; ++i) text += "</Object>";
        xml::ParseError error;
        const auto parsed = xml::parseDocument(text, error);
        EXPECT_EQ(parsed != nullptr, depth == xml::maximumNesting) << depth << ": " << error.reason;
        if (!parsed) {
            EXPECT_EQ(error.reason, "elements nested too deeply");
        }
    }
}

} // namespace
