#pragma once
// Simulated drives for the model tables' benchmarks: about 40 attributes each, as the protocol
// identifiers leave them, with the three texts (and the TCG flag) that the tables read; a drive
// that a given table test selects; foreign drives; and the steady-state loop over a set of drives
// with its allocation counter. Included by one source file of a benchmark program (it brings the
// allocation counter).
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Model.h"

namespace model_table_corpus {

namespace attr = zelt::core::attributes;
namespace mt = zelt::features::product_identifiers::korvanta_ssd::model_tables;
using zelt::core::Attribute;
using zelt::core::Device;

// The other attributes an identified drive carries besides the three texts the tables read.
inline void addIdentifyAttributes(Device& device, std::mt19937& random) {
    auto& a = device.getAttributes();
    for (const Attribute& d :
         {attr::Capacity(), attr::SectorSize(), attr::ControllerID(), attr::EndToEndDataProtCapabilities(),
          attr::EnduranceGroupIdentifier(), attr::LBAFormat(), attr::DynamicNamespaceGranularity()})
        a.add(Attribute(d, uint32_t(random())));
    a.add(Attribute(attr::MaximumLBA(), uint64_t(random())));
    for (const Attribute& d :
         {attr::AccessibleMaxAddressSupported(), attr::CommandInitiatedAutoPause(), attr::DIPMEnabled(),
          attr::DIPMSupported(), attr::DirectivesSupported(), attr::DownloadMicrocodePossible(),
          attr::DynamicNamespaceSupported(), attr::EDriveSupported(), attr::FormatNVMCryptoEraseSupported(),
          attr::FormatNVMSecureEraseApplyToAllNS(), attr::FormatNVMSupported(), attr::EnhancedSecurityEraseReported(),
          attr::DigitalFenceSupported(), attr::LSI()})
        a.setBooleanAttribute(d, (random() & 1) != 0);
    for (const Attribute& d : {attr::OS(), attr::Path(), attr::AdminPath(), attr::Bootloader(), attr::BusType(),
                               attr::ControllerDescription(), attr::ControllerManufacturer(), attr::ControllerService(),
                               attr::DevicePath(), attr::DeviceStatus(), attr::DriverDescription(),
                               attr::DriverVersion(), attr::DriverManufacturer(), attr::EUI64()})
        device.setStringAttribute(d, "text " + std::to_string(random() % 100000));
}

// `tcg`: -1 no "TCGSupported", else its value (0 or 1).
inline Device drive(const std::string& model, const std::string& serial, const std::string& firmware, int tcg,
                    std::mt19937& random) {
    Device device;
    addIdentifyAttributes(device, random);
    device.setStringAttribute(attr::ModelNumber(), model);
    device.setStringAttribute(attr::SerialNumber(), serial);
    device.setStringAttribute(attr::Firmware(), firmware);
    if (tcg >= 0) device.getAttributes().setBooleanAttribute(attr::TCGSupported(), tcg == 1);
    return device;
}

// A drive that test `t` selects: its literal (in lower case every other time), a prefix followed
// by "X" in the subject it tests (the model then "MODEL <label>"), the TCG value it asks for, and
// for a pattern test the serial `patternSerial(pattern, random)` gives.
template <class PatternSerial>
Device driveFor(const mt::Test& t, int label, std::mt19937& random, PatternSerial patternSerial) {
    std::string literal(t.literal);
    if (random() % 2 == 0)
        for (char& ch : literal) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    std::string model = literal, serial = "S" + std::to_string(random()),
                firmware = "FW" + std::to_string(random() % 100);
    int tcg = -1;
    switch (t.kind) {
    case mt::Kind::Prefix:
        if (t.subject == mt::Subject::Model) model = literal + "X";
        if (t.subject == mt::Subject::Serial) {
            model = "MODEL " + std::to_string(label);
            serial = literal + "X";
        }
        if (t.subject == mt::Subject::Firmware) {
            model = "MODEL " + std::to_string(label);
            firmware = literal + "X";
        }
        break;
    case mt::Kind::ExactAndPattern:
        serial = patternSerial(t.pattern, random);
        break;
    case mt::Kind::ExactAndTcg:
        tcg = t.tcg ? 1 : 0;
        break;
    case mt::Kind::Exact:
        break;
    }
    return drive(model, serial, firmware, tcg, random);
}

// A drive of another maker or an emulated one: no table matches it.
inline Device foreignDrive(std::mt19937& random) {
    static const char* const models[] = {
        "QEMU NVMe Ctrl",  "TESTSATA-SSD", "QEMU HARDDISK",    "", "A", "SAMSUNG MZ7LH960HAJR", "INTEL SSDPE2KX010T8",
        "WDC WDS500G2B0A", "Virtual disk", "KINGSTON SA400S37"};
    return drive(models[random() % std::size(models)] + std::string(random() % 3 == 0 ? " X" : ""),
                 "QM" + std::to_string(random() % 100000), random() % 2 ? "7.2.22" : "2.5+", -1, random);
}

// The 1,000 drives of the model tables' figures, drawn with seed 24: 900 of the maker, each from
// a test drawn over all the families' tests, and 100 foreign; unmatched.
struct Drawn {
    std::vector<Device> maker, foreign;
};
template <class Families, class PatternSerial>
Drawn drawCorpus(const Families& families, PatternSerial patternSerial) {
    Drawn c;
    std::mt19937 random(24);
    std::vector<const mt::Test*> tests;
    for (const mt::Family* f : families)
        for (const mt::Test& t : f->tests) tests.push_back(&t);
    for (int i = 0; i < 900 && !tests.empty(); ++i)
        c.maker.push_back(driveFor(*tests[random() % tests.size()], i, random, patternSerial));
    while (c.maker.size() + c.foreign.size() < 1000) c.foreign.push_back(foreignDrive(random));
    return c;
}

// Cycles `match` over copies of the drives, or of the first `warm` of them (drives that stay in
// the caches, as a drive just identified is), after one pass over each: the steady state, where
// a drive's writes replace entries of the same size. Counters: allocations per drive, drives,
// attributes of the first drive.
template <class Match>
void run(benchmark::State& state, const std::vector<Device>& source, Match match, std::size_t warm = 0) {
    std::vector<Device> devices(
        source.begin(), source.begin() + std::ptrdiff_t(warm != 0 ? std::min(warm, source.size()) : source.size()));
    if (devices.empty()) {
        state.SkipWithError("no drives");
        return;
    }
    for (Device& d : devices) match(d);
    std::size_t i = 0, count = 0;
    const std::size_t before = vrk_benchmarks::allocations.load();
    for (auto _ : state) {
        match(devices[i]);
        if (++i == devices.size()) i = 0;
        ++count;
    }
    state.counters["allocs"] = double(vrk_benchmarks::allocations.load() - before) / double(count);
    state.counters["drives"] = double(devices.size());
    state.counters["attributes"] = double(devices.front().getAttributes().size());
}

} // namespace model_table_corpus
