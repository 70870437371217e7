#include "plugins/plugin.cliframework/SimpleResult.h"

#include <sstream>

#include "zelt/core/Strings.h"
#include "zelt/features/json/Json.h"

namespace plugin::cli {

using zelt::core::Strings;

namespace simple {

void appendText(std::string& out, const std::string& name, const std::string& value, int32_t level) {
    out.append(makeIndent(level)).append(name).append(": ").append(value).push_back('\n');
}

void appendCsv(std::string& out, const std::string& name, const std::string& value) {
    std::string flat = value;
    for (char& c : flat)
        if (c == '\n') c = ' ';
    text::appendCsv(out, name);
    out.push_back(',');
    text::appendCsv(out, flat);
    out.push_back('\n');
}

void appendXml(std::string& out, const std::string& name, const std::string& value, int32_t level) {
    const std::string element = toXmlElementName(name);
    out.append(makeIndent(level)).append("<").append(element).append(">");
    text::appendXml(out, value);
    out.append("</").append(element).append(">\n");
}

std::string jsonText(const std::string& name, int32_t level, const std::function<void(zelt::features::Json&)>& fill) {
    // The tree names a node only as a child, so a named result writes the child of a holder.
    zelt::features::Json holder;
    zelt::features::Json& node = name.empty() ? holder : holder.getChild(name);
    fill(node);
    std::ostringstream stream;
    node.toString(stream, level);
    return stream.str();
}

} // namespace simple

SimpleResult::SimpleResult(const std::string& name, const std::string& value, int32_t status)
    : ResultBase(name, value, status) {}
SimpleResult::~SimpleResult() = default;

std::string SimpleResult::outputText(int32_t level) const {
    std::string out;
    simple::appendText(out, nameRef(), valueRef(), level);
    return out;
}

std::string SimpleResult::outputCSV(int32_t) const {
    std::string out;
    simple::appendCsv(out, nameRef(), valueRef());
    return out;
}

std::string SimpleResult::outputJson(int32_t level) const {
    return simple::jsonText(nameRef(), level, [&](zelt::features::Json& node) { node.setString(valueRef()); });
}

std::string SimpleResult::outputXml(int32_t level) const {
    std::ostringstream header;
    writeXmlHeader(header, level);
    std::string out = header.str();
    simple::appendXml(out, nameRef(), valueRef(), level);
    return out;
}

SimpleNumericResult::SimpleNumericResult(const std::string& name, int64_t value, int32_t status)
    : SimpleResult(name, Strings::toString(value), status) {}
SimpleNumericResult::~SimpleNumericResult() = default;

std::string SimpleNumericResult::outputJson(int32_t level) const {
    // Read back as unsigned and stored as signed: the constructor's number, negatives included.
    const auto number = static_cast<int64_t>(Strings::toInt<unsigned long>(valueRef()));
    return simple::jsonText(nameRef(), level, [&](zelt::features::Json& node) { node.setInt64(number); });
}

SimpleBooleanResult::SimpleBooleanResult(const std::string& name, bool value, int32_t status)
    : SimpleResult(name, Strings::toString(value), status) {}
SimpleBooleanResult::~SimpleBooleanResult() = default;

std::string SimpleBooleanResult::outputJson(int32_t level) const {
    const bool value = Strings::isTrue(valueRef());
    return simple::jsonText(nameRef(), level, [&](zelt::features::Json& node) { node.setInt32(value ? 1 : 0); });
}

} // namespace plugin::cli
