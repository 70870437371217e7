// Hex coding, XML parsing and XML writing of the core: time per size (with a fitted complexity) and
// the peak heap growth of one operation as a multiple of the XML text ("peak_x_text"; the input
// text itself, which exists before the operation, is not counted).
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#define VRK_COUNT_LIVE_BYTES
#include "AllocationCounter.h"
#include "zelt/core/Attribute.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"

namespace {

using vrk_benchmarks::liveBytes;
using vrk_benchmarks::peakBytes;

// Peak heap growth above the level at construction.
class PeakMeter {
public:
    PeakMeter() : base_(liveBytes.load()) { peakBytes.store(base_); }
    size_t growth() const { return peakBytes.load() - base_; }

private:
    size_t base_;
};

std::string replyWithHexAttribute(size_t hexLength) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Message><Object category=\"output\" name=\"Dump\">"
                       "<Property category=\"attribute\" displayName=\"Data\" name=\"Data\" size=\"" +
                       std::to_string(hexLength / 2) + "\" type=\"bytepointer\" value=\"";
    text.append(hexLength, 'A');
    text += "\"/></Object></Message>";
    return text;
}

void BM_HexEncode(benchmark::State& state) {
    std::vector<uint8_t> bytes(size_t(state.range(0)), 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(zelt::core::Strings::toHexString(bytes.data(), unsigned(bytes.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HexEncode)->RangeMultiplier(8)->Range(4 << 10, 16 << 20)->Complexity(benchmark::oN);

void BM_HexDecode(benchmark::State& state) {
    std::string hex(size_t(state.range(0)) * 2, 'a');
    for (auto _ : state) benchmark::DoNotOptimize(zelt::core::Strings::hexToPayload(hex, ""));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HexDecode)->RangeMultiplier(8)->Range(4 << 10, 16 << 20)->Complexity(benchmark::oN);

// Parsing a reply that carries one hex attribute of range(0) characters (32 MiB at the top).
void BM_ToXmlHexReply(benchmark::State& state) {
    const std::string text = replyWithHexAttribute(size_t(state.range(0)));
    size_t peak = 0;
    for (auto _ : state) {
        PeakMeter meter;
        auto root = zelt::core::XmlConverter::toXml(text);
        if (!root) state.SkipWithError("reply did not parse");
        benchmark::DoNotOptimize(root.get());
        peak = std::max(peak, meter.growth());
    }
    state.counters["peak_x_text"] = double(peak) / double(text.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToXmlHexReply)
    ->RangeMultiplier(4)
    ->Range(512 << 10, 32 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// bytesToXml of range(0) bytes (16 MiB at the top), then its text form as a request would send it.
void BM_BytesToXml(benchmark::State& state) {
    std::vector<uint8_t> bytes(size_t(state.range(0)), 0xC3);
    size_t peak = 0, textSize = 0;
    for (auto _ : state) {
        PeakMeter meter;
        auto property = zelt::core::XmlConverter::bytesToXml(bytes.data(), bytes.size());
        std::string text = zelt::core::Strings::toString(*property);
        textSize = text.size();
        benchmark::DoNotOptimize(text.data());
        peak = std::max(peak, meter.growth());
    }
    state.counters["peak_x_text"] = double(peak) / double(textSize);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BytesToXml)
    ->RangeMultiplier(4)
    ->Range(256 << 10, 16 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Writing a chain of range(0) nested Objects, each with one property, holding 4 MiB of text in all:
// the time stays flat with the depth because every level appends into the one reserved string.
void BM_WriteNested(benchmark::State& state) {
    const int depth = int(state.range(0));
    const size_t perLevel = (4u << 20) / size_t(depth);
    std::unique_ptr<zelt::core::xml::XmlObject> root;
    for (int i = 0; i < depth; ++i) {
        auto object = std::make_unique<zelt::core::xml::XmlObject>();
        auto property = std::make_unique<zelt::core::xml::XmlProperty>();
        property->setAttribute("value", std::string(perLevel, 'x'));
        object->addProperty(std::move(property));
        if (root) object->addObject(std::move(root));
        root = std::move(object);
    }
    size_t peak = 0, textSize = 0;
    for (auto _ : state) {
        PeakMeter meter;
        std::string text = root->write();
        textSize = text.size();
        benchmark::DoNotOptimize(text.data());
        peak = std::max(peak, meter.growth());
    }
    state.counters["peak_x_text"] = double(peak) / double(textSize);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(textSize));
}
BENCHMARK(BM_WriteNested)->Arg(1)->Arg(16)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

// setValueFromString and toString of a vector value whose text is range(0) bytes of one-byte
// items and separators ("AB~" repeated): one buffer each way, so time and peak stay linear.
void BM_VectorOfPayloadsValue(benchmark::State& state) {
    std::string text;
    while (text.size() < size_t(state.range(0))) text += "AB~";
    size_t peak = 0;
    for (auto _ : state) {
        PeakMeter meter;
        zelt::core::Attribute value(zelt::core::Attribute("Key", "Key", "vectorOfPayloads"), std::string());
        benchmark::DoNotOptimize(value.setValueFromString(text));
        std::string shown = value.toString();
        benchmark::DoNotOptimize(shown.data());
        peak = std::max(peak, meter.growth());
    }
    state.counters["peak_x_text"] = double(peak) / double(text.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VectorOfPayloadsValue)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 4 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
