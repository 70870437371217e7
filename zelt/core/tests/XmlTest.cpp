/*
 * Builds small element trees, writes them to text, parses text back and compares the results as
 * exact strings, so attribute order, child order and escaping are all pinned down. The tree
 * classes come first, then the parser with tables of input it must accept or refuse, then the
 * conversion of attributes, payloads and statuses to and from elements. Tests that need a nested
 * tree call sampleTree, which builds a fresh one each time, so changes made by one test do not
 * reach another.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlParser.h"

using namespace zelt::core;
using namespace zelt::core::xml;

namespace {

// The Index values 0, 1 and 2 differ so that a test can tell which element a property came from.
// Ownership of each part moves into its parent, so a part has to be filled before it is added.
std::unique_ptr<XmlObject> sampleTree() {
    // <Object name="root"> P(Index) List[Object(item) { P(Index) }] Object(child) { P(Index), Object(grand) }
    auto root = std::make_unique<XmlObject>();
    root->setAttribute("name", "root");
    root->addProperty("Index", "0");
    auto list = std::make_unique<XmlList>();
    list->setAttribute("name", "items");
    auto item = std::make_unique<XmlObject>();
    item->setAttribute("name", "item");
    item->addProperty("Index", "1");
    list->addObject(std::move(item));
    root->addList(std::move(list));
    auto child = std::make_unique<XmlObject>();
    child->addProperty("Index", "2");
    auto grand = std::make_unique<XmlObject>();
    grand->setAttribute("name", "grand");
    child->addObject(std::move(grand));
    // The first argument becomes the child's name attribute, which is why child gets no
    // setAttribute call of its own.
    root->addObject("child", std::move(child));
    return root;
}

} // namespace

// Attributes are written in key order, whatever order they were given in: the constructor takes
// name, description, value, yet description comes out first. Children are grouped as Properties,
// Lists, Objects, and Properties keep the order in which they were added, so B stays before A.
TEST(Xml, TextFormHasNoWhiteSpaceAndKeyOrder) {
    XmlObject empty;
    EXPECT_EQ(empty.write(), "<Object></Object>");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(XmlMessage().write(), "<Message></Message>");
    EXPECT_EQ(XmlList().write(), "<List></List>");
    EXPECT_EQ(XmlProperty().write(), "<Property/>");

    XmlObject object("n", "d", "v");
    EXPECT_FALSE(object.isEmpty());
    // addProperty strips blanks, tabs and control characters from the value, giving "spacedvalue".
    // setAttribute does not strip white space, as the escaping test below shows, so the two are
    // not interchangeable.
    object.addProperty("B", " spaced\tvalue \x01");
    // With three arguments the second is the description and the value moves to third place; with
    // two, the second is the value.
    object.addProperty("A", "unit", "1");
    object.addList(std::make_unique<XmlList>());
    object.addObject(std::make_unique<XmlObject>());
    EXPECT_EQ(object.write(), "<Object description=\"d\" name=\"n\" value=\"v\">"
                              "<Property name=\"B\" value=\"spacedvalue\"/>"
                              "<Property description=\"unit\" name=\"A\" value=\"1\"/>"
                              "<List></List><Object></Object></Object>");
    // textSize counts the element's own text only. The XML declaration is put in front by
    // Strings::toString and is not part of write().
    EXPECT_EQ(object.textSize(), object.write().size());
    EXPECT_EQ(Strings::toString(object).rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?><Object description=", 0), 0u);

    // An Object with only a child is not empty.
    XmlObject parent;
    parent.addObject(std::make_unique<XmlObject>());
    EXPECT_FALSE(parent.isEmpty());
}

// Each value is set raw, written, and parsed back. For text that XML can carry, readBack equals
// value; for the rest the replacement is permanent, and readBack holds the replacement characters.
TEST(Xml, EscapingRoundTrips) {
    struct Row {
        std::string value, written, readBack;
    };
    // Bytes that are not UTF-8 are replaced one by one, so the three bytes of the surrogate ED A0
    // 80 give three replacement characters. EF BF BE is a well-formed sequence for U+FFFE, a
    // character XML forbids, so its three bytes give just one.
    const std::string fffd = "\xEF\xBF\xBD";
    const Row rows[] = {
        {"a&b", "a&amp;b", "a&b"},
        {"<tag>", "&lt;tag&gt;", "<tag>"},
        {"\"'", "&quot;&apos;", "\"'"},
        {"line\nbreak\ttab\r", "line&#10;break&#9;tab&#13;", "line\nbreak\ttab\r"},
        {"K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x92\xBE", "K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x92\xBE",
         "K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x92\xBE"}, // UTF-8 unchanged
        // What XML 1.0 cannot carry becomes U+FFFD: control characters, bytes that are not
        // UTF-8 (a lone byte, a cut sequence, an overlong form, a surrogate) and U+FFFE.
        {"a\x01"
         "b\x1F",
         "a" + fffd + "b" + fffd, "a" + fffd + "b" + fffd},
        {"\xFF\xC3", fffd + fffd, fffd + fffd},
        {"\xC0\xAFx", fffd + fffd + "x", fffd + fffd + "x"},
        {"\xED\xA0\x80", fffd + fffd + fffd, fffd + fffd + fffd},
        {"\xEF\xBF\xBE!", fffd + "!", fffd + "!"},
    };
    for (const auto& row : rows) {
        XmlProperty p;
        p.setAttribute("value", row.value);
        std::string text = p.write();
        EXPECT_EQ(text, "<Property value=\"" + row.written + "\"/>");
        // The size has to include the escapes: for "a&b" the text is 27 characters, as the value
        // takes 7 once & has become &amp;.
        EXPECT_EQ(text.size(), p.textSize());
        auto parsed = XmlConverter::toXml(Strings::toString(p));
        ASSERT_NE(parsed, nullptr) << text;
        EXPECT_EQ(parsed->getAttribute("value"), row.readBack);
    }
    XmlProperty nul;
    // The explicit length 3 is needed because a plain literal would end at the NUL. Unlike other
    // control characters, NUL leaves no replacement character behind.
    nul.setAttribute("value", std::string("a\0b", 3));
    EXPECT_EQ(nul.write(), "<Property value=\"ab\"/>"); // NUL dropped

    auto tree = sampleTree();
    // write() gives no XML declaration, so this also shows that the parser does not require one.
    auto again = XmlConverter::toXml(tree->write());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->write(), tree->write());
}

// The depth counts levels including the starting element, so 1 reaches the root alone. A property
// is tested together with its owner and uses up no level, while a List takes a level of its own
// and its items the next one.
TEST(Xml, FindFollowsTheDepthRules) {
    auto root = sampleTree();
    struct Row {
        std::string tag, key, value;
        int depth;
        std::vector<std::string> names; // name attribute (or value for Properties) of each match, in order
    };
    // Take the Index rows. At depth 1 the root yields "0". At depth 2 child is reached as well,
    // and because Objects are visited before the owner's own Properties, the result is "2", "0".
    // At depth 3 the list's item adds "1" between them, since Lists come after Objects. An empty
    // tag matches any kind, and a depth beyond the tree, such as 9, does no harm.
    const Row rows[] = {
        {"Object", "", "", 0, {}}, // depth 0: nothing, not even the root
        {"Object", "", "", 1, {"root"}},
        {"Object", "", "", 2, {"root", "child"}}, // list items are one level deeper
        {"Object", "", "", 3, {"root", "child", "grand", "item"}}, // Objects, then Lists, then Properties
        {"Property", "name", "Index", 0, {}},
        {"Property", "name", "Index", 1, {"0"}}, // properties match at any depth reached
        {"Property", "name", "Index", 2, {"2", "0"}},
        {"Property", "name", "Index", 3, {"2", "1", "0"}},
        {"List", "name", "items", 1, {}},
        {"List", "name", "items", 2, {"items"}},
        {"", "name", "grand", 9, {"grand"}},
        {"Object", "missing", "", 1, {"root"}}, // an absent attribute reads as ""
    };
    for (const auto& row : rows) {
        auto found = root->find(row.tag, row.key, row.value, row.depth);
        std::vector<std::string> names;
        // Matching properties all share the name Index, so they are told apart by value; other
        // elements are told apart by name.
        for (const auto& e : found)
            names.push_back(e->getTag() == "Property" ? e->getAttribute("value") : e->getAttribute("name"));
        EXPECT_EQ(names, row.names) << row.tag << " " << row.value << " depth " << row.depth;
    }
    // A Property tests itself even at depth 0; matches are deep copies.
    XmlProperty lone;
    lone.setAttribute("name", "x");
    EXPECT_EQ(lone.find("Property", "name", "x", 0).size(), 1u);
    auto copies = root->find("Object", "name", "child", 2);
    ASSERT_EQ(copies.size(), 1u);
    // Equal text shows that the copy brings along the whole subtree, here the Index property and
    // grand, not only the element's attributes.
    EXPECT_EQ(copies[0]->write(), root->getObjects()[0]->write());
}

// Despite its name, setAttributes takes away properties whose names are listed. In each Object it
// reaches, one property goes per listed name, the earliest first.
TEST(Xml, SetAttributesRemovesFirstMatchesButNotInsideLists) {
    auto root = sampleTree();
    root->addProperty("Index", "again");
    // The root holds Index twice, "0" and then "again", so one call leaves "again". The child's
    // single Index goes too, because nested Objects are entered.
    root->setAttributes({"Index"});
    EXPECT_EQ(root->getProperties().size(), 1u);
    EXPECT_EQ(root->getProperties()[0]->getAttribute("value"), "again");
    EXPECT_TRUE(root->getObjects()[0]->getProperties().empty());
    EXPECT_EQ(root->getLists()[0]->getObjects()[0]->getProperties().size(), 1u); // lists are not entered

    XmlMessage message;
    message.addProperty("A", "1");
    // B is not present, and a name without a match is simply passed over.
    message.setAttributes({"A", "B"});
    EXPECT_TRUE(message.getProperties().empty());
}

// The copy must share no nodes with its source and must stay a Message rather than turn into a
// plain Object.
TEST(Xml, CloneIsDeepAndKeepsTheKind) {
    XmlMessage message;
    message.addObject("o", std::make_unique<XmlObject>());
    std::unique_ptr<XmlMessage> copy(message.clone());
    EXPECT_EQ(copy->getTag(), "Message");
    EXPECT_EQ(copy->write(), message.write());
    // Changing the source after copying would show up in the copy if the child were shared; the
    // copy still reads "o".
    message.getObjects()[0]->setAttribute("name", "changed");
    EXPECT_EQ(copy->getObjects()[0]->getAttribute("name"), "o");
    // Cloning through a base reference must still give the derived kind, so code that knows only
    // XmlElement can copy any tree without losing the type.
    std::unique_ptr<XmlElement> asBase(static_cast<const XmlElement&>(message).clone());
    EXPECT_NE(dynamic_cast<XmlMessage*>(asBase.get()), nullptr);
}

// Elements are kept only where the tree has a place for them. An unknown element goes with
// everything inside it, a List keeps Objects but not Properties, and a Property keeps no children.
// Text, CDATA, comments and processing instructions are read past, as is the byte order mark at
// the start.
TEST(Xml, ParseKeepsTheTreeSubsetAndDropsTheRest) {
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- reply -->\n"
        "<Message type='reply'>\n  text is skipped &amp; checked\n"
        "  <Object name=\"status\" category=\"status\"><Property name=\"Code\" value=\"0\"/></Object>\n"
        "  <Unknown a=\"1\"><Object name=\"dropped\"/></Unknown>\n"
        "  <List name=\"l\"><Property name=\"dropped\"/><Object name=\"kept\"/></List>\n"
        "  <Property name=\"p\" value=\"&#x41;&#66;\"><Object name=\"dropped\"/></Property>\n"
        "  <![CDATA[ <not/> ]]><?pi data?>\n"
        "</Message>\n<!-- end -->\n";
    auto root = XmlConverter::toXml(text);
    ASSERT_NE(root, nullptr);
    auto* message = dynamic_cast<XmlMessage*>(root.get());
    ASSERT_NE(message, nullptr);
    // Source order is not kept between kinds: the status Object came first in the input but is
    // written last, after the Property and the List. The references &#x41; and &#66; are the codes
    // 65 and 66, hence "AB", and the single quotes around reply come back as double ones.
    EXPECT_EQ(message->write(),
              "<Message type=\"reply\"><Property name=\"p\" value=\"AB\"/>"
              "<List name=\"l\"><Object name=\"kept\"></Object></List>"
              "<Object category=\"status\" name=\"status\"><Property name=\"Code\" value=\"0\"/></Object></Message>");

    // The root's tag decides which class is created, and a self-closing root is accepted. The
    // temporary tree lives until the end of the statement, long enough for the cast to look at it.
    EXPECT_NE(dynamic_cast<XmlList*>(XmlConverter::toXml("<List/>").get()), nullptr);
    EXPECT_NE(dynamic_cast<XmlProperty*>(XmlConverter::toXml("<Property a=\"1\" />").get()), nullptr);
    auto plainObject = XmlConverter::toXml("<Object></Object>");
    ASSERT_NE(plainObject, nullptr);
    EXPECT_EQ(dynamic_cast<XmlMessage*>(plainObject.get()), nullptr);
}

// Forty different names go past the point where the duplicate check changes its method, so names
// must be neither lost nor wrongly reported as repeats on either side of it.
TEST(Xml, ParseKeepsEveryAttributeOfALongTag) {
    std::string text = "<Object";
    for (int i = 0; i < 40; ++i) text += " k" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    text += "/>";
    const auto parsed = XmlConverter::toXml(text);
    ASSERT_NE(parsed, nullptr);
    ASSERT_EQ(parsed->getAttributes().size(), 40u);
    EXPECT_EQ(parsed->getAttribute("k0"), "0");
    EXPECT_EQ(parsed->getAttribute("k39"), "39");
}

// Each row must fail with a reason in the error, and not merely with a null tree.
TEST(Xml, ParseRejectsMalformedInput) {
    std::string deep;
    // All 300 elements are closed properly, so the nesting is the only thing wrong with this text.
    for (int i = 0; i < 300; ++i) deep += "<Object>";
    for (int i = 0; i < 300; ++i) deep += "</Object>";
    // A tag's first names are checked in place and later ones in a set: repeats on both sides.
    std::string manyNames = "<Object";
    for (int i = 0; i < 12; ++i) manyNames += " a" + std::to_string(i) + "=\"v\"";
    // The repeats cover three places: a1 again after three names, a10 again after twelve, and a0,
    // the very first name, again after twelve. The last would slip through if names checked in
    // place were not also known to the later check.
    const std::string repeatInPlace = "<Object a0=\"v\" a1=\"v\" a2=\"v\" a1=\"w\"/>";
    const std::string repeatLate = manyNames + " a10=\"w\"/>";
    const std::string repeatEarlyNameLate = manyNames + " a0=\"w\"/>";
    // One row holds a raw NUL and therefore gives its length, 16; without it the string would end
    // in the middle of the tag and be refused for being cut short instead.
    const std::string rows[] = {
        repeatInPlace,
        repeatLate,
        repeatEarlyNameLate,
        "",
        "garbage",
        "<Device/>", // root of another kind
        "<Object>", // unterminated
        "<Object></List>", // mismatched end tag
        "<Object a=\"1\" a=\"2\"/>", // duplicate attribute
        "<Object a=1/>", // unquoted value
        "<Object a=\"x<y\"/>", // '<' in a value
        "<Object a=\"&bogus;\"/>", // unknown entity
        "<Object a=\"&#0;\"/>", // invalid character reference
        "<Object a=\"&#x110000;\"/>",
        "<Object a=\"&amp\"/>", // unterminated reference
        "<Object a=\"1\"b=\"2\"/>", // no blank between attributes
        "<Object/><Object/>", // two roots
        "<Object/>trailing",
        "<!DOCTYPE x [<!ENTITY e \"boom\">]><Object/>", // no document types
        "<Object><!-- a -- b --></Object>",
        "<Object>&lol;</Object>", // bad reference in skipped text
        "<Object a=\"&#1;\"/>", // references to characters XML forbids
        "<Object a=\"&#x1F;\"/>",
        "<Object a=\"&#xFFFE;\"/>",
        std::string("<Object a=\"\0x\"/>", 16), // raw NUL and control bytes
        "<Object a=\"\x01\"/>",
        "<Object>\x1B</Object>",
        "<Object a=\"\xFF\"/>", // not UTF-8
        "<Object a=\"\xC3\"/>",
        "<Object a=\"\xED\xA0\x80\"/>",
        "<Object _a\xEF\x9B\xBB=\"1\"/>", // a name character outside XML's ranges
        "<Object \xC2\xB7"
        "a=\"1\"/>", // one that cannot start a name
        deep, // nested too deeply
    };
    for (const auto& text : rows) {
        xml::ParseError error;
        EXPECT_EQ(xml::parseDocument(text, error), nullptr) << text.substr(0, 60);
        EXPECT_FALSE(error.reason.empty());
        // XmlConverter must refuse the same texts, though it reports failure by null alone.
        EXPECT_EQ(XmlConverter::toXml(text), nullptr);
    }
}

// The middle dot, C2 B7, is allowed inside a name; the table above refuses it as the first
// character. The literals are split before b, which the hex escape would otherwise take in.
TEST(Xml, ParseAcceptsNamesBeyondAscii) {
    const auto parsed = XmlConverter::toXml("<Object K\xC3\xA4se=\"1\" a\xC2\xB7"
                                            "b=\"2\"/>");
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->getAttribute("K\xC3\xA4se"), "1");
    EXPECT_EQ(parsed->getAttribute("a\xC2\xB7"
                                   "b"),
              "2");
}

TEST(XmlConverter, AttributeStatusAndBytes) {
    Attribute def("Temperature", "Temperature", Attribute::uint16Type());
    // The size is that of the value in bytes, 2 for a uint16, and has nothing to do with the three
    // digits of "300". No description is written while it is empty.
    auto plain = XmlConverter::attributeToXml(Attribute(def, uint16_t(300)));
    EXPECT_EQ(plain->write(),
              "<Property category=\"attribute\" displayName=\"Temperature\" name=\"Temperature\" size=\"2\" "
              "type=\"uint16\" value=\"300\"/>");
    def.setDescription("Kelvin");
    // A definition without a value keeps its type but reports size 0 and an empty value.
    EXPECT_EQ(XmlConverter::attributeToXml(def)->write(),
              "<Property category=\"attribute\" description=\"Kelvin\" displayName=\"Temperature\" "
              "name=\"Temperature\" size=\"0\" type=\"uint16\" value=\"\"/>");

    const uint8_t bytes[] = {0x00, 0xAB, 0x10};
    // Each byte becomes two upper-case hex digits without separators, leading zero included. The
    // size counts the 3 bytes, not the 6 digits.
    EXPECT_EQ(XmlConverter::bytesToXml(bytes, 3)->write(),
              "<Property category=\"payload\" displayName=\"payload\" name=\"payload\" size=\"3\" "
              "type=\"bytepointer\" value=\"00AB10\"/>");
    auto empty = XmlConverter::payloadToXml(Payload());
    EXPECT_EQ(empty->getAttribute("size"), "0");
    EXPECT_EQ(empty->getAttribute("value"), "");

    EXPECT_EQ(XmlConverter::statusToXml(Status::invalidInput())->write(),
              "<Object category=\"status\"><Property name=\"Category\" value=\"11\"/>"
              "<Property name=\"Code\" value=\"6\"/><Property name=\"Message\" value=\"Invalid input\"/></Object>");
}

TEST(XmlConverter, XmlToAttributeCollection) {
    auto root = XmlConverter::toXml(
        "<Object>"
        "<Property category=\"attribute\" name=\"Count\" displayName=\"Count\" type=\"uint32\" size=\"4\" value=\"7\"/>"
        "<Property category=\"attribute\" name=\"Count\" displayName=\"Count\" type=\"uint32\" size=\"4\" value=\"8\"/>"
        "<Property category=\"attribute\" name=\"Odd\" type=\"uint8\" value=\"not a number\" description=\"u\"/>"
        "<Property category=\"payload\" name=\"Skipped\"/>"
        "<Object><Property category=\"attribute\" name=\"Nested\" type=\"string\" value=\"x\"/></Object>"
        "</Object>");
    ASSERT_NE(root, nullptr);
    // Only Properties directly under the element with category "attribute" count. The payload and
    // the one in the nested Object are left out, and the two named Count become one entry, which
    // leaves 2.
    auto collection = XmlConverter::xmlToAttributeCollection(*root);
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->size(), 2u);
    // The lookup ignores case: "count" finds Count.
    EXPECT_EQ(collection->find("count")->toString(), "8"); // the later one replaces
    const Attribute* odd = collection->find("Odd");
    ASSERT_NE(odd, nullptr);
    // A value that does not fit its declared type is not dropped: the declared uint8 gives way to
    // string so that the text survives.
    EXPECT_EQ(odd->getTypeName(), "string"); // kept as the reply's text
    EXPECT_EQ(odd->toString(), "not a number");
    EXPECT_EQ(odd->getDescription(), "u");

    XmlProperty property;
    // An element that is not an Object gives an empty collection rather than null, even a
    // Property, which is not taken as an attribute itself.
    EXPECT_EQ(XmlConverter::xmlToAttributeCollection(property)->size(), 0u);
    EXPECT_EQ(XmlConverter::xmlToAttributeCollection(XmlList())->size(), 0u);

    // attributeToXml and back keeps name, type and value.
    Attribute def("Serial", "Serial Number", "string");
    auto xmlText = XmlConverter::attributeToXml(Attribute(def, "S3N-\"1\"&"))->write();
    // The Object wrapper is needed because a bare Property would yield nothing. The parsed tree is
    // gone once this statement ends, so the collection must hold its own values to be read on the
    // next line.
    auto back = XmlConverter::xmlToAttributeCollection(*XmlConverter::toXml("<Object>" + xmlText + "</Object>"));
    EXPECT_EQ(back->getStringAttribute(def), "S3N-\"1\"&");
}
