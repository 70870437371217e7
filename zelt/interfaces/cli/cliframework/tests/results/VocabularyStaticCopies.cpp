// Copies the vocabulary during static initialisation, the way feature units
// build their own words; checked from another unit by VocabularyTest.

#include <string>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"

namespace vocabulary_copies {
extern const cli::framework::CommandSpecPart displayCopy;
extern const std::string showCopy;
extern const std::string esxBeginCopy;

const cli::framework::CommandSpecPart displayCopy = cli::framework::OPTION_DISPLAY;
const std::string showCopy = cli::framework::VERB_SHOW;
const std::string esxBeginCopy = cli::framework::ESX_OUTPUT_BEGIN;
} // namespace vocabulary_copies
