#include "zelt/core/xml/XmlParser.h"

#include <array>
#include <set>
#include <vector>

#include "zelt/core/Utf8.h"
#include "zelt/core/xml/XmlList.h"
#include "zelt/core/xml/XmlMessage.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/core/xml/XmlProperty.h"

namespace zelt::core::xml {

namespace {

struct Failure {
    const char* reason;
    size_t offset;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// The attribute names of one start tag, for the check that none repeats. A tag has a few: those
// are compared in place, without allocating; beyond them a set keeps the check n log n.
class AttributeNames {
public:
    // False when the name was added before.
    bool add(std::string_view name) {
        if (count_ < inPlace_.size()) {
            for (size_t i = 0; i < count_; ++i) {
                if (inPlace_[i] == name) return false;
            }
            inPlace_[count_++] = name;
            return true;
        }
        if (more_.empty()) more_.insert(inPlace_.begin(), inPlace_.end());
        return more_.insert(name).second;
    }

private:
    std::array<std::string_view, 8> inPlace_{};
    size_t count_ = 0;
    std::set<std::string_view> more_;
};

// One frame per open element; node kinds tell where a child may go, none of them set for an
// element that is being skipped.
struct Frame {
    std::string_view tag;
    XmlObject* object = nullptr; // Object or Message
    XmlList* list = nullptr;
    bool property = false;
};

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::unique_ptr<XmlElement> run() {
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        checkCharacters();
        skipMisc(true);
        if (pos_ >= s_.size()) fail("no root element");
        if (s_[pos_] != '<') fail("text outside the root element");
        parseElements();
        skipMisc(false);
        if (pos_ < s_.size()) fail("content after the root element");
        return std::move(root_);
    }

private:
    [[noreturn]] void fail(const char* reason) const { throw Failure{reason, pos_}; }
    // A document is UTF-8 and holds only the characters XML 1.0 allows: a raw NUL or another
    // control byte would otherwise reach the values (and vanish on the next rewrite).
    void checkCharacters() {
        const size_t start = pos_;
        for (size_t i = pos_; i < s_.size();) {
            const auto byte = static_cast<unsigned char>(s_[i]);
            if (byte >= 0x20 && byte < 0x80) {
                ++i;
                continue;
            }
            char32_t c = 0;
            const size_t length = utf8::sequenceAt(s_, i, c);
            if (length == 0 || !utf8::isXmlChar(c)) {
                pos_ = i;
                fail(length == 0 ? "bytes that are not UTF-8" : "a character XML does not allow");
            }
            i += length;
        }
        pos_ = start;
    }

    bool startsWith(std::string_view prefix) const { return s_.compare(pos_, prefix.size(), prefix) == 0; }

    void skipSpace() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }

    // Skips up to and over terminator.
    void skipPast(std::string_view terminator, const char* reason) {
        size_t end = s_.find(terminator, pos_);
        if (end == std::string_view::npos) fail(reason);
        pos_ = end + terminator.size();
    }

    void skipComment() {
        pos_ += 4; // "<!--"
        size_t end = s_.find("--", pos_);
        if (end == std::string_view::npos) fail("unterminated comment");
        if (s_.compare(end, 3, "-->") != 0) fail("\"--\" inside a comment");
        pos_ = end + 3;
    }

    void skipProcessingInstruction() {
        pos_ += 2; // "<?"
        if (nameCharAt(true) == 0) fail("malformed processing instruction");
        skipPast("?>", "unterminated processing instruction");
    }

    // White space, comments and processing instructions before or after the root.
    void skipMisc(bool prolog) {
        while (true) {
            skipSpace();
            if (startsWith("<?")) {
                skipProcessingInstruction();
            } else if (startsWith("<!--")) {
                skipComment();
            } else if (startsWith("<!DOCTYPE")) {
                fail(prolog ? "document type declarations are not accepted" : "content after the root element");
            } else {
                return;
            }
        }
    }

