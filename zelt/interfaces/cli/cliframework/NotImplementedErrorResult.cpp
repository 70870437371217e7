#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"

#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/NotImplementedErrorResult";
constexpr int NOT_IMPLEMENTED_CODE = 3;
} // namespace

NotImplementedErrorResult::NotImplementedErrorResult(int commandSpecId, const std::string& featureName)
    : ErrorResult(NOT_IMPLEMENTED_CODE, std::string(), std::string()), commandSpecId(commandSpecId),
      featureName(featureName) {
    CLI_TRACE_SCOPE(UNIT);
    text = formatString("CommandSpecId %d of Feature %s is not supported in the current context.", commandSpecId,
                        featureName.c_str());
}

NotImplementedErrorResult::~NotImplementedErrorResult() = default;

int NotImplementedErrorResult::getCommandSpecId() const {
    CLI_TRACE_SCOPE(UNIT);
    return commandSpecId;
}

std::string NotImplementedErrorResult::getFeatureName() const {
    CLI_TRACE_SCOPE(UNIT);
    return featureName;
}

} // namespace cli::framework
