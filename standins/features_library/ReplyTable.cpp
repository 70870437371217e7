// The replies of the simulated features library, one row per request name and type.
//
// Adding the reply of a request is adding a row here, nothing else:
//   {"<request name>", "<Method|GetProperties|SetProperty>", ReplyForm::<form>, "<body>", &Status::<factory>},
// - the form says what follows the status object: nothing (StatusOnly), an empty Output named after the
//   request (EchoOutput), one attribute list per selected drive (DriveAttributes), the body once
//   (FixedOutput) or the body once per selected drive (PerDriveOutput);
// - the body is XML (Object and Property elements) placed inside the Output object; {RequestName},
//   {Value:Key} (the request's own property Key) and {Drive:Key} (the drive's attribute Key) are replaced;
// - the status is a zelt::core::Status factory, or left out for "Completed successfully.".
// A drive selector that matches no drive is answered "No drive selected." before any row is read. Rows
// with the name "" answer every request of their type that has no row of its own. A row's name and type
// pair appears once; the stand-in's tests check every row.
#include "standins/features_library/Replies.h"

#include "standins/features_library/MethodReplies.h"

namespace standin::features {

using zelt::core::Status;

const std::vector<ReplyRow>& replyRows() {
    static const std::vector<ReplyRow> rows = {
        // name           type             form
        {"KorvantaSSD",   "GetProperties", ReplyForm::DriveAttributes},
        // The named methods and the identify data (MethodReplies.h). A method that no command line
        // reaches answers with the empty output, as does the performance booster (the "" row).
        {"Identify",             "Method", ReplyForm::PerDriveOutput, methodBodies::identify},
        {"StandbyImmediate",     "Method", ReplyForm::PerDriveOutput, methodBodies::standby},
        {"HDATemperature",       "Method", ReplyForm::PerDriveOutput, methodBodies::hdaTemperature},
        {"PhyCounters",          "Method", ReplyForm::PerDriveOutput, methodBodies::phyCounters},
        {"LatencyTracking",      "Method", ReplyForm::PerDriveOutput, methodBodies::latencyStatistics},
        {"NVMeReset",            "Method", ReplyForm::PerDriveOutput, methodBodies::nvmeReset},
        {"EnduranceAnalyzer",    "Method", ReplyForm::PerDriveOutput, methodBodies::enduranceReset},
        {"BackgroundProcessing", "Method", ReplyForm::PerDriveOutput, methodBodies::backgroundProcessing},
        {"PhyConfig",            "Method", ReplyForm::PerDriveOutput, methodBodies::phyConfig},
        {"NCQSupport",           "Method", ReplyForm::PerDriveOutput, methodBodies::ncqSupport},
        {"SMBusAddress",         "Method", ReplyForm::PerDriveOutput, methodBodies::smbusAddress},
        {"NVMeLog",              "Method", ReplyForm::PerDriveOutput, methodBodies::nvmeLog},
        {"NVMeFeatures",         "Method", ReplyForm::PerDriveOutput, methodBodies::nvmeFeatures},
        {"OCPErrorInjection",    "Method", ReplyForm::PerDriveOutput, methodBodies::errorInjection},
        {"OCPLatencyMonitor",    "Method", ReplyForm::PerDriveOutput, methodBodies::latencyMonitor},
        {"DriveSelfTest",        "Method", ReplyForm::PerDriveOutput, methodBodies::selfTest},
        {"Trim",                 "Method", ReplyForm::PerDriveOutput, methodBodies::trim},
        {"FirmwareUpdate",       "Method", ReplyForm::PerDriveOutput, methodBodies::firmwareUpdate},
        {"FirmwareActivate",     "Method", ReplyForm::PerDriveOutput, methodBodies::firmwareActivate},
        {"WriteSame",            "Method", ReplyForm::PerDriveOutput, methodBodies::writeSame},
        {"PSIDRevert",           "Method", ReplyForm::EchoOutput},
        {"EraseAssert",          "Method", ReplyForm::EchoOutput},
        {"LowLevelFormat",       "Method", ReplyForm::EchoOutput},
        {"InputVoltage",         "Method", ReplyForm::EchoOutput},
        {"ResetCRC",             "Method", ReplyForm::EchoOutput},
        {"AssertRecovery",       "Method", ReplyForm::EchoOutput},
        {"VTHisto",              "Method", ReplyForm::EchoOutput},
        {"NVMeAdminCommand",     "Method", ReplyForm::EchoOutput},
        {"NVMeIoCommand",        "Method", ReplyForm::EchoOutput},
        {"",              "GetProperties", ReplyForm::EchoOutput},
        {"",              "Method",        ReplyForm::EchoOutput},
        {"",              "SetProperty",   ReplyForm::StatusOnly},
    };
    return rows;
}

} // namespace standin::features