    // Length of the name character at pos_ (a start character when first), 0 when there is none;
    // beyond ASCII the ranges of XML 1.0 decide.
    size_t nameCharAt(bool first) const {
        if (pos_ >= s_.size()) return 0;
        const char c = s_[pos_];
        if (static_cast<unsigned char>(c) < 0x80) return (first ? isNameStart(c) : isNameChar(c)) ? 1 : 0;
        char32_t codePoint = 0;
        const size_t length = utf8::sequenceAt(s_, pos_, codePoint);
        if (length == 0) return 0;
        return (first ? utf8::isXmlNameStart(codePoint) : utf8::isXmlNameChar(codePoint)) ? length : 0;
    }
    std::string_view parseName() {
        size_t start = pos_;
        size_t length = nameCharAt(true);
        if (length == 0) fail("expected a name");
        do {
            pos_ += length;
        } while ((length = nameCharAt(false)) != 0);
        return s_.substr(start, pos_ - start);
    }

    // Decodes one reference at pos_ ('&'), appending it to out when out is given.
    void parseReference(std::string* out) {
        size_t semicolon = s_.find(';', pos_);
        if (semicolon == std::string_view::npos || semicolon - pos_ > 12) fail("malformed reference");
        std::string_view body = s_.substr(pos_ + 1, semicolon - pos_ - 1);
        char decoded = 0;
        if (body == "amp") decoded = '&';
        else if (body == "lt") decoded = '<';
        else if (body == "gt") decoded = '>';
        else if (body == "quot") decoded = '"';
        else if (body == "apos") decoded = '\'';
        if (decoded != 0) {
            if (out) out->push_back(decoded);
        } else if (body.size() >= 2 && body[0] == '#') {
            bool hex = body[1] == 'x';
            std::string_view digits = body.substr(hex ? 2 : 1);
            if (digits.empty()) fail("malformed character reference");
            uint32_t cp = 0;
            for (char c : digits) {
                uint32_t d;
                if (c >= '0' && c <= '9') d = uint32_t(c - '0');
                else if (hex && c >= 'a' && c <= 'f') d = uint32_t(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F') d = uint32_t(c - 'A' + 10);
                else fail("malformed character reference");
                cp = cp * (hex ? 16 : 10) + d;
                if (cp > 0x10FFFF) fail("character reference out of range");
            }
            if (!utf8::isXmlChar(cp)) fail("character reference to an invalid character");
            if (out) appendUtf8(*out, cp);
        } else {
            fail("unknown entity");
        }
        pos_ = semicolon + 1;
    }

    std::string parseAttributeValue() {
        char quote = s_[pos_];
        if (quote != '"' && quote != '\'') fail("attribute value without quotes");
        ++pos_;
        size_t end = s_.find(quote, pos_);
        if (end == std::string_view::npos) fail("unterminated attribute value");
        std::string_view raw = s_.substr(pos_, end - pos_);
        if (raw.find('<') != std::string_view::npos) {
            pos_ += raw.find('<');
            fail("'<' inside an attribute value");
        }
        std::string value;
        if (raw.find('&') == std::string_view::npos) {
            value.assign(raw); // the common case, hex payloads included: one copy
        } else {
            value.reserve(raw.size());
            while (pos_ < end) {
                size_t amp = s_.find('&', pos_);
                if (amp == std::string_view::npos || amp > end) amp = end;
                value.append(s_.substr(pos_, amp - pos_));
                pos_ = amp;
                if (pos_ < end) {
                    parseReference(&value);
                    if (pos_ > end) fail("malformed reference");
                }
            }
        }
        pos_ = end + 1;
        return value;
    }

    // Makes the node for a new element under the current frame (or as the root); a frame without
    // a node when the element is dropped.
    Frame place(std::string_view tag) {
        Frame frame;
        frame.tag = tag;
        std::unique_ptr<XmlElement> node;
        bool isObject = tag == elementNames::Object, isList = tag == elementNames::List,
             isProperty = tag == elementNames::Property, isMessage = tag == elementNames::Message;
        if (stack_.empty()) {
            if (isMessage) frame.object = setRoot(std::make_unique<XmlMessage>());
            else if (isObject) frame.object = setRoot(std::make_unique<XmlObject>());
            else if (isList) frame.list = setRoot(std::make_unique<XmlList>());
            else if (isProperty) frame.property = (setRoot(std::make_unique<XmlProperty>()), true);
            else fail("the root element is not a Message, Object, List or Property");
            return frame;
        }
        Frame& parent = stack_.back();
        if (parent.object) {
            if (isProperty) {
                parent.object->addProperty(std::make_unique<XmlProperty>());
                frame.property = true;
            } else if (isList) {
                parent.object->addList(std::make_unique<XmlList>());
                frame.list = parent.object->getLists().back().get();
            } else if (isObject) {
                parent.object->addObject(std::make_unique<XmlObject>());
                frame.object = parent.object->getObjects().back().get();
            }
        } else if (parent.list && isObject) {
            parent.list->addObject(std::make_unique<XmlObject>());
            frame.object = parent.list->getObjects().back().get();
        }
        return frame;
    }

    template <class T>
    T* setRoot(std::unique_ptr<T> node) {
        T* raw = node.get();
        root_ = std::move(node);
        return raw;
    }

    // The element a new frame's attributes go to.
    XmlElement* nodeOf(const Frame& frame) {
        if (frame.object) return frame.object;
        if (frame.list) return frame.list;
        if (frame.property) {
            if (stack_.empty()) return root_.get();
            return stack_.back().object->getProperties().back().get();
        }
        return nullptr;
    }

    void parseStartTag() {
        ++pos_; // '<'
        std::string_view tag = parseName();
        Frame frame = place(tag);
        XmlElement* node = nodeOf(frame);
        AttributeNames seen;
        while (true) {
            size_t before = pos_;
            skipSpace();
            if (pos_ >= s_.size()) fail("unterminated start tag");
            if (s_[pos_] == '/') {
                if (!startsWith("/>")) fail("expected \"/>\"");
                pos_ += 2;
                if (stack_.empty()) done_ = true;
                return;
            }
            if (s_[pos_] == '>') {
                ++pos_;
                if (stack_.size() >= maximumNesting) fail("elements nested too deeply");
                stack_.push_back(frame);
                return;
            }
            if (pos_ == before) fail("expected white space before an attribute");
            std::string_view key = parseName();
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '=') fail("expected '=' after an attribute name");
            ++pos_;
            skipSpace();
            if (pos_ >= s_.size()) fail("unterminated start tag");
            if (!seen.add(key)) fail("duplicate attribute");
            std::string value = parseAttributeValue();
            if (node) node->setAttribute(std::string(key), std::move(value));
        }
    }

