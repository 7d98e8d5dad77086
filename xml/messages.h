// Every message with which reading an XML document fails, in one place. The readers add the
// line and column at which they stopped.
#pragma once

#include <string>
#include <string_view>

#include "xml/xml_limits.h"

namespace lintwick::xml::messages {

// `before` "name" `after`, the name in double quotes.
inline std::string Quoting(std::string_view before, std::string_view name, std::string_view after) {
  std::string message(before);
  message.append("\"").append(name).append("\"").append(after);
  return message;
}

// " at line L, column C" for the position `pos` of `text`, counted in characters, not in the
// bytes of their UTF-8 form.
inline std::string Where(std::string_view text, std::size_t pos) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

inline std::string CannotReadFile(std::string_view path) {
  return Quoting("Cannot read file ", path, "");
}
inline std::string UnsupportedEncoding(std::string_view name) {
  return Quoting("Unsupported encoding ", name, "");
}
inline std::string EncodingMismatch(std::string_view name) {
  return Quoting("Encoding ", name, " does not match the bytes of the document");
}
inline std::string Expected(std::string_view what) {
  return Quoting("", what, " expected");
}
inline std::string EndTagMismatch(std::string_view open, std::string_view end) {
  return Quoting("End tag ", end, Quoting(" does not match start tag ", open, ""));
}
inline std::string DuplicateAttribute(std::string_view name) {
  return Quoting("Attribute ", name, " appears twice");
}
inline std::string UnknownReference(std::string_view reference) {
  return Quoting("Unknown reference ", reference, "");
}

inline std::string TooDeep(std::size_t levels) {
  return "Elements nested deeper than " + std::to_string(levels) + " levels";
}
inline std::string TooManyElements() {
  return "More than " + std::to_string(limits::kMaxFieldItems) + " elements";
}
inline std::string DocumentTooLarge() {
  return "The document is larger than " + std::to_string(limits::kMaxFieldDocumentSize >> 20) +
         " MiB, more than a field document may be";
}

inline constexpr std::string_view kUnexpectedEnd = "Unexpected end of document";
inline constexpr std::string_view kNameExpected = "Name expected";
inline constexpr std::string_view kNoRootElement = "No root element";
inline constexpr std::string_view kContentOutsideRoot = "Content outside the root element";
inline constexpr std::string_view kLessThanInAttribute = "\"<\" in an attribute value";
inline constexpr std::string_view kBadDeclaration = "Malformed XML declaration";
inline constexpr std::string_view kUnexpectedMarkup = "Unexpected markup";

}  // namespace lintwick::xml::messages
