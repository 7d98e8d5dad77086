/*
 * Moves one position through the text; each helper returns the place just past what it skipped, or
 * npos when the text ends first. DocumentTypeEnd looks for the closing ">" and leaves a bracketed
 * part to InternalSubsetEnd, which has its own rules for comments and processing instructions. An
 * npos from a helper stops the loop and becomes the result.
 */
#include "xml/document_type.h"

namespace lintwick::xml {

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

std::size_t EndAfter(std::string_view text, std::string_view terminator, std::size_t from) {
  const std::size_t found = text.find(terminator, from);
  return found == kNotFound ? kNotFound : found + terminator.size();
}

std::size_t QuotedEnd(std::string_view text, std::size_t quote_pos) {
  return EndAfter(text, text.substr(quote_pos, 1), quote_pos + 1);
}

std::size_t InternalSubsetEnd(std::string_view text, std::size_t i) {
  while (i != kNotFound && i < text.size()) {
    const std::string_view rest = text.substr(i);
    // Strings are skipped whole, so the "]>" in <!ENTITY q "]>"> ends nothing.
    if (rest[0] == '"' || rest[0] == '\'') {
      i = QuotedEnd(text, i);
    } else if (rest.starts_with("<!--")) {
      // Searching from i + 4 keeps "<!-->" from ending on its own dashes; an apostrophe inside the
      // comment opens no string.
      i = EndAfter(text, "-->", i + 4);
    } else if (rest.starts_with("<?")) {
      i = EndAfter(text, "?>", i + 2);
    } else if (rest[0] == ']') {
      return i + 1;
    } else {
      ++i;
    }
  }
  return kNotFound;
}

}  // namespace

std::size_t DocumentTypeEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i != kNotFound && i < text.size()) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = QuotedEnd(text, i);
    } else if (c == '[') {
      i = InternalSubsetEnd(text, i + 1);
    } else if (c == '>') {
      return i + 1;
    } else {
      ++i;
    }
  }
  return kNotFound;
}

}  // namespace lintwick::xml
