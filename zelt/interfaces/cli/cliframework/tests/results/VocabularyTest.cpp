/*
 * Pins the standard words, options and texts of the command line vocabulary, so that a change to
 * any value checked here makes a test fail. One test reads copies that another unit made during
 * static initialisation, one compares the standard parts with a table, and one compares fixed
 * strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"

using namespace cli::framework;

// Copies made while this unit is statically initialised, as feature units do;
// they must never see an empty constant, whatever the order of initialisation.
namespace vocabulary_copies {
// These are defined in VocabularyStaticCopies.cpp. Constants at namespace scope are private to
// their unit by default, so extern is what lets this unit link to them.
extern const CommandSpecPart displayCopy;
extern const std::string showCopy;
extern const std::string esxBeginCopy;
} // namespace vocabulary_copies

namespace {

TEST(Vocabulary, CopiesFromAnotherUnitsStaticInitialiserAreComplete) {
    EXPECT_EQ(vocabulary_copies::displayCopy.name, "-display");
    EXPECT_EQ(vocabulary_copies::displayCopy.shortName, "-d");
    EXPECT_TRUE(vocabulary_copies::displayCopy.valueRequired);
    EXPECT_EQ(vocabulary_copies::showCopy, "show");
    // The XML declaration is exactly 21 characters long, so this compares the start of the text
    // and leaves the rest to the exact test below.
    EXPECT_EQ(vocabulary_copies::esxBeginCopy.substr(0, 21), "<?xml version=\"1.0\"?>");
}

// One row of the table: a part, followed by the values its members must have.
struct PartCase {
    CommandSpecPart part;
    const char* name;
    const char* shortName;
    const char* values;
    bool required;
    bool valueRequired;
    bool noValue;
};

// Here valueRequired and noValue are not simply opposites: OPTION_HELP has both false. The source
// and destination options exist in an optional and a required variant that differ in the required
// column, and they have no short name.
TEST(Vocabulary, StandardPartsTable) {
    const PartCase cases[] = {
        {OPTION_ALL, "-all", "-a", "", false, false, true},
        {OPTION_DISPLAY, "-display", "-d", "Property1,...", false, true, false},
        {OPTION_WAIT, "-wait", "-w", "", false, false, true},
        {OPTION_FORCE, "-force", "-f", "", false, false, true},
        {OPTION_SILENT, "-silent", "-s", "", false, false, true},
        {OPTION_EXAMINE, "-examine", "-x", "", false, false, true},
        {OPTION_SOURCE, "-source", "", "path", false, true, false},
        {OPTION_SOURCE_REQUIRED, "-source", "", "path", true, true, false},
        {OPTION_DESTINATION, "-destination", "", "path", false, true, false},
        {OPTION_DESTINATION_REQUIRED, "-destination", "", "path", true, true, false},
        {OPTION_OUTPUT, "-output", "-o", "text|nvmxml|json", false, true, false},
        {OPTION_OUTPUT_CSV, "-output", "-o", "text|nvmxml|json|csv", false, true, false},
        {OPTION_HELP, "-help", "-h", "", false, false, false},
        {PROPERTY_VERB, "verb", "", "verb", false, true, false},
        {PROPERTY_NAME, "Name", "", "name", false, true, false},
    };
    for (const PartCase& c : cases) {
        EXPECT_EQ(c.part.name, c.name);
        // The name is added to these messages so that a failure can be traced to its row.
        EXPECT_EQ(c.part.shortName, c.shortName) << c.name;
        EXPECT_EQ(c.part.values, c.values) << c.name;
        EXPECT_EQ(c.part.required, c.required) << c.name;
        EXPECT_EQ(c.part.valueRequired, c.valueRequired) << c.name;
        EXPECT_EQ(c.part.noValue, c.noValue) << c.name;
        // The shared constants must start out as not given.
        EXPECT_FALSE(c.part.given) << c.name;
    }
    // The two output options have the same names, so the description and the value list are what
    // set them apart.
    EXPECT_EQ(CommandSpecPart(OPTION_OUTPUT).description,
              "Change the output format. One of \"text\", \"nvmxml\" or \"json\".");
    EXPECT_EQ(CommandSpecPart(OPTION_OUTPUT_CSV).description,
              "Change the output format. One of \"text\", \"nvmxml\", \"json\" or \"csv\".");
}

TEST(Vocabulary, ExactTexts) {
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(ESX_OUTPUT_BEGIN,
                 "<?xml version=\"1.0\"?><output xmlns=\"http://www.vmware.com/Products/ESX/5.0/esxcli/\">");
    const std::string overview = HELP_OVERVIEW_TEXT;
    // The double space is part of the expected text, so tidying it up would fail this check.
    EXPECT_NE(overview.find("modified  syntax"), std::string::npos);
    // The overview must end with a space and two line feeds.
    EXPECT_EQ(overview.substr(overview.size() - 3), " \n\n");
    EXPECT_STREQ(VALUE_SET, "set");
    EXPECT_STREQ(VALUE_GET, "get");
    EXPECT_STREQ(VALUE_CURRENT, "current");
    EXPECT_STREQ(VALUE_DEFAULT, "default");
    EXPECT_STREQ(VALUE_SAVED, "saved");
    EXPECT_STREQ(VALUE_CAPABILITIES, "capabilities");
    EXPECT_STREQ(MISSING_VALUE_FORMAT, "A value is required for the %s '%s'.");
}

} // namespace
