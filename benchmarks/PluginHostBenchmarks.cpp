// The plug-in host: loading a folder of plug-ins, dispatching one line over many command specifications,
// converting them for the built-in help, and resolving a drive over a manager of many devices.
#include <sys/stat.h>

#include <fstream>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "plugins/plugin.cliframework/CommandExecution.h"
#include "plugins/plugin.cliframework/DeviceManagerAdapter.h"
#include "plugins/plugin.cliframework/FeatureRegistry.h"
#include "plugins/plugin.cliframework/PluginHelpFeatureAdapter.h"
#include "plugins/plugin.cliframework/PluginLoader.h"
#include "plugins/plugin.cliframework/StatusResult.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/testsupport/TestDoubles.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"

namespace {

using namespace plugin::cli;
namespace attr = zelt::core::attributes;

// Command specifications of ten parts each, each with a required option of its own. With the drive
// targets, a command that runs first looks its drive up through the drive library; without them two
// other optional targets take their places.
CommandSpecList manySpecs(size_t count, bool driveTargets = true) {
    CommandSpecList specs;
    for (size_t i = 0; i < count; ++i) {
        auto spec = std::make_shared<CommandSpec>(int32_t(i), "Command" + std::to_string(i), "show", "Help text.");
        spec->addOption(OptionCommandSpecPart("-own" + std::to_string(i), true, "", false, "Its own.", true));
        spec->addOption(standard::OUTPUT);
        spec->addOption(standard::HELP);
        spec->addOption(standard::ALL);
        spec->addOption(standard::DISPLAY);
        if (driveTargets) {
            spec->addTarget(standard::SSD);
            spec->addTarget(standard::NAMESPACE);
        } else {
            spec->addTarget(TargetCommandSpecPart("-first", false, "value", false, "A target."));
            spec->addTarget(TargetCommandSpecPart("-second", false, "value", false, "A target."));
        }
        for (const char* property : {"Alpha", "Beta", "Gamma"})
            spec->addProperty(PropertyCommandSpecPart(property, false, "value", true, "A property."));
        specs.push_back(spec);
    }
    return specs;
}

class Quiet : public FeatureBase {
public:
    explicit Quiet(CommandSpecList specs) : FeatureBase("Quiet"), specs(std::move(specs)) {}
    CommandSpecList getCommandSpecs() override { return specs; }
    std::shared_ptr<ResultBase> run(int32_t, Command&) override {
        ++runs;
        return std::make_shared<StatusResult>(0);
    }
    int runs = 0;

private:
    CommandSpecList specs;
};

// One line over 250 command specifications up to the feature's run: no drive target, so that no
// drive is looked up (a command with one would try the drive library first, absent here).
void dispatchOver250(benchmark::State& state) {
    Quiet feature(manySpecs(250, false));
    FeatureRegistry registry;
    registry.registerFeature(&feature);
    const std::vector<std::string> words = {"show", "-own249", "-output", "json", "Alpha=1"};
    // Counted, not judged by the result's type: a syntax error and a line no command takes are
    // status results too.
    registry.tokenize(words);
    registry.execute();
    if (feature.runs != 1) {
        state.SkipWithError("the line did not reach the feature's run");
        return;
    }
    for (auto _ : state) {
        registry.tokenize(words);
        benchmark::DoNotOptimize(registry.execute());
    }
}
BENCHMARK(dispatchOver250);

void bridgeOf(benchmark::State& state) {
    const CommandSpecList specs = manySpecs(size_t(state.range(0)));
    for (auto _ : state) {
        PluginHelpFeatureAdapter bridge(specs);
        std::vector<::cli::framework::CommandSpec> paths;
        bridge.getPaths(paths);
        benchmark::DoNotOptimize(paths.data());
    }
}
BENCHMARK(bridgeOf)->Arg(0)->Arg(250);

// A built-in line ("show -system" of a feature of its own) with the bridge holding 0 or 250
// converted command specifications: the bridge answers the concerned-words check without building them.
class SystemLike : public ::cli::framework::FeatureBase {
public:
    std::unique_ptr<::cli::framework::ResultBase> run(const ::cli::framework::CommandSpec&,
                                                      ::cli::framework::ParsedCommand&) override {
        return nullptr;
    }
    void getPaths(std::vector<::cli::framework::CommandSpec>& paths) override {
        ::cli::framework::CommandSpec show(1, "ShowSystem", "show", "Shows the configuration.");
        show.addTarget("-system", true, "", false, "The tool.");
        paths.push_back(show);
    }
    bool mayConcern(const std::vector<::cli::framework::LinePiece>& pieces, std::vector<std::string>& verbs) override {
        verbs.push_back("show");
        return ::cli::framework::piecesName(pieces, "-system", ::cli::framework::WordKind::Dashed);
    }
};

void builtInLineBeside(benchmark::State& state) {
    SystemLike system;
    PluginHelpFeatureAdapter bridge(manySpecs(size_t(state.range(0))));
    auto& framework = ::cli::framework::Framework::getInstance();
    framework.addFeature("System", &system);
    framework.addFeature("PluginHelpFeatureAdapter", &bridge);
    const std::vector<std::string> words = {"show", "-system"};
    for (auto _ : state) benchmark::DoNotOptimize(framework.execute(words));
    framework.removeFeature("System");
    framework.removeFeature("PluginHelpFeatureAdapter");
}
BENCHMARK(builtInLineBeside)->Arg(0)->Arg(250);

// A plug-in folder with n copies of the sample, loaded and closed.
void loadCopies(benchmark::State& state) {
    const auto folder = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("vrk-bench-%%%%%%");
    boost::filesystem::create_directories(folder / "plugins");
    ::chmod(folder.c_str(), 0755);
    ::chmod((folder / "plugins").c_str(), 0755);
    for (int64_t i = 0; i < state.range(0); ++i) {
        const auto target = folder / "plugins" / ("libplugin_copy" + std::to_string(i) + ".so");
        boost::filesystem::copy_file(SAMPLE_PLUGIN, target);
        ::chmod(target.c_str(), 0644);
    }
    for (auto _ : state) {
        FeatureRegistry registry;
        PluginLoader loader(&registry, {(folder / "plugins").string()});
        benchmark::DoNotOptimize(registry.commandSpecs.size());
    }
    boost::filesystem::remove_all(folder);
}
BENCHMARK(loadCopies)->Arg(0)->Arg(1)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

zelt::core::AttributeCollection row(size_t index) {
    zelt::core::AttributeCollection attributes;
    attributes.add(zelt::core::Attribute(attr::DevicePath(), "nvmeMgmt-nvmhba" + std::to_string(index / 8)));
    attributes.add(zelt::core::Attribute(attr::SerialNumber(), "SERIAL" + std::to_string(index / 8)));
    attributes.add(zelt::core::Attribute(attr::NamespaceId(), uint32_t(index % 8 + 1)));
    return attributes;
}

// "-ssd 0" over a manager of n namespaces: the full scan and the index lookup.
void resolveIndexOver(benchmark::State& state) {
    std::vector<zelt::core::AttributeCollection> rows;
    for (int64_t i = 0; i < state.range(0); ++i) rows.push_back(row(size_t(i)));
    zelt::core::AttributeCollection selector;
    selector.add(zelt::core::Attribute(attr::Index(), int32_t(0)));
    for (auto _ : state) {
        auto manager = std::make_unique<zelt::core::DeviceManager>();
        manager->addDeviceFinder(zelt::testsupport::TestDeviceFinder("TEST", rows));
        DeviceManagerAdapter adapter(std::move(manager));
        benchmark::DoNotOptimize(adapter.getDevice(selector));
    }
}
BENCHMARK(resolveIndexOver)->Arg(1)->Arg(16)->Arg(64);

} // namespace
BENCHMARK_MAIN();
