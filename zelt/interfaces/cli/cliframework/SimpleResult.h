#pragma once

// A result of one text and an optional detail: a status line, the answer of
// the confirmation prompt, or one property value inside a list or an object.

#include <string>

#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

class SimpleResult : public ResultBase {
public:
    explicit SimpleResult(const std::string& text);
    SimpleResult(const std::string& text, const std::string& detail);
    ~SimpleResult() override;

    // Only the text form shows the detail, as "text (detail)".
    std::string outputText() const override;
    std::string outputXml() const override;
    std::string outputEsxXml() const override;
    std::string outputJson() const override;
    std::string outputCSV() const override;

protected:
    std::string text;
    std::string detail;
};

} // namespace cli::framework
