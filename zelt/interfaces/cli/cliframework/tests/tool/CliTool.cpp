// Runs the command line through the framework with the fake features of CliToolFeatures.cpp,
// prints the result and exits with its code.

#include <iostream>
#include <memory>

#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

using cli::framework::Framework;
using cli::framework::ResultBase;

int main(int argc, char** argv) {
    // A fixed name keeps the usage line the same wherever the program is built.
    Framework& framework = Framework::getInstance();
    framework.programName = "vrk";
    const std::unique_ptr<ResultBase> result = framework.execute(argc - 1, argv + 1);
    if (!result) {
        return 0;
    }
    std::cout << result->output();
    return result->getErrorCode();
}
