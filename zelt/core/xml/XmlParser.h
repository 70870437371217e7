#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "zelt/core/xml/XmlElement.h"

namespace zelt::core::xml {

// A strict parser for the subset the tree needs: an optional prolog (XML declaration, processing
// instructions, comments), one root element, attributes with the five entities and character
// references, comments and processing instructions in content; text and CDATA are skipped.
// Document type declarations are refused (no entity expansion). The root must be a Message,
// Object, List or Property; child elements the tree has no place for are dropped with their
// subtrees. Attribute values are decoded straight into the tree, so the peak memory is about the
// input plus its attribute texts.
struct ParseError {
    std::string reason;
    size_t offset = 0;
};

// Null, with error filled in, when the text is not well-formed or the root is not one of the four.
std::unique_ptr<XmlElement> parseDocument(std::string_view text, ParseError& error);

// Deeper documents are refused, which bounds the recursion of the tree's writers and destructors.
inline constexpr size_t maximumNesting = 256;

} // namespace zelt::core::xml
