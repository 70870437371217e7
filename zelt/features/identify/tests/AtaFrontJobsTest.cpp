#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "JobsTestSupport.h"
#include "zelt/features/identify/ATAIdentify.h"
#include "zelt/features/identify/ATAIdentifyDeviceData.h"
#include "zelt/features/identify/Identify.h"
#include "zelt/features/identify/NVMeIdentify.h"
#include "zelt/features/identify/NVMeIdentifyRendering.h"

namespace {

using namespace jobs_test;
using zelt::features::identify::Identify;
using zelt::features::identify::IdentifyInterface;
namespace ata = zelt::features::identify::ata;
namespace nvme = zelt::features::identify::nvme;

constexpr uint8_t readDMA = 0xC8, checkPowerMode = 0xE5, identifyDevice = 0xEC;

TEST(IdentifyInterface, ConstructionKeepsTheRequestAndNoData) {
    Drive drive({"ATA"});
    const AttributeCollection given = collection({u8("Custom", 7), text("File", "x")});
    ata::Identify withAttributes(drive.device, given);
    ata::Identify bare(drive.device);
    EXPECT_EQ(withAttributes.getInputAttributes().size(), 2u);
    EXPECT_EQ(withAttributes.getInputAttributes().getUInt8Attribute(u8("custom", 0)), 7);
    EXPECT_EQ(bare.getInputAttributes().size(), 0u);
    for (const IdentifyInterface* job :
         {static_cast<IdentifyInterface*>(&withAttributes), static_cast<IdentifyInterface*>(&bare)}) {
        EXPECT_EQ(job->getStatus(), Status::completedSuccessfully());
        EXPECT_EQ(job->getStatus().getMessage(), "Completed successfully.");
        EXPECT_EQ(job->getIdentifyData().size(), 0u);
        EXPECT_EQ(job->getDevice(), drive.device);
    }
    EXPECT_EQ(drive.device.use_count(), 3);
}

TEST(AtaIdentify, PreambleByCsmiAndOutcomes) {
    struct CsmiState {
        const char* label;
        bool present;
        std::vector<uint8_t> value;
        bool csmi;
    };
    const CsmiState states[] = {
        {"true", true, {1}, true},  {"false", true, {0}, false},           {"absent", false, {}, false},
        {"empty", true, {}, false}, {"first byte 2", true, {2, 1}, false},
    };
    for (const CsmiState& state : states) {
        for (bool readFails : {false, true}) {
            for (bool identifyFails : {false, true}) {
                SCOPED_TRACE(std::string(state.label) + (readFails ? " READ DMA fails" : "") +
                             (identifyFails ? " IDENTIFY fails" : ""));
                AttributeCollection attributes;
                if (state.present) {
                    const Attribute definition("CSMI", "CSMI", Attribute::booleanType());
                    attributes.add(state.value.empty()
                                       ? definition
                                       : Attribute(definition, state.value.data(), int(state.value.size())));
                }
                Drive drive({"ATA"}, attributes);
                const Payload identifyData(512);
                identifyData.data()[20] = 0x5A;
                drive.outputs["ReadDMA"] = Payload(512);
                drive.outputs["IdentifyDevice"] = identifyData;
                if (readFails) drive.failures["ReadDMA"] = Status::ataCommandReportedAProblem();
                if (identifyFails)
                    drive.failures["IdentifyDevice"] = Status::unableToConvertATACommandIntoAnATASCSICommand();

                ata::Identify job(drive.device, {});
                const Status status = job.identify();

                std::vector<uint8_t> expected;
                if (!state.csmi) expected.push_back(readDMA);
                if (!state.csmi && readFails) expected.push_back(checkPowerMode);
                expected.push_back(identifyDevice);
                EXPECT_EQ(drive.opcodes(), expected);
                if (!state.csmi) {
                    EXPECT_EQ(drive.sent[0].sectorCount, 1);
                    EXPECT_EQ(drive.sent[0].lba, 0u);
                }
                EXPECT_EQ(drive.sent.back().sectorCount, 1);
                // Only IDENTIFY DEVICE counts; its payload is kept shared, failed or not.
                EXPECT_EQ(status, identifyFails ? Status::unableToConvertATACommandIntoAnATASCSICommand()
                                                : Status::completedSuccessfully());
                EXPECT_EQ(job.getIdentifyData().data(), identifyData.data());
                EXPECT_EQ(job.getStatus(), Status::completedSuccessfully()); // nothing recorded
            }
        }
    }
}

TEST(AtaIdentify, RefusalsSendNothing) {
    struct Case {
        const char* label;
        std::vector<const char*> sets;
        AttributeCollection request;
        Status expected;
    };
    const Case cases[] = {
        {"no ATA set", {"NVME", "SCSI"}, {}, Status::deviceDoesNotSupportThisCommandSet()},
        {"NamespaceId in any case",
         {"ATA"},
         collection({u32("namespaceID", 0)}),
         Status::theSelectedDriveDoesNotSupportThisFeature()},
        {"CNS",
         {"ATA"},
         collection({u8("ControllerNamespaceStructure", 0x17)}),
         Status::theSelectedDriveDoesNotSupportThisFeature()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Drive drive({});
        for (const char* set : c.sets) drive.device->addCommandSet(set, drive.path->getName());
        const Payload earlier(512);
        ata::Identify job(drive.device, c.request);
        EXPECT_EQ(job.canRun(), c.expected);
        EXPECT_EQ(job.identify(), c.expected);
        EXPECT_EQ(job.identify().getMessage(), c.expected.getMessage());
        EXPECT_TRUE(drive.sent.empty());
        EXPECT_EQ(job.getIdentifyData().size(), 0u);
    }
}

TEST(AtaIdentify, RendersTheDataWithTheDeviceTexts) {
    AttributeCollection attributes =
        collection({text("SerialNumber", "SER1"), text("ModelNumber", "MODEL"), text("Firmware", "FW")});
    Drive drive({"ATA"}, attributes);
    drive.outputs["IdentifyDevice"] = identify_test::fixture("ata_identify.bin");
    ata::Identify job(drive.device, {});
    // Before identify: the renderer's answer for no data.
    EXPECT_EQ(job.toXmlObject()->write(), zelt::core::xml::XmlObject().write());
    ASSERT_EQ(job.identify(), Status::completedSuccessfully());
    const auto tree = job.toXmlObject();
    EXPECT_EQ(tree->write(),
              ata::IdentifyDeviceData::toXmlObject(drive.outputs["IdentifyDevice"], attributes)->write());
    EXPECT_EQ(identify_test::attr(identify_test::child(*tree, "Word 10-19"), "value"), "SER1");
}

// The front over each combination of command sets.
TEST(IdentifyFront, ChoosesTheProtocolObjectAndRecordsItsOutcome) {
    struct Case {
        const char* label;
        std::vector<const char*> sets;
        const char* record; // null: none
        bool ata;
        bool nvme;
    };
    const Case cases[] = {
        {"ATA+NVME", {"ATA", "NVME"}, "Drive has ATA protocol.", true, false},
        {"NVME", {"NVME"}, "Drive has NVMe protocol.", false, true},
        {"ATA", {"ATA"}, "Drive has ATA protocol.", true, false},
        {"neither", {"SCSI"}, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Drive drive({});
        for (const char* set : c.sets) drive.device->addCommandSet(set, drive.path->getName());
        const Payload served(4096);
        served.data()[0] = 7;
        drive.outputs["IdentifyDevice"] = served;
        drive.outputs["Identify"] = served;

        std::unique_ptr<Identify> front;
        const auto records = identify_test::logRecords([&] { front = std::make_unique<Identify>(drive.device); });
        const IdentifyInterface* object = front->getIdentifyObject();
        EXPECT_EQ(dynamic_cast<const ata::Identify*>(object) != nullptr, c.ata);
        EXPECT_EQ(dynamic_cast<const nvme::Identify*>(object) != nullptr, c.nvme);
        for (const char* record : {"Drive has ATA protocol.", "Drive has NVMe protocol."}) {
            const bool expected = c.record != nullptr && std::string(c.record) == record;
            EXPECT_EQ(identify_test::hasRecord(records, std::string("setIdentifyObject: ") + record), expected)
                << record;
        }
        const Status expected =
            object != nullptr ? Status::completedSuccessfully() : Status::deviceDoesNotSupportThisCommandSet();
        EXPECT_EQ(front->getStatus(), expected);
        EXPECT_TRUE(identify_test::hasRecord(records, "Status: Category: 0"));

        const Status status = front->identify();
        EXPECT_EQ(status, expected);
        EXPECT_EQ(front->getStatus(), status);
        EXPECT_EQ(drive.sent.empty(), object == nullptr);
        // The data is the protocol object's; the front's own stays empty.
        EXPECT_EQ(front->getIdentifyData().data(), object != nullptr ? served.data() : nullptr);
        EXPECT_EQ(static_cast<IdentifyInterface&>(*front).getIdentifyData().size(), 0u);
        const auto tree = front->toXmlObject();
        ASSERT_NE(tree, nullptr);
        if (object == nullptr) {
            EXPECT_EQ(tree->write(), zelt::core::xml::XmlObject().write());
        }
    }
}

TEST(IdentifyFront, AFailedCheckStopsBeforeTheProtocolObject) {
    Drive drive({"ATA"});
    Identify front(drive.device, collection({u8("ControllerNamespaceStructure", 0x17), u32("NamespaceId", 0)}));
    EXPECT_EQ(front.getStatus(), Status::completedSuccessfully());
    EXPECT_EQ(front.canRun(), Status::theSelectedDriveDoesNotSupportThisFeature());
    EXPECT_EQ(front.getStatus(), Status::theSelectedDriveDoesNotSupportThisFeature());
    front.setStatus(Status::completedSuccessfully());
    EXPECT_EQ(front.identify(), Status::theSelectedDriveDoesNotSupportThisFeature());
    EXPECT_EQ(front.getStatus(), Status::theSelectedDriveDoesNotSupportThisFeature());
    EXPECT_TRUE(drive.sent.empty());
}

TEST(IdentifyFront, AFailedIdentifyIsRecordedAndReturned) {
    Drive drive({"NVME"});
    const Status refused(4, 0x0102, "refused by the drive");
    drive.failures["Identify"] = refused;
    Identify front(drive.device, collection({u8("ControllerNamespaceStructure", 0x01)}));
    EXPECT_EQ(front.identify(), refused);
    EXPECT_EQ(front.getStatus(), refused);
    EXPECT_EQ(front.getStatus().getMessage(), "refused by the drive");
}

TEST(IdentifyFront, UuidListRequestAndSettersReachTheProtocolObject) {
    Drive drive({"NVME"}, collection({u32("NamespaceId", 1)}));
    const Payload uuids(4096);
    uuids.data()[16] = 0xAB;
    drive.outputs["Identify"] = uuids;
    Identify front(drive.device, collection({u8("ControllerNamespaceStructure", 0x17), u32("NamespaceId", 0)}));
    ASSERT_EQ(front.identify(), Status::completedSuccessfully());
    ASSERT_EQ(drive.sent.size(), 1u);
    EXPECT_EQ(drive.sent[0].opcode, 0x06);
    EXPECT_EQ(drive.sent[0].cdw10, 0x17u);
    EXPECT_EQ(drive.sent[0].nsid, 0u);
    EXPECT_EQ(front.getIdentifyData().data(), uuids.data());

    // Attributes added to the front itself do not reach the protocol object; the setters do.
    front.setControllerNamespaceStructure(0x01);
    front.setNamespaceId(3);
    ASSERT_EQ(front.identify(), Status::completedSuccessfully());
    EXPECT_EQ(drive.sent[1].cdw10, 0x01u);
    EXPECT_EQ(drive.sent[1].nsid, 3u);
    EXPECT_EQ(front.getIdentifyObject()->getInputAttributes().getUInt8Attribute(u8("ControllerNamespaceStructure", 0)),
              1);
    EXPECT_EQ(front.getInputAttributes().getUInt8Attribute(u8("ControllerNamespaceStructure", 0)), 0x17);

    // Without a protocol object the setters do nothing.
    Drive none({});
    Identify empty(none.device);
    empty.setNamespaceId(5);
    empty.setControllerNamespaceStructure(1);
    EXPECT_EQ(empty.identify(), Status::deviceDoesNotSupportThisCommandSet());
    EXPECT_TRUE(none.sent.empty());
    EXPECT_EQ(empty.getIdentifyData().size(), 0u);
}

TEST(IdentifyFront, RendersThroughTheProtocolObject) {
    Drive drive({"NVME"}, identify_test::gates(identify_test::G12 | identify_test::G13 | identify_test::G14));
    drive.outputs["Identify"] = identify_test::fixture("nvme_id_ctrl.bin");
    Identify front(drive.device, collection({u8("ControllerNamespaceStructure", 0x01)}));
    ASSERT_EQ(front.identify(), Status::completedSuccessfully());
    EXPECT_EQ(front.toXmlObject()->write(),
              nvme::renderIdentifyData(0x01, drive.outputs["Identify"], drive.device->getAttributes())->write());
}

} // namespace
