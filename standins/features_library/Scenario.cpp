/*
 * Reads the JSON file that an environment variable names and hands what it holds to the library
 * and to the drive state. Each key is optional; the fault settings are gathered in one Faults
 * object and handed over together at the end.
 */
#include "standins/features_library/Scenario.h"

#include <cstdlib>
#include <iostream>

#include <boost/json.hpp>

#include "standins/features_library/DriveState.h"
#include "zelt/core/File.h"

namespace standin::features {

namespace {

namespace json = boost::json;

// Throws for an unknown name, so that a misspelt fault is reported by loadScenario and does not
// pass as a run without one.
Faults::Receive receiveFault(const std::string& name) {
    if (name == "zeroAtOnce") return Faults::Receive::ZeroAtOnce;
    if (name == "eightTwice") return Faults::Receive::EightTwice;
    if (name == "negative") return Faults::Receive::Negative;
    if (name == "oversized") return Faults::Receive::Oversized;
    if (name == "lengthBeyondBuffer") return Faults::Receive::LengthBeyondBuffer;
    throw std::invalid_argument("unknown receive fault " + name);
}

} // namespace

void loadScenario(Library& library) {
    const char* path = std::getenv(scenarioVariable);
    if (path == nullptr || *path == '\0') return;
    try {
        const json::object scenario = json::parse(zelt::core::File::readText(path)).as_object();
        Faults faults;
        if (const json::value* journal = scenario.if_contains("journal")) {
            library.setJournal(std::string(journal->as_string()));
        }
        if (const json::value* namespaces = scenario.if_contains("namespaces")) {
            setStateFile(std::string(namespaces->as_string()));
        }
        if (const json::value* drives = scenario.if_contains("drives")) {
            // The new inventory is complete before it replaces the library's: an entry that is no
            // object, or a value that is no string, throws first and leaves the drives alone.
            Inventory inventory;
            for (const json::value& entry : drives->as_array()) {
                std::vector<std::pair<std::string, std::string>> values;
                for (const auto& field : entry.as_object()) {
                    values.emplace_back(std::string(field.key()), std::string(field.value().as_string()));
                }
                inventory.push_back(makeDrive(values));
            }
            library.setInventory(std::move(inventory));
        }
        if (const json::value* reply = scenario.if_contains("reply")) faults.reply = std::string(reply->as_string());
        if (const json::value* receive = scenario.if_contains("receive")) {
            faults.receive = receiveFault(std::string(receive->as_string()));
        }
        if (const json::value* result = scenario.if_contains("enableLogger")) {
            faults.enableLoggerResult = int(result->as_int64());
        }
        // Without a fault key this still runs and sets a default Faults.
        library.setFaults(std::move(faults));
    } catch (const std::exception& e) {
        // Parse errors, values of the wrong kind and unknown fault names all end here, so none of
        // them reaches the caller.
        std::cerr << "features library scenario " << path << ": " << e.what() << std::endl;
    }
}

} // namespace standin::features
