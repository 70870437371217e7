#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CLI/Startup.h"
#include "CLI/cli.system/Configuration.h"
#include "CLI/cli.version/VersionInfo.h"
#include "plugins/plugin.cliframework/RunPlugins.h"
#include "zelt/core/Globals.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"

namespace {

// The one print road for a result of either road: it ends with exactly one line feed, whatever
// its form.
void printResult(const std::string& text) {
    if (text.empty()) return;
    std::cout << text;
    if (text.back() != '\n') std::cout << '\n';
    std::cout << std::flush;
}

} // namespace

int main(int argc, char** argv) {
    cli::openMissingStandardDescriptors();
    const std::string programName = (argc > 0 && argv[0] != nullptr) ? argv[0] : "vrk";
    if (!zelt::core::isRoot()) {
        std::cout << programName << " Requires admin privileges." << std::endl;
        return 287;
    }

    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    zelt::core::log::initialize();
    // Read once: checks the file and may end the process with its error, in the form the words name.
    cli::system::startConfiguration(words);
    // A refused debug log stays off and the run goes on: the tool's own commands answer, the drive
    // commands end with the refusal as the bridge's load error, the plug-in commands below.
    const cli::system::ConfigurationError logRefusal = cli::configureLogging();
    if (logRefusal.code != 0) std::cerr << cli::logOffNotice(logRefusal) << std::endl;

    ZELT_LOG(info) << "Tool Version: " << cli::version::toolVersion;
    ZELT_LOG(info) << "Program Name: " << programName;
    ZELT_LOG(info) << "Arguments: " << zelt::core::Strings::join(cli::maskSecrets(words), " ");

    {
        std::shared_ptr<plugin::cli::ResultBase> pluginResult;
        bool pluginCommandRefused = false;
        try {
            pluginResult = plugin::cli::runPlugins(argc, argv, logRefusal.code != 0, pluginCommandRefused);
        } catch (const std::exception& e) {
            std::cerr << programName << ": plug-in error: " << e.what() << std::endl;
        }
        if (pluginCommandRefused) {
            cli::system::printRefusal(logRefusal, words);
            return cli::exitStatus(logRefusal.code);
        }
        if (pluginResult) {
            // A plug-in's writer may throw: then nothing of its output is printed.
            std::string text;
            try {
                text = pluginResult->output(0);
            } catch (const std::exception& e) {
                std::cerr << programName << ": plug-in error: " << e.what() << std::endl;
                return 2;
            } catch (...) {
                std::cerr << programName << ": plug-in error" << std::endl;
                return 2;
            }
            // A plug-in result is followed by one more line feed, whatever it ends with.
            printResult(text + '\n');
            const int status = pluginResult->getStatus();
            pluginResult.reset(); // its code lives in the plug-in library
            return cli::exitStatus(status);
        }
    }

    auto& framework = cli::framework::Framework::getInstance();
    framework.programName = programName;

    std::unique_ptr<cli::framework::ResultBase> result =
        cli::runGuarded([&framework, &words] { return framework.execute(words); }, words);
    if (!result) return 0;

    printResult(result->output());
    const int code = result->getErrorCode();
    result.reset();
    return cli::exitStatus(code);
}
