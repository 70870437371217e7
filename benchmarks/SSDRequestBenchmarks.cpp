// The drive feature's own work around one exchange with the features library: building the drive
// list request (fifteen named properties and the firmware-module directories) and writing it as
// the text the library receives; and turning the simulated library's SMART reply for 1 to 64
// drives (ten table rows each) into the printed result. The library itself is not measured.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "CLI/OrvexSSDFeature.h"
#include "CLI/ReplyConversion.h"
#include "standins/features_library/Replies.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/FeatureProperties.h"

namespace {

void BM_DriveListRequest(benchmark::State& state) {
    for (auto _ : state) {
        std::string selection = "1";
        zelt::interfaces::zelti::Request request =
            zelt::interfaces::zelti::createMethodRequest("KorvantaSSD", "GetProperties", true, selection);
        for (const std::string& key : cli::ssd::defaultDisplayProperties) {
            zelt::interfaces::zelti::addRequestProperty(
                request, zelt::core::Attribute(key, "", zelt::core::Attribute::stringType()));
        }
        zelt::interfaces::zelti::addRequestPropertyValue(
            request, zelt::features::properties::AdditionalModuleDirs(),
            zelt::core::Strings::join(cli::ssd::firmwareModuleDirectories, "~"));
        std::string text = zelt::core::Strings::toString(*request);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_DriveListRequest);

void BM_SmartReplyToText(benchmark::State& state) {
    standin::features::Inventory drives;
    for (int64_t i = 0; i < state.range(0); ++i) {
        drives.push_back(standin::features::makeDrive(
            {{"Index", std::to_string(i)}, {"SerialNumber", "SERIAL" + std::to_string(i)}}));
    }
    const std::string request =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Object name=\"SMART\" type=\"GetProperties\"></Object>";
    const std::string reply = standin::features::replyTo(request, drives);
    for (auto _ : state) {
        std::string text = cli::ssd::responseToObjectResult(cli::ssd::excludedProperties, reply)->output();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["reply_bytes"] = double(reply.size());
}
BENCHMARK(BM_SmartReplyToText)->RangeMultiplier(4)->Range(1, 64)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
