// libFuzzer target: the files the simulated features library reads. The first byte picks the file
// (modulo 4); the rest are its bytes, written to a private folder:
// - 0: the latency monitor's JSON file (set -LatencyMonitor File=), judged by its form;
// - 1: the error injection's XML entry list (set -ErrorInjection File=), judged by its form, which
//   sets 1 to 127 entries when it is taken;
// - 2: the set feature's data buffer (InputFile=);
// - 3: the drives' state file, then requests that read every part of it (the drive list
//   with the running firmware, the namespaces, the self-test, a kept setting, a feature's value,
//   the error injection's count).
// Nothing may overflow or read past a text; a named file is refused only with "Invalid input", and
// every reply is a whole XML message.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "standins/features_library/DriveState.h"
#include "standins/features_library/InputFiles.h"
#include "standins/features_library/Inventory.h"
#include "standins/features_library/Replies.h"
#include "zelt/core/File.h"
#include "zelt/core/XmlConverter.h"

namespace {

using namespace standin::features;

// The fuzzer's own folder, made once and removed when the run ends.
const std::string& folder() {
    static const std::string made = [] {
        char name[] = "/tmp/vrk-fuzz-inputs-XXXXXX";
        if (::mkdtemp(name) == nullptr) std::abort();
        return std::string(name);
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(made, ignored);
                                      }) == 0;
    (void)removedAtExit;
    return made;
}

std::string request(const std::string& name, const std::string& type, const std::string& properties) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Object name=\"" + name + "\" type=\"" + type + "\">" +
           properties +
           "<List name=\"Devices\"><Object name=\"Device\"><Property name=\"Index\" value=\"0\"/></Object></List>"
           "</Object>";
}

std::string property(const std::string& name, const std::string& value) {
    return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zelt::core::Status;
    if (size < 1) return 0;
    const unsigned choice = data[0] % 4;
    const std::string named = folder() + (choice == 3 ? "/simulated_drives.xml" : "/input");
    if (!zelt::core::File::writeAtomically(named, data + 1, size - 1, 0644)) std::abort();

    if (choice < 3) {
        Request asked;
        asked.type = "Method";
        asked.name = choice == 0 ? "OCPLatencyMonitor" : choice == 1 ? "OCPErrorInjection" : "NVMeFeatures";
        asked.values = {{"SetGetType", "set"}, {choice == 2 ? "InputFile" : "File", named}};
        const TakenInput taken = takeInput(asked);
        if (taken.status != Status::completedSuccessfully() && taken.status != Status::invalidInput()) __builtin_trap();
        // An entry list taken holds 1 to 127 entries (the 7-bit Number of Error Injections); nothing else has any.
        const bool listed = taken.errorInjectionEntries.has_value();
        if (listed != (choice == 1 && taken.status == Status::completedSuccessfully())) __builtin_trap();
        if (listed && (*taken.errorInjectionEntries == 0 || *taken.errorInjectionEntries > 127)) __builtin_trap();
        return 0;
    }

    setStateFile(named);
    const std::string requests[] = {
        request("KorvantaSSD", "GetProperties", ""),
        request("Identify", "Method", property("ControllerNamespaceStructure", "16") + property("NamespaceId", "0")),
        request("DriveSelfTest", "GetProperties", ""),
        request("LedActivity", "GetProperties", ""),
        request("OCPErrorInjection", "GetProperties", ""),
        request("NVMeFeatures", "Method",
                property("FeatureId", "8") + property("SetGetType", "get") + property("Select", "2")),
    };
    for (const std::string& text : requests) {
        if (zelt::core::XmlConverter::toXml(replyTo(text, defaultInventory())) == nullptr) __builtin_trap();
    }
    setStateFile("");
    return 0;
}
