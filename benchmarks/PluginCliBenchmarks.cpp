// The plug-in command line and results: lexer, parser and filters over 250 command specifications,
// the parser on 200,000 tokens, wrapping, the JSON tree and the help result in every form.
#include <benchmark/benchmark.h>

#include <sstream>

#include "plugins/plugin.cliframework/CommandSpecFilter.h"
#include "plugins/plugin.cliframework/HelpResult.h"
#include "plugins/plugin.cliframework/Lexer.h"
#include "plugins/plugin.cliframework/Parser.h"
#include "zelt/features/json/Json.h"

namespace {

using namespace plugin::cli;

// 50 plug-ins of 5 commands, about 10 parts each.
const CommandSpecList& registered() {
    static const CommandSpecList specs = [] {
        CommandSpecList list;
        const char* verbs[] = {"show", "set", "start", "dump", "delete"};
        for (int plugin = 0; plugin < 50; ++plugin)
            for (int command = 0; command < 5; ++command) {
                const std::string suffix = std::to_string(plugin);
                auto spec = std::make_shared<CommandSpec>(command, "Cmd" + suffix, verbs[command], "Help.");
                spec->addOption(standard::ALL);
                spec->addOption(standard::DISPLAY);
                spec->addOption(standard::OUTPUT);
                spec->addOption("-opt" + suffix, false, "v", true, "Option.", "");
                spec->addTarget(standard::SSD_REQUIRED);
                spec->addTarget("-target" + suffix, false, "t", false, "Target.");
                for (int p = 0; p < 4; ++p)
                    spec->addProperty("Prop" + suffix + "_" + std::to_string(p), false, "x", true, "Property.");
                list.push_back(spec);
            }
        return list;
    }();
    return specs;
}

std::vector<std::string> commandLine(int words) {
    std::vector<std::string> line = {"show", "-output", "json", "-ssd", "1"};
    for (int i = 0; static_cast<int>(line.size()) < words; ++i)
        line.push_back("Prop" + std::to_string(i % 50) + "_" + std::to_string(i % 4) + "=" + std::to_string(i));
    return line;
}

void BM_CommandLineRoad(benchmark::State& state) {
    const auto words = commandLine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Parser parser(Lexer::tokenize(words, registered()));
        const bool parsed = parser.parse();
        CommandSpecList candidates = registered();
        const bool loose = filterCommandSpecs(candidates, parser.getCommand(), false);
        if (parsed && loose) filterCommandSpecs(candidates, parser.getCommand(), true);
        benchmark::DoNotOptimize(candidates.size());
    }
}
BENCHMARK(BM_CommandLineRoad)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Parser200kTokens(benchmark::State& state) {
    TokenList tokens{{"show", Verb}, {"-display", Option}};
    for (int i = 0; i < 100000; ++i) {
        tokens.emplace_back("v", Value);
        tokens.emplace_back(",", Comma);
    }
    for (auto _ : state) {
        Parser parser(tokens);
        benchmark::DoNotOptimize(parser.parse());
    }
}
BENCHMARK(BM_Parser200kTokens)->Unit(benchmark::kMillisecond);

void BM_WrapText1MiB(benchmark::State& state) {
    std::string text;
    while (text.size() < (1u << 20)) text += "word sequence ";
    for (auto _ : state) benchmark::DoNotOptimize(wrapText(text, 1, 80).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WrapText1MiB)->Unit(benchmark::kMillisecond);

std::string jsonObject(int64_t members) {
    std::string text = "{";
    for (int64_t i = 0; i < members; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

void BM_JsonWrite100k(benchmark::State& state) {
    zelt::features::Json root;
    zelt::features::Json::parse(jsonObject(100000), root);
    for (auto _ : state) {
        std::ostringstream stream;
        root.toString(stream, 0);
        benchmark::DoNotOptimize(stream.tellp());
    }
}
BENCHMARK(BM_JsonWrite100k)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State& state) {
    const std::string text = jsonObject(state.range(0));
    for (auto _ : state) {
        zelt::features::Json tree;
        benchmark::DoNotOptimize(zelt::features::Json::parse(text, tree));
    }
}
BENCHMARK(BM_JsonParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HelpResult250(benchmark::State& state) {
    HelpResult help;
    for (const auto& spec : registered()) help.addCommandSpec(spec);
    const int32_t type = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        std::string text = type == 0   ? help.outputText(0)
                           : type == 1 ? help.outputXml(0)
                           : type == 3 ? help.outputJson(0)
                                       : help.outputCSV(0);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_HelpResult250)->Arg(0)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
