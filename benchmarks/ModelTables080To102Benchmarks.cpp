// The product model tables with and without families 080 to 102: matchAll on the drives of those
// fourteen families (one drive per test: 080's serials of the [ST], "U", [A-F] and [G-L] forms,
// 096's firmware prefix), on drives of the other families and on foreign drives, once through a
// catalogue whose fourteen tables are empty ("Without") and once through the full one ("With").
// Family 080 alone on its worst drive (four pattern tests). The drives carry about 40 attributes,
// as identified drives do. Counters: heap allocations per drive.
#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "ModelTableCorpus.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"

namespace {

namespace mt = zelt::features::product_identifiers::korvanta_ssd::model_tables;
using model_table_corpus::drive;
using model_table_corpus::run;
using zelt::core::Device;

constexpr int range[] = {80, 81, 82, 86, 88, 89, 90, 92, 93, 95, 96, 97, 99, 102};
bool inRange(int number) { return std::find(std::begin(range), std::end(range), number) != std::end(range); }

// The catalogue as it stood before these families had rows: their tables empty.
const mt::Catalogue& without() {
    static const std::vector<mt::Family> empties = [] {
        std::vector<mt::Family> e;
        for (int n : range) e.push_back(mt::Family{std::uint8_t(n), {}, {}});
        return e;
    }();
    static const std::vector<const mt::Family*> families = [] {
        std::vector<const mt::Family*> f;
        for (const mt::Family* family : mt::catalogue().families()) {
            const int n = family->number;
            f.push_back(
                inRange(n) ? &empties[std::size_t(std::find(std::begin(range), std::end(range), n) - std::begin(range))]
                           : family);
        }
        return f;
    }();
    static const mt::Catalogue catalogue(families);
    return catalogue;
}

// A serial that one of 080's patterns accepts: the fourth character S, T or U, the sixteenth a
// class letter where the pattern has one.
std::string serialFor(std::string_view pattern, std::mt19937& random) {
    std::string s = "K4T";
    s += pattern.find("[STU]") != std::string_view::npos ? "STU"[random() % 3] : "ST"[random() % 2];
    while (s.size() < 20) s += char('0' + random() % 10);
    if (pattern.find("[A-F]") != std::string_view::npos) s[15] = char('A' + random() % 6);
    if (pattern.find("[G-L]") != std::string_view::npos) s[15] = char('G' + random() % 6);
    return s;
}

// A drive that test `t` selects, 080's serials drawn from all the forms its patterns accept.
Device driveFor(const mt::Test& t, std::mt19937& random) {
    return model_table_corpus::driveFor(t, 0, random, serialFor);
}

struct Corpus {
    std::vector<Device> range, others, foreign;
};

const Corpus& corpus() {
    static const Corpus drawn = [] {
        Corpus c;
        std::mt19937 random(80102);
        std::vector<const mt::Test*> otherTests;
        for (const mt::Family* f : mt::catalogue().families())
            for (const mt::Test& t : f->tests) {
                if (inRange(f->number)) c.range.push_back(driveFor(t, random));
                else if (t.kind != mt::Kind::ExactAndPattern) otherTests.push_back(&t);
            }
        for (int i = 0; i < 1000 && !otherTests.empty(); ++i)
            c.others.push_back(driveFor(*otherTests[random() % otherTests.size()], random));
        for (int i = 0; i < 300; ++i) c.foreign.push_back(model_table_corpus::foreignDrive(random));
        return c;
    }();
    return drawn;
}

void BM_RangeDrivesWithout(benchmark::State& s) {
    run(s, corpus().range, [](Device& d) { without().matchAll(d); });
}
void BM_RangeDrivesWith(benchmark::State& s) {
    run(s, corpus().range, [](Device& d) { mt::catalogue().matchAll(d); });
}
void BM_OtherDrivesWithout(benchmark::State& s) {
    run(s, corpus().others, [](Device& d) { without().matchAll(d); });
}
void BM_OtherDrivesWith(benchmark::State& s) {
    run(s, corpus().others, [](Device& d) { mt::catalogue().matchAll(d); });
}
void BM_ForeignDrivesWithout(benchmark::State& s) {
    run(s, corpus().foreign, [](Device& d) { without().matchAll(d); });
}
void BM_ForeignDrivesWith(benchmark::State& s) {
    run(s, corpus().foreign, [](Device& d) { mt::catalogue().matchAll(d); });
}
BENCHMARK(BM_RangeDrivesWithout);
BENCHMARK(BM_RangeDrivesWith);
BENCHMARK(BM_OtherDrivesWithout);
BENCHMARK(BM_OtherDrivesWith);
BENCHMARK(BM_ForeignDrivesWithout);
BENCHMARK(BM_ForeignDrivesWith);

// Family 080 alone on the drive that costs it most: a literal of a class pair in group 4 with a
// "U" serial whose sixteenth character is of the [G-L] class, so the [A-F] row's two model hits
// and the [G-L] row's [ST] alternative fail their patterns before its [STU] alternative holds.
void BM_Family080FourPatternTests(benchmark::State& state) {
    const mt::Family& f = mt::family(80);
    std::string model;
    for (std::size_t r = 50; r < f.rows.size() && model.empty(); ++r) {
        const mt::Test& t = f.tests[f.rows[r].firstTest];
        if (t.pattern.find("[A-F]") != std::string_view::npos) model = std::string(t.literal);
    }
    std::mt19937 random(80);
    std::vector<Device> devices{drive(model, "K4TU01234567890H9999", "1.0", -1, random)};
    run(state, devices,
        [](Device& d) { zelt::features::product_identifiers::korvanta_ssd::ProductTables::matchFamily080(d); });
}
BENCHMARK(BM_Family080FourPatternTests);

} // namespace

BENCHMARK_MAIN();
