/*
 * Runs the product identifier on prepared devices and compares the attributes it leaves behind.
 * Tables of cases each carry a start function that fills a device; the test bodies apply it to a
 * new device, run identify, and then compare value texts, surviving keys and the log pages sent.
 * The same identify table is used twice, the second time with stale entries planted beforehand.
 * The remaining tests cover stored types and sizes, the copying of the identifier object, its use
 * from within a device, and the product groups, whose expected members are worked out here from
 * lists of family numbers.
 */
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifierTestSupport.h"
#include "TableTestSupport.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"

namespace {

using namespace zelt::features::product_identifiers::korvanta_ssd;
using namespace zelt::features::product_identifiers::korvanta_ssd::identifier_testing;
namespace support = zelt::features::product_identifiers::korvanta_ssd::model_tables::testing;
using zelt::core::Device;

// Reads the OEM text from the model tables, so the family 045 case that needs it follows whatever
// the tables hold for family 38.
std::string oem038() { return std::string(model_tables::commonOem(model_tables::family(38))); }

// One start state and what identify must make of it. Both tests over this table call start, one of
// them twice per case, so a start function must give the same device each time and keep no state
// of its own.
struct IdentifyCase {
    const char* name;
    std::function<void(Device&)> start;
    Expected expected; // key, value text or absent
    // Being listed here only permits a deletion. The demand that the key is gone comes from an
    // absent entry in expected, which is why such keys appear in both places.
    std::set<std::string> removed; // start keys identify may delete
};

// A model number that no table recognises, so "Product" is whatever the case presets.
constexpr const char* unlisted = "UNLISTED DRIVE 9";

// Fills in a drive already flagged as the maker's, with its product and marketing string preset.
// The model number holds no maker word, so a case that needs one must set ModelNumber again after
// this call.
void maker(Device& device, int family, const std::string& marketing) {
    setText(device, attr::ModelNumber(), unlisted);
    setText(device, attr::SerialNumber(), "SN-0001");
    setFlag(device, attr::Korvanta(), true);
    setText(device, attr::Product(), code(family));
    setText(device, attr::ProductFamily(), marketing);
}

// Builds the table anew on each call. Neighbouring cases often differ in a single input, so that a
// changed result points to that input; keep such pairs together when adding to them.
std::vector<IdentifyCase> identifyCases() {
    return {
        {"foreign drive: the four flags false, 512 added, no maker flag",
         [](Device& d) {
             // No product and no maker word: the group flags must still be written as false, while
             // the maker flag must not appear at all.
             setText(d, attr::ModelNumber(), unlisted);
             setText(d, attr::SerialNumber(), "SN-0001");
         },
         {{"SMI", "false"},
          {"KorvantaGen3SATA", "false"},
          {"KorvantaNVMe", "false"},
          {"IsDualPort", "false"},
          {"SectorDataSize", "512"},
          {"Korvanta", absent},
          {"Product", absent},
          {"ProductFamily", absent},
          {"SMARTEnabled", absent},
          {"TelemetryLogSupported", absent}},
         {}},
        {"a sector data size already there stays",
         [](Device& d) {
             setText(d, attr::ModelNumber(), unlisted);
             // Stored as four bytes, the size identify uses for its own 512, so only the value
             // tells the preset entry from a default written over it.
             d.addAttribute(zelt::core::Attribute(attr::SectorDataSize(), uint32_t(4096)));
         },
         {{"SectorDataSize", "4096"}},
         {}},
        {"mixed-case maker word in the model number",
         [](Device& d) { setText(d, attr::ModelNumber(), "Drive kOrVaNtA 1"); },
         {{"Korvanta", "true"}, {"ProductFamily", "Korvanta SSD"}, {"Product", absent}},
         {}},
        {"the former parent's word counts as well",
         [](Device& d) { setText(d, attr::ModelNumber(), "orvex 2"); },
         {{"Korvanta", "true"}, {"ProductFamily", "Korvanta SSD"}},
         {}},
        {"a model word on a RAID volume sets nothing from the model",
         [](Device& d) {
             // The same kind of word sets Korvanta to true and supplies a marketing string on a
             // plain drive. Here the RAID flag must keep both from happening.
             setText(d, attr::ModelNumber(), "KORVANTA VOLUME");
             setFlag(d, attr::RAID(), true);
         },
         {{"Korvanta", "false"}, {"KorvantaRAID", "true"}, {"ProductFamily", absent}},
         {}},
        {"an empty marketing string becomes the generic one",
         [](Device& d) { maker(d, 1, ""); },
         {{"ProductFamily", "Korvanta SSD"}, {"Product", code(1)}},
         {}},
        {"re-branding upper-cases the marketing string",
         [](Device& d) {
             // The leading "Orvex SSD" turns into "Korvanta SSD" and the rest is upper-cased, so
             // "turbo" ends as "TURBO".
             maker(d, 1, "Orvex SSD turbo");
             // Replaces the unlisted model number from the helper. Without a maker word here the
             // marketing string would stay as it is, which the next case shows with "Orvex Line".
             setText(d, attr::ModelNumber(), "KORVANTA X1");
         },
         {{"ProductFamily", "Korvanta SSD TURBO"}},
         {}},
        {"re-branding needs the maker word in the model number",
         [](Device& d) { maker(d, 1, "Orvex Line"); },
         {{"ProductFamily", "Orvex Line"}},
         {}},
        {"Opal family with TCG",
         [](Device& d) {
             // Family 47 is in the SMI, Opal and remote-erase lists, so one start reaches three
             // results. The TCG flag decides between the endings " Opal Ready" and " No Opal".
             maker(d, 47, "Korvanta Teik");
             setFlag(d, attr::TCGSupported(), true);
         },
         {{"ProductFamily", "Korvanta Teik Opal Ready"},
          {"DigitalFenceSupported", "true"},
          {"RemoteSecureEraseSupported", "true"},
          {"SMI", "true"}},
         {}},
        {"Opal family without TCG, outside the remote-erase group",
         [](Device& d) { maker(d, 123, "Korvanta Brai"); },
         {{"ProductFamily", "Korvanta Brai No Opal"},
          {"DigitalFenceSupported", "true"},
          {"RemoteSecureEraseSupported", absent},
          {"SMI", "false"}},
         {}},
        {"Opal family without a marketing string keeps the blank",
         [](Device& d) {
             // The ending is appended to an empty text, so its leading blank survives: "" plus "
             // No Opal" gives " No Opal". Code that trims the result would fail here.
             setText(d, attr::ModelNumber(), unlisted);
             setText(d, attr::Product(), code(123));
         },
         {{"ProductFamily", " No Opal"}, {"Korvanta", absent}},
         {}},
        {"family 040",
         [](Device& d) {
             // Family 40 is in the SMI list but in neither the Opal nor the remote-erase list, so
             // the two security flags expected here cannot come from those groups.
             setText(d, attr::ModelNumber(), unlisted);
             setText(d, attr::Product(), code(40));
         },
         {{"DigitalFenceSupported", "true"}, {"RemoteSecureEraseSupported", "true"}, {"SMI", "true"}},
         {}},
        {"RAID without members",
         [](Device& d) {
             // Starts as a complete maker drive so that there is something to delete. With no
             // members KorvantaRAID is true and Korvanta false, as an all-of test and an any-of
             // test give for an empty list.
             maker(d, 1, "Korvanta Thouza");
             setFlag(d, attr::RAID(), true);
             setFlag(d, attr::Orvex(), true);
             setFlag(d, attr::OrvexRAID(), true);
         },
         {{"Product", absent},
          {"ProductFamily", absent},
          {"KorvantaRAID", "true"},
          {"Korvanta", "false"},
          {"Orvex", absent},
          {"OrvexRAID", absent}},
         {"Product", "ProductFamily", "Orvex", "OrvexRAID"}},
        {"RAID with a maker member and a foreign member",
         [](Device& d) {
             // One member of two is the maker's. That breaks "all members" and satisfies "at least
             // one", so the two flags come out the other way round from the case without members.
             setText(d, attr::ModelNumber(), unlisted);
             setFlag(d, attr::RAID(), true);
             Device member;
             setFlag(member, attr::Korvanta(), true);
             d.addSubDevice(member);
             d.addSubDevice(Device());
         },
         {{"KorvantaRAID", "false"}, {"Korvanta", "true"}},
         {}},
        {"Gen3 SATA and telemetry family",
         [](Device& d) { maker(d, 103, "Korvanta Vout"); },
         {{"KorvantaGen3SATA", "true"}, {"TelemetryLogSupported", "true"}, {"KorvantaNVMe", "false"}},
         {}},
        {"NVMe family, healthy text beyond its field",
         [](Device& d) {
             // The text at offset 4 is 20 characters long and fills bytes 4 to 23; with bytes 24
             // to 27 also set, nothing ends it before "HEALTHY1" at 28. The search for HEALTHY
             // therefore has to run past the error field for ErrorString to stay absent. Byte 112
             // is 0x03 for supported, and byte 113 being 0 still gives a granularity of 1 GiB.
             maker(d, 115, "Korvanta Krul");
             // The failure-mode text runs on, without a NUL, into the bootloader field.
             VendorArea()
                 .text(4, "STATE NOMINAL, READ ")
                 .byte(24, 4)
                 .byte(25, 8)
                 .text(26, "::")
                 .text(28, "HEALTHY1")
                 .byte(112, 0x03)
                 .byte(113, 0)
                 .storeOn(d);
         },
         {{"KorvantaNVMe", "true"},
          {"SMARTEnabled", "true"},
          {"ErrorString", absent},
          {"Bootloader", "HEALTHY1"},
          {"PCILinkGenSpeed", "4"},
          {"PCILinkWidth", "8"},
          {"DynamicNamespaceSupported", "true"},
          {"DynamicNamespaceGranularity", "1073741824"},
          {"EDriveSupported", absent}},
         {}},
        {"NVMe family, lower-case healthy is an error text",
         [](Device& d) {
             maker(d, 115, "Korvanta Krul");
             // The search for HEALTHY regards case, so this text is reported. Byte 112 is 0x02,
             // with bit 0 clear, giving false; byte 113 is 3, giving 3 * 1073741824 = 3221225472.
             // The bootloader text loses its leading blank and the control character at its end.
             VendorArea().text(4, "drive healthy").text(28, " BL 1.2\x01").byte(112, 0x02).byte(113, 3).storeOn(d);
         },
         {{"ErrorString", "drive healthy"},
          {"DynamicNamespaceSupported", "false"},
          {"DynamicNamespaceGranularity", "3221225472"},
          {"Bootloader", "BL 1.2"}},
         {}},
        {"error text drops a leading star and ends at byte 20",
         [](Device& d) {
             maker(d, 66, "Korvanta Feis");
             // The star takes byte 4, so A is at byte 5 and P at byte 20, the last one kept. That
             // leaves 16 letters.
             VendorArea().text(4, "*ABCDEFGHIJKLMNOPQRSTU").storeOn(d);
         },
         {{"ErrorString", "ABCDEFGHIJKLMNOP"}},
         {}},
        {"error text without a star is bytes 4 to 20",
         [](Device& d) {
             maker(d, 66, "Korvanta Feis");
             // Without a star A is at byte 4 and Q at byte 20, so 17 letters remain. Together with
             // the case before, this shows that the field's end is fixed and does not move with
             // the star.
             VendorArea().text(4, "ABCDEFGHIJKLMNOPQRSTU").storeOn(d);
         },
         {{"ErrorString", "ABCDEFGHIJKLMNOPQ"}},
         {}},
        {"a 1,023-byte vendor area is not read",
         [](Device& d) {
             maker(d, 115, "Korvanta Krul");
             // One byte short of 1,024. The fields written would all fit, so it is the length
             // alone that stops the parsing; SMARTEnabled is still set because it does not depend
             // on the area.
             VendorArea(1023).text(4, "FAILED").text(28, "BL").storeOn(d);
         },
         {{"SMARTEnabled", "true"}, {"ErrorString", absent}, {"Bootloader", absent}, {"PCILinkGenSpeed", absent}},
         {}},
        {"family 045 with family 038's OEM is not parsed",
         [](Device& d) {
             // Family 45 is in the NVMe list and in the parsing-exception list. SMARTEnabled still
             // has to be set, so the OEM blocks only the fields taken from the vendor area.
             maker(d, 45, "Korvanta Sesbus");
             setText(d, attr::OEM(), oem038());
             VendorArea().text(4, "*ERR").text(28, "BL9").storeOn(d);
         },
         {{"SMARTEnabled", "true"}, {"ErrorString", absent}, {"Bootloader", absent}},
         {}},
        {"family 045 with another OEM is parsed",
         [](Device& d) {
             maker(d, 45, "Korvanta Sesbus");
             // Same family and same bytes as the case before, with only the OEM changed, so the
             // difference in the result rests on that text.
             setText(d, attr::OEM(), std::string(ps::oemCustomer[1]));
             VendorArea().text(4, "*ERR").text(28, "BL9").storeOn(d);
         },
         {{"ErrorString", "ERR"}, {"Bootloader", "BL9"}},
         {}},
        {"SMI drive of NVMe 1.2 clears the error text and reads eDrive",
         [](Device& d) {
             maker(d, 70, "Korvanta Tras");
             setFlag(d, attr::NVMe1Point2OrGreater(), true);
             // A preset text makes clearing visible: afterwards the entry must still exist with an
             // empty value, which is not the same as absent. Byte 928 is 0x20, just bit 5, so
             // EDriveSupported becomes true.
             setText(d, attr::ErrorString(), "old");
             VendorArea().byte(928, 0x20).storeOn(d);
         },
         {{"SMARTEnabled", "true"}, {"ErrorString", ""}, {"EDriveSupported", "true"}, {"KorvantaNVMe", "false"}},
         {}},
        {"SMI drive with bit 5 of byte 928 clear",
         [](Device& d) {
             maker(d, 70, "Korvanta Tras");
             setFlag(d, attr::NVMe1Point2OrGreater(), true);
             // 0xDF has every bit set but bit 5, so a test for a non-zero byte, or for another
             // bit, would wrongly give true.
             VendorArea().byte(928, 0xDF).storeOn(d);
         },
         {{"EDriveSupported", "false"}},
         {}},
        {"SMI drive below NVMe 1.2 keeps its error text",
         [](Device& d) {
             maker(d, 70, "Korvanta Tras");
             setText(d, attr::ErrorString(), "old");
             // Bit 5 is set as in the first SMI case, but without the NVMe 1.2 flag it must not be
             // read: no eDrive entry is added and the old error text is left alone.
             VendorArea().byte(928, 0x20).storeOn(d);
         },
         {{"ErrorString", "old"}, {"EDriveSupported", absent}, {"SMARTEnabled", absent}},
         {}},
        {"dual-port family: six link bytes, one byte each",
         [](Device& d) {
             maker(d, 75, "Korvanta Therait");
             // Six different values in a row, so swapped offsets cannot go unnoticed. The order is
             // speed then width, for this port, the other port and the background link: byte 866
             // holding 3 ends as PCILinkGenSpeedOther.
             VendorArea().byte(864, 1).byte(865, 2).byte(866, 3).byte(867, 4).byte(868, 5).byte(869, 6).storeOn(d);
         },
         {{"IsDualPort", "true"},
          {"KorvantaNVMe", "true"},
          {"PCILinkGenSpeedThis", "1"},
          {"PCILinkWidthThis", "2"},
          {"PCILinkGenSpeedOther", "3"},
          {"PCILinkWidthOther", "4"},
          {"PCILinkGenSpeedBackground", "5"},
          {"PCILinkWidthBackground", "6"}},
         {}},
        {"keys in another case are read as the collection's lookups read them",
         [](Device& d) {
             setText(d, attr::ModelNumber(), unlisted);
             setText(d, attr::Product(), code(123));
             // Two entries now match "ProductFamily" when case is ignored. The value is read from
             // the first match, "Shadow", but written to the exact key, so "Real" becomes "Shadow
             // No Opal" and the upper-case entry keeps its text.
             setText(d, attr::ProductFamily(), "Real");
             // Sorts before "ProductFamily": the first match ignoring case.
             d.addAttribute(zelt::core::Attribute(zelt::core::Attribute("PRODUCTFAMILY", "Shadow", "string"),
                                                  std::string("Shadow")));
             // The exact key "Korvanta" must stay absent: identify may neither rename this entry
             // nor add a second one beside it.
             d.addAttribute(zelt::core::Attribute(zelt::core::Attribute("korvanta", "Maker", "boolean"), true));
         },
         {{"ProductFamily", "Shadow No Opal"}, {"PRODUCTFAMILY", "Shadow"}, {"Korvanta", absent}, {"korvanta", "true"}},
         {}},
        {"the former parent's flag goes where the maker's flag exists, whatever its value",
         [](Device& d) {
             setText(d, attr::ModelNumber(), unlisted);
             // The flag is false on purpose, as its presence alone removes Orvex. OrvexRAID stays
             // because there is no KorvantaRAID entry, so each pair is decided on its own.
             setFlag(d, attr::Korvanta(), false);
             setFlag(d, attr::Orvex(), true);
             setFlag(d, attr::OrvexRAID(), true);
         },
         {{"Orvex", absent}, {"OrvexRAID", "true"}, {"Korvanta", "false"}},
         {"Orvex"}},
        {"the former parent's flags stay without the maker's",
         [](Device& d) {
             setText(d, attr::ModelNumber(), unlisted);
             setFlag(d, attr::Orvex(), true);
             setFlag(d, attr::OrvexRAID(), true);
             // The mirror of the case before: now the RAID flag is the one present, so OrvexRAID
             // goes and Orvex stays.
             setFlag(d, attr::KorvantaRAID(), false);
         },
         {{"Orvex", "true"}, {"OrvexRAID", absent}},
         {"OrvexRAID"}},
    };
}

// Checks each case from two sides: the listed keys must have the listed values, and a key that was
// there at the start may disappear only if the case permits it. An unexpected extra key is not
// noticed by the loop over the start keys.
TEST(ProductIdentifierIdentify, EdgesOfTheSteps) {
    const ProductIdentifier identifier;
    for (const IdentifyCase& c : identifyCases()) {
        SCOPED_TRACE(c.name);
        NvmeDevice drive;
        c.start(drive.device);
        std::vector<std::string> before;
        // The keys are copied as strings before identify runs, because it adds and deletes entries
        // in this same collection.
        for (const auto& [key, value] : drive.device.getAttributes()) before.push_back(key);

        const zelt::core::Status status = identifier.identify(drive.device);
        EXPECT_EQ(status.getCategory(), 0);
        EXPECT_EQ(status.getCode(), 0);

        expectValues(drive.device, c.expected);
        for (const std::string& key : before) {
            if (!c.removed.count(key)) {
                EXPECT_TRUE(drive.device.getAttributes().contains(key)) << key << " was removed";
            }
        }
        // No drive here is the maker's NVMe drive with a generic marketing string, nor a client
        // candidate: nothing is sent.
        EXPECT_TRUE(drive.script().sent.empty());
    }
}

// Stale entries of every key identify only writes (never reads) are there before it runs: the
// writes go into the entries found, and each must end as on a drive without them, under its own
// name and definition.
TEST(ProductIdentifierIdentify, StaleEntriesEndAsOnAFreshDrive) {
    // These keys influence what identify decides. A stale value in one of them would change the
    // outcome itself, so they are left out of the planting below.
    const std::set<std::string> read = {"SMI", "Korvanta", "Product", "ProductFamily", "SectorDataSize"};
    const ProductIdentifier identifier;
    for (const IdentifyCase& c : identifyCases()) {
        SCOPED_TRACE(c.name);
        NvmeDevice fresh;
        c.start(fresh.device);
        std::set<std::string> started;
        for (const auto& [key, attribute] : fresh.device.getAttributes()) started.insert(key);
        // This first run shows which keys the case writes, and its results are the reference for
        // the second device.
        identifier.identify(fresh.device);

        NvmeDevice stale;
        c.start(stale.device);
        std::vector<std::string> written;
        for (const auto& [key, attribute] : fresh.device.getAttributes()) {
            // Keys from the start state are skipped too, since overwriting them would turn the
            // case into a different one.
            if (started.count(key) || read.count(key)) continue;
            written.push_back(key);
            std::vector<std::uint8_t> bytes(attribute.getValueSize());
            // Flipping every bit makes each byte differ from the right one, so 5 becomes 0xFA and
            // a true stored as 1 becomes 0xFE. An entry that identify leaves untouched therefore
            // cannot pass by chance.
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(~attribute.getValue()[i]);
            // Type and size match the real entry and only the display name and the bytes are off.
            // The checks below can then tell a full replacement from a write that changes the
            // value but keeps the old definition.
            stale.device.addAttribute(zelt::core::Attribute(
                zelt::core::Attribute(key, "stale", attribute.getTypeName()), bytes.data(), int(bytes.size())));
        }
        identifier.identify(stale.device);
        for (const std::string& key : written) {
            // Cannot be null, as the key came from this very collection. The entry on the other
            // device can be missing, so that one is asserted before it is used.
            const zelt::core::Attribute* want = fresh.device.getAttributes().find(key);
            const zelt::core::Attribute* got = stale.device.getAttributes().find(key);
            ASSERT_NE(got, nullptr) << key;
            EXPECT_EQ(got->getName(), key);
            EXPECT_EQ(got->getDisplayName(), want->getDisplayName()) << key;
            EXPECT_EQ(got->getValue(), want->getValue()) << key;
        }
    }
}

// The rest of the page stays zero, which ends the text. The text must not be longer than size,
// because the copy does not check the room left.
std::vector<std::uint8_t> page(std::string_view text, std::size_t size = 512) {
    std::vector<std::uint8_t> bytes(size, 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

// A case for the marketing text read from the drive. The answer is prepared even where no read is
// expected, so a needless read would show both in the pages sent and in the marketing string.
struct PageCase {
    const char* name;
    std::function<void(NvmeDevice&)> start;
    Answer answer;
    bool read; // log page DDh sent
    std::string expected; // "ProductFamily" afterwards
};

// The read needs a maker drive outside the SMI group, the NVMe command set, and exactly "Orvex
// SSD" or "Korvanta SSD" as marketing string. The later cases each take away one of these
// conditions and must send nothing.
std::vector<PageCase> pageCases() {
    const zelt::core::Status ok;
    const Answer text{ok, page("Korvanta Drive Own Text")};
    return {
        {"Orvex SSD, the page read passes", [](NvmeDevice& d) { maker(d.device, 1, "Orvex SSD"); }, text, true,
         "Korvanta Drive Own Text"},
        {"Orvex SSD, the page read fails, the model names the maker",
         [](NvmeDevice& d) {
             // After the failed read the string is still "Orvex SSD". The maker word in the model
             // number then lets re-branding turn it into "Korvanta SSD", so a failure does not end
             // identify early.
             maker(d.device, 1, "Orvex SSD");
             setText(d.device, attr::ModelNumber(), "KORVANTA M1");
         },
         {zelt::core::Status::deviceDoesNotSupportThisCommandSet(), {}},
         true,
         "Korvanta SSD"},
        {"Korvanta SSD, an empty page: step 13 restores it",
         [](NvmeDevice& d) { maker(d.device, 1, "Korvanta SSD"); },
         {ok, page("")},
         true,
         "Korvanta SSD"},
        {"a page without a NUL is taken whole",
         [](NvmeDevice& d) { maker(d.device, 1, "Korvanta SSD"); },
         {ok, std::vector<std::uint8_t>(512, 'Q')},
         true,
         std::string(512, 'Q')},
        {"an SMI drive", [](NvmeDevice& d) { maker(d.device, 52, "Korvanta SSD"); }, text, false, "Korvanta SSD"},
        {"not the maker's",
         [](NvmeDevice& d) {
             setText(d.device, attr::ModelNumber(), unlisted);
             // The string is one that would cause a read on a maker drive; what is missing is the
             // maker flag, so nothing is sent and nothing is re-branded.
             setText(d.device, attr::ProductFamily(), "Orvex SSD");
         },
         text, false, "Orvex SSD"},
        {"another marketing string", [](NvmeDevice& d) { maker(d.device, 1, "Korvanta SSD Pro"); }, text, false,
         "Korvanta SSD Pro"},
        {"the generic string in lower case", [](NvmeDevice& d) { maker(d.device, 1, "korvanta ssd"); }, text, false,
         "korvanta ssd"},
        {"no NVMe command set",
         [](NvmeDevice& d) {
             maker(d.device, 1, "Korvanta SSD");
             // Removed after the helper has run, leaving a start that matches a reading case in
             // all but the command set.
             d.device.removeCommandSet("NVME");
         },
         text, false, "Korvanta SSD"},
    };
}

TEST(ProductIdentifierIdentify, MarketingDescriptionPage) {
    for (const PageCase& c : pageCases()) {
        SCOPED_TRACE(c.name);
        NvmeDevice drive;
        c.start(drive);
        drive.answer({{0xDD, c.answer}});
        EXPECT_EQ(ProductIdentifier().identify(drive.device).getCode(), 0);
        // Compares the whole list of pages, so a repeated read or any other page fails as well as
        // a missing one.
        EXPECT_EQ(*drive.sent, c.read ? std::vector<int>{0xDD} : std::vector<int>{});
        EXPECT_EQ(support::text(drive.device, "ProductFamily"), c.expected);
    }
}

TEST(ProductIdentifierIdentify, FallbacksNeedASerialNumber) {
    // A client candidate: the maker's NVMe drive with the effects log, no table product.
    for (const std::string serial : {"", "SN-0001"}) {
        SCOPED_TRACE(serial);
        NvmeDevice drive;
        setText(drive.device, attr::ModelNumber(), unlisted);
        // In the first round the attribute is left out entirely instead of being added with an
        // empty value.
        if (!serial.empty()) setText(drive.device, attr::SerialNumber(), serial);
        setFlag(drive.device, attr::Korvanta(), true);
        setFlag(drive.device, attr::SupportCommandEffectsLog(), true);
        // Not one of the generic marketing strings, so page DDh is not requested and the list of
        // pages sent shows the fallback alone.
        setText(drive.device, attr::ProductFamily(), "Korvanta Client");
        // No page has an answer prepared. The request for page 05h is thus all the fallback
        // achieves, and no product may be set from it.
        drive.answer({});
        ProductIdentifier().identify(drive.device);
        EXPECT_EQ(*drive.sent, serial.empty() ? std::vector<int>{} : std::vector<int>{0x05});
        EXPECT_FALSE(drive.device.getAttributes().contains("Product"));
    }
}

TEST(ProductIdentifierIdentify, DualPortBytesStayOneByteUnderTheirType) {
    NvmeDevice drive;
    // Family 16 is in the dual-port list and reaches the NVMe group only through a name prefix, so
    // this also covers a dual-port drive that the NVMe list does not name.
    maker(drive.device, 16, "Korvanta Dethgr");
    VendorArea().byte(868, 5).storeOn(drive.device);
    ProductIdentifier().identify(drive.device);
    const zelt::core::Attribute* stored = drive.device.getAttributes().find("PCILinkGenSpeedBackground");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getTypeName(), "uint16");
    // The type name says uint16 while a single byte is stored. Code that reads the value by its
    // type name would expect two bytes, so readers have to go by the stored size.
    EXPECT_EQ(stored->getValueSize(), 1u);
    EXPECT_EQ(stored->toString(), "5");
}

TEST(ProductIdentifierIdentify, TypedValuesOfTheAddedNumbers) {
    NvmeDevice drive;
    maker(drive.device, 115, "Korvanta Krul");
    VendorArea().byte(113, 255).storeOn(drive.device);
    ProductIdentifier().identify(drive.device);
    const auto& attributes = drive.device.getAttributes();
    const zelt::core::Attribute* granularity = attributes.find("DynamicNamespaceGranularity");
    ASSERT_NE(granularity, nullptr);
    EXPECT_EQ(granularity->getValueSize(), 8u);
    // 255 << 30 is 273804165120, beyond 32 bits. The cast before the shift matters: in plain int
    // the expected value would overflow.
    EXPECT_EQ(attributes.getIntegerAttribute(attr::DynamicNamespaceGranularity()), uint64_t(255) << 30);
    const zelt::core::Attribute* sector = attributes.find("SectorDataSize");
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(sector->getValueSize(), 4u);
    EXPECT_EQ(sector->getDisplayName(), "Sector Size Of Just Data (no Metadata)");
    const zelt::core::Attribute* link = attributes.find("PCILinkGenSpeed");
    ASSERT_NE(link, nullptr);
    // Two bytes here, unlike the dual-port link entries, which keep one byte under the same type
    // name.
    EXPECT_EQ(link->getValueSize(), 2u);
}

TEST(ProductIdentifierIdentify, TableMatchThenDerivedFlags) {
    // A model number a table recognises: the table's "Product" drives the family tests.
    bool exercised = false;
    // One family for each of the SMI, NVMe and dual-port groups. The loop looks for a row whose
    // model literal is enough to select it, then runs the whole identifier on that model.
    for (int family : {47, 115, 75}) {
        SCOPED_TRACE(family);
        int row = 0;
        std::string model;
        for (int r = 1; r <= 40 && row == 0; ++r) {
            try {
                const std::string literal = support::literal(family, r);
                Device probe = support::deviceWith(literal);
                // A row's literal may be claimed by a different row, so it is used only if the
                // selection comes back to the same row.
                if (support::selectedRow(family, probe) == r) {
                    row = r;
                    model = literal;
                }
            } catch (const std::out_of_range&) {
                // Running past the family's last row throws, which ends the search; 40 is just an
                // upper limit for r.
                break;
            }
        }
        if (row == 0) continue; // the family has no row chosen by its model literal alone
        // Families without a suitable row are skipped, so this flag keeps the test from passing
        // without having checked anything.
        exercised = true;
        Device device = support::deviceWith(model, "SN-0001");
        ProductIdentifier().identify(device);
        ASSERT_EQ(support::text(device, "Product"), code(family));
        // The expected value comes from the same group function, so what is tested here is that
        // each flag uses the right group and the table's product. The groups' contents are checked
        // further down.
        EXPECT_EQ(device.getAttributes().getBooleanAttribute(attr::SMI()), belongsTo(ProductGroup::Smi, code(family)));
        EXPECT_EQ(device.getAttributes().getBooleanAttribute(attr::KorvantaNVMe()),
                  belongsTo(ProductGroup::NVMe, code(family)));
        EXPECT_EQ(device.getAttributes().getBooleanAttribute(attr::IsDualPort()),
                  belongsTo(ProductGroup::DualPort, code(family)));
    }
    EXPECT_TRUE(exercised);
}

TEST(ProductIdentifierClass, PriorityCloneAndCopies) {
    const ProductIdentifier identifier;
    EXPECT_EQ(identifier.getPriority(), 100);
    std::unique_ptr<zelt::core::ProductIdentifier> clone = identifier.clone();
    ASSERT_NE(dynamic_cast<ProductIdentifier*>(clone.get()), nullptr);
    EXPECT_EQ(clone->getPriority(), 100);

    // A base of another priority: both overloads take it over.
    struct Other : zelt::core::ProductIdentifier {
        // 7 differs from the identifier's own 100, so a copy that leaves the priority alone is
        // noticed.
        Other() : zelt::core::ProductIdentifier(7) {}
        zelt::core::Status identify(Device&) const override { return {}; }
        std::unique_ptr<zelt::core::ProductIdentifier> clone() const override { return std::make_unique<Other>(); }
    };
    ProductIdentifier copy;
    // The cast selects the overload for the base class; the call with another ProductIdentifier
    // below selects the one for the same class. The temporary lives until the statement ends, long
    // enough for the copy.
    copy.copyFrom(static_cast<const zelt::core::ProductIdentifier&>(Other()));
    EXPECT_EQ(copy.getPriority(), 7);
    ProductIdentifier second;
    second.copyFrom(copy);
    EXPECT_EQ(second.getPriority(), 7);
    // A clone must carry the priority taken over by copyFrom and not fall back to 100.
    EXPECT_EQ(second.clone()->getPriority(), 7);
}

TEST(ProductIdentifierClass, RunsFromTheDevicesIdentify) {
    // The device runs its product identifiers after its protocol identifiers (none here) and
    // derives "DeviceStatus" afterwards.
    Device device;
    setText(device, attr::ModelNumber(), "Korvanta by name");
    // No maker flag, product or marketing string is preset, so the values checked below have to
    // come from the model number through the device's own identify.
    device.addProductIdentifier(ProductIdentifier());
    device.identify();
    EXPECT_TRUE(device.getAttributes().getBooleanAttribute(attr::Korvanta()));
    EXPECT_EQ(support::text(device, "ProductFamily"), "Korvanta SSD");
    EXPECT_EQ(support::text(device, "DeviceStatus"), "Healthy");
}

// ---- groups: membership of every name computed from the lists and their relations ----

std::string upperText(std::string_view s) { return support::upper(s); }

// Tests each of the 140 names against each of the 8 groups, 1,120 checks in all, so a name wrongly
// let in is found just like one left out. When a group changes, its list here has to change with
// it.
TEST(ProductGroups, EveryNameAgainstTheListsAndRelations) {
    const std::vector<std::pair<ProductGroup, std::vector<int>>> lists = {
        {ProductGroup::Smi, {70, 52, 109, 102, 47,  74,  51, 33, 93, 40, 114, 63,  106,
                             49, 22, 71,  19,  118, 120, 81, 69, 78, 60, 9,   105, 122}},
        {ProductGroup::Opal, {123, 80, 5, 47, 51, 70, 63}},
        {ProductGroup::RemoteErase, {80, 5, 47, 51}},
        {ProductGroup::Gen3Sata, {15, 65, 23, 31, 50, 100, 64, 39, 103, 99, 26}},
        {ProductGroup::Telemetry, {103, 99, 26}},
        {ProductGroup::NVMe, {115, 66, 88, 32, 108, 45, 75, 94, 37}},
        {ProductGroup::ParsingException, {45, 115, 66, 108}},
        {ProductGroup::DualPort, {75, 20, 16}},
    };
    std::vector<std::string> names;
    for (auto n : ps::familyCodeName) names.emplace_back(n);
    for (auto n : ps::serialRuleCodeName) names.emplace_back(n);
    for (auto n : ps::clientCodeName) names.emplace_back(n);
    // Guards the loop below: if a name table shrank or came back empty, there would be fewer
    // checks and no failure to show it.
    ASSERT_EQ(names.size(), 140u);

    for (const auto& [group, families] : lists) {
        std::set<std::string> listed;
        for (int f : families) listed.insert(code(f));
        for (const std::string& name : names) {
            bool expected = listed.count(name) > 0;
            // Besides its list, this group takes in any name that contains the name of family 27
            // or 18, wherever it occurs and in any case.
            if (group == ProductGroup::Gen3Sata)
                expected = expected || upperText(name).find(upperText(code(27))) != std::string::npos ||
                           upperText(name).find(upperText(code(18))) != std::string::npos;
            // Four families count as prefixes. Searching backwards from position 0 can only match
            // at the very start, so a name that has the prefix further in does not qualify.
            if (group == ProductGroup::NVMe)
                for (int f : {97, 121, 95, 42})
                    expected = expected || upperText(name).rfind(upperText(code(f)), 0) == 0;
            EXPECT_EQ(belongsTo(group, name), expected) << int(group) << " " << name;
        }
    }

    // The relations reach the families the catalogue says they reach.
    for (int f : {28, 36, 43, 101}) EXPECT_TRUE(belongsTo(ProductGroup::Gen3Sata, code(f))) << f;
    // None of these numbers is in the NVMe list above, so each belongs only by its prefix. Since
    // the loop derives its expectation from the same rule, this fixed list is what notices a
    // renamed family.
    for (int f : {16, 20, 21, 25, 30, 68, 77, 90, 110, 113, 3,   11, 29, 46, 56,
                  79, 82, 83, 84, 86, 89, 91, 98, 107, 111, 112, 13, 34, 57})
        EXPECT_TRUE(belongsTo(ProductGroup::NVMe, code(f))) << f;
}

TEST(ProductGroups, ExactTestsRegardCaseAndTheWholeText) {
    EXPECT_TRUE(belongsTo(ProductGroup::Smi, code(70)));
    // The listed names are compared exactly, so changing the case, or adding a blank as on the
    // next line, takes a name out of the group.
    EXPECT_FALSE(belongsTo(ProductGroup::Smi, support::lower(code(70))));
    EXPECT_FALSE(belongsTo(ProductGroup::Smi, code(70) + " "));
    EXPECT_FALSE(belongsTo(ProductGroup::Smi, ""));
    // Contains and prefix tests ignore case.
    EXPECT_TRUE(belongsTo(ProductGroup::Gen3Sata, "x" + support::lower(code(27)) + "y"));
    EXPECT_TRUE(belongsTo(ProductGroup::NVMe, support::lower(code(97)) + "Tail"));
    // One character in front is enough to defeat the prefix test, whereas the contains test for
    // Gen3 SATA above accepts it.
    EXPECT_FALSE(belongsTo(ProductGroup::NVMe, "x" + code(97)));
}

} // namespace
