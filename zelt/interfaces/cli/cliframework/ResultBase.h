#pragma once

// The base of every command result: an error code (the process exit status)
// and an output type that picks one of the writers. Writers build their whole
// form and return it; they never print and never change the result.

#include <map>
#include <string>

#include "zelt/interfaces/cli/cliframework/OutputType.h"

namespace cli::framework {

class ResultBase {
public:
    ResultBase();
    virtual ~ResultBase();

    int getErrorCode() const;
    void setErrorCode(int code);

    // 0 text, 1 nvmxml, 2 esxcli XML, 3 text table, 4 JSON, 5 CSV (named by OutputType); stored unchecked.
    int getOutputType() const;
    void setOutputType(int type);

    // The form that the output type selects; the empty text for any other type.
    std::string output() const;

    // Takes the output type from the "-output" value of the parsed options
    // ("nvmxml", "text", "esx", "json", "csv", letter case ignored). An absent
    // key or a value that matches none of the words keeps the current type.
    void setOutputOption(const std::map<std::string, std::string>& options);

    virtual std::string outputText() const = 0;
    virtual std::string outputXml() const = 0;
    virtual std::string outputEsxXml() const = 0;
    // Results without a table form of their own answer with their text form.
    virtual std::string outputTextTable() const;
    virtual std::string outputJson() const = 0;
    virtual std::string outputCSV() const = 0;

private:
    int errorCode;
    int outputType;
};

// The output type that a "-output" value names ("nvmxml", "text", "esx", "json",
// "csv", letter case ignored); false, type untouched, for any other word.
bool outputTypeNamed(const std::string& word, OutputType& type);
// The same for the "-output" value of parsed options; false when there is none.
bool outputTypeOfOptions(const std::map<std::string, std::string>& options, OutputType& type);
// True when the parsed options select a machine-readable form (nvmxml, esx, JSON, CSV).
bool namesMachineForm(const std::map<std::string, std::string>& options);

// printf-style formatting into a string of whatever length the result needs;
// the empty text when the formatting itself fails.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text escaped for use inside a JSON string: quote, backslash and slash
// get a backslash, control bytes their short or \u00XX form; well-formed UTF-8
// passes unchanged, and a byte that belongs to no UTF-8 sequence is written as
// \u00XX of its value.
std::string escapeJson(const std::string& text);

// Building blocks shared by the result writers; each appends to `out` so that
// a whole form grows in one string.
namespace writers {

// escapeJson's rules; with escapeSlash false the slash is kept as it is
// (used for names, so that "Read/Write" stays readable).
void appendJsonEscaped(std::string& out, const std::string& text, bool escapeSlash = true);

// The JSON value rule: a numeric text (decimal only) bare, "true"/"false" in
// any letter case as the lower-case literal, anything else as a string.
void appendJsonValue(std::string& out, const std::string& value);

// XML character data: "&", "<" and ">" as entities; inside an attribute value
// also the double quote, and tab, line feed and carriage return as character
// references. A byte that is not UTF-8 and a character XML 1.0 cannot carry
// become U+FFFD; other characters pass unchanged.
void appendXmlEscaped(std::string& out, const std::string& text, bool attribute = false);

// One character of an XML element name: the XML special characters "<",
// ">", "&" and the double quote, which cannot be escaped inside a tag,
// become "_"; every other byte is kept.
char xmlNameChar(char c);

// Appends the name made a valid XML name: "_" for each character a name cannot
// hold and for a colon (which a namespace-aware reader takes for a prefix), "_" in
// front of a leading digit, "-" or "."; "_" for the empty name. A valid name
// without a colon is appended unchanged.
void appendXmlName(std::string& out, const std::string& name);

// The value text of a property: the value written in its own output type,
// the empty text for a missing value.
std::string valueText(const ResultBase* value);

// One property line of a JSON object: lead, the quoted name (escaped, slash
// kept), ":", the value by the JSON value rule, "," when more follow, "\n".
void appendJsonProperty(std::string& out, const std::string& lead, const std::string& name, const std::string& value,
                        bool more);

// One property line of a CSV form: name and value as fields, each followed by ",".
void appendCsvProperty(std::string& out, const std::string& name, const std::string& value);

// One CSV field: wrapped in double quotes (inner quotes doubled) when it
// holds a comma, a double quote, a line feed or a carriage return, so that
// common readers keep it whole; other fields stay bare. quoteOnComma is no
// longer consulted (a field with a comma is always quoted).
void appendCsvField(std::string& out, const std::string& text, bool quoteOnComma);

// Appends a one-argument esxcli fragment ("...%s...") with the argument
// escaped as an XML attribute value.
void appendEsxFragment(std::string& out, const char* fragment, const std::string& argument);

} // namespace writers

} // namespace cli::framework
