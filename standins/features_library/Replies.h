#pragma once

#include <string>
#include <vector>

#include "standins/features_library/Inventory.h"
#include "standins/features_library/Refusals.h"
#include "zelt/core/Status.h"

namespace standin::features {

// How a reply is made. The forms are the engine; the rows of ReplyTable.cpp pick one per request.
enum class ReplyForm {
    StatusOnly, // the status object alone
    EchoOutput, // status, then an empty Output object named after the request
    DriveAttributes, // status, then an Output holding one attribute list per selected drive
    FixedOutput, // status, then an Output holding the row's body once
    // Status, then an Output holding the row's body once per selected drive; a property query keeps of
    // each drive's properties those its "Properties" object names (and the drive's serial number).
    PerDriveOutput,
    // As PerDriveOutput, and the body's table rows (the objects inside the drive's object) filtered by
    // the request's "ID" (hexadecimal, the row's key), each row keeping the properties named.
    PerDriveTable,
};

// One reply of the table, keyed by request name and type.
struct ReplyRow {
    const char* name; // the request's name; "" answers every request of the type that has no row of its own
    const char* type; // "Method", "GetProperties" or "SetProperty"
    ReplyForm form;
    // XML elements placed inside the Output object (FixedOutput, PerDriveOutput). Placeholders, replaced by
    // XML-escaped texts: {RequestName}; {Value:Key}, the request's own property Key; {Drive:Key}, the drive's
    // attribute Key (PerDriveOutput only); {Identify} and {NVMeLog}, the drive's identify data or log page that
    // the request names (IdentifyData.h; PerDriveOutput only); {Payload:stem}, a payload property holding the
    // bytes of the data file stem; {File:property:name:stem}, the path of the file of the stem's bytes that the
    // library writes for the drive (DriveData.h; PerDriveOutput only); {SelfTestOperation}, what the last
    // "TestType" sent does, which starts or aborts the drive's self-test; {SelfTestStatus}, the properties of the
    // drive's self-test as it stands; {NamespaceId}, the id of the namespace that an "Action" "create" makes on
    // the drive's controller, else the request's own, the action carried out (DriveState.h; PerDriveOutput only);
    // {FirmwareStatus}, what a firmware update or activation did on the drive's controller (FirmwareImage.h;
    // PerDriveOutput only); {FeatureCompletion}, the Completion Dword 0 of a Get or Set Features, which a set
    // carries out (DriveSettings.h; PerDriveOutput only); {ScanLogs}, nothing, the drive's logs saved as the
    // health scan saves them (IdentifyData.h; PerDriveOutput only).
    const char* body = "";
    // The reply's status; null means "Completed successfully.".
    zelt::core::Status (*status)() = nullptr;
    // The drives that answer; any other is refused "The selected drive does not support this feature.".
    Protocol protocol = Protocol::Any;
};

// The table, in ReplyTable.cpp.
const std::vector<ReplyRow>& replyRows();

// The row answering a request: its own (name and type), else the type's "" row; null when there is none.
const ReplyRow* findReplyRow(const std::string& name, const std::string& type);

// The whole reply text (XML declaration, a Message root) for one request text.
std::string replyTo(const std::string& requestText, const Inventory& inventory);

} // namespace standin::features
