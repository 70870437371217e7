#pragma once

// A failure carried to the user: an error code (the exit status), a message
// and an optional context that leads the text form. The class word comes
// from the code: "Out of Memory" for 2, "Syntax Error" for 201, else "Error".

#include <string>

#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

namespace cli::framework {

class ErrorResult : public SimpleResult {
public:
    ErrorResult(int code, const std::string& message, const std::string& context = std::string());
    // Code 1 with an empty message; the text becomes the context.
    explicit ErrorResult(const std::string& context);
    ~ErrorResult() override;

    std::string getErrorString() const;

    // "[context: ]<class word>: <message>".
    std::string outputText() const override;
    std::string outputXml() const override;
    // Not XML: "ERROR: " and the (possibly overridden) text form.
    std::string outputEsxXml() const override;
    std::string outputJson() const override;
    std::string outputCSV() const override;

protected:
    // The text form of this class, which the nvmxml, JSON and CSV forms embed
    // whatever a subclass adds to outputText.
    std::string errorText() const;

    std::string context;
};

} // namespace cli::framework
