#pragma once

// The base of every plug-in result: a name, a value, a status (the exit code when printed) and an
// output type that picks one of four writers. The class crosses to plug-ins: the fields and the
// order of the virtual writers stay; output, getStatus, setOutputType and the getters are not virtual.

#include <cstdint>
#include <ostream>
#include <string>

namespace plugin::cli {

inline constexpr int32_t OUTPUT_TYPE_TEXT = 0;
inline constexpr int32_t OUTPUT_TYPE_XML = 1;
inline constexpr int32_t OUTPUT_TYPE_JSON = 3;
inline constexpr int32_t OUTPUT_TYPE_CSV = 4;

inline constexpr int32_t STATUS_SUCCESS = 0;
inline constexpr int32_t STATUS_NO_DEVICE = 1;
inline constexpr int32_t STATUS_FEATURE_FAILED = 2;
inline constexpr int32_t STATUS_SYNTAX = 201;
inline constexpr int32_t STATUS_OUT_OF_MEMORY = 202;

class ResultBase {
public:
    ResultBase(const std::string& name, const std::string& value, int32_t status);
    virtual ~ResultBase();

    virtual std::string outputText(int32_t level) const = 0;
    virtual std::string outputCSV(int32_t level) const = 0;
    virtual std::string outputJson(int32_t level) const = 0;
    virtual std::string outputXml(int32_t level) const = 0;

    // The writer of the output type; empty text for a type without one. JSON at level 0 is made a
    // document: a named member is wrapped in braces so that JSON readers accept it.
    std::string output(int32_t level) const;
    int32_t getStatus() const { return status; }
    void setOutputType(int32_t type) { outputType = type; }
    int32_t getOutputType() const { return outputType; }
    std::string getName() const { return name; }
    std::string getValue() const { return value; }

protected:
    const std::string& nameRef() const { return name; }
    const std::string& valueRef() const { return value; }
    void setValueText(const std::string& text) { value = text; }

private:
    std::string name;
    std::string value;
    int32_t status;
    int32_t outputType;
};

std::string statusName(int32_t status);
std::string makeIndent(int32_t level);
// The leading part of text that goes on the next line of at most width columns.
std::string nextLinePiece(const std::string& text, size_t width);
// Wrapped to the console width with every line indented for level; unchanged when it fits.
std::string wrapText(const std::string& text, int32_t level);
// The same with the width given (0: unknown).
std::string wrapText(const std::string& text, int32_t level, uint32_t width);
// Blank to "_", colon and slash to "-", then made a valid XML name.
std::string toXmlElementName(const std::string& text);
void writeXmlHeader(std::ostream& stream, int32_t level);
void writeJsonObjectStart(std::ostream& stream, const std::string& name, int32_t level);

// Writers' building blocks, so that every form is accepted by standard readers.
namespace text {
// XML character data; with attribute set the double quote too. Bytes that are not UTF-8 and
// characters XML cannot hold become U+FFFD.
void appendXml(std::string& out, const std::string& text, bool attribute = false);
// JSON string contents: the short escapes, \u00xx for other control bytes and for bytes that are
// not UTF-8; everything else unchanged.
void appendJson(std::string& out, const std::string& text);
// A CSV field: quoted, inner quotes doubled, when it holds a comma, a quote or a line break.
void appendCsv(std::string& out, const std::string& text);
} // namespace text

} // namespace plugin::cli
