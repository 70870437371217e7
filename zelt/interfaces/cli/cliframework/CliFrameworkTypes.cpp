#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"

#include <cstring>

#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/CliFrameworkTypes";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isDecimal(const std::string& text) {
    std::size_t pos = 0;
    if (text[0] == '-') {
        pos = 1;
    }
    const std::size_t digits = text.size() - pos;
    if (digits == 0) {
        return false;
    }
    if (digits > 1 && text[pos] == '0') {
        return false;
    }
    bool seenStop = false;
    for (std::size_t i = pos; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            continue;
        }
        // One full stop, and only between two digits.
        if (c != '.' || seenStop || i == pos || i + 1 == text.size() || !isDigit(text[i - 1]) ||
            !isDigit(text[i + 1])) {
            return false;
        }
        seenStop = true;
    }
    return true;
}
} // namespace

std::string toLower(const std::string& text) {
    std::string result(text);
    for (char& c : result) {
        c = lowerAscii(c);
    }
    return result;
}

std::string trim(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

bool stringsIEqual(const std::string& a, const std::string& b) {
    CLI_TRACE_SCOPE(UNIT);
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool stringIsNumeric(const std::string& text, bool allowHex) {
    CLI_TRACE_SCOPE(UNIT);
    if (text.empty()) {
        return false;
    }
    if (allowHex && text.size() > 2 && text[0] == '0') {
        if (text[1] != 'x' && text[1] != 'X') {
            return false;
        }
        for (std::size_t i = 2; i < text.size(); ++i) {
            if (!isHexDigit(text[i])) {
                return false;
            }
        }
        return true;
    }
    return isDecimal(text);
}

std::string tokenTypeToString(TokenType type) {
    switch (type) {
    case Unknown:
        return "UNKNOWN";
    case Value:
        return "Value";
    case Verb:
        return "Verb";
    case Option:
        return "Option";
    case Target:
        return "Target";
    case Property:
        return "Property";
    case Equal:
        return "Equal";
    case Comma:
        return "Comma";
    }
    return std::string();
}

std::vector<std::string> splitString(const char* text, char separator) {
    std::vector<std::string> pieces;
    if (text == nullptr) {
        text = "";
    }
    const char* start = text;
    while (true) {
        const char* end = start;
        while (*end != '\0' && *end != separator) {
            ++end;
        }
        pieces.push_back(trim(std::string(start, end)));
        if (*end == '\0') {
            break;
        }
        start = end + 1;
    }
    return pieces;
}

bool containsKey(const std::string& key, const std::map<std::string, std::string>& map) {
    return map.find(key) != map.end();
}

bool containsKey(const std::map<std::string, std::string>& map, const std::string& key) {
    return containsKey(key, map);
}

std::string valueOf(const std::string& key, const std::map<std::string, std::string>& map) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : std::string();
}

std::string valueOf(const std::map<std::string, std::string>& map, const std::string& key) { return valueOf(key, map); }

} // namespace cli::framework
