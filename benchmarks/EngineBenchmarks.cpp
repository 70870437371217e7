// The asynchronous command engine: throughput of no-op commands, and the CPU an idle engine uses.
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

#include "zelt/core/device/AsyncEngine.h"
#include "zelt/core/device/QueueableCommand.h"
#include "zelt/core/xml/XmlObject.h"

using namespace zelt::core;

namespace {

class NoOpCommand : public QueueableCommand {
public:
    NoOpCommand() : QueueableCommand("TEST", "NoOp") {}
    std::unique_ptr<Command> clone() const override {
        auto copy = std::make_unique<NoOpCommand>();
        copy->copyFrom(static_cast<const QueueableCommand&>(*this));
        return copy;
    }
    std::string toString() const override { return "NoOp"; }
    std::unique_ptr<xml::XmlObject> toXmlObject() const override { return std::make_unique<xml::XmlObject>(); }
};

class NoOpEngine : public AsyncEngine {
public:
    using AsyncEngine::AsyncEngine;
    ~NoOpEngine() override { stop(); }
    std::unique_ptr<AsyncEngine> clone() const override {
        return std::make_unique<NoOpEngine>(getSenderThreadCount(), getCallbackThreadCount());
    }
    void onStart() override {}
    void onStop() override {}
    void send(int32_t, std::unique_ptr<AsyncEngineCommand>&) override {}
};

void countCompletion(QueueableCommand::CallbackInfo* info) {
    reinterpret_cast<std::atomic<uint64_t>*>(static_cast<uintptr_t>(info->context))
        ->fetch_add(1, std::memory_order_relaxed);
}

// A command whose callback counts its completions into the counter.
NoOpCommand countedCommand(std::atomic<uint64_t>& completed) {
    NoOpCommand command;
    QueueableCommand::CallbackInfo info;
    info.context = reinterpret_cast<uintptr_t>(&completed);
    info.callback = &countCompletion;
    command.setCallbackInfo(info);
    return command;
}

// 100,000 commands through add, send, the completion queue and the callback, then stop.
void BM_EngineThroughput(benchmark::State& state) {
    constexpr uint64_t commands = 100000;
    const auto senders = static_cast<uint32_t>(state.range(0));
    const auto callbacks = static_cast<uint32_t>(state.range(1));
    std::atomic<uint64_t> completed{0};
    const NoOpCommand command = countedCommand(completed);
    Payload data;
    for (auto _ : state) {
        NoOpEngine engine(senders, callbacks);
        for (uint64_t tag = 0; tag < commands; ++tag)
            engine.add(std::make_unique<AsyncEngineCommand>(nullptr, command, data, tag));
        engine.stop();
    }
    if (completed.load() != commands * uint64_t(state.iterations())) state.SkipWithError("commands lost");
    state.SetItemsProcessed(int64_t(commands) * state.iterations());
}
BENCHMARK(BM_EngineThroughput)->Args({1, 1})->Args({4, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Started threads with nothing to do for two seconds: the senders wake every 500 ms, nothing spins.
void BM_EngineIdleCpu(benchmark::State& state) {
    std::atomic<uint64_t> completed{0};
    const NoOpCommand command = countedCommand(completed);
    NoOpEngine engine(4, 4);
    engine.add(std::make_unique<AsyncEngineCommand>(nullptr, command, Payload(), 0));
    while (completed.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double cpu = 0;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        cpu = processCpuSeconds() - before;
    }
    state.counters["cpu_ms_per_2s"] = cpu * 1000.0;
}
BENCHMARK(BM_EngineIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
BENCHMARK_MAIN();
