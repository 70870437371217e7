#pragma once

// Golden-text helpers: one row per output type of a result.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace result_forms {

enum OutputType : int { Text = 0, NvmXml = 1, Esx = 2, TextTable = 3, Json = 4, Csv = 5 };

struct Form {
    int type;
    std::string expected;
};

inline const char* typeName(int type) {
    static const char* names[] = {"text", "nvmxml", "esx", "text table", "json", "csv"};
    return type >= 0 && type < 6 ? names[type] : "?";
}

// Writes the result in each listed output type through output() and compares
// byte for byte; the result's own output type is restored afterwards.
inline void expectForms(cli::framework::ResultBase& result, const std::vector<Form>& forms) {
    const int saved = result.getOutputType();
    for (const Form& form : forms) {
        result.setOutputType(form.type);
        EXPECT_EQ(result.output(), form.expected) << "output type " << typeName(form.type);
    }
    result.setOutputType(saved);
}

inline std::string esx(const std::string& body) {
    return std::string(cli::framework::ESX_OUTPUT_BEGIN) + body + cli::framework::ESX_OUTPUT_END;
}

} // namespace result_forms
