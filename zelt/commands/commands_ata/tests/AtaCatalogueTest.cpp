// Sweeps over every class and setter of the ATA table, and samples of the fixed values of the
// classes checked against values written out here.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AtaTableRegistry.h"

using namespace zelt::commands::ata;
using zelt::commands::ata::registry::classEntries;
using zelt::commands::ata::registry::setterEntries;

namespace {

std::array<uint8_t, registerCount> registersOf(Command& command) {
    std::array<uint8_t, registerCount> values{};
    for (size_t i = 0; i < registerCount; ++i) values[i] = Placement::at(command, Reg(i));
    return values;
}

const registry::ClassEntry& classNamed(const std::string& name) {
    for (const auto& entry : classEntries())
        if (entry.className == name) return entry;
    throw std::runtime_error("no class " + name);
}

struct Direction {
    bool in, out, none, dma;
};

} // namespace

TEST(AtaCatalogue, ClassCountsPerCategory) {
    std::map<std::string, int> perBase;
    for (const auto& entry : classEntries())
        if (!entry.isBase) ++perBase[entry.baseName];
    const int withData =
        perBase["PIOReadCommand"] + perBase["PIOWriteCommand"] + perBase["DMAReadCommand"] + perBase["DMAWriteCommand"];
    EXPECT_EQ(withData, 48);
    EXPECT_EQ(perBase["NonDataCommand"], 47);
    EXPECT_EQ(perBase["Command"], 2); // Generic28, Generic48
    EXPECT_EQ(perBase["VendorUniqueExternalCommand"], 2); // the F0 and FB series
    std::set<std::string> names;
    for (const auto& entry : classEntries()) EXPECT_TRUE(names.insert(entry.className).second) << entry.className;
}

TEST(AtaCatalogue, EveryClassIsNamedAndFlaggedByItsCategory) {
    const std::map<std::string, std::string> exceptions = {
        {"VUCommandF0Series", "VendorUniqueF0SeriesCommand"},
        {"VUCommandFBSeries", "VendorUniqueFBSeriesCommand"},
    };
    const std::map<std::string, Direction> categories = {
        {"NonDataCommand", {false, false, true, false}},
        {"PIOReadCommand", {true, false, false, false}},
        {"PIOWriteCommand", {false, true, false, false}},
        {"DMAReadCommand", {true, false, false, true}},
        {"DMAWriteCommand", {false, true, false, true}},
        {"Command", {false, false, false, false}},
        {"VendorUniqueExternalCommand", {false, false, false, false}},
    };
    for (const auto& entry : classEntries()) {
        SCOPED_TRACE(entry.className);
        auto command = entry.make();
        auto exception = exceptions.find(entry.className);
        EXPECT_EQ(command->getName(), exception == exceptions.end() ? entry.className : exception->second);
        EXPECT_EQ(command->getCommandSet(), "ATA");
        const Direction& expected = categories.at(entry.baseName);
        const CommandFlags& flags = command->getFlags();
        EXPECT_EQ(flags.DataIn, expected.in);
        EXPECT_EQ(flags.DataOut, expected.out);
        EXPECT_EQ(flags.DataNone, expected.none);
        EXPECT_EQ(flags.DMA, expected.dma);
        EXPECT_FALSE(flags.IgnoreDriverLimitations);
        // Only RequestSenseDataExtended changes the last flags.
        const bool requestSense = entry.className == "RequestSenseDataExtended";
        EXPECT_EQ(flags.DeviceDiagnostic, requestSense);
        EXPECT_EQ(flags.ClearPriorStickyAbort, !requestSense);
        EXPECT_EQ(command->getLBA(), 0u);
        // Device 40h everywhere except the vendor-unique commands, 00h; no class sets the
        // previous Device, Command or Unused.
        const bool vendorUnique = entry.baseName == "VendorUniqueExternalCommand" || entry.isBase;
        EXPECT_EQ(command->getCurrentTaskFile().Device, vendorUnique ? 0x00 : 0x40);
        EXPECT_EQ(command->getPreviousTaskFile().Device, 0);
        EXPECT_EQ(command->getPreviousTaskFile().Command, 0);
        EXPECT_EQ(command->getPreviousTaskFile().Unused, 0);
        EXPECT_EQ(command->getCurrentTaskFile().Unused, 0);
    }
}

