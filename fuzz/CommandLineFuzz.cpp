// A whole command line (words separated by NUL bytes) through the lexer, the parser and
// Framework::execute with the test program's fake features, then every form of the result read
// back by its reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FormReaders.h"
#include "FuzzInput.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words = fuzz::words(data, size, 32);
    if (words.size() == 1 && words[0].empty()) words.clear();
    auto& framework = cli::framework::Framework::getInstance();
    std::unique_ptr<cli::framework::ResultBase> result;
    try {
        result = framework.execute(words);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!result) return 0;
    const std::string xml = result->outputXml();
    if (!xml.empty() && !fuzz::xmlWellFormed(xml)) __builtin_trap();
    const std::string json = result->outputJson();
    if (!json.empty() && !fuzz::jsonParses(json)) __builtin_trap();
    std::vector<std::vector<std::string>> rows;
    if (!fuzz::csvRows(result->outputCSV(), rows)) __builtin_trap();
    (void)result->outputText();
    return 0;
}
