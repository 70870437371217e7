/*
 * Defines the status value that calls hand back, together with the table its named factories are
 * generated from. A status is identified by its category and code, while the message is only for
 * people to read. The text comes from one of two places: a constant that the status merely points
 * at, or a string it owns. Default and factory statuses start with the first, statuses built from
 * a std::string with the second, and setMessage() moves a status from the first to the second. The
 * table is expanded once here for declarations and once in Status.cpp for definitions, so the two
 * stay in step.
 */
#pragma once

#include <cstdint>
#include <string>

namespace zelt::core {

// Every failure of the kit, one row per message: factory name, category, code, exact message.
// Category 1 (an OS error number) and the protocol categories are built with the constructor by
// their users, not here. No two rows share a (category, code) pair.
#define ZELT_STATUS_FACTORIES(X)                                                                                       \
    X(completedSuccessfully, 0, 0, "Completed successfully.")                                                          \
    X(notRun, 0, 1, "Not run.")                                                                                        \
    X(deviceHasOneOrMorePartitions, 0, 2, "Device has one or more partitions.")                                        \
    X(deviceHasNoPartitions, 0, 3, "Device has no partitions.")                                                        \
    X(ataCommandReportedAProblem, 0, 10, "ATA command reported a problem.")                                            \
    X(scsiCommandReportedAProblem, 0, 11, "SCSI command reported a problem.")                                          \
    X(devicesCommandHistoryIsEmpty, 0, 13, "Device's command history is empty.")                                       \
    X(requestIsOutOfBounds, 0, 14, "Request is out of bounds.")                                                        \
    X(notEnoughSenseDataForATAReturnDescriptorWhenAttempting, 0, 16,                                                   \
      "Not enough sense data for ATA return descriptor when attempting to get returned task file.")                    \
    X(noSenseDataAvailableWhenAttemptingToGetReturnedTask, 0, 17,                                                      \
      "No sense data available when attempting to get returned task file.")                                            \
    X(noProtocolResultAvailableFromTheSCSITransfer, 0, 18, "No protocol result available from the SCSI transfer.")     \
    X(unsupportedCommandOnlySCSICommandsAreSupportedByThisCommandPath, 0, 20,                                          \
      "Unsupported command. Only SCSI commands are supported by this CommandPath.")                                    \
    X(unsupportedCommandOnlyATACommandsAreSupportedByThisCommandPath, 0, 21,                                           \
      "Unsupported command. Only ATA commands are supported by this CommandPath.")                                     \
    X(unsupportedCommandOnlyNVMeCommandsAreSupportedByThisCommandPath, 0, 24,                                          \
      "Unsupported command. Only NVMe commands are supported by this CommandPath.")                                    \
    X(nvmeCommandReportedAProblem, 0, 25, "NVMe command reported a problem.")                                          \
    X(unableToConvertATACommandIntoAnATASCSICommand, 0, 27, "Unable to convert ATA command into an ATA-SCSI command.") \
    X(deviceDoesNotSupportThisCommandSet, 0, 35, "Device does not support this command set.")                          \
    X(thereWasNoConnectionToClose, 0, 53, "There was no connection to close.")                                         \
    X(thereWasNoConnectionToOpen, 0, 64, "There was no connection to open.")                                           \
    X(unableToDynamicallyCastADataStructureAsAnotherType, 0, 72,                                                       \
      "Unable to dynamically cast a data structure as another type.")                                                  \
    X(ataReturnLogIndexAndLBAUpperSetToNonzero, 0, 91,                                                                 \
      "ATA return Log Index and LBA Upper set to nonzero, failed to retrieve full format sense data")                  \
    X(ataReturnLogIndexSetToZeroAndLBAUpper, 0, 92,                                                                    \
      "ATA return Log Index set to zero and LBA Upper set to nonzero, full format sense data not available")           \
    X(notImplemented, 0, 93, "Not implemented.")                                                                       \
    X(driveIsNotAKorvantaSSD, 10, 1, "Drive is not a Korvanta SSD.")                                                   \
    X(theSelectedDriveDoesNotSupportThisFeature, 10, 3, "The selected drive does not support this feature.")           \
    X(noDriveSelected, 10, 5, "No drive selected.")                                                                    \
    X(multipleDrivesSelected, 10, 6, "Multiple drives selected.")                                                      \
    X(failedToRetrieveDataFromSelectedDrive, 10, 33, "Failed to retrieve data from selected drive.")                   \
    X(featureIsNotSupported, 10, 34, "Feature is not supported.")                                                      \
    X(tooManyPropertiesSpecifiedForThisFeature, 10, 37, "Too many properties specified for this feature.")             \
    X(noPropertiesSpecifiedForThisFeature, 10, 38, "No properties specified for this feature.")                        \
    X(noValueAssociatedWithSpecifiedProperty, 10, 39, "No value associated with specified property.")                  \
    X(failedToWriteToFile, 10, 168, "Failed to write to file.")                                                        \
    X(failedToSpecifyNumberOfDwords, 10, 274, "Failed to specify number of dwords.")                                   \
    X(uuidNotSupportedButUUIDIndexSpecified, 10, 282, "UUID Not supported, but UUID index specified.")                 \
    X(unableToRetrieveUUIDIndex, 10, 283, "Unable to retrieve UUID index.")                                            \
    X(unableToRetrieveLogDataUUIDIndexCannotBeDetermined, 10, 284,                                                     \
      "Unable to retrieve log data. UUID index cannot be determined.")                                                 \
    X(noInputXML, 11, 2, "No input XML")                                                                               \
    X(invalidJobName, 11, 3, "Invalid job name")                                                                       \
    X(invalidMethodType, 11, 5, "Invalid method type")                                                                 \
    X(invalidInput, 11, 6, "Invalid input")                                                                            \
    X(invalidBufferSize, 11, 8, "Invalid buffer size")                                                                 \
    X(invalidDriveIdentifier, 11, 10, "Invalid drive identifier")

// A failure or success value: category, code and message. Returned by value; thrown only where an
// accessor cannot return it (out-of-range buffer access, an empty command history).
class Status {
public:
    // Starts as a success, equal to completedSuccessfully(), so a status that nobody changes
    // reports no failure.
    Status();
    // For pairs and texts known only at run time. The message is copied and fixed_ keeps its null
    // initializer, so getMessage() reads the copy. Nothing checks the pair against the table:
    // passing 10 and 5 gives a status equal to noDriveSelected(), whatever its message says.
    Status(int32_t category, int32_t code, const std::string& message);

