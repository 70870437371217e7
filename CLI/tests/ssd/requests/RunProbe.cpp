// Runs one drive command the way vrk does (start-up, configuration, the features-library bridge)
// but hands SSDFeature::run a command specification and a parsed command built from its arguments, so
// that handlers which no command line reaches directly (the job handlers behind the named
// methods) can be driven and their requests recorded. A test program only, never installed.
//
//   ssd_run_probe <id> <verb> [o:<option>[=<value>]] [t:<target>[=<value>]] [p:<property>[=<value>]] ...
//
// "-output" among the options picks the printed form, as the framework does after run.
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "CLI/OrvexSSDFeature.h"
#include "CLI/Startup.h"
#include "CLI/cli.system/Configuration.h"
#include "zelt/core/Globals.h"
#include "zelt/core/Log.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"

namespace {

// "name=value" into the map; "name" alone maps to the empty text.
bool addEntry(const std::string& word, cli::framework::ParsedCommand& parsed) {
    if (word.size() < 3 || word[1] != ':') return false;
    std::map<std::string, std::string>* map = word[0] == 'o'   ? &parsed.options
                                              : word[0] == 't' ? &parsed.targets
                                              : word[0] == 'p' ? &parsed.properties
                                                               : nullptr;
    if (map == nullptr) return false;
    const std::string entry = word.substr(2);
    const size_t equal = entry.find('=');
    (*map)[entry.substr(0, equal)] = equal == std::string::npos ? std::string() : entry.substr(equal + 1);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    cli::openMissingStandardDescriptors();
    if (argc < 3) {
        std::cerr << "usage: ssd_run_probe <id> <verb> [o:|t:|p:name[=value]] ...\n";
        return 2;
    }
    if (!zelt::core::isRoot()) {
        std::cout << "ssd_run_probe Requires admin privileges." << std::endl;
        return 287;
    }
    zelt::core::log::initialize();
    cli::system::startConfiguration();
    cli::configureLogging();

    const cli::framework::CommandSpec spec(std::stoi(argv[1]), "probe", argv[2], "");
    cli::framework::ParsedCommand parsed;
    parsed.verb = argv[2];
    for (int i = 3; i < argc; ++i) {
        if (!addEntry(argv[i], parsed)) {
            std::cerr << "ssd_run_probe: not an entry: " << argv[i] << "\n";
            return 2;
        }
    }
    std::unique_ptr<cli::framework::ResultBase> result =
        cli::runGuarded([&] { return cli::ssd::feature().run(spec, parsed); });
    if (!result) return 0;
    result->setOutputOption(parsed.options);
    const std::string text = result->output();
    std::cout << text;
    if (!text.empty() && text.back() != '\n') std::cout << '\n';
    std::cout << std::flush;
    const int code = result->getErrorCode();
    result.reset();
    return cli::exitStatus(code);
}