// Samples of the class rows, written out register by register.
TEST(AtaCatalogue, FixedValuesOfSampleClasses) {
    struct Row {
        std::string name;
        TaskFile current;
        TaskFile previous;
        bool extended;
        uint32_t blocks;
    };
    const Row rows[] = {
        {"IdentifyDevice", {0x00, 0x01, 0, 0, 0, 0x40, 0xEC, 0}, {}, false, 1},
        {"CheckPowerMode", {0, 0, 0, 0, 0, 0x40, 0xE5, 0}, {}, false, 0},
        {"ReadDMA", {0, 0, 0, 0, 0, 0x40, 0xC8, 0}, {}, false, 0},
        {"ReadDMAExtended", {0, 0, 0, 0, 0, 0x40, 0x25, 0}, {}, true, 0},
        {"VendorReadDMAExtended", {0, 0, 0, 0, 0, 0x40, 0x82, 0}, {}, true, 0},
        {"WriteMultipleFUAExtended", {0, 0, 0, 0, 0, 0x40, 0xCE, 0}, {}, true, 0},
        {"ReadFPDMAQueued", {0, 0, 0, 0, 0, 0x40, 0x60, 0}, {}, true, 0},
        {"SendFPDMAQueued", {0, 0, 0, 0, 0, 0x40, 0x64, 0}, {}, true, 0},
        {"ReadVerifySectors", {0, 0, 0, 0, 0, 0x40, 0x40, 0}, {}, false, 0},
        {"ZeroExt", {0, 0, 0, 0, 0, 0x40, 0x44, 0}, {}, true, 0},
        {"SMARTReadData", {0xD0, 0, 0, 0x4F, 0xC2, 0x40, 0xB0, 0}, {}, false, 1},
        {"SMARTReadLog", {0xD5, 0, 0, 0x4F, 0xC2, 0x40, 0xB0, 0}, {}, false, 0},
        {"SMARTReturnStatus", {0xDA, 0, 0, 0x4F, 0xC2, 0x40, 0xB0, 0}, {}, false, 0},
        {"DCOIdentify", {0xC2, 0, 0, 0, 0, 0x40, 0xB1, 0}, {}, false, 1},
        {"DCOSetDMA", {0xC5, 0, 0, 0, 0, 0x40, 0xB1, 0}, {}, false, 1},
        {"DCOFreezeLock", {0xC1, 0, 0, 0, 0, 0x40, 0xB1, 0}, {}, false, 0},
        {"SecurityUnlock", {0, 0, 0, 0, 0, 0x40, 0xF2, 0}, {}, false, 1},
        {"DataSetManagement", {0, 0, 0, 0, 0, 0x40, 0x06, 0}, {}, true, 0},
        {"VendorDataSetManagement", {0, 0, 0, 0, 0, 0x40, 0x84, 0}, {}, false, 0},
        {"SanitizeBlockEraseExtended",
         {0x12, 0, 0x72, 0x45, 0x6B, 0x40, 0xB4, 0},
         {0, 0, 0x42, 0, 0, 0, 0, 0},
         true,
         0},
        {"SanitizeCryptoScrambleExtended",
         {0x11, 0, 0x70, 0x79, 0x72, 0x40, 0xB4, 0},
         {0, 0, 0x43, 0, 0, 0, 0, 0},
         true,
         0},
        {"SanitizeOverwriteExtended", {0x14, 0, 0, 0, 0, 0x40, 0xB4, 0}, {0, 0, 0, 0x57, 0x4F, 0, 0, 0}, true, 0},
        {"SanitizeFreezeLockExtended",
         {0x20, 0, 0x6B, 0x4C, 0x72, 0x40, 0xB4, 0},
         {0, 0, 0x46, 0, 0, 0, 0, 0},
         true,
         0},
        {"SanitizeAntiFreezeLockExtended",
         {0x40, 0, 0x69, 0x74, 0x6E, 0x40, 0xB4, 0},
         {0, 0, 0x41, 0, 0, 0, 0, 0},
         true,
         0},
        {"SanitizeStatusExtended", {0, 0, 0, 0, 0, 0x40, 0xB4, 0}, {}, true, 0},
        {"SetAccessibleMaxAddressExtended", {0x01, 0, 0, 0, 0, 0x40, 0x78, 0}, {}, true, 0},
        {"FreezeAccessibleMaxAddressExtended", {0x02, 0, 0, 0, 0, 0x40, 0x78, 0}, {}, true, 0},
        {"GetNativeMaxAddressExtended", {0, 0, 0, 0, 0, 0x40, 0x78, 0}, {}, true, 0},
        {"RequestSenseDataExtended", {0, 0, 0, 0, 0, 0x40, 0x0B, 0}, {}, true, 0},
        {"NOP", {0, 0, 0, 0, 0, 0x40, 0x00, 0}, {}, false, 0},
        {"TrustedNonData", {0, 0, 0, 0, 0, 0x40, 0x5B, 0}, {}, false, 0},
        {"Generic48", {0, 0, 0, 0, 0, 0x40, 0x00, 0}, {}, true, 0},
        {"VUCommandF0Series", {0, 0, 0, 0, 0, 0x00, 0xF0, 0}, {}, false, 0},
        {"VUCommandFBSeries", {0, 0, 0, 0, 0, 0x00, 0xFB, 0}, {}, false, 0},
    };
    auto bytes = [](const TaskFile& file) {
        return std::array<uint8_t, 8>{file.Feature, file.SectorCount, file.LBALow,  file.LBAMid,
                                      file.LBAHigh, file.Device,      file.Command, file.Unused};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto command = classNamed(row.name).make();
        EXPECT_EQ(bytes(command->getCurrentTaskFile()), bytes(row.current));
        EXPECT_EQ(bytes(command->getPreviousTaskFile()), bytes(row.previous));
        EXPECT_EQ(command->getFlags().Extended, row.extended);
        EXPECT_EQ(command->getTransferBlocks(), row.blocks);
    }
}

