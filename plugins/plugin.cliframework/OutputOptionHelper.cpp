/*
 * Maps the value typed for the output option to a type number and checks it against the words the
 * matched specification accepts. The two answers are independent: check uses the specification's
 * own word list, getOutputType a fixed table of four words. Since getOutputType falls back to text
 * for a value it does not know, a caller that wants bad values reported has to use check.
 */
#include "plugins/plugin.cliframework/OutputOptionHelper.h"

#include <boost/format.hpp>

#include "plugins/plugin.cliframework/StatusResult.h"
#include "zelt/core/Strings.h"

namespace plugin::cli {

using zelt::core::Strings;

CommandSpecPartHelper::CommandSpecPartHelper(const std::shared_ptr<CommandSpec>& spec) : spec(spec) {}
CommandSpecPartHelper::~CommandSpecPartHelper() = default;

OutputOptionHelper::OutputOptionHelper(const std::shared_ptr<CommandSpec>& spec) : CommandSpecPartHelper(spec) {}
OutputOptionHelper::~OutputOptionHelper() = default;

int32_t OutputOptionHelper::getOutputType(const Command& command) const {
    const auto part = spec->getOption(standard::OUTPUT.getName());
    // A specification without the option yields text even when the command carries one.
    if (!part) return OUTPUT_TYPE_TEXT;
    const auto typed = command.getOption(part->getName());
    if (!typed) return OUTPUT_TYPE_TEXT;
    const std::pair<const std::string*, int32_t> words[] = {{&standard::OUTPUT_TEXT, OUTPUT_TYPE_TEXT},
                                                            {&standard::OUTPUT_XML, OUTPUT_TYPE_XML},
                                                            {&standard::OUTPUT_JSON, OUTPUT_TYPE_JSON},
                                                            {&standard::OUTPUT_CSV, OUTPUT_TYPE_CSV}};
    for (const auto& [word, type] : words)
        if (Strings::equals(typed->getValue(), *word, true)) return type;
    return OUTPUT_TYPE_TEXT;
}

std::shared_ptr<ResultBase> OutputOptionHelper::check(const Command& command) const {
    const auto typed = command.getOption(standard::OUTPUT.getName());
    // Leaving the option out is acceptable, so there is nothing to report.
    if (!typed) return {};
    std::vector<std::string> words;
    if (const auto part = spec->getOption(standard::OUTPUT.getName())) {
        // The words of "[^ ,;|]+": the pieces between separators, empty ones dropped.
        for (auto& piece : Strings::split(part->getValue(), " ,;|"))
            if (!piece.empty()) words.push_back(std::move(piece));
    }
    std::string expected;
    for (size_t i = 0; i < words.size(); ++i) {
        if (Strings::equals(typed->getValue(), words[i], true)) return {};
        expected.append("'").append(words[i]).append("'");
        // A comma follows each word but the last, and "or" precedes the last: text|xml|json
        // becomes 'text', 'xml', or 'json'.
        if (i + 1 < words.size()) {
            expected.append(", ");
            if (i + 2 == words.size()) expected.append("or ");
        }
    }
    return std::make_shared<SyntaxStatusResult>(
        (boost::format("Option %s expects %s") % standard::OUTPUT.getName() % expected).str());
}

} // namespace plugin::cli
