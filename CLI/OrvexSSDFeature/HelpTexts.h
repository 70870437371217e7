#pragma once

// Help texts of several lines, kept as constant data (see Parts.h for why).

namespace cli::ssd {

// The "File" property of the error-injection set command: a line, then an example input file.
inline constexpr const char errorInjectionFileHelp[] =
    "Specify an xml file to be used as input for a list of error injections.\n"
    " \n"
    "<?xml version=\"1.0\" encoding=\"utf - 8\"?> \n"
    "<Object name = \"Entry List\" > \n"
    "\t<Object name = \"Entry\"  value = \"Generic\"> \n"
    "\t\t<Property name = \"Error Injection Enable\" value = \"1\"/> \n"
    "\t\t<Property name = \"Single Instance\" value = \"1\"/> \n"
    "\t\t<Property name = \"Type\" value = \"1\"/> \n"
    "\t\t<Property name = \"Type Specific Data\" value = \"1\"/> \n"
    "\t</Object> \n"
    "\t<Object name= \"Entry\" value = \"Panic\"> \n"
    "\t\t<Property name = \"Type\" value = \"1\"/> \n"
    "\t\t<Property name = \"Number of Reads to Trigger Device Panic\" value = \"1\"/> \n"
    "\t</Object> \n"
    "</Object>";

// The "File" property of the latency-monitor set command: a line, then an example input file.
inline constexpr const char latencyMonitorFileHelp[] =
    "Specify an json file to be used as input for a latency monitoring data structure entries.\n"
    "{\n"
    "\t\"LatencyMonitoringDataStructureEntry\" : \n"
    "\t{\n"
    "\t\t\"ActiveBucketTimerThreshold\" : \"1\",\n"
    "\t\t\"ActiveThresholdA\" : \"0\",\n"
    "\t\t\"ActiveThresholdB\" : \"2\",\n"
    "\t\t\"ActiveThresholdC\" : \"1E\",\n"
    "\t\t\"ActiveThresholdD\" : \"2E\",\n"
    "\t\t\"ActiveLatencyConfiguration\" : \"0777\",\n"
    "\t\t\"ActiveLatencyMinimumWindow\" : \"0\",\n"
    "\t\t\"DebugLogTriggerEnable\" : \"0777\",\n"
    "\t\t\"DiscardDebugLog\" : \"0\",\n"
    "\t\t\"LatencyMonitorFeatureEnable\" : \"0\"\n"
    "\t}\n"
    "}\n\n";

// The "LogGroup" property of the workload tracker.
inline constexpr const char logGroupHelp[] = "Log Group (0-6)"
                                             "\r\n\t0 = G0 Misalignment (default)"
                                             "\r\n\t1 = CmdQ Stats"
                                             "\r\n\t2 = Internal Only"
                                             "\r\n\t3 = Random vs.Sequential Data"
                                             "\r\n\t4 = Detailed Throttle Data"
                                             "\r\n\t5 = Detailed Power Data"
                                             "\r\n\t6 = Defrag status";

// The "SampleTime" property of the workload tracker; the drive has no sample time 5.
inline constexpr const char sampleTimeHelp[] = "Sample Time (1-15)"
                                               "\r\n\t0 = Default"
                                               "\r\n\t1 = 1ms"
                                               "\r\n\t2 = 5ms"
                                               "\r\n\t3 = 10ms"
                                               "\r\n\t4 = 50ms"
                                               "\r\n\t6 = 500ms"
                                               "\r\n\t7 = 1sec"
                                               "\r\n\t8 = 5sec"
                                               "\r\n\t9 = 10sec"
                                               "\r\n\t10 = 30sec"
                                               "\r\n\t11 = 1min"
                                               "\r\n\t12 = 5min"
                                               "\r\n\t13 = 10min"
                                               "\r\n\t14 = 30min"
                                               "\r\n\t15 = 1Hr";

} // namespace cli::ssd
