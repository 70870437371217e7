#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "zelt/interfaces/cli/cliframework/ObjectResult.h"

// A fixture file of the test data folder, whole.
inline std::string readTestData(const std::string& name) {
    std::ifstream in(std::string(REPLY_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The tree of an object result, one line per object ("name [error code]") and per property
// ("name = text form"), two blanks deeper per level: what a golden file compares.
inline void appendTree(std::string& out, const cli::framework::ObjectResult& result, const std::string& indent = "") {
    out += indent + result.getRoot() + " [" + std::to_string(result.getErrorCode()) + "]\n";
    for (auto p = result.propertiesBegin(); p != result.propertiesEnd(); ++p)
        out += indent + "  " + p->first + " = " + (p->second ? p->second->outputText() : "") + "\n";
    for (auto c = result.objectsBegin(); c != result.objectsEnd(); ++c) appendTree(out, **c, indent + "  ");
}

inline std::string tree(const cli::framework::ObjectResult& result) {
    std::string out;
    appendTree(out, result);
    return out;
}
