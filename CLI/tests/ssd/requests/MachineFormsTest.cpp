// The machine-readable forms around prompts and progress lines: with nvmxml, JSON (or any machine
// form) the prompt and the progress line go to standard error, so standard output holds the result
// alone, a refused or unanswered prompt included; and every example command of the documents (README,
// docs/, benchmarks/, CONTRIBUTING) as written, with the exit code it states, and in every output
// form through Python's strict readers, against the simulated features library, with what the README
// says about their output.
#include "CLI/tests/ssd/requests/ModuleDirsLine.h"

namespace ssd_requests {
namespace {

std::string R(const std::string& line) { return withModuleDirs(line); }

const std::string kJsonCancelled = "{\n\t\"Result\":\"Cancelled\"\n}\n";
const std::string kXmlCancelled = "<Result>Cancelled</Result>\n";

TEST_F(SSDRequests, PromptsAndProgressStayOffStandardOutputInMachineForms) {
    const std::vector<std::string> updateQueries = {
        R("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=1 | Properties: Index SerialNumber "
          "MultiComponentDevice"),
        R("KorvantaSSD GetProperties | Scan=true {M} | Properties: Index SerialNumber")};
    std::vector<std::string> updated = updateQueries;
    updated.push_back(R("FirmwareUpdate Method | Scan=true SkipMembers=true {M} | Devices: Index=1 Index=0"));
    const std::string trimmed = "<Trim>\n\t<Drive_0>\n\t\t<SerialNumber>NVMESERIAL0001</SerialNumber>\n"
                                "\t\t<StartLBA>8</StartLBA>\n\t\t<Count>16</Count>\n\t</Drive_0>\n</Trim>\n";
    const std::string upToDate = "\t\t\"FirmwareUpdateStatus\":\"The drive's firmware is up to date.\"\n";
    check({
        {"delete, input closed", "vrk delete -output json -ssd 0", Input::Closed, kJsonCancelled, 0, {}},
        {"delete -force: no progress line before the result",
         "vrk delete -force -output json -ssd 0",
         Input::Closed,
         "{\n\t\"Drive 0\":\n\t{\n\t\t\"SerialNumber\":\"NVMESERIAL0001\",\n\t\t\"Type\":\"Delete\",\n"
         "\t\t\"FormatStatus\":\"Completed\"\n\t}\n}\n",
         0,
         {R("Format Method | Scan=true Type=Delete Force=true {M} | Devices: Index=0")}},
        {"load, answer n", "vrk load -o nvmxml -ssd 1", Input::No, kXmlCancelled, 0, updateQueries},
        {"load -force: no checking line before the result", "vrk load -force -o json -ssd 1", Input::Closed,
         "{\n\t\"Drive 0\":\n\t{\n\t\t\"SerialNumber\":\"NVMESERIAL0001\",\n" + upToDate +
             "\t},\n\t\"Drive 1\":\n\t{\n\t\t\"SerialNumber\":\"NVMESERIAL0001-2\",\n" + upToDate + "\t}\n}\n",
         0, updated},
        {"eDrive, input closed", "vrk set -o json -ssd 0 EDriveSupported=true", Input::Closed, kJsonCancelled, 0, {}},
        {"trim, input closed",
         "vrk start -o nvmxml -ssd 0 -trim StartLBA=8 Count=16",
         Input::Closed,
         kXmlCancelled,
         0,
         {}},
        {"trim, answer y",
         "vrk start -o NVMXML -ssd 0 -trim StartLBA=8 Count=16",
         Input::Yes,
         trimmed,
         0,
         {R("Trim Method | Scan=true StartLBA=8 Count=16 {M} | Devices: Index=0")}},
    });
}

// Every example of the documents in file order in one install, as written, with the exit code it states, and in
// every output form through Python's strict readers; what README.md and docs/standins.md say is checked as well:
// the examples' comments (their quoted texts, and the claims documented_claims.py checks), each quoted message of
// their prose and exit-code table, run with the code it states (missing library builds, a non-root run, broken
// configuration files, a failing plug-in command), and every statement that names what can be false, by the
// claims of its document (documented_claims.py, standins_claims.py).
TEST_F(SSDRequests, EveryDocumentedExampleRunsAndEachFormIsReadByAStandardReader) {
    if (std::system("python3 -c 'import json, csv, xml.dom.minidom' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3 is not available";
    }
    // The loader refuses a library that others may write: private copies with safe modes.
    std::string libraries;
    for (const auto& [name, file] :
         {std::pair<const char*, const char*>{"FEATURES_VERSION_20000399", FEATURES_VERSION_20000399},
          {"FEATURES_WITHOUT_LOAD", FEATURES_WITHOUT_LOAD}}) {
        const std::string copy = work + "/lib/" + fs::path(file).filename().string();
        fs::copy_file(file, copy);
        ::chmod(copy.c_str(), 0755);
        libraries += std::string(name) + "='" + copy + "' ";
    }
    // The checker gives every command empty standard input; the dump examples write into the work folder.
    const std::string source = VRK_SOURCE_DIR;
    std::string documents;
    for (const char* path : {"/README.md", "/docs", "/benchmarks/README.md", "/CONTRIBUTING.md"}) {
        documents += " '" + source + path + "'";
    }
    const std::string environment = libraries + "FEATURES='" + work + "/lib/features_demo.so' INSTALL='" +
                                    cli::layout::installDirectory + "' CONFIG='" + cli::layout::installDirectory +
                                    cli::layout::configurationFileName +
                                    "' DRIVE_LIBRARY='" VRK_DRIVE_LIBRARY "' SAMPLE_PLUGIN='" VRK_SAMPLE_PLUGIN "' ";
    // Against the demo build, which keeps the drives' state in the install folder as a user's install does.
    RequestCase examples{"documented examples", environment + "python3 '" + VRK_FORM_CHECKER + "' '" + VRK_BINARY +
                                                    "' vrk --examples" + documents + " --claims '" +
                                                    VRK_DOCUMENTED_CLAIMS + "' '" + source + "/README.md' --claims '" +
                                                    VRK_STANDINS_CLAIMS + "' '" + source + "/docs/standins.md'"};
    examples.demo = true;
    const Outcome outcome = run(examples);
    EXPECT_EQ(outcome.code, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("checked "), std::string::npos) << outcome.out;
}

} // namespace
} // namespace ssd_requests