// Every setter, called with all ones and then with zero on registers filled with a pattern,
// fills and clears exactly its field and keeps every other bit, the blocks, the LBA and the flags
// unless its rule says it writes them.
TEST(AtaCatalogue, EverySetterWritesOnlyItsField) {
    std::set<std::string> classesWithSetters;
    for (const auto& setter : setterEntries()) {
        SCOPED_TRACE(setter.className + "::" + setter.setterName);
        classesWithSetters.insert(setter.className);
        for (uint8_t pattern : {uint8_t(0xA5), uint8_t(0x5A)}) {
            auto command = classNamed(setter.className).make();
            for (size_t i = 0; i < registerCount; ++i) Placement::at(*command, Reg(i)) = pattern;
            command->setTransferBlocks(0x12345678);
            const CommandFlags flagsBefore = command->getFlags();
            const bool fillsField = setter.takesValue;

            for (bool ones : {true, false}) {
                setter.call(*command, ones);
                const auto after = registersOf(*command);
                for (size_t i = 0; i < registerCount; ++i) {
                    const uint8_t field = setter.mask.bits[i];
                    EXPECT_EQ(after[i] & ~field & 0xFF, pattern & ~field & 0xFF) << "register " << i;
                    if (fillsField) {
                        EXPECT_EQ(after[i] & field, ones ? field : 0) << "register " << i;
                    }
                }
                if (!setter.mask.blocks) {
                    EXPECT_EQ(command->getTransferBlocks(), 0x12345678u);
                }
                if (!setter.mask.lba) {
                    EXPECT_EQ(command->getLBA(), 0u);
                }
                if (!setter.mask.direction) {
                    EXPECT_EQ(command->getFlags().DataIn, flagsBefore.DataIn);
                    EXPECT_EQ(command->getFlags().DataOut, flagsBefore.DataOut);
                    EXPECT_EQ(command->getFlags().DataNone, flagsBefore.DataNone);
                }
                EXPECT_EQ(command->getFlags().Extended, flagsBefore.Extended);
                EXPECT_EQ(command->getFlags().DMA, flagsBefore.DMA);
            }
        }
    }
    // The classes that the tables give setters.
    for (const char* name : {"ReadDMA", "ReadFPDMAQueued", "SanitizeOverwriteExtended", "SMARTAttributeAutosave",
                             "TrustedNonData", "Generic48", "VendorUniqueExternalCommand", "SetDateAndTimeExtended"})
        EXPECT_TRUE(classesWithSetters.count(name)) << name;
    for (const char* name : {"IdentifyDevice", "CheckPowerMode", "VUCommandF0Series", "SMARTReadData"})
        EXPECT_FALSE(classesWithSetters.count(name)) << name;
}

