#pragma once

// One named value with a status: text, number or yes/no.

#include <cstdint>
#include <functional>
#include <string>

#include "plugins/plugin.cliframework/ResultBase.h"
#include "zelt/features/json/Json.h"

namespace plugin::cli {

class SimpleResult : public ResultBase {
public:
    SimpleResult(const std::string& name, const std::string& value, int32_t status);
    ~SimpleResult() override;

    std::string outputText(int32_t level) const override;
    std::string outputCSV(int32_t level) const override;
    std::string outputJson(int32_t level) const override;
    std::string outputXml(int32_t level) const override;
};

class SimpleNumericResult : public SimpleResult {
public:
    SimpleNumericResult(const std::string& name, int64_t value, int32_t status);
    ~SimpleNumericResult() override;

    std::string outputJson(int32_t level) const override;
};

class SimpleBooleanResult : public SimpleResult {
public:
    SimpleBooleanResult(const std::string& name, bool value, int32_t status);
    ~SimpleBooleanResult() override;

    std::string outputJson(int32_t level) const override;
};

// The lines that the simple results write, for writers that nest them.
namespace simple {
void appendText(std::string& out, const std::string& name, const std::string& value, int32_t level);
void appendCsv(std::string& out, const std::string& name, const std::string& value);
void appendXml(std::string& out, const std::string& name, const std::string& value, int32_t level);
// The text at the level of a node named like the result (unnamed when the name is empty) that
// `fill` sets.
std::string jsonText(const std::string& name, int32_t level, const std::function<void(zelt::features::Json&)>& fill);
} // namespace simple

} // namespace plugin::cli
