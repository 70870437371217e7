// The two log pages' trees: the effects page of the emulated drive against its golden, the gated
// effects, short and empty pages, and the marketing text as the drive wrote it.

#include <gtest/gtest.h>

#include <cstring>

#include "IdentifyTestSupport.h"
#include "zelt/core/xml/XmlParser.h"
#include "zelt/features/identify/NVMeLogRendering.h"

namespace {

using namespace identify_test;
using zelt::features::identify::nvme::renderCommandsEffectsLog;
using zelt::features::identify::nvme::renderMarketingDescriptionLog;

constexpr const char* effectsTitle = "Commands Effects Log (Log ID = 5)";

// An effects page with the given 32-bit entries (admin opcode n at 4n, I/O opcode n at 1024 + 4n).
Payload effectsPage(std::initializer_list<std::pair<size_t, uint32_t>> entries, size_t size = 4096) {
    Payload page(size);
    for (const auto& [at, value] : entries)
        for (size_t i = 0; i < 4; ++i) page.at(at + i) = uint8_t(value >> (8 * i));
    return page;
}

AttributeCollection effectsGates(bool v14, bool enhancements) {
    AttributeCollection attributes = gates(v14 ? G14 : 0);
    addFlag(attributes, "SupportCommandEffectsLogEnhancements", enhancements);
    return attributes;
}

TEST(CommandsEffectsLog, EmulatedDrivePageListsItsTwentyTwoCommands) {
    const Payload page = fixture("nvme_effects_log.bin");
    auto root = renderCommandsEffectsLog(page, effectsGates(true, false));
    expectGolden("nvme_effects_log.golden.xml", root->write());
    const auto names = childNames(*root);
    ASSERT_EQ(names.size(), 22u);
    EXPECT_EQ(names[0], "Admin Command 0 (0x00)");
    EXPECT_EQ(names[13], "Admin Command 128 (0x80)");
    EXPECT_EQ(names[14], "I/O Command 0 (0x00)");
    EXPECT_EQ(names[21], "I/O Command 25 (0x19)");
    for (const auto& command : root->getObjects()) {
        EXPECT_EQ(command->getAttributes().size(), 1u); // the name only
        EXPECT_EQ(command->getProperties().size(), 7u);
        for (const auto& p : command->getProperties()) EXPECT_EQ(p->getAttributes().size(), 2u);
    }
    EXPECT_EQ(property(child(*root, "Admin Command 21 (0x15)"), "Namespace Inventory Change"), "1");
    EXPECT_EQ(property(child(*root, "Admin Command 128 (0x80)"), "Logical Block Content Change"), "1");
    EXPECT_EQ(property(child(*root, "Admin Command 6 (0x06)"), "Logical Block Content Change"), "0");
    EXPECT_EQ(attr(*root, "name"), effectsTitle);
    EXPECT_EQ(attr(*root, "key"), effectsTitle);
    EXPECT_TRUE(root->getProperties().empty());
}

TEST(CommandsEffectsLog, GatesChooseTheEffectsShown) {
    // Every bit set: bits 15:5 and above 25 must not show anywhere.
    const Payload page = effectsPage({{4 * 255, 0xFFFFFFFF}, {1024, 0x00050001}});
    struct Case {
        bool v14, enhancements;
        size_t properties;
    };
    for (const Case c : {Case{false, false, 6}, Case{true, false, 7}, Case{false, true, 12}, Case{true, true, 13}}) {
        SCOPED_TRACE(std::to_string(c.v14) + "/" + std::to_string(c.enhancements));
        auto root = renderCommandsEffectsLog(page, effectsGates(c.v14, c.enhancements));
        ASSERT_EQ(childNames(*root), (std::vector<std::string>{"Admin Command 255 (0xFF)", "I/O Command 0 (0x00)"}));
        const XmlObject& all = *root->getObjects()[0];
        const XmlObject& io = *root->getObjects()[1];
        EXPECT_EQ(all.getProperties().size(), c.properties);
        EXPECT_EQ(io.getProperties().size(), c.properties);
        EXPECT_EQ(property(all, "Command Submission and Execution"), "7");
        EXPECT_EQ(property(io, "Command Submission and Execution"), "5");
        EXPECT_EQ(property(io, "Logical Block Content Change"), "0");
        for (const auto& value : propertyValues(all)) {
            if (value == "7") continue; // the submission and execution field
            EXPECT_EQ(value, "1");
        }
        EXPECT_EQ(property(io, "NVM Subsystem Scope"), c.enhancements ? "0" : "<none>");
        EXPECT_EQ(property(io, "UUID Selection Supported"), c.v14 ? "0" : "<none>");
    }
    const auto thirteen = propertyNames(*renderCommandsEffectsLog(page, effectsGates(true, true))->getObjects()[0]);
    EXPECT_EQ(thirteen, (std::vector<std::string>{"Command Supported", "Logical Block Content Change",
                                                  "Namespace Capability Change", "Namespace Inventory Change",
                                                  "Controller Capability Change", "Command Submission and Execution",
                                                  "UUID Selection Supported", "Namespace Scope", "Controller Scope",
                                                  "NVM Set Scope", "Endurance Group Scope", "Domain Scope",
                                                  "NVM Subsystem Scope"}));
}

TEST(CommandsEffectsLog, ShortEmptyAndUnsupportedPages) {
    struct Case {
        const char* what;
        Payload page;
        bool status;
    };
    const Case cases[] = {
        {"no payload", Payload(), true},
        {"4095 bytes", effectsPage({{0, 1}}, 4095), true},
        {"all zero", Payload(4096), false},
        {"only unsupported bits", effectsPage({{0, 0xFFFFFFFE}, {2044, 0x00FF0000}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = renderCommandsEffectsLog(c.page, effectsGates(true, true));
        EXPECT_EQ(attr(*root, "name"), effectsTitle);
        if (c.status) {
            ASSERT_EQ(root->getObjects().size(), 1u);
            const XmlObject& status = *root->getObjects()[0];
            EXPECT_EQ(attr(status, "category"), "status");
            EXPECT_EQ(propertyValues(status),
                      (std::vector<std::string>{"10", "33", "Failed to retrieve data from selected drive."}));
            EXPECT_TRUE(root->getProperties().empty());
        } else {
            EXPECT_TRUE(root->getObjects().empty());
            ASSERT_EQ(root->getProperties().size(), 1u);
            EXPECT_EQ(root->getProperties()[0]->getAttributes().size(), 2u);
            EXPECT_EQ(property(*root, "Commands Supported"), "0");
        }
    }
    // A longer page renders its first 4096 bytes.
    auto longer = renderCommandsEffectsLog(effectsPage({{4, 1}, {4096, 1}}, 8192), AttributeCollection());
    EXPECT_EQ(childNames(*longer), (std::vector<std::string>{"Admin Command 1 (0x01)"}));
}

Payload textPage(const std::string& text, size_t size) {
    Payload page(size);
    std::memcpy(page.data(), text.data(), std::min(text.size(), size));
    return page;
}

TEST(MarketingDescriptionLog, TextUpToTheFirstNul) {
    struct Case {
        const char* what;
        Payload page;
        const char* value; // null: no property
    };
    const std::string full(512, 'M');
    const Case cases[] = {
        {"no payload", Payload(), nullptr},
        {"3 bytes", textPage("ABC", 3), nullptr},
        {"4 bytes", textPage("ABCD", 4), "ABCD"},
        {"NUL first", textPage("", 512), ""},
        {"text after the NUL ignored", textPage(std::string("Korvanta X9\0hidden", 18), 512), "Korvanta X9"},
        {"blanks kept", textPage("  padded  ", 512), "  padded  "},
        {"512 bytes without NUL", textPage(full, 512), full.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = renderMarketingDescriptionLog(c.page);
        EXPECT_EQ(attr(*root, "name"), "Marketing Description Log");
        EXPECT_EQ(attr(*root, "key"), "Marketing Description Log");
        EXPECT_TRUE(root->getObjects().empty());
        if (c.value == nullptr) {
            EXPECT_TRUE(root->getProperties().empty());
            continue;
        }
        ASSERT_EQ(root->getProperties().size(), 1u);
        EXPECT_EQ(root->getProperties()[0]->getAttributes().size(), 2u);
        EXPECT_EQ(property(*root, "Marketing String"), c.value);
    }
}

TEST(MarketingDescriptionLog, UnchangedTextIsEscapedInTheWrittenTree) {
    const std::string text = "A<b>&\"c\" \x01\x1F\t\xC3\xA9\xFF\xC0 end";
    auto root = renderMarketingDescriptionLog(textPage(text, 512));
    EXPECT_EQ(property(*root, "Marketing String"), text); // as the drive wrote it
    zelt::core::xml::ParseError error;
    auto parsed = zelt::core::xml::parseDocument(root->write(), error);
    ASSERT_NE(parsed, nullptr) << error.reason;
    auto* object = dynamic_cast<XmlObject*>(parsed.get());
    ASSERT_NE(object, nullptr);
    // Control bytes XML cannot carry and bytes that start no UTF-8 character become U+FFFD.
    EXPECT_EQ(property(*object, "Marketing String"),
              "A<b>&\"c\" \xEF\xBF\xBD\xEF\xBF\xBD\t\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD end");
}

} // namespace
