/*
 * Checks how the configuration file is created, refused, written and read back, using real files
 * under /tmp. The fixture gives each of its tests a fresh private folder and a path inside it
 * where no file exists yet. A test puts the path into some state, calls checkConfigurationFile,
 * which fills in a missing or empty file and reports a code and message, then looks at the result
 * through loadConfiguration or as raw text. Parsing of text alone is tested at the end without the
 * fixture.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CLI/cli.system/Configuration.h"
#include "zelt/core/File.h"

namespace cs = cli::system;
namespace fs = std::filesystem;

namespace {

class ConfigurationFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/vrk-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        path = directory + "/vrk_config.xml";
    }
    void TearDown() override { fs::remove_all(directory); }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the code under test opens it. Binary mode keeps the bytes exactly as given.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string read() const { return zelt::core::File::readText(path); }

    std::string directory;
    std::string path;
};

TEST_F(ConfigurationFile, MissingAndEmptyFilesGetTheDefaults) {
    for (bool createEmpty : {false, true}) {
        // The first round leaves a file behind, so it is removed here; removing a path that does
        // not exist is not an error.
        fs::remove(path);
        if (createEmpty) write("");
        EXPECT_EQ(cs::checkConfigurationFile(path).code, 0);
        const auto configuration = cs::loadConfiguration(path);
        ASSERT_TRUE(configuration);
        EXPECT_EQ(configuration->size(), 5u);
        EXPECT_EQ(configuration->getStringAttribute(cs::attributes::EnableLog()), "false");
        EXPECT_EQ(configuration->getStringAttribute(cs::attributes::EnableLSIAdapter()), "false");
        EXPECT_EQ(configuration->getStringAttribute(cs::attributes::LogFile()), "/var/log/KorvantaSSDZELT.log");
        // The value is expected to be empty, so presence is checked separately from the value.
        EXPECT_TRUE(configuration->contains("AdditionalFWModDir"));
        EXPECT_EQ(configuration->getStringAttribute(cs::attributes::AdditionalFWModDir()), "");
        EXPECT_TRUE(configuration->contains("KorvantaSSDFeaturesPath"));
    }
}

TEST_F(ConfigurationFile, DefaultDocumentIsExact) {
    ASSERT_EQ(cs::checkConfigurationFile(path).code, 0);
    // In these rows size is the value's length plus one: "false" gives 6, the 28-character log
    // path gives 29 and an empty value gives 1. The only newline is the one after the closing tag.
    EXPECT_EQ(read(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                      "<Object category=\"configuration\" name=\"Configuration\">"
                      "<Property category=\"attribute\" displayName=\"Enable Log\" name=\"EnableLog\" size=\"6\" "
                      "type=\"string\" value=\"false\"/>"
                      "<Property category=\"attribute\" displayName=\"Enable LSI Adapter\" name=\"EnableLSIAdapter\" "
                      "size=\"6\" type=\"string\" value=\"false\"/>"
                      "<Property category=\"attribute\" displayName=\"Log File\" name=\"LogFile\" size=\"29\" "
                      "type=\"string\" value=\"/var/log/KorvantaSSDZELT.log\"/>"
                      "<Property category=\"attribute\" displayName=\"Additional Firmware Module Directories\" "
                      "name=\"AdditionalFWModDir\" size=\"1\" type=\"string\" value=\"\"/>"
                      "<Property category=\"attribute\" displayName=\"Korvanta SSD Features Path\" "
                      "name=\"KorvantaSSDFeaturesPath\" size=\"1\" type=\"string\" value=\"\"/>"
                      "</Object>\n");
}

TEST_F(ConfigurationFile, RefusesCorruptedAndSymlinkedFiles) {
    write("<Object><Property name=");
    const cs::ConfigurationError corrupted = cs::checkConfigurationFile(path);
    EXPECT_EQ(corrupted.code, 4);
    EXPECT_EQ(corrupted.message, "Invalid or corrupted configuration file. Please fix or delete: " + path);
    EXPECT_EQ(read(), "<Object><Property name="); // left as it was

    fs::remove(path);
    const std::string target = directory + "/elsewhere.xml";
    // The link dangles on purpose: opening it for writing would create the target, so the target's
    // absence afterwards shows that the link was not followed.
    fs::create_symlink(target, path);
    const cs::ConfigurationError link = cs::checkConfigurationFile(path);
    EXPECT_EQ(link.code, 11);
    EXPECT_EQ(link.message, "Configuration file is a symlink. Please resolve by deleting or removing symlink: " + path);
    EXPECT_FALSE(fs::exists(target)); // nothing written through the link
}

// What is not a regular file is refused with the file's own error, at once: a directory does
// not abort the tool and a FIFO without a writer does not hang it.
TEST_F(ConfigurationFile, RefusesWhatIsNotARegularFile) {
    // The ASSERT inside a lambda returns from that lambda alone, which is why the makers return
    // void; the loop would still go on to the checks.
    const std::function<void()> makers[] = {
        [&] { fs::create_directory(path); },
        [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
    };
    for (const auto& make : makers) {
        make();
        const cs::ConfigurationError error = cs::checkConfigurationFile(path);
        EXPECT_EQ(error.code, 4);
        EXPECT_EQ(error.message, "Invalid or corrupted configuration file. Please fix or delete: " + path);
        EXPECT_FALSE(cs::loadConfiguration(path));
        // Frees the path for the next maker, since mkfifo fails if anything exists there. It also
        // works for the directory because that is empty.
        fs::remove(path);
    }
}

// A file with raw control bytes (a NUL among them) or bytes that are not UTF-8 counts as
// corrupted instead of being read with those bytes dropped or changed.
TEST_F(ConfigurationFile, RefusesCharactersThatXmlForbids) {
    // The first row passes its length, 59, because construction from a plain literal would stop at
    // the NUL. The second row is split after \x01 because the following b is a hex digit and would
    // be taken into the escape.
    const std::string rows[] = {
        std::string("<Object><Property name=\"\0EnableLog\" value=\"true\"/></Object>", 59),
        "<Object><Property name=\"LogFile\" value=\"a\x01"
        "b\"/></Object>",
        "<Object><Property name=\"LogFile\" value=\"a&#1;b\"/></Object>",
        "<Object><Property name=\"LogFile\" value=\"\xFF\"/></Object>",
    };
    for (const std::string& text : rows) {
        SCOPED_TRACE(text);
        write(text);
        EXPECT_EQ(cs::checkConfigurationFile(path).code, 4);
        EXPECT_EQ(read(), text); // left as it was
    }
}

TEST_F(ConfigurationFile, ValuesRoundTripWithOtherKeysKeptAndSpecialCharacters) {
    zelt::core::AttributeCollection configuration = cs::defaultConfiguration();
    // The read-back below expects this path and not the default one. Its ampersand, angle bracket
    // and quotes have meaning in XML, so they survive only if writing escapes them and reading
    // undoes it.
    configuration.add(zelt::core::Attribute(cs::attributes::LogFile(), std::string("/tmp/a&b<\"c\">.log")));
    configuration.add(
        zelt::core::Attribute(zelt::core::Attribute("Extra", "Extra Key", "string"), std::string("kept")));
    ASSERT_TRUE(cs::writeConfiguration(configuration, path));
    // No file with the .new suffix may remain beside the configuration after a successful write.
    EXPECT_FALSE(fs::exists(path + ".new"));

    const auto back = cs::loadConfiguration(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getStringAttribute(cs::attributes::LogFile()), "/tmp/a&b<\"c\">.log");
    // The key was stored as "Extra" and is looked up as "extra" with no display name, so the
    // lookup must ignore case and not depend on the display name.
    EXPECT_EQ(back->getStringAttribute(zelt::core::Attribute("extra", "", "string")), "kept");
    // The five settings come first, in their fixed order, then the other keys.
    const std::string text = read();
    // Compares offsets in the raw text, taking the last of the five settings as the boundary.
    EXPECT_LT(text.find("name=\"KorvantaSSDFeaturesPath\""), text.find("name=\"Extra\""));
}

TEST(ConfigurationText, ParseAcceptsHandEditedTypesAndRejectsOtherRoots) {
    const auto edited = cs::parseConfiguration(
        "<Object><Property name=\"EnableLog\" type=\"boolean\" value=\"TRUE\"/><Property value=\"x\"/></Object>");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->size(), 1u); // a property without a name is skipped
    // The declared boolean type does not change the value: it comes back as a string in the
    // spelling used in the file, not lowered to "true".
    EXPECT_EQ(edited->getStringAttribute(cs::attributes::EnableLog()), "TRUE");

    EXPECT_FALSE(cs::parseConfiguration(""));
    EXPECT_FALSE(cs::parseConfiguration("not xml"));
    EXPECT_FALSE(cs::parseConfiguration("<List></List>"));
    // Well-formed XML is not enough: a property standing alone as the root is rejected just as the
    // List root is.
    EXPECT_FALSE(cs::parseConfiguration("<Property name=\"EnableLog\" value=\"true\"/>"));
}

} // namespace
