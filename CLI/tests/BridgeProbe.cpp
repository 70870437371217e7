// Drives the features-library bridge directly, for the bridge tests: loads it as start-up does,
// prints the load error, then runs the actions named on the command line and prints what the
// bridge answered. Run only inside the tests' private mount namespace.
//
//   bridge_probe [send <name> <type> [<Index>]] [update] [lsi] ...
#include <iostream>
#include <memory>
#include <string>

#include "CLI/ZeltInterface.h"
#include "CLI/cli.system/Configuration.h"
#include "zelt/core/Log.h"
#include "zelt/core/xml/XmlList.h"
#include "zelt/core/xml/XmlObject.h"

namespace {

// Gives "none" for null, else the error code, a space and the output. It serves both for printing
// and for comparing two results by content.
std::string describe(const cli::framework::ResultBase* result) {
    if (result == nullptr) return "none";
    return std::to_string(result->getErrorCode()) + " " + result->output();
}

std::unique_ptr<zelt::core::xml::XmlObject> request(const std::string& name, const std::string& type,
                                                    const std::string& index) {
    auto top = std::make_unique<zelt::core::xml::XmlObject>();
    top->setAttribute("name", name);
    top->setAttribute("type", type);
    // Without an index the request carries just name and type. With "3" it gains a Devices list
    // holding one Device whose Index property is 3. Each inner object is filled before std::move
    // hands it on, since the local pointer is null afterwards.
    if (!index.empty()) {
        auto device = std::make_unique<zelt::core::xml::XmlObject>();
        device->setAttribute("name", "Device");
        auto& selector = device->addProperty("Index", index);
        selector.setAttribute("category", "attribute");
        selector.setAttribute("type", "string");
        auto devices = std::make_unique<zelt::core::xml::XmlList>();
        devices->setAttribute("name", "Devices");
        devices->addObject(std::move(device));
        top->addList(std::move(devices));
    }
    return top;
}

} // namespace

int main(int argc, char** argv) {
    zelt::core::log::initialize();
    // A refused configuration ends the process here, before the bridge is requested.
    cli::system::startConfiguration();
    cli::ZeltInterface* bridge = cli::ZeltInterface::getInstance();

    const std::unique_ptr<cli::framework::ErrorResult> loadError = bridge->getLoadError();
    std::cout << "load: " << describe(loadError.get()) << "\n";
    // Each caller gets its own copy, equal to the first.
    const std::unique_ptr<cli::framework::ErrorResult> again = bridge->getLoadError();
    // Equal text but distinct objects are expected. The address test needs a load error, because
    // two null pointers compare equal.
    if (describe(again.get()) != describe(loadError.get()) || (loadError && again.get() == loadError.get())) {
        std::cout << "load error copies differ\n";
    }

    for (int i = 1; i < argc; ++i) {
        const std::string action = argv[i];
        // With fewer than two words after it, send falls through to the unknown action branch.
        if (action == "send" && i + 2 < argc) {
            const std::string name = argv[++i];
            const std::string type = argv[++i];
            // The next word is taken as the index when it has no character other than digits:
            // "send A B 3 update" uses 3, while "send A B update" leaves update as the next
            // action.
            const std::string index =
                (i + 1 < argc && std::string(argv[i + 1]).find_first_not_of("0123456789") == std::string::npos)
                    ? argv[++i]
                    : "";
            // Recognisable starting values: if they show up in the output, sendRequest left the
            // reply or status as it was.
            cli::ssd::ParsedReply reply{"untouched", nullptr};
            zelt::core::Status status(7, 7, "untouched");
            // The temporary request lives until the end of this full expression, so it outlasts
            // the call.
            const std::unique_ptr<cli::framework::ErrorResult> result =
                bridge->sendRequest(*request(name, type, index), reply, status);
            std::cout << "result: " << describe(result.get()) << "\n"
                      << "status: " << status.getCategory() << " " << status.getCode() << " " << status.getMessage()
                      << "\n"
                      << "reply: " << reply.text << "\n";
        } else if (action == "update") {
            bridge->updateLogger();
            std::cout << "updated\n";
        } else if (action == "lsi") {
            std::cout << "lsi: " << (bridge->isLSIAdapterEnabled() ? "true" : "false") << "\n";
        } else {
            // Actions before the unknown one have already run and printed.
            std::cout << "unknown action " << action << "\n";
            return 2;
        }
    }
    // Errors the bridge reports do not change the exit status; a test has to read them from the
    // output.
    return 0;
}