// A class has only the setters of its row, with the argument width of its rule.
template <class T>
concept HasSetLBA = requires(T t) {
    t.setLBA(0u);
};
template <class T>
concept HasSetSectorCount = requires(T t) {
    t.setSectorCount(0);
};
template <class T>
concept HasSetFeature = requires(T t) {
    t.setFeature(0);
};
template <class T>
concept HasSetPreviousFeature = requires(T t) {
    t.setPreviousFeature(0);
};
template <class T>
concept HasSetDataIn = requires(T t) {
    t.setDataIn();
};

static_assert(!HasSetLBA<IdentifyDevice> && !HasSetSectorCount<IdentifyDevice> && !HasSetSectorCount<CheckPowerMode>);
static_assert(HasSetFeature<ReadLogExtended> && !HasSetFeature<WriteLogExtended>);
static_assert(HasSetPreviousFeature<Generic48> && !HasSetPreviousFeature<Generic28>);
static_assert(HasSetDataIn<VUCommandF0Series> && !HasSetDataIn<ReadDMA> && !HasSetLBA<SetDateAndTimeExtended>);
static_assert(std::is_same_v<decltype(&ReadDMA::setLBA), void (ReadDMA::*)(uint32_t)>);
static_assert(std::is_same_v<decltype(&ReadDMAExtended::setLBA), void (ReadDMAExtended::*)(uint64_t)>);
static_assert(std::is_same_v<decltype(&ReadDMAExtended::setSectorCount), void (ReadDMAExtended::*)(uint16_t)>);
static_assert(std::is_same_v<decltype(&ReadFPDMAQueued::setForceUnitAccess), void (ReadFPDMAQueued::*)(bool)>);
static_assert(
    std::is_same_v<decltype(&SetDateAndTimeExtended::setTimeStamp), void (SetDateAndTimeExtended::*)(uint64_t)>);
static_assert(
    std::is_same_v<decltype(&SanitizeOverwriteExtended::setPattern), void (SanitizeOverwriteExtended::*)(uint32_t)>);
static_assert(std::is_same_v<decltype(&SMARTAttributeAutosave::enableAutosave), void (SMARTAttributeAutosave::*)()>);
// Concrete classes add no field.
static_assert(sizeof(ReadDMA) == sizeof(Command) && sizeof(VUCommandFBSeries) == sizeof(Command) &&
              sizeof(SanitizeOverwriteExtended) == sizeof(Command));

