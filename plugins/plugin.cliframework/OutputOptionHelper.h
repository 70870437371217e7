#pragma once

// Option value helpers: read a parsed option's value against the matched specification. The
// classes cross to plug-ins: one field, the destructor and check in that slot order.

#include <cstdint>
#include <memory>

#include "plugins/plugin.cliframework/Command.h"
#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/ResultBase.h"

namespace plugin::cli {

class CommandSpecPartHelper {
public:
    explicit CommandSpecPartHelper(const std::shared_ptr<CommandSpec>& spec);
    virtual ~CommandSpecPartHelper();

    // Empty when the value is acceptable.
    virtual std::shared_ptr<ResultBase> check(const Command& command) const = 0;

protected:
    std::shared_ptr<CommandSpec> spec;
};

class OutputOptionHelper : public CommandSpecPartHelper {
public:
    explicit OutputOptionHelper(const std::shared_ptr<CommandSpec>& spec);
    ~OutputOptionHelper() override;

    // A syntax result naming the words that the specification's "-output" accepts.
    std::shared_ptr<ResultBase> check(const Command& command) const override;
    // text 0, xml 1, json 3, csv 4, whatever the part lists; anything else 0.
    int32_t getOutputType(const Command& command) const;
};

} // namespace plugin::cli
