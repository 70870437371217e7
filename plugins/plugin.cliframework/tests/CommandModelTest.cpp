/*
 * Fixes the behaviour of the data classes that the parser and the features build on: tokens,
 * parsed commands, command specifications and the table of standard parts. Two rules recur. Parts
 * are looked up by name without regard to case, whereas specifications in a list are told apart by
 * object identity and not by content. The last test spells out the standard parts and words
 * literally, so a changed constant shows up there.
 */
#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/Command.h"
#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/Token.h"

namespace plugin::cli {
namespace {

TEST(Token, KindNamesAndDefault) {
    // The numbers 8 and -1 lie just outside the table. Casting them is well defined, because the
    // enum has a fixed underlying type of int32_t.
    const std::pair<int, const char*> rows[] = {{0, "UNKNOWN"}, {1, "Value"},    {2, "Verb"},  {3, "Option"},
                                                {4, "Target"},  {5, "Property"}, {6, "Equal"}, {7, "Comma"},
                                                {8, ""},        {-1, ""}};
    for (const auto& [kind, name] : rows) EXPECT_EQ(tokenTypeToString(static_cast<TokenType>(kind)), name) << kind;
    Token token;
    EXPECT_EQ(token.getType(), UNKNOWN);
    EXPECT_EQ(token.getTypeName(), "UNKNOWN");
    EXPECT_EQ(token.getText(), "");
    Token word("abc", Value);
    // Changing the type leaves the text as it was.
    word.setType(Property);
    EXPECT_EQ(word.getType(), Property);
    EXPECT_EQ(word.getText(), "abc");
}

TEST(CommandPart, AddValueSequences) {
    // The separator depends on whether text is already held, not on how many values were added.
    // After "A" an empty value still gives "A, ", whereas an empty value first leaves nothing
    // behind, so "B" follows without a comma.
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
        {{"A", "B", "C"}, "A, B, C"}, {{"A", ""}, "A, "}, {{"", "B"}, "B"}, {{""}, ""}};
    for (const auto& [values, expected] : rows) {
        CommandPart part("-display", "");
        for (const auto& value : values) part.addValue(value);
        EXPECT_EQ(part.getValue(), expected);
    }
}

TEST(Command, LookupsIgnoreCaseSetKeepsPositionCopiesShare) {
    Command command("show");
    command.addTarget("-SSD", "1");
    EXPECT_TRUE(command.hasTarget("-ssd"));
    ASSERT_TRUE(command.getTarget("-ssd"));
    // The lookup ignores case, but the part keeps the spelling it was added with.
    EXPECT_EQ(command.getTarget("-ssd")->getName(), "-SSD");
    EXPECT_EQ(command.getOption("-absent"), nullptr);
    // Verbs are compared with their exact case, unlike part names.
    EXPECT_FALSE(command.isVerb("Show"));
    EXPECT_TRUE(command.isVerb("show"));

    CommandPartList list;
    list.add("First", "");
    list.add("Name", "old");
    list.add("Last", "");
    auto replacement = std::make_shared<CommandPart>("name", "new");
    // "name" replaces "Name" at index 1 instead of going to the end, and the list stores the very
    // pointer it was given.
    list.set(replacement);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(*(list.begin() + 1), replacement);

    command.addOption("-display", "");
    Command copy = command;
    // Copying a command copies pointers to its parts, so a value added through the original also
    // appears in the copy. Code that needs an independent command cannot rely on plain copying.
    command.getOption("-display")->addValue("A");
    EXPECT_EQ(copy.getOption("-display")->getValue(), "A");
}

TEST(CommandSpec, AddReplacesInPlaceLookupsByNameKindsKept) {
    CommandSpec spec(1, "Show", "show", "Shows.");
    spec.addOption(standard::ALL);
    spec.addOption(standard::OUTPUT);
    // A weak pointer watches the part without owning it, so it can show that the replacement below
    // really releases the old object.
    std::weak_ptr<CommandSpecPart> old = spec.getOption("-all");
    // Differs from "-all" only in case, so it takes over position 0 and the count stays at two.
    spec.addOption(OptionCommandSpecPart("-ALL", true, "", false, "Other."));
    ASSERT_EQ(spec.getOptions().size(), 2u);
    EXPECT_EQ(spec.getOptions().at(0)->getName(), "-ALL");
    EXPECT_TRUE(old.expired());
    EXPECT_THROW(spec.getOptions().at(2), std::out_of_range);

    // Puts back the part with the alias "-a", so that the next check proves lookups go by name and
    // not by alias.
    spec.addOption(standard::ALL);
    EXPECT_FALSE(spec.hasOption("-a"));
    EXPECT_TRUE(spec.getOption("-OUTPUT"));

    spec.addTarget(standard::HELP);
    // The list a part is added to does not change its kind: an option placed among the targets
    // remains an Option.
    EXPECT_EQ(spec.getTarget("-help")->getTokenType(), Option);
    spec.addOption("-x", false, "", false, "X.", "-y");
    EXPECT_TRUE(spec.getOption("-x")->acceptsValue());
    EXPECT_EQ(spec.getOption("-x")->getAlias(), "-y");
    EXPECT_EQ(spec.getOption("-x")->getTokenType(), Option);
    spec.addProperty("Name", false, "name", true, "N.");
    EXPECT_EQ(spec.getProperty("name")->getTokenType(), Property);
}

TEST(CommandSpecList, FreeOperations) {
    // All three share id 1, and a and aTwin also have equal contents at first, so only the
    // object's address can tell them apart.
    auto a = std::make_shared<CommandSpec>(1, "A", "show", "");
    auto b = std::make_shared<CommandSpec>(1, "B", "show", "");
    auto aTwin = std::make_shared<CommandSpec>(1, "A", "show", "");
    a->addOption(standard::ALL);
    b->addTarget(standard::SSD);
    CommandSpecList list;
    appendUnique(list, a);
    appendUnique(list, a);
    appendUnique(list, aTwin);
    // The second a is refused as the same object, while aTwin is accepted although it looks the
    // same.
    EXPECT_EQ(list.size(), 2u);
    // Only b is new, which makes the list a, aTwin, b.
    appendAllUnique(list, {a, b});
    ASSERT_EQ(list.size(), 3u);
    // Where ids repeat, the first match in list order wins.
    EXPECT_EQ(findById(list, 1), a);
    EXPECT_EQ(findById(list, 2), nullptr);
    EXPECT_TRUE(containsId(list, 1));
    EXPECT_TRUE(anyHasOption(list, "-ALL"));
    EXPECT_TRUE(anyHasTarget(list, "-ssd"));
    EXPECT_FALSE(anyHasProperty(list, "-ssd"));
    EXPECT_EQ(withOption(list, "-all"), CommandSpecList{a});
    EXPECT_EQ(withTarget(list, "-ssd"), CommandSpecList{b});
    const CommandSpecList none;
    // An empty list is valid input: the questions answer false and the filters return an empty
    // list.
    EXPECT_FALSE(anyHasOption(none, "-all"));
    EXPECT_TRUE(withProperty(none, "Name").empty());
}

TEST(StandardParts, WholeTable) {
    // Refers to the standard part itself instead of a copy, so the checks read the shared
    // constant.
    struct Row {
        const CommandSpecPart& part;
        const char* name;
        const char* alias;
        TokenType kind;
        bool required;
        const char* value;
        bool valueRequired;
        bool noValue;
        const char* help;
    };
    // The variants with a required part differ from their plain twins in that flag alone. The
    // "-ssd" and "-namespace" rows have both value flags false, which means that a value is
    // accepted but may be left out.
    const Row rows[] = {
        {standard::ALL, "-all", "-a", Option, false, "", false, true, "Display all possible attributes."},
        {standard::DISPLAY, "-display", "", Option, false, "Property1,...", true, false,
         "Specify which attributes are displayed."},
        {standard::FORCE, "-force", "-f", Option, false, "", false, true, "Force the operation"},
        {standard::OUTPUT, "-output", "", Option, false, "text|json", true, false,
         "Change the output format. One of \"text\", or \"json\"."},
        {standard::HELP, "-help", "-h", Option, false, "", false, true, "Display help for the command."},
        {standard::SOURCE, "-source", "", UNKNOWN, false, "path", true, false, "Path to the source file."},
        {standard::SOURCE_REQUIRED, "-source", "", UNKNOWN, true, "path", true, false, "Path to the source file."},
        {standard::DESTINATION, "-destination", "", UNKNOWN, false, "path", true, false,
         "Path to the destination file."},
        {standard::DESTINATION_REQUIRED, "-destination", "", UNKNOWN, true, "path", true, false,
         "Path to the destination file."},
        {standard::SSD, "-ssd", "", Option, false, "SSD identifier", false, false,
         "Device index, serial number, or physical path."},
        {standard::SSD_REQUIRED, "-ssd", "", Option, true, "SSD identifier", false, false,
         "Device index, serial number, or physical path."},
        {standard::NAMESPACE, "-namespace", "", Option, false, "Namespace", false, false, "Namespace value."},
        {standard::VERB, "Verb", "", Property, false, "verb", true, false, "Commands with verb to show help on."},
        {standard::NAME, "Name", "", Property, false, "name", true, false, "Commands to show help on."},
    };
    for (const auto& row : rows) {
        // Adds the part's name to a failure message, since the checks below look the same for
        // every row.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.part.getName(), row.name);
        EXPECT_EQ(row.part.getAlias(), row.alias);
        EXPECT_EQ(row.part.getTokenType(), row.kind);
        EXPECT_EQ(row.part.isRequired(), row.required);
        EXPECT_EQ(row.part.getValue(), row.value);
        EXPECT_EQ(row.part.isValueRequired(), row.valueRequired);
        // The column holds the opposite of what the method returns, hence the negation.
        EXPECT_EQ(row.part.acceptsValue(), !row.noValue);
        EXPECT_EQ(row.part.getHelp(), row.help);
    }
    const std::vector<std::string> words = {
        standard::VERB_SHOW,    standard::VERB_START,  standard::VERB_CREATE, standard::VERB_DUMP,
        standard::VERB_SET,     standard::VERB_LOAD,   standard::VERB_DELETE, standard::VERB_HELP,
        standard::VERB_VERSION, standard::VERB_RESET,  standard::VERB_UPDATE, standard::OUTPUT_TEXT,
        standard::OUTPUT_XML,   standard::OUTPUT_JSON, standard::OUTPUT_CSV,  standard::NO_RESULTS};
    // The two lists are compared by position, so a new word must be added at the same place in
    // both. The extra parentheses stop the preprocessor from splitting the braced list at its
    // commas.
    EXPECT_EQ(words,
              (std::vector<std::string>{"show", "start", "create", "dump", "set", "load", "delete", "help", "version",
                                        "reset", "update", "text", "xml", "json", "csv", "No results"}));
}

} // namespace
} // namespace plugin::cli
