/*
 * Exercises the engine on three tiny families whose rows are small enough to trace by hand. Most
 * tests build a device, let the engine choose a row or write its columns, and compare the result
 * with literal expectations; the table of cases also compares the indexed choice with the ordered
 * walk, and the full result with the reference evaluator. Fixture order matters, because a later
 * family overwrites keys an earlier one wrote. The last test covers the attribute collection
 * itself: byte order, replacement and integer reads.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ReferenceEvaluator.h"
#include "TableTestSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"

// The engine on small fixture families: test data in the tables' shape, not product data.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using testing::attributes;
using testing::deviceWith;
using testing::has;
using testing::text;
namespace attr = zelt::core::attributes;
namespace ps = ProductStrings;

// Family "A" (number 1): exact, prefix, pattern, TCG and firmware tests.
constexpr Test testsA[] = {
    // row 1: a prefix, then an exact test
    {Kind::Prefix, Subject::Model, "ab*", {}, false},
    {Kind::Exact, Subject::Model, "EXACT ONE", {}, false},
    // row 2: shadowed by row 1's prefix for "AB*..." models; its own exact test
    {Kind::Prefix, Subject::Model, "AB*C", {}, false},
    {Kind::Exact, Subject::Model, "ABC\0X"sv, {}, false},
    // row 3: pattern
    {Kind::ExactAndPattern, Subject::Model, "PATTERNED", "S[0-9]{3}", false},
    {Kind::ExactAndPattern, Subject::Model, "BROKEN", "S[0-9", false},
    // row 4: TCG
    {Kind::ExactAndTcg, Subject::Model, "SELF ENCRYPTING", {}, true},
    // row 5: the same model without TCG, and a firmware prefix
    {Kind::ExactAndTcg, Subject::Model, "SELF ENCRYPTING", {}, false},
    {Kind::Prefix, Subject::Firmware, "fwx", {}, false},
    // row 6: a serial prefix; a lower-case exact literal can never match
    {Kind::Prefix, Subject::Serial, "SN-", {}, false},
    {Kind::Exact, Subject::Model, "lower", {}, false},
};
// Each row starts with the index of its first test and its test count: {2, 2, ...} owns testsA[2]
// and testsA[3]. The ranges must follow the array without gap or overlap, so a test inserted above
// shifts every later start. The two flags are LSI and then MultiComponentDevice.
constexpr Row rowsA[] = {
    {0, 2, "Alpha One", ps::Generic, {}, false, false, ps::ATA, {}},
    {2, 2, "Alpha Two", ps::oemCustomer[3], "cfg-a2", true, false, ps::ATA, ps::M_2},
    {4, 2, "Alpha Three", {}, {}, false, true, ps::NVMe, {}},
    {6, 1, "Alpha Four", {}, {}, false, false, ps::ATA, {}},
    {7, 2, "Alpha Five", ps::oemCustomer[4], {}, false, false, ps::ATA, ps::_2_5in},
    {9, 2, "Alpha Six", {}, {}, false, false, ps::SCSI, {}},
};
// The family number is 1-based and selects the Product text: family 1 writes familyCodeName[0].
constexpr Family fixtureA{1, testsA, rowsA};

// Family "B" (number 2): later in order, writes some of A's keys for the same model.
constexpr Test testsB[] = {
    {Kind::Exact, Subject::Model, "EXACT ONE", {}, false},
    {Kind::Prefix, Subject::Model, "", {}, false}, // an empty prefix holds for every text
};
// Beta One has no OEM, so for "EXACT ONE" the OEM from family A survives, while its ConfigID is
// added and the shared columns are replaced.
constexpr Row rowsB[] = {
    {0, 1, "Beta One", {}, "cfg-b1", false, false, ps::NVME, {}},
    {1, 1, "Beta Any", {}, {}, false, false, ps::SXP, {}},
};
constexpr Family fixtureB{2, testsB, rowsB};

// A family with neither tests nor rows must pass through the catalogue without effect.
constexpr Family fixtureEmpty{3, {}, {}};

const Family* const fixtureFamiliesA[] = {&fixtureA};
// Array order is matching order, so B writes after A and wins on the keys both write.
const Family* const fixtureFamiliesAB[] = {&fixtureA, &fixtureB, &fixtureEmpty};

Subjects subjectsOf(const zelt::core::Device& device) { return Subjects::read(device.getAttributes()); }

// The row the ordered walk and the index agree on (1-based, 0 for none).
int rowFor(const zelt::core::Device& device) {
    static const Catalogue catalogue(fixtureFamiliesA);
    const Subjects subjects = subjectsOf(device);
    // The walk returns a 0-based row, or -1 when none holds; the + 1 below turns that into the
    // 1-based numbers used in the cases.
    const int walked = chooseRow(fixtureA, subjects);
    // The first argument is the family's position in the catalogue, not its family number:
    // fixtureA has number 1 but position 0.
    EXPECT_EQ(catalogue.chooseRow(0, subjects), walked);
    return walked + 1;
}

// Passing pointer and length gives the value exactly these bytes, which allows an empty value or a
// lone NUL; setStringAttribute would add a terminating NUL.
zelt::core::Device withModelBytes(const std::string& bytes) {
    zelt::core::Device device;
    device.addAttribute(zelt::core::Attribute(attr::ModelNumber(), bytes.data(), int(bytes.size())));
    return device;
}

// The row is the expected 1-based row of fixtureA, with 0 for no match.
struct Case {
    const char* name;
    zelt::core::Device device;
    int row;
};

TEST(ModelTableEngine, ChoosesTheFirstRowWithATestThatHolds) {
    zelt::core::Device underLowerKey;
    underLowerKey.addAttribute(zelt::core::Attribute(
        zelt::core::Attribute("modelnumber", "Model Number", zelt::core::Attribute::stringType()), "exact one"s));
    zelt::core::Device nvmePlaceholder; // the NVMe finder's one-byte boolean before identify
    nvmePlaceholder.getAttributes().setBooleanAttribute(attr::ModelNumber(), true);

    // The subjects are upper-cased before comparison. A prefix literal may be in either case, so
    // "ab*" takes "AB*XYZ", but an exact literal is compared as written, so "lower" never matches.
    // "AB*C" satisfies the prefixes of rows 1 and 2 and goes to row 1, the earlier. An absent TCG
    // attribute counts as false: "SELF ENCRYPTING" then fails row 4 and falls to row 5.
    const std::vector<Case> cases = {
        // the model attribute
        {"absent", zelt::core::Device(), 0},
        {"empty value", withModelBytes(""), 0},
        {"one NUL byte", withModelBytes("\0"s), 0},
        {"NVMe finder placeholder", std::move(nvmePlaceholder), 0},
        {"exact", deviceWith("EXACT ONE"), 1},
        {"exact in lower case", deviceWith("exact one"), 1},
        {"under a lower-case key", std::move(underLowerKey), 1},
        {"leading blank", deviceWith(" EXACT ONE"), 0},
        {"trailing blank", deviceWith("EXACT ONE "), 0},
        {"embedded NUL is not the end", deviceWith("ABC"), 0},
        {"bytes after a NUL count", deviceWith("EXACT ONE\0X"s), 0},
        {"embedded NUL equal bytes", deviceWith("ABC\0X"s), 2},
        {"byte 0x80 and above unchanged", deviceWith("EXACT ONE\xe9"), 0},
        {"lower-case literal never matches", deviceWith("lower"), 0},
        // prefix
        {"prefix equal", deviceWith("AB*"), 1},
        {"prefix longer", deviceWith("AB*XYZ"), 1},
        {"prefix one shorter", deviceWith("AB"), 0},
        {"prefix on a lower-case model", deviceWith("ab*x"), 1},
        {"star is an ordinary character", deviceWith("ABX"), 0},
        {"prefix found later inside", deviceWith("XAB*"), 0},
        {"shadowed row's prefix goes to the earlier row", deviceWith("AB*C"), 1},
        // pattern
        {"pattern whole match", deviceWith("PATTERNED", "s123"), 3},
        {"pattern partial match fails", deviceWith("PATTERNED", "S1234"), 0},
        {"pattern without serial", deviceWith("PATTERNED"), 0},
        {"malformed pattern is false", deviceWith("BROKEN", "S[0-9"), 0},
        // TCG
        {"TCG absent", deviceWith("SELF ENCRYPTING"), 5},
        {"TCG false", deviceWith("SELF ENCRYPTING", "", "", false), 5},
        {"TCG true", deviceWith("SELF ENCRYPTING", "", "", true), 4},
        // other subjects
        {"firmware prefix takes another model", deviceWith("SOMETHING ELSE", "", "fwx.1"), 5},
        {"serial prefix", deviceWith("ANY", "sn-0001"), 6},
        {"serial prefix after an earlier row's exact", deviceWith("EXACT ONE", "SN-1"), 1},
    };
    const Catalogue both(fixtureFamiliesAB);
    for (const Case& c : cases) {
        // Names the case in any failure below, including one raised inside rowFor.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowFor(c.device), c.row);
        // Both fixture families through the catalogue end as the step-by-step reference does.
        zelt::core::Device engine = c.device, expected = c.device;
        both.matchAll(engine);
        reference::matchAll(fixtureFamiliesAB, expected);
        EXPECT_TRUE(reference::sameAttributes(engine, expected));
    }
}

// An empty value or a first byte of 2 reads as false and gives row 5; a first byte of 1 gives row
// 4 whatever follows it.
TEST(ModelTableEngine, TcgFlagIsTheFirstByteBeingOne) {
    auto withTcgBytes = [](const std::string& bytes) {
        zelt::core::Device device = deviceWith("SELF ENCRYPTING");
        device.addAttribute(zelt::core::Attribute(attr::TCGSupported(), bytes.data(), int(bytes.size())));
        return device;
    };
    EXPECT_EQ(rowFor(withTcgBytes("")), 5);
    EXPECT_EQ(rowFor(withTcgBytes("\x02")), 5);
    EXPECT_EQ(rowFor(withTcgBytes("\x01")), 4);
    // The s suffix keeps the second byte; as a plain literal the string would end at the NUL and
    // repeat the case above.
    EXPECT_EQ(rowFor(withTcgBytes("\x01\x00"s)), 4);
}

TEST(ModelTableEngine, WritesTheRowsColumnsInOrderAndKeepsWhatItDoesNotWrite) {
    // The model matches row 2 through its exact test "ABC\0X". Only the comparison is upper-cased:
    // the stored ModelNumber keeps its lower-case letters.
    zelt::core::Device device = deviceWith("abc\0x"s);
    // Stored keys are case-sensitive, so writing "OEM" adds a second entry beside "oem" and leaves
    // the earlier value alone.
    device.addAttribute(
        zelt::core::Attribute(zelt::core::Attribute("oem", "OEM", zelt::core::Attribute::stringType()), "earlier"s));
    matchFamily(fixtureA, device);
    EXPECT_EQ(attributes(device), (std::vector<std::pair<std::string, std::string>>{
                                      {"ConfigID", "cfg-a2"},
                                      {"FormFactor", "M_2"},
                                      {"Korvanta", "true"},
                                      {"LSI", "true"},
                                      {"ModelNumber", "abc\0x"s},
                                      {"OEM", std::string(ps::oemCustomer[3])},
                                      {"Product", std::string(ps::familyCodeName[0])},
                                      {"ProductFamily", "Alpha Two"},
                                      {"ProductProtocol", "ATA"},
                                      {"oem", "earlier"},
                                  }));

    // Optional columns a row does not have stay absent, or keep their value.
    zelt::core::Device plain = deviceWith("PATTERNED", "S001");
    // Row 3 has no form factor, so this preset value must survive the match.
    plain.setStringAttribute(attr::FormFactor(), "U_2");
    matchFamily(fixtureA, plain);
    EXPECT_FALSE(has(plain, "OEM"));
    EXPECT_FALSE(has(plain, "ConfigID"));
    EXPECT_FALSE(has(plain, "LSI"));
    EXPECT_EQ(text(plain, "FormFactor"), "U_2");
    EXPECT_TRUE(plain.getAttributes().getBooleanAttribute(attr::MultiComponentDevice()));
    EXPECT_EQ(text(plain, "ProductProtocol"), "NVMe");
}

TEST(ModelTableEngine, LaterFamilyWinsPerKeyAndEarlierKeysStay) {
    const Catalogue catalogue(fixtureFamiliesAB);
    zelt::core::Device device = deviceWith("EXACT ONE");
    catalogue.matchAll(device);
    // A's row 1 writes "Alpha One" and ATA first; B's row 1 then replaces both.
    EXPECT_EQ(text(device, "ProductFamily"), "Beta One");
    EXPECT_EQ(text(device, "Product"), ps::familyCodeName[1]);
    EXPECT_EQ(text(device, "ProductProtocol"), "NVME");
    EXPECT_EQ(text(device, "OEM"), "Generic"); // only family A wrote it
    EXPECT_EQ(text(device, "ConfigID"), "cfg-b1");

    // The same outcome as the families one after the other; twice is once.
    zelt::core::Device walked = deviceWith("EXACT ONE");
    for (const Family* f : catalogue.families()) matchFamily(*f, walked);
    EXPECT_EQ(attributes(device), attributes(walked));
    catalogue.matchAll(device);
    EXPECT_EQ(attributes(device), attributes(walked));
}

TEST(ModelTableEngine, AnUnrecognisedDeviceIsLeftAsItWas) {
    zelt::core::Device device = deviceWith("NOBODY", "S1", "F1", true);
    device.setStringAttribute(attr::FormFactor(), "x8");
    const auto before = attributes(device);
    // Only family A is used, because the empty prefix in family B would recognise this device too.
    const Catalogue catalogue(fixtureFamiliesA);
    catalogue.matchAll(device);
    matchFamily(fixtureA, device);
    EXPECT_EQ(attributes(device), before);
    EXPECT_FALSE(has(device, "Korvanta"));
}

TEST(ModelTableEngine, ReadingSubjectsChangesNothing) {
    zelt::core::Device device = deviceWith("exact one", "sn-x", "fwx", true);
    const auto before = attributes(device);
    // The upper-casing happens in the subjects; the device's own values must stay as they were.
    const Subjects subjects = subjectsOf(device);
    EXPECT_EQ(subjects.model, "EXACT ONE");
    EXPECT_EQ(subjects.serial, "SN-X");
    EXPECT_EQ(subjects.firmware, "FWX");
    EXPECT_TRUE(subjects.tcg);
    EXPECT_EQ(attributes(device), before);
}

TEST(ModelTableEngine, OverlappingRowRangesTakeTheOrderedWalk) {
    // Row 1 reuses row 2's test: the index cannot give the walk's order, so the walk decides.
    static constexpr model_tables::Test tests[] = {
        {Kind::Exact, Subject::Model, "SECOND", {}, false},
        {Kind::Exact, Subject::Model, "FIRST", {}, false},
    };
    // Row One owns test 1 and Row Two owns tests 0 and 1, so "FIRST" satisfies both rows and the
    // earlier must win, giving index 0. "SECOND" satisfies only test 0 and gives index 1.
    static constexpr Row rows[] = {
        {1, 1, "Row One", {}, {}, false, false, ps::ATA, {}},
        {0, 2, "Row Two", {}, {}, false, false, ps::ATA, {}},
    };
    static constexpr Family odd{7, tests, rows};
    const Family* const families[] = {&odd};
    const Catalogue catalogue(families);
    EXPECT_EQ(catalogue.chooseRow(0, subjectsOf(deviceWith("FIRST"))), 0);
    EXPECT_EQ(catalogue.chooseRow(0, subjectsOf(deviceWith("SECOND"))), 1);
    // An index past the last family is refused, never read from an unset place.
    EXPECT_THROW(catalogue.chooseRow(1, subjectsOf(deviceWith("FIRST"))), std::out_of_range);
}

TEST(ModelTableEngine, CommonOemIsTheOneEveryRowWrites) {
    // Fixture A's rows name different customers or none, so there is no common OEM and the result
    // is empty, as it is for a family without rows.
    EXPECT_EQ(commonOem(fixtureA), "");
    EXPECT_EQ(commonOem(fixtureEmpty), "");
    // The rows own no tests, since only their OEM column matters here.
    static constexpr Row rows[] = {
        {0, 0, "One", ps::oemCustomer[16], {}, false, false, ps::ATA, {}},
        {0, 0, "Two", ps::oemCustomer[16], {}, false, false, ps::ATA, {}},
    };
    static constexpr Family same{9, {}, rows};
    EXPECT_EQ(commonOem(same), ps::oemCustomer[16]);
}

// The collection operations the tables and the identifiers store through.
TEST(ModelTableEngine, CollectionSettersAndIntegerRead) {
    using zelt::core::Attribute;
    zelt::core::AttributeCollection c;
    // Returns the raw bytes under a key, with "absent" for a missing entry so that it cannot be
    // confused with an empty value.
    auto bytesOf = [&](const std::string& key) {
        const Attribute* a = c.find(key);
        return a == nullptr ? std::string("absent")
                            : std::string(reinterpret_cast<const char*>(a->getValue().data()), a->getValue().size());
    };
    c.setUInt16Attribute(attr::LBAFormat(), 0x1234);
    // Integers are stored low byte first: 0x1234 becomes 34 12.
    EXPECT_EQ(bytesOf("LBAFormat"), "\x34\x12");
    EXPECT_EQ(c.getIntegerAttribute(attr::LBAFormat()), 0x1234u);

    c.setBooleanAttribute(attr::LSI(), false);
    // Setting false stores a zero byte instead of removing the key, so contains and
    // getBooleanAttribute answer different questions.
    EXPECT_TRUE(c.contains(attr::LSI()));
    EXPECT_FALSE(c.getBooleanAttribute(attr::LSI()));
    EXPECT_EQ(bytesOf("LSI"), "\x00"s);

    // A one-byte value under a definition of a wider type keeps the definition's type name.
    c.setUInt8Attribute(attr::LBAFormat(), 7);
    EXPECT_EQ(bytesOf("LBAFormat"), "\x07");
    EXPECT_EQ(c.find("LBAFormat")->getTypeName(), attr::LBAFormat().getTypeName());
    EXPECT_EQ(c.size(), 2u); // set twice, one entry

    const std::string ten = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a";
    c.add(Attribute(attr::MaximumLBA(), ten.data(), int(ten.size())));
    // An integer read takes at most the first eight bytes, low byte first, so 09 and 0a are
    // ignored.
    EXPECT_EQ(c.getIntegerAttribute(attr::MaximumLBA()), 0x0807060504030201u);
    c.add(Attribute(attr::MaximumLBA(), ten.data(), 0));
    // An empty value reads as 0, and so does a missing key on the next line; callers who must tell
    // them apart need contains or find.
    EXPECT_EQ(c.getIntegerAttribute(attr::MaximumLBA()), 0u);
    EXPECT_EQ(c.getIntegerAttribute(attr::SectorSize()), 0u);

    zelt::core::Device device;
    device.setStringAttribute(attr::ModelNumber(), "12");
    // The string setter stores the terminating NUL, so two characters take three bytes.
    EXPECT_EQ(device.getAttributes().find("ModelNumber")->getValue().size(), 3u);
    // The integer read does not look at the type: the bytes 31 32 00 give 0x31 + 0x32 * 256 = 49 +
    // 12800 = 12849.
    EXPECT_EQ(device.getAttributes().getIntegerAttribute(attr::ModelNumber()), 12849u);

    // A key that differs only in case is found by the read.
    c.add(Attribute(Attribute("sectorsize", "Sector Size", Attribute::uint32Type()), uint32_t(512)));
    EXPECT_EQ(c.getIntegerAttribute(attr::SectorSize()), 512u);
}

} // namespace
} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
