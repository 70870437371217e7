// Scenarios: which drivers a host has, their adapters and controllers, and the failures to inject.
// Read from JSON; unknown keys are refused so that a misspelt scenario never runs as the default.

#include <algorithm>
#include <boost/json.hpp>
#include <limits>
#include <cstring>
#include <stdexcept>

#include "Standin.h"

namespace vmkmgmt_standin {
namespace {

namespace json = boost::json;

struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& why) { throw ScenarioError("scenario: " + why); }

void onlyKeys(const json::object& object, std::initializer_list<std::string_view> keys, const char* where) {
    for (const auto& member : object)
        if (std::find(keys.begin(), keys.end(), member.key()) == keys.end())
            fail(std::string("unknown key \"") + std::string(member.key()) + "\" in " + where);
}

// Numbers as JSON integers or as "0x..." texts.
uint64_t number(const json::value& value, const char* what) {
    if (value.is_uint64()) return value.as_uint64();
    if (value.is_int64() && value.as_int64() >= 0) return uint64_t(value.as_int64());
    if (value.is_string() && !value.as_string().empty() && value.as_string()[0] != '-') {
        const std::string text(value.as_string());
        try {
            size_t used = 0;
            const uint64_t parsed = std::stoull(text, &used, 0);
            if (used == text.size()) return parsed;
        } catch (const std::exception&) {}
    }
    fail(std::string(what) + " is not a non-negative number");
}

int64_t signedNumber(const json::value& value, const char* what) {
    if (value.is_int64()) return value.as_int64();
    if (value.is_uint64() && value.as_uint64() <= uint64_t(INT64_MAX)) return int64_t(value.as_uint64());
    fail(std::string(what) + " is not an integer");
}

template <class T>
T bounded(const json::value& value, const char* what) {
    const uint64_t n = number(value, what);
    if (n > std::numeric_limits<T>::max()) fail(std::string(what) + " is too large");
    return T(n);
}

std::string text(const json::value& value, const char* what) {
    if (!value.is_string()) fail(std::string(what) + " is not a string");
    return std::string(value.as_string());
}

// Identify strings are ASCII, padded with blanks.
void putText(Block& block, size_t offset, size_t width, const std::string& value, const char* what) {
    if (value.size() > width) fail(std::string(what) + " is longer than " + std::to_string(width) + " bytes");
    std::memset(block.data() + offset, ' ', width);
    std::memcpy(block.data() + offset, value.data(), value.size());
}

template <class T>
void put(Block& block, size_t offset, T value) {
    putLe<T>(block.data() + offset, value);
}

SimNamespace parseNamespace(const json::value& value, const Controller& base) {
    if (!value.is_object()) fail("a namespace is not an object");
    const auto& object = value.as_object();
    onlyKeys(object, {"nsid", "flbas", "lbaFormats", "size", "zero"}, "a namespace");
    if (!object.contains("nsid")) fail("a namespace without \"nsid\"");
    SimNamespace ns;
    ns.nsid = bounded<uint32_t>(object.at("nsid"), "nsid");
    if (ns.nsid == 0) fail("nsid 0");
    ns.data = base.namespaces[ns.nsid == 2 ? 1 : 0].data;
    if (object.contains("zero") && object.at("zero").as_bool()) ns.data.fill(0);
    if (object.contains("size")) {
        const uint64_t size = number(object.at("size"), "size");
        put<uint64_t>(ns.data, 0, size), put<uint64_t>(ns.data, 8, size), put<uint64_t>(ns.data, 16, size);
    }
    if (object.contains("flbas")) ns.data[26] = bounded<uint8_t>(object.at("flbas"), "flbas");
    if (object.contains("lbaFormats")) {
        const auto& formats = object.at("lbaFormats").as_array();
        if (formats.empty() || formats.size() > 64) fail("lbaFormats holds 1 to 64 formats");
        ns.data[25] = uint8_t(formats.size() - 1);
        std::memset(ns.data.data() + 128, 0, 64 * 4);
        for (size_t i = 0; i < formats.size(); ++i) {
            const auto& format = formats[i].as_object();
            onlyKeys(format, {"ms", "lbads", "rp"}, "an LBA format");
            const size_t at = 128 + 4 * i;
            if (format.contains("ms")) put<uint16_t>(ns.data, at, bounded<uint16_t>(format.at("ms"), "ms"));
            if (format.contains("lbads")) ns.data[at + 2] = bounded<uint8_t>(format.at("lbads"), "lbads");
            if (format.contains("rp")) ns.data[at + 3] = bounded<uint8_t>(format.at("rp"), "rp") & 0x03;
        }
    }
    return ns;
}

// 32 hexadecimal digits, dashes allowed between them.
Uuid parseUuid(const json::value& value) {
    const std::string digits = text(value, "uuid");
    Uuid uuid{};
    size_t n = 0;
    for (char c : digits) {
        if (c == '-') continue;
        const int v = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (v < 0 || n == 32) fail("uuid \"" + digits + "\" is not 32 hexadecimal digits");
        uuid[n / 2] = uint8_t(uuid[n / 2] << 4 | v);
        ++n;
    }
    if (n != 32) fail("uuid \"" + digits + "\" is not 32 hexadecimal digits");
    return uuid;
}

// Namespace Granularity List: attributes, then 1 to 16 descriptors of size and capacity granularity.
Block parseGranularity(const json::value& value) {
    if (!value.is_object()) fail("namespaceGranularity is not an object");
    const auto& object = value.as_object();
    onlyKeys(object, {"attributes", "descriptors"}, "namespaceGranularity");
    Block block{};
    if (object.contains("attributes"))
        put<uint32_t>(block, 0, bounded<uint32_t>(object.at("attributes"), "attributes"));
    const auto& descriptors = object.contains("descriptors") ? object.at("descriptors").as_array() : json::array{};
    if (descriptors.empty() || descriptors.size() > 16) fail("namespaceGranularity holds 1 to 16 descriptors");
    block[31] = uint8_t(descriptors.size() - 1);
    for (size_t i = 0; i < descriptors.size(); ++i) {
        const auto& d = descriptors[i].as_object();
        onlyKeys(d, {"size", "capacity"}, "a granularity descriptor");
        if (d.contains("size")) put<uint64_t>(block, 32 + 16 * i, number(d.at("size"), "size"));
        if (d.contains("capacity")) put<uint64_t>(block, 40 + 16 * i, number(d.at("capacity"), "capacity"));
    }
    return block;
}

void parseUuids(Controller& controller, const json::object& object) {
    if (object.contains("uuids")) {
        std::vector<Uuid> list;
        for (const auto& value : object.at("uuids").as_array()) {
            list.push_back(parseUuid(value));
            if (list.back() == Uuid{}) fail("a UUID List holds no zero UUID (it would end the list)");
        }
        if (list.size() > 127) fail("a UUID List holds at most 127 UUIDs");
        controller.uuidList = std::move(list);
        controller.identifyController[97] |= 0x02; // CTRATT bit 9: UUID List supported
    }
    if (!object.contains("vendorLogs")) return;
    for (const auto& value : object.at("vendorLogs").as_array()) {
        if (!value.is_object()) fail("a vendor log is not an object");
        const auto& log = value.as_object();
        onlyKeys(log, {"logId", "uuid", "text"}, "a vendor log");
        if (!log.contains("logId") || !log.contains("uuid")) fail("a vendor log without \"logId\" or \"uuid\"");
        VendorLog vendorLog;
        vendorLog.logId = bounded<uint8_t>(log.at("logId"), "logId");
        vendorLog.uuid = parseUuid(log.at("uuid"));
        const auto& list = controller.uuidList ? *controller.uuidList : std::vector<Uuid>{};
        if (std::find(list.begin(), list.end(), vendorLog.uuid) == list.end())
            fail("a vendor log's uuid is not in the controller's \"uuids\"");
        const std::string page = log.contains("text") ? text(log.at("text"), "text") : std::string();
        vendorLog.data.assign(page.begin(), page.end());
        controller.vendorLogs.push_back(std::move(vendorLog));
    }
}

std::shared_ptr<Controller> parseController(const json::object* object) {
    auto controller = fixtureController();
    put<uint16_t>(controller->identifyController, 0, standinMakerPciVendorId);
    if (object == nullptr) {
        controller->serial = "NVMESERIAL0001";
        return controller;
    }
    onlyKeys(*object,
             {"serial", "model", "firmware", "pciVendorId", "numberOfNamespaces", "version", "namespaces",
              "namespaceGranularity", "uuids", "vendorLogs"},
             "a controller");
    Block& id = controller->identifyController;
    if (object->contains("serial")) putText(id, 4, 20, text(object->at("serial"), "serial"), "serial");
    if (object->contains("model")) putText(id, 24, 40, text(object->at("model"), "model"), "model");
    if (object->contains("firmware")) putText(id, 64, 8, text(object->at("firmware"), "firmware"), "firmware");
    if (object->contains("pciVendorId"))
        put<uint16_t>(id, 0, bounded<uint16_t>(object->at("pciVendorId"), "pciVendorId"));
    if (object->contains("version")) put<uint32_t>(id, 80, bounded<uint32_t>(object->at("version"), "version"));
    if (object->contains("numberOfNamespaces"))
        put<uint32_t>(id, 516, bounded<uint32_t>(object->at("numberOfNamespaces"), "numberOfNamespaces"));
    if (object->contains("namespaces")) {
        const Controller base = *controller;
        controller->namespaces.clear();
        for (const auto& ns : object->at("namespaces").as_array()) {
            auto parsed = parseNamespace(ns, base);
            if (!controller->namespaces.empty() && controller->namespaces.back().nsid >= parsed.nsid)
                fail("namespaces are not in ascending NSID order");
            controller->namespaces.push_back(std::move(parsed));
        }
    }
    if (object->contains("namespaceGranularity"))
        controller->namespaceGranularity = parseGranularity(object->at("namespaceGranularity"));
    parseUuids(*controller, *object);
    const auto serial = std::string(reinterpret_cast<const char*>(id.data() + 4), 20);
    controller->serial = serial.substr(0, serial.find_last_not_of(' ') + 1);
    return controller;
}

Driver parseDriver(const json::value& value, const char* which, size_t capacity) {
    if (!value.is_object()) fail(std::string(which) + " is not an object");
    const auto& object = value.as_object();
    onlyKeys(object, {"adapters", "count", "backend", "serials", "opcodes", "consent"}, which);
    Driver driver;
    driver.present = true;
    if (object.contains("count")) driver.count = signedNumber(object.at("count"), "count");
    if (object.contains("backend")) {
        if (text(object.at("backend"), "backend") != "linux") fail("the only back-end is \"linux\"");
        if (object.contains("adapters")) fail("a Linux back-end lists its adapters from sysfs");
        driver.linuxBackend.enabled = true;
        for (const auto& serial : object.contains("serials") ? object.at("serials").as_array() : json::array{})
            driver.linuxBackend.serials.insert(text(serial, "serial"));
        for (const auto& opcode : object.contains("opcodes") ? object.at("opcodes").as_array() : json::array{})
            driver.linuxBackend.extraOpcodes.insert(bounded<uint8_t>(opcode, "opcode"));
        for (const auto& serial : object.contains("consent") ? object.at("consent").as_array() : json::array{})
            driver.linuxBackend.consentSerials.insert(text(serial, "consent serial"));
        discoverLinuxAdapters(driver, capacity);
        return driver;
    }
    if (object.contains("serials") || object.contains("opcodes") || object.contains("consent"))
        fail("\"serials\", \"opcodes\" and \"consent\" belong to the Linux back-end");
    for (const auto& entry : object.contains("adapters") ? object.at("adapters").as_array() : json::array{}) {
        if (!entry.is_object()) fail("an adapter is not an object");
        const auto& adapter = entry.as_object();
        onlyKeys(adapter, {"name", "noNul", "controller"}, "an adapter");
        Adapter a;
        a.name = text(adapter.contains("name") ? adapter.at("name") : json::value(), "adapter name");
        a.noNul = adapter.contains("noNul") && adapter.at("noNul").as_bool();
        if (a.name.find('\0') != std::string::npos) fail("an adapter name holds a NUL");
        // The list entry's name field: 48 bytes (inbox) or 20 (TAVO), NUL included unless noNul.
        if (a.name.size() > (capacity == 64 ? 48u : 20u) - (a.noNul ? 0 : 1))
            fail("adapter name longer than its list entry");
        a.controller =
            parseController(adapter.contains("controller") ? &adapter.at("controller").as_object() : nullptr);
        driver.adapters.push_back(std::move(a));
    }
    return driver;
}

Failure parseFailure(const json::value& value) {
    if (!value.is_object()) fail("a failure is not an object");
    const auto& object = value.as_object();
    onlyKeys(object,
             {"driver", "adapter", "callback", "opcode", "cns", "nsid", "logId", "initResult", "result", "statusWord",
              "answer", "shortData", "delayMs", "times"},
             "a failure");
    Failure failure;
    if (object.contains("driver")) {
        const auto driver = text(object.at("driver"), "driver");
        if (driver != "inbox" && driver != "tavo") fail("driver is \"inbox\" or \"tavo\"");
        failure.driver = driver == "inbox" ? DriverKind::Inbox : DriverKind::Tavo;
    }
    if (object.contains("adapter")) failure.adapter = text(object.at("adapter"), "adapter");
    if (object.contains("callback")) failure.callback = number(object.at("callback"), "callback");
    if (object.contains("opcode")) failure.opcode = bounded<uint8_t>(object.at("opcode"), "opcode");
    if (object.contains("cns")) failure.cns = bounded<uint8_t>(object.at("cns"), "cns");
    if (object.contains("nsid")) failure.nsid = bounded<uint32_t>(object.at("nsid"), "nsid");
    if (object.contains("logId")) failure.logId = bounded<uint8_t>(object.at("logId"), "logId");
    if (object.contains("initResult")) failure.initResult = int(signedNumber(object.at("initResult"), "initResult"));
    if (object.contains("result")) failure.invokeResult = int(signedNumber(object.at("result"), "result"));
    if (object.contains("statusWord")) failure.statusWord = bounded<uint16_t>(object.at("statusWord"), "statusWord");
    if (object.contains("answer")) failure.answer = bounded<uint32_t>(object.at("answer"), "answer");
    if (object.contains("shortData")) failure.shortData = bounded<uint32_t>(object.at("shortData"), "shortData");
    if (object.contains("delayMs")) failure.delayMs = number(object.at("delayMs"), "delayMs");
    if (object.contains("times")) failure.remaining = int64_t(number(object.at("times"), "times"));
    if (failure.initResult && *failure.initResult == 0) fail("an injected init result is not 0");
    if (failure.invokeResult && *failure.invokeResult == 0) fail("an injected invocation result is not 0");
    return failure;
}

} // namespace

