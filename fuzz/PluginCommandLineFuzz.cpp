// The plug-in command line: words through the lexer over the standard parts and a few sample
// commands, the parser and both filter passes; a syntax result names a text of the input and is
// read back in every form.
#include <cstdlib>

#include "FuzzInput.h"
#include "PluginForms.h"
#include "plugins/plugin.cliframework/CommandSpecFilter.h"
#include "plugins/plugin.cliframework/Lexer.h"
#include "plugins/plugin.cliframework/Parser.h"

using namespace plugin::cli;

namespace {

const CommandSpecList& specs() {
    static const CommandSpecList list = [] {
        auto show = std::make_shared<CommandSpec>(1, "ShowDrive", "show", "Shows a drive.");
        show->addOption(standard::ALL);
        show->addOption(standard::DISPLAY);
        show->addOption(standard::OUTPUT);
        show->addTarget(standard::SSD_REQUIRED);
        show->addProperty(standard::NAME);
        auto set = std::make_shared<CommandSpec>(2, "SetValue", "set", "Sets.");
        set->addOption(standard::FORCE);
        set->addTarget(standard::SSD);
        set->addTarget(standard::NAMESPACE);
        set->addProperty("Key", true, "value", true, "The key.");
        auto help = std::make_shared<CommandSpec>(0, "Help", "help", "Help.");
        help->addProperty(standard::NAME);
        help->addProperty(standard::VERB);
        auto load = std::make_shared<CommandSpec>(3, "Load", "load", "Loads.");
        load->addOption(standard::SOURCE_REQUIRED);
        load->addOption(standard::DESTINATION);
        load->addOption(standard::HELP);
        return CommandSpecList{show, set, help, load};
    }();
    return list;
}

bool fromInput(const std::string& text, const std::vector<std::string>& words) {
    if (text == "=" || text == ",") return true;
    for (const auto& word : words)
        if (word.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto words = fuzz::words(data, size);
    const TokenList tokens = Lexer::tokenize(words, specs());
    for (const auto& token : tokens)
        if (!fromInput(token.textRef(), words)) std::abort();
    Parser parser(tokens);
    const bool parsed = parser.parse();
    CommandSpecList candidates = specs();
    const bool loose = filterCommandSpecs(candidates, parser.getCommand(), false);
    if (parsed && loose) filterCommandSpecs(candidates, parser.getCommand(), true);
    if (auto result = parser.getResult()) {
        // The message quotes the token it names: a text taken from the input.
        const std::string& message = result->getValue();
        const size_t open = message.find('\'');
        const size_t close = message.rfind('\'');
        if (open != std::string::npos && close > open &&
            !fromInput(message.substr(open + 1, close - open - 1), words) && !words.empty())
            std::abort();
        result->setPotentialCommands(candidates);
        fuzz::checkForms(*result);
    }
    return 0;
}