// The base and the addressing of every class, written out from the command tables.
TEST(AtaCatalogue, CategoryAndAddressingOfEveryClass) {
    const std::map<std::string, std::vector<std::string>> byBase = {
        {"PIOReadCommand",
         {"ReadPIO", "ReadMultiple", "ReadPIOExtended", "ReadMultipleExtended", "ReadLogExtended", "SMARTReadData",
          "SMARTReadThresholds", "SMARTReadLog", "IdentifyDevice", "ReadBuffer", "DCOIdentify", "TrustedReceive"}},
        {"PIOWriteCommand",
         {"WritePIO", "WriteMultiple", "WritePIOExtended", "WriteMultipleExtended", "WriteMultipleFUAExtended",
          "WriteLogExtended", "SMARTWriteLog", "WriteBuffer", "DCOSet", "InitializeDeviceParameters",
          "SecurityDisablePassword", "SecurityEraseUnit", "SecuritySetPassword", "SecurityUnlock", "TrustedSend",
          "DownloadMicrocode"}},
        {"DMAReadCommand",
         {"ReadDMA", "VendorReadDMA", "ReadDMAExtended", "VendorReadDMAExtended", "ReadFPDMAQueued",
          "ReceiveFPDMAQueued", "ReadLogDMAExtended", "DCOIdentifyDMA", "TrustedReceiveDMA"}},
        {"DMAWriteCommand",
         {"WriteDMA", "WriteDMAExtended", "WriteDMAFUAExtended", "WriteFPDMAQueued", "SendFPDMAQueued",
          "WriteLogDMAExtended", "DCOSetDMA", "TrustedSendDMA", "DownloadMicrocodeDMA", "DataSetManagement",
          "VendorDataSetManagement"}},
        {"NonDataCommand",
         {"CheckPowerMode",
          "Idle",
          "IdleImmediate",
          "Standby",
          "StandbyImmediate",
          "Sleep",
          "DeviceReset",
          "ExecuteDeviceDiagnostic",
          "NOP",
          "Recalibrate",
          "Seek",
          "FlushCache",
          "FlushCacheExtended",
          "SetFeatures",
          "SetMultipleMode",
          "RequestSenseDataExtended",
          "CFAEraseSectors",
          "CFARequestExtendedErrorCode",
          "ConfigureStream",
          "SetDateAndTimeExtended",
          "ReadNativeMaxAddress",
          "ReadNativeMaxAddressExtended",
          "SetMaxAddress",
          "SetMaxAddressExtended",
          "GetNativeMaxAddressExtended",
          "SetAccessibleMaxAddressExtended",
          "FreezeAccessibleMaxAddressExtended",
          "ReadVerifySectors",
          "ReadVerifySectorsExtended",
          "WriteUncorrectableExtended",
          "ZeroExt",
          "SMARTAttributeAutosave",
          "SMARTDisableOperations",
          "SMARTEnableOperations",
          "SMARTExecuteOfflineImmediate",
          "SMARTReturnStatus",
          "SanitizeStatusExtended",
          "SanitizeBlockEraseExtended",
          "SanitizeCryptoScrambleExtended",
          "SanitizeOverwriteExtended",
          "SanitizeFreezeLockExtended",
          "SanitizeAntiFreezeLockExtended",
          "SecurityErasePrepare",
          "SecurityFreezeLock",
          "DCORestore",
          "DCOFreezeLock",
          "TrustedNonData"}},
        {"Command", {"Generic28", "Generic48"}},
        {"VendorUniqueExternalCommand", {"VUCommandF0Series", "VUCommandFBSeries"}},
    };
    const std::set<std::string> extended = {
        "ReadPIOExtended",
        "ReadMultipleExtended",
        "ReadDMAExtended",
        "VendorReadDMAExtended",
        "WritePIOExtended",
        "WriteMultipleExtended",
        "WriteMultipleFUAExtended",
        "WriteDMAExtended",
        "WriteDMAFUAExtended",
        "ReadFPDMAQueued",
        "WriteFPDMAQueued",
        "ReceiveFPDMAQueued",
        "SendFPDMAQueued",
        "ReadLogExtended",
        "ReadLogDMAExtended",
        "WriteLogExtended",
        "WriteLogDMAExtended",
        "DataSetManagement",
        "FlushCacheExtended",
        "RequestSenseDataExtended",
        "ConfigureStream",
        "SetDateAndTimeExtended",
        "ReadNativeMaxAddressExtended",
        "SetMaxAddressExtended",
        "GetNativeMaxAddressExtended",
        "SetAccessibleMaxAddressExtended",
        "FreezeAccessibleMaxAddressExtended",
        "ReadVerifySectorsExtended",
        "WriteUncorrectableExtended",
        "ZeroExt",
        "SanitizeStatusExtended",
        "SanitizeBlockEraseExtended",
        "SanitizeCryptoScrambleExtended",
        "SanitizeOverwriteExtended",
        "SanitizeFreezeLockExtended",
        "SanitizeAntiFreezeLockExtended",
        "Generic48",
    };
    std::set<std::string> listed;
    for (const auto& [base, names] : byBase)
        for (const auto& name : names) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(listed.insert(name).second);
            EXPECT_EQ(classNamed(name).baseName, base);
            EXPECT_EQ(classNamed(name).make()->getFlags().Extended, extended.count(name) == 1);
        }
    std::set<std::string> tabled;
    for (const auto& entry : classEntries())
        if (!entry.isBase) tabled.insert(entry.className);
    EXPECT_EQ(tabled, listed);
}
