/*
 * Decides whether a text is valid JSON, XML or CSV; the CSV reader also hands back the fields it
 * read. The XML check first passes over every character, then moves one cursor forward through the
 * matter before the root, the root element and the matter after it, and must end exactly at the
 * end of the text. A parsing step that fails returns false, and its callers pass that straight up
 * without restoring the cursor, so a failed check cannot be resumed.
 */
#pragma once

// Small strict readers for the fuzz targets: what a standard XML, JSON or CSV reader would
// refuse, these refuse too. JSON goes through Boost.JSON; XML and CSV are checked here, since
// the project's own XML parser reads only its object dialect.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/parse.hpp>

#include "zelt/core/Utf8.h"

namespace fuzz {

inline bool jsonParses(std::string_view text) {
    // With an error code passed in, a syntax error is reported here and not thrown. The text must
    // also pass the project's own UTF-8 check.
    boost::system::error_code error;
    (void)boost::json::parse(text, error);
    return !error && zelt::core::utf8::isValid(text);
}

// XML 1.0 well-formedness of one document: characters, names, attributes (no duplicates),
// references, nesting, and nothing but comments, processing instructions and blanks outside the
// root. No document type declarations (the tool writes none).
class XmlChecker {
public:
    // Keeps only a view, so the text must outlive the checker.
    explicit XmlChecker(std::string_view text) : s(text) {}

    // Works once per object, since the cursor is not reset. The first loop leaves the cursor alone
    // and proves each sequence valid, which lets the later steps move byte by byte and lets name()
    // rely on a nonzero length. Empty text fails in element().
    bool wellFormed() {
        for (size_t i = 0; i < s.size();) {
            char32_t c;
            const size_t n = zelt::core::utf8::sequenceAt(s, i, c);
            if (n == 0 || !zelt::core::utf8::isXmlChar(c)) return false;
            i += n;
        }
        if (!misc()) return false;
        if (!element()) return false;
        return misc() && p == s.size();
    }

private:
    // substr throws if the cursor is beyond the end, so every step advances only over text it has
    // already matched. Near the end the shorter piece simply compares unequal.
    bool at(std::string_view t) const { return s.substr(p, t.size()) == t; }
    void blanks() {
        while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\n' || s[p] == '\r')) ++p;
    }
    bool skipTo(std::string_view end) {
        const size_t e = s.find(end, p);
        if (e == std::string_view::npos) return false;
        p = e + end.size();
        return true;
    }
    bool misc() {
        while (true) {
            blanks();
            if (at("<?")) {
                if (!skipTo("?>")) return false;
            } else if (at("<!--")) {
                // Stepping over the opening first keeps its dashes from counting as the end. The
                // first "--" after it must belong to "-->", so "<!--a--b-->" is refused.
                p += 4;
                const size_t e = s.find("--", p);
                if (e == std::string_view::npos || s.substr(e, 3) != "-->") return false;
                p = e + 3;
            } else {
                return true;
            }
        }
    }
    bool name(std::string_view& out) {
        const size_t start = p;
        bool first = true;
        while (p < s.size()) {
            char32_t c;
            const size_t n = zelt::core::utf8::sequenceAt(s, p, c);
            if (first ? !zelt::core::utf8::isXmlNameStart(c) : !zelt::core::utf8::isXmlNameChar(c)) break;
            p += n;
            first = false;
        }
        out = s.substr(start, p - start);
        return !out.empty();
    }
    bool reference() { // at '&'
        const size_t e = s.find(';', p);
        if (e == std::string_view::npos) return false;
        const std::string_view body = s.substr(p + 1, e - p - 1);
        // Moves on before the body is judged. If the ';' found lies beyond an attribute's closing
        // quote, the body contains that quote and matches no valid form.
        p = e + 1;
        if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos") return true;
        if (body.size() < 2 || body[0] != '#') return false;
        const bool hex = body[1] == 'x';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        // Eight digits, even FFFFFFFF, fit in 32 bits, so the value below cannot wrap. For
        // "&#x41;" the digits give 4 * 16 + 1 = 65.
        if (digits.empty() || digits.size() > 8) return false;
        char32_t value = 0;
        for (char d : digits) {
            int v = (d >= '0' && d <= '9')          ? d - '0'
                    : (hex && d >= 'a' && d <= 'f') ? d - 'a' + 10
                    : (hex && d >= 'A' && d <= 'F') ? d - 'A' + 10
                                                    : -1;
            if (v < 0) return false;
            value = value * (hex ? 16 : 10) + char32_t(v);
        }
        return zelt::core::utf8::isXmlChar(value);
    }
    bool startTag(std::string_view& tag, bool& empty) {
        ++p; // '<'
        if (!name(tag)) return false;
        std::set<std::string_view> seen;
        while (true) {
            const size_t before = p;
            blanks();
            if (at("/>")) {
                p += 2;
                empty = true;
                return true;
            }
            if (at(">")) {
                ++p;
                empty = false;
                return true;
            }
            std::string_view key;
            // An unmoved cursor means no blank came before this name, so a="1"b="2" is refused.
            // The failed insert catches a repeated attribute.
            if (p == before || !name(key) || !seen.insert(key).second) return false;
            blanks();
            if (!at("=")) return false;
            ++p;
            blanks();
            if (p >= s.size() || (s[p] != '"' && s[p] != '\'')) return false;
            const char quote = s[p++];
            while (p < s.size() && s[p] != quote) {
                if (s[p] == '<') return false;
                if (s[p] == '&') {
                    if (!reference()) return false;
                } else {
                    ++p;
                }
            }
            if (p >= s.size()) return false;
            ++p;
        }
    }
    // Keeps the open tags in a vector instead of recursing, so deep nesting does not use up the
    // call stack. In "<a><b/></a>" a is pushed, the inner loop breaks at b, b is empty and not
    // pushed, and the inner loop then resumes in a's content until "</a>" empties the vector.
    bool element() {
        std::vector<std::string_view> open;
        do {
            if (!at("<")) return false;
            std::string_view tag;
            bool empty = false;
            if (!startTag(tag, empty)) return false;
            if (!empty) open.push_back(tag);
            while (!open.empty()) {
                // content up to the next tag
                while (p < s.size() && s[p] != '<') {
                    if (s[p] == '&') {
                        if (!reference()) return false;
                    } else if (at("]]>")) {
                        return false;
                    } else {
                        ++p;
                    }
                }
                if (p >= s.size()) return false;
                if (at("</")) {
                    p += 2;
                    std::string_view end;
                    if (!name(end) || end != open.back()) return false;
                    blanks();
                    if (!at(">")) return false;
                    ++p;
                    open.pop_back();
                } else if (at("<!--")) {
                    // misc() also takes blanks, comments and processing instructions that follow,
                    // all of which are allowed in content.
                    if (!misc()) return false;
                } else if (at("<![CDATA[")) {
                    if (!skipTo("]]>")) return false;
                } else if (at("<?")) {
                    if (!skipTo("?>")) return false;
                } else {
                    // Other markup such as a document type declaration lands here too, and fails
                    // in startTag() because '!' cannot start a name.
                    break; // a child element
                }
            }
        } while (!open.empty());
        return true;
    }

