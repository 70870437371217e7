/*
 * Holds the status factories to their exact category, code and message, and checks how a Status
 * compares, prints and carries its text. A table of factory pointers with expected values drives
 * the first test, which also makes sure that no two rows share a category and code. The other
 * tests work on single objects, since equality ignores the message and the text therefore has to
 * be followed separately through setting, copying, assigning and moving. A new factory is covered
 * only once it has a row in the table.
 */
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "zelt/core/Status.h"

using zelt::core::Status;

namespace {

// One expected result. The numbers and text are literals and not read from Status, so a changed
// code or a reworded message fails here until the row is changed too.
struct FactoryRow {
    // A plain function pointer: a factory fits only if it is callable without an object, takes no
    // parameters and returns a Status by value. Default arguments would not make it fit.
    Status (*make)();
    int category;
    // Unique only together with the category: code 5 appears under both 10 and 11. The codes have
    // gaps, so they can't be derived from a row's position.
    int code;
    // Compared to the last character, including the final period, which some messages have and
    // others, such as those of category 11, lack.
    const char* message;
};

// Written out independently of the factory table, so a slip in either shows.
const FactoryRow factoryRows[] = {
    {Status::completedSuccessfully, 0, 0, "Completed successfully."},
    {Status::notRun, 0, 1, "Not run."},
    {Status::deviceHasOneOrMorePartitions, 0, 2, "Device has one or more partitions."},
    {Status::deviceHasNoPartitions, 0, 3, "Device has no partitions."},
    {Status::ataCommandReportedAProblem, 0, 10, "ATA command reported a problem."},
    {Status::scsiCommandReportedAProblem, 0, 11, "SCSI command reported a problem."},
    {Status::devicesCommandHistoryIsEmpty, 0, 13, "Device's command history is empty."},
    {Status::requestIsOutOfBounds, 0, 14, "Request is out of bounds."},
    {Status::notEnoughSenseDataForATAReturnDescriptorWhenAttempting, 0, 16,
     "Not enough sense data for ATA return descriptor when attempting to get returned task file."},
    {Status::noSenseDataAvailableWhenAttemptingToGetReturnedTask, 0, 17,
     "No sense data available when attempting to get returned task file."},
    {Status::noProtocolResultAvailableFromTheSCSITransfer, 0, 18,
     "No protocol result available from the SCSI transfer."},
    {Status::unsupportedCommandOnlySCSICommandsAreSupportedByThisCommandPath, 0, 20,
     "Unsupported command. Only SCSI commands are supported by this CommandPath."},
    {Status::unsupportedCommandOnlyATACommandsAreSupportedByThisCommandPath, 0, 21,
     "Unsupported command. Only ATA commands are supported by this CommandPath."},
    {Status::unsupportedCommandOnlyNVMeCommandsAreSupportedByThisCommandPath, 0, 24,
     "Unsupported command. Only NVMe commands are supported by this CommandPath."},
    {Status::nvmeCommandReportedAProblem, 0, 25, "NVMe command reported a problem."},
    {Status::unableToConvertATACommandIntoAnATASCSICommand, 0, 27,
     "Unable to convert ATA command into an ATA-SCSI command."},
    {Status::deviceDoesNotSupportThisCommandSet, 0, 35, "Device does not support this command set."},
    {Status::thereWasNoConnectionToClose, 0, 53, "There was no connection to close."},
    {Status::thereWasNoConnectionToOpen, 0, 64, "There was no connection to open."},
    {Status::unableToDynamicallyCastADataStructureAsAnotherType, 0, 72,
     "Unable to dynamically cast a data structure as another type."},
    {Status::ataReturnLogIndexAndLBAUpperSetToNonzero, 0, 91,
     "ATA return Log Index and LBA Upper set to nonzero, failed to retrieve full format sense data"},
    {Status::ataReturnLogIndexSetToZeroAndLBAUpper, 0, 92,
     "ATA return Log Index set to zero and LBA Upper set to nonzero, full format sense data not available"},
    {Status::notImplemented, 0, 93, "Not implemented."},
    {Status::driveIsNotAKorvantaSSD, 10, 1, "Drive is not a Korvanta SSD."},
    {Status::theSelectedDriveDoesNotSupportThisFeature, 10, 3, "The selected drive does not support this feature."},
    {Status::noDriveSelected, 10, 5, "No drive selected."},
    {Status::multipleDrivesSelected, 10, 6, "Multiple drives selected."},
    {Status::failedToRetrieveDataFromSelectedDrive, 10, 33, "Failed to retrieve data from selected drive."},
    {Status::featureIsNotSupported, 10, 34, "Feature is not supported."},
    {Status::tooManyPropertiesSpecifiedForThisFeature, 10, 37, "Too many properties specified for this feature."},
    {Status::noPropertiesSpecifiedForThisFeature, 10, 38, "No properties specified for this feature."},
    {Status::noValueAssociatedWithSpecifiedProperty, 10, 39, "No value associated with specified property."},
    {Status::failedToWriteToFile, 10, 168, "Failed to write to file."},
    {Status::failedToSpecifyNumberOfDwords, 10, 274, "Failed to specify number of dwords."},
    {Status::uuidNotSupportedButUUIDIndexSpecified, 10, 282, "UUID Not supported, but UUID index specified."},
    {Status::unableToRetrieveUUIDIndex, 10, 283, "Unable to retrieve UUID index."},
    {Status::unableToRetrieveLogDataUUIDIndexCannotBeDetermined, 10, 284,
     "Unable to retrieve log data. UUID index cannot be determined."},
    {Status::noInputXML, 11, 2, "No input XML"},
    {Status::invalidJobName, 11, 3, "Invalid job name"},
    {Status::invalidMethodType, 11, 5, "Invalid method type"},
    {Status::invalidInput, 11, 6, "Invalid input"},
    {Status::invalidBufferSize, 11, 8, "Invalid buffer size"},
    {Status::invalidDriveIdentifier, 11, 10, "Invalid drive identifier"},
};

} // namespace

