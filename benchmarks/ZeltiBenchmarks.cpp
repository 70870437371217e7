// The data road of a dump command: hex coding beside memcpy of the same bytes in the same run, and
// a dump reply parsed, decoded and written to its file. The peak memory of a dump is read from the
// kernel (VmHWM after resetting it through /proc/self/clear_refs), so every page the operation
// touches counts, the reply text included: "peak_x_reply" is that peak over the reply's size.
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "CLI/ReplyConversion.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Strings.h"

namespace {

using zelt::core::Payload;
using zelt::core::Strings;

std::vector<uint8_t> sampleBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 131 + 7);
    return bytes;
}

void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}

// The reference: the payload's bytes copied into a new payload, as a decode must make one.
void BM_MemcpyIntoNewPayload(benchmark::State& state) {
    const std::vector<uint8_t> bytes = sampleBytes(size_t(state.range(0)));
    for (auto _ : state) {
        Payload payload(bytes.size());
        std::memcpy(payload.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(payload.data());
    }
    setBytes(state);
}

// Bytes per second are payload bytes: the hex text is twice as long.
void BM_HexToPayload(benchmark::State& state) {
    const std::vector<uint8_t> bytes = sampleBytes(size_t(state.range(0)));
    const std::string hex = Strings::toHexString(bytes.data(), unsigned(bytes.size()));
    for (auto _ : state) benchmark::DoNotOptimize(Strings::hexToPayload(hex, "").data());
    setBytes(state);
}

// The decoder alone, into a buffer that is reused: beside BM_MemcpyIntoBuffer of the same bytes.
void BM_HexToBytes(benchmark::State& state) {
    const std::vector<uint8_t> bytes = sampleBytes(size_t(state.range(0)));
    const std::string hex = Strings::toHexString(bytes.data(), unsigned(bytes.size()));
    std::vector<uint8_t> buffer(bytes.size());
    for (auto _ : state) {
        if (!Strings::hexToBytes(hex.data(), buffer.size(), buffer.data())) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

// What every new payload costs whatever fills it: zero-filled when made, wiped when freed.
void BM_NewPayload(benchmark::State& state) {
    for (auto _ : state) {
        Payload payload(size_t(state.range(0)));
        benchmark::DoNotOptimize(payload.data());
    }
    setBytes(state);
}

// The reference for the coders: the bytes copied into a buffer that is reused, as the text is.
void BM_MemcpyIntoBuffer(benchmark::State& state) {
    const std::vector<uint8_t> bytes = sampleBytes(size_t(state.range(0)));
    std::vector<uint8_t> buffer(bytes.size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

void BM_AppendHex(benchmark::State& state) {
    const std::vector<uint8_t> bytes = sampleBytes(size_t(state.range(0)));
    std::string text;
    text.reserve(bytes.size() * 2);
    for (auto _ : state) {
        text.clear();
        Strings::appendHex(text, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(text.data());
    }
    setBytes(state);
}

#define HEX_SIZES RangeMultiplier(16)->Range(64 << 10, 64 << 20)
BENCHMARK(BM_MemcpyIntoBuffer)->HEX_SIZES;
BENCHMARK(BM_HexToBytes)->HEX_SIZES;
BENCHMARK(BM_AppendHex)->HEX_SIZES;
BENCHMARK(BM_NewPayload)->HEX_SIZES;
BENCHMARK(BM_MemcpyIntoNewPayload)->HEX_SIZES;
BENCHMARK(BM_HexToPayload)->HEX_SIZES;

size_t statusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stoul(line.substr(std::strlen(key)));
    return 0;
}

bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// A reply as the features library sends a dump: status, output object, one data object whose
// payload is range(0) bytes of hex text.
std::string dumpReply(const std::string& hex) {
    std::string reply =
        R"(<?xml version="1.0" encoding="utf-8"?><Message><Object category="status">)"
        R"(<Property name="Category" value="0"/><Property name="Code" value="0"/>)"
        R"(<Property name="Message" value="Completed successfully."/></Object>)"
        R"(<Object category="Output" name="TelemetryLog"><Object name="Telemetry" key="NVMESERIAL0001">)"
        R"(<Property category="payload" displayName="payload" name="payload" size=")" +
        std::to_string(hex.size() / 2) + R"(" type="bytepointer" value=")";
    reply.reserve(reply.size() + hex.size() + 64);
    reply += hex;
    reply += R"("/></Object></Object></Message>)";
    return reply;
}

void BM_DumpReplyToFile(benchmark::State& state) {
    const std::vector<uint8_t> bytes = sampleBytes(size_t(state.range(0)));
    const std::string hex = Strings::toHexString(bytes.data(), unsigned(bytes.size()));
    const boost::filesystem::path folder =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("vrk-dump-%%%%%%%%");
    boost::filesystem::create_directories(folder);
    const std::string destination = (folder / "telemetry.bin").string();
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = statusKiB("VmRSS:");
        std::string reply = dumpReply(hex);
        const double replyKiB = double(reply.size()) / 1024.0;
        if (!resetPeak()) state.SkipWithError("cannot reset the peak through /proc/self/clear_refs");
        state.ResumeTiming();
        auto result = cli::ssd::writeBinaryPayloads(cli::ssd::excludedProperties, std::move(reply), destination);
        state.PauseTiming();
        if (result->getErrorCode() != 0) state.SkipWithError("the dump was not written");
        worst = std::max(worst, double(statusKiB("VmHWM:") - before) / replyKiB);
        result.reset();
        state.ResumeTiming();
    }
    boost::filesystem::remove_all(folder);
    state.counters["peak_x_reply"] = worst;
    setBytes(state);
}
BENCHMARK(BM_DumpReplyToFile)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 64 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