    std::string_view s;
    size_t p = 0;
};

inline bool xmlWellFormed(std::string_view text) { return XmlChecker(text).wellFormed(); }

// The tool's CSV: rows of fields, a field quoted when it holds a comma, quote or line break
// (inner quotes doubled), each row ended by "," and a line feed. Returns the rows, or false for
// a quote out of place or a row not ended so.
inline bool csvRows(std::string_view text, std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> row;
    std::string field;
    size_t p = 0;
    while (p < text.size()) {
        if (text[p] == '"') {
            // A quote may open a field only at its start, so ab"c" is refused.
            if (!field.empty()) return false;
            ++p;
            while (true) {
                if (p >= text.size()) return false;
                if (text[p] == '"') {
                    // A doubled quote stands for one and keeps the field open: "a""b" is read as
                    // a"b.
                    if (p + 1 < text.size() && text[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += text[p++];
            }
            if (p < text.size() && text[p] != ',' && text[p] != '\n') return false;
            // The separator is left for the next round, which stores the field.
            continue;
        }
        if (text[p] == ',') {
            row.push_back(field);
            field.clear();
        } else if (text[p] == '\n') {
            row.push_back(field);
            field.clear();
            // The comma has already stored the last real field, so the line feed adds an empty
            // one, which stays in the row: "a,b," and a line feed give three fields.
            if (row.back() != "") return false; // every row ends with its comma
            rows.push_back(row);
            row.clear();
        } else {
            // A carriage return is accepted only inside quotes.
            if (text[p] == '\r') return false;
            field += text[p];
        }
        ++p;
    }
    // Anything left over belongs to a last row without its line feed.
    return row.empty() && field.empty();
}

} // namespace fuzz