Scenario parseScenario(const std::string& text) {
    json::value root;
    try {
        root = json::parse(text);
    } catch (const std::exception& error) {
        fail(std::string("not JSON: ") + error.what());
    }
    if (!root.is_object()) fail("the root is not an object");
    const auto& object = root.as_object();
    onlyKeys(object, {"description", "inbox", "tavo", "failures"}, "the scenario");
    Scenario scenario;
    try {
        if (object.contains("inbox")) scenario.inbox = parseDriver(object.at("inbox"), "inbox", 64);
        if (object.contains("tavo")) scenario.tavo = parseDriver(object.at("tavo"), "tavo", 256);
        if (object.contains("failures"))
            for (const auto& failure : object.at("failures").as_array())
                scenario.failures.push_back(parseFailure(failure));
    } catch (const ScenarioError&) {
        throw;
    } catch (const std::exception& error) {
        // Boost.JSON's accessors throw when a value is of another kind than the key needs.
        fail(std::string("a value of the wrong kind: ") + error.what());
    }
    return scenario;
}

Scenario defaultScenario() {
    // The same drives as the features-library stand-in's default inventory.
    static const std::string text = R"({
      "inbox": {"adapters": [
        {"name": "nvmeMgmt-nvmhba0",
         "controller": {"serial": "NVMESERIAL0001", "model": "Korvanta Simulated NVMe SSD", "firmware": "7.2.22",
                        "namespaces": [{"nsid": 1}, {"nsid": 2}]}},
        {"name": "nvmeMgmt-nvmhba1",
         "controller": {"serial": "NVMESERIAL0001-2", "model": "Korvanta Simulated NVMe SSD", "firmware": "7.2.22",
                        "namespaces": [{"nsid": 1}]}}]}
    })";
    return parseScenario(text);
}

Scenario noDriversScenario() { return Scenario{}; }

} // namespace vmkmgmt_standin