    // Needed along with getCode() to identify a failure, since codes repeat between categories:
    // code 3 stands in the table under 0, 10 and 11.
    int32_t getCategory() const { return category_; }
    int32_t getCode() const { return code_; }
    // Builds a new string on each call, also for a constant text, so the result stays valid after
    // the status is gone or changed. Comparing statuses avoids that cost because it never asks for
    // the message.
    std::string getMessage() const { return fixed_ != nullptr ? std::string(fixed_) : message_; }

    // Changes the number alone and leaves the message as it was. A default status set to category
    // 10 and code 5 equals noDriveSelected() but still reads "Completed successfully." until
    // setMessage() is called.
    void setCategory(int32_t category) { category_ = category; }
    void setCode(int32_t code) { code_ = code; }
    void setMessage(const std::string& message) {
        message_ = message;
        // Without this the new text would stay hidden, because getMessage() prefers fixed_
        // whenever it is not null.
        fixed_ = nullptr;
    }

    // Equal when category and code are equal; the message is not compared.
    bool operator==(const Status& other) const { return category_ == other.category_ && code_ == other.code_; }
    // Derived from operator==, so two statuses that differ only in their message are not unequal.
    bool operator!=(const Status& other) const { return !(*this == other); }

    // "Category: c\nCode: n\nMessage: text", no final line feed.
    std::string toString() const;

// Uses the name alone; the other three columns matter only where the factories are defined. The
// macro still has to accept all four, because each row passes four arguments.
#define ZELT_STATUS_DECLARE(name, category, code, message) static Status name();
    // Turns each row into a public static function, for example static Status notRun(). A new row
    // therefore needs no other declaration, but its name must be a valid identifier not already
    // used by another member without parameters.
    ZELT_STATUS_FACTORIES(ZELT_STATUS_DECLARE)
#undef ZELT_STATUS_DECLARE

private:
    // The factories' statuses point at their constant texts: comparing a status with one of them
    // (`status == Status::completedSuccessfully()`, everywhere) then allocates nothing.
    struct FixedText {};
    // Stores the pointer without copying the text, so the text must outlive every status made from
    // it and every copy of those; the string literals of the table do. The unused tag parameter
    // keeps this overload apart from the public one: without it, a call with a literal message
    // would match this private constructor better and fail to compile.
    Status(int32_t category, int32_t code, const char* message, FixedText)
        : category_(category), code_(code), fixed_(message) {}

    // Compared together with code_; neither number identifies a status alone.
    int32_t category_;
    // Has a meaning only within category_: code 5 is noDriveSelected under 10 and
    // invalidMethodType under 11.
    int32_t code_;
    // Decides which text is current. Copying a status copies just this pointer, which is fine for
    // static storage but would dangle for a text with a shorter life.
    const char* fixed_ = nullptr; // a constant text with static storage, or null: message_ holds it
    // Read only while fixed_ is null. It stays empty in default and factory statuses until
    // setMessage() fills it.
    std::string message_;
};

} // namespace zelt::core