TEST(Status, FactoriesGiveExactCategoryCodeAndMessage) {
    // Collects the pairs met so far. Two factories with the same pair would compare equal as
    // statuses, and callers could not tell them apart.
    std::set<std::pair<int, int>> seen;
    for (const auto& row : factoryRows) {
        Status s = row.make();
        // The checks report the same source lines for each row, so the trace adds the message that
        // tells which row failed.
        SCOPED_TRACE(row.message);
        EXPECT_EQ(s.getCategory(), row.category);
        EXPECT_EQ(s.getCode(), row.code);
        EXPECT_EQ(s.getMessage(), row.message);
        // The second member of insert's result is false when the pair was already in the set.
        EXPECT_TRUE(seen.insert({row.category, row.code}).second) << "duplicate category/code";
    }
}

TEST(Status, DefaultEqualityAndText) {
    // A Status made without arguments already means success, so code that declares one and returns
    // it untouched reports success.
    Status s;
    EXPECT_EQ(s.getCategory(), 0);
    EXPECT_EQ(s.getCode(), 0);
    EXPECT_EQ(s.getMessage(), "Completed successfully.");
    EXPECT_EQ(s, Status::completedSuccessfully());

    // Equality looks at category and code only.
    EXPECT_EQ(Status(10, 5, "other text"), Status::noDriveSelected());
    // The text is the same here and only the category differs; the next check does the same with
    // the code. Together they show that both numbers count and that a matching message can't make
    // up for either.
    EXPECT_NE(Status(11, 5, "No drive selected."), Status::noDriveSelected());
    EXPECT_NE(Status(10, 6, "No drive selected."), Status::noDriveSelected());

    // The setters change one part each and leave the others, and a negative category is kept and
    // printed with its sign. The printed form has no line break at the end.
    s.setCategory(-3);
    s.setCode(42);
    s.setMessage("Broken.");
    EXPECT_EQ(s.toString(), "Category: -3\nCode: 42\nMessage: Broken.");
}

// A factory's status keeps its constant text until a message is set; copies and assignments carry
// whichever text the status holds.
TEST(Status, MessagesOfFactoriesCopiesAndReplacements) {
    Status s = Status::noDriveSelected();
    Status copy = s;
    // An empty text counts as a message that was set, so it must not fall back to the factory's
    // constant. The copy was taken earlier and has to keep its own text.
    s.setMessage("");
    EXPECT_EQ(s.getMessage(), "");
    EXPECT_EQ(s.toString(), "Category: 10\nCode: 5\nMessage: ");
    EXPECT_EQ(copy.getMessage(), "No drive selected.");

    // A hundred characters are more than common std::string implementations keep inside the
    // object, so this covers text with storage of its own replacing a factory's constant.
    copy = Status(1, 2, std::string(100, 'x'));
    EXPECT_EQ(copy.getMessage(), std::string(100, 'x'));
    // The opposite direction: a constant replaces a text the object owned. If the old text stayed
    // in charge, the hundred x characters would still be returned.
    copy = Status::notRun();
    EXPECT_EQ(copy.getMessage(), "Not run.");
    EXPECT_EQ(copy.toString(), "Category: 0\nCode: 1\nMessage: Not run.");

    // Only the new object is read from here on; what the moved-from one holds is not checked.
    Status moved = std::move(copy);
    EXPECT_EQ(moved.getMessage(), "Not run.");
    // A message can still be replaced after a move, and doing so leaves category and code as they
    // were.
    moved.setMessage("Replaced.");
    EXPECT_EQ(moved.getMessage(), "Replaced.");
    EXPECT_EQ(moved, Status::notRun()); // equality still looks at category and code only
}
