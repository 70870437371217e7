#pragma once

// One command specification as a result: the short form (name and synopsis) or, in the verbose
// kind, the long form; both share one CSV, JSON and XML form.

#include <string>

#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/ResultBase.h"

namespace plugin::cli {

class CommandSpecResult : public ResultBase {
public:
    // The specification is not owned: the creator keeps it alive while the result is used.
    explicit CommandSpecResult(const CommandSpec* spec);
    ~CommandSpecResult() override;

    std::string outputText(int32_t level) const override;
    std::string outputCSV(int32_t level) const override;
    std::string outputJson(int32_t level) const override;
    std::string outputXml(int32_t level) const override;

    // The one-line usage: indent, the verb and the notation of every part, a line feed.
    static std::string synopsis(const CommandSpec& spec, int32_t level);

protected:
    const CommandSpec* spec;
};

class VerboseCommandSpecResult : public CommandSpecResult {
public:
    explicit VerboseCommandSpecResult(const CommandSpec* spec);
    ~VerboseCommandSpecResult() override;

    std::string outputText(int32_t level) const override;
};

} // namespace plugin::cli
