// The plug-in result writers with arbitrary texts: every form of every class is read by its reader.
#include "FuzzInput.h"
#include "PluginForms.h"
#include "plugins/plugin.cliframework/CommandSpecPartResult.h"
#include "plugins/plugin.cliframework/CommandSpecResult.h"
#include "plugins/plugin.cliframework/HelpResult.h"
#include "plugins/plugin.cliframework/StatusResult.h"

using namespace plugin::cli;

// The input is cut into texts that fill one command spec, and the results under test are built
// from that spec, from one of its parts or straight from the texts. A text reused in several
// places lets the same odd characters reach a name, a value and a description in one run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto texts = fuzz::words(data, size, 8);
    // Pads a short input with empty texts, so the fixed indices 0 to 7 below stay in range.
    texts.resize(8);
    auto spec = std::make_shared<CommandSpec>(1, texts[0], texts[1], texts[2]);
    // The three remainders vary with the input's length: a size of 6 gives 0, 0 and 1.
    spec->addOption(CommandSpecPart(texts[3], size % 2, texts[4], size % 3, texts[5], size % 5, texts[6]));
    spec->addTarget(TargetCommandSpecPart(texts[6], true, texts[7], false, texts[0]));
    spec->addProperty(PropertyCommandSpecPart(texts[7], false, texts[3], true, texts[4]));
    // Keeps the option in a local for the whole run, because three results below are built from
    // its raw pointer.
    const auto part = spec->getOptions().at(0);
    auto invalid = std::make_shared<InvalidCommandStatusResult>(Token(texts[1], Value));
    invalid->setPotentialCommands({spec});
    auto help = std::make_shared<HelpResult>();
    help->addCommandSpec(spec);
    // Two specs here against one in help, so both shapes of the help are written.
    auto several = std::make_shared<HelpResult>();
    several->addCommandSpec(spec);
    several->addCommandSpec(std::make_shared<CommandSpec>(2, texts[4], texts[5], texts[6]));
    // In the numeric result the size is cast before the subtraction, so a short input gives a
    // negative number: size 3 gives -5.
    std::shared_ptr<ResultBase> results[] = {
        std::make_shared<SimpleResult>(texts[0], texts[1], 0),
        std::make_shared<SimpleNumericResult>(texts[2], static_cast<int64_t>(size) - 8, 0),
        std::make_shared<SimpleBooleanResult>(texts[3], size % 2, 0),
        std::make_shared<StatusResult>(texts[4], 2),
        std::make_shared<DuplicateTokenStatusResult>(Token(texts[5], Option)),
        std::make_shared<BadValueStatusResult>(texts[5], texts[6], texts[7]),
        invalid,
        std::make_shared<CommandSpecPartResult>(part.get(), texts[2]),
        std::make_shared<PropertyCommandSpecPartResult>(part.get()),
        std::make_shared<VerboseCommandSpecPartResult>(part.get(), texts[3]),
        std::make_shared<CommandSpecResult>(spec.get()),
        std::make_shared<VerboseCommandSpecResult>(spec.get()),
        help,
        several,
    };
    for (auto& result : results) fuzz::checkForms(*result);
    return 0;
}