    void parseEndTag() {
        pos_ += 2; // "</"
        std::string_view tag = parseName();
        skipSpace();
        if (pos_ >= s_.size() || s_[pos_] != '>') fail("malformed end tag");
        ++pos_;
        if (stack_.empty() || stack_.back().tag != tag) fail("end tag does not match the start tag");
        stack_.pop_back();
        if (stack_.empty()) done_ = true;
    }

    // Text between tags is skipped, but its references must be well-formed.
    void skipText() {
        while (pos_ < s_.size() && s_[pos_] != '<') {
            if (s_[pos_] == '&') parseReference(nullptr);
            else ++pos_;
        }
    }

    void parseElements() {
        parseStartTag();
        while (!done_) {
            skipText();
            if (pos_ >= s_.size()) fail("unexpected end of the document");
            if (startsWith("</")) parseEndTag();
            else if (startsWith("<!--")) skipComment();
            else if (startsWith("<![CDATA[")) skipPast("]]>", "unterminated CDATA section");
            else if (startsWith("<?")) skipProcessingInstruction();
            else if (startsWith("<!")) fail("declarations are not accepted in content");
            else parseStartTag();
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::vector<Frame> stack_;
    std::unique_ptr<XmlElement> root_;
    bool done_ = false;
};

} // namespace

std::unique_ptr<XmlElement> parseDocument(std::string_view text, ParseError& error) {
    try {
        return Parser(text).run();
    } catch (const Failure& failure) {
        error.reason = failure.reason;
        error.offset = failure.offset;
        return nullptr;
    }
}

} // namespace zelt::core::xml
