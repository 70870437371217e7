#pragma once

// A stand-in for the drive feature with its real command specifications: run answers with the id and the
// name of the chosen command specification, so command lines can be checked through the real framework
// without handlers or a features library.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CLI/OrvexSSDFeature.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

namespace ssd_test {

class SpecificationProbe : public cli::framework::FeatureBase {
public:
    std::unique_ptr<cli::framework::ResultBase> run(const cli::framework::CommandSpec& spec,
                                                    cli::framework::ParsedCommand&) override {
        return std::make_unique<cli::framework::SimpleResult>("ran " + std::to_string(spec.id) + " " + spec.name);
    }
    void getPaths(std::vector<cli::framework::CommandSpec>& paths) override { cli::ssd::feature().getPaths(paths); }
};

// Puts the probe in the drive feature's place for one test.
class ProbedFramework {
public:
    ProbedFramework() {
        framework.removeFeature(cli::ssd::FEATURE_NAME);
        framework.addFeature(cli::ssd::FEATURE_NAME, &probe);
    }
    ~ProbedFramework() {
        framework.removeFeature(cli::ssd::FEATURE_NAME);
        framework.addFeature(cli::ssd::FEATURE_NAME, &cli::ssd::feature());
    }

    // The text form of the result of one command line (words split at blanks).
    std::string run(const std::string& line) {
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        std::unique_ptr<cli::framework::ResultBase> result = framework.execute(words);
        return result ? result->output() : std::string("<none>");
    }

    cli::framework::Framework& framework = cli::framework::Framework::getInstance();
    SpecificationProbe probe;
};

} // namespace ssd_test
