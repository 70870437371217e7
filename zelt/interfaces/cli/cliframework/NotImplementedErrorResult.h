#pragma once

#include <string>

#include "zelt/interfaces/cli/cliframework/ErrorResult.h"

namespace cli::framework {

// Code 3: a feature was handed a command id that it does not handle.
class NotImplementedErrorResult : public ErrorResult {
public:
    NotImplementedErrorResult(int commandSpecId, const std::string& featureName);
    ~NotImplementedErrorResult() override;

    int getCommandSpecId() const;
    std::string getFeatureName() const;

private:
    int commandSpecId;
    std::string featureName;
};

} // namespace cli::framework
