// Every message with which reading a field document fails, in one place. The reader adds the
// line and column at which it stopped.
#pragma once

#include <string>
#include <string_view>

namespace lintwick::xml::messages {

inline std::string CannotReadFile(const std::string& path) {
  return "Cannot read file \"" + path + "\"";
}
inline std::string UnsupportedEncoding(std::string_view name) {
  // A view is copied into a std::string before joining, since a string literal and a
  // std::string_view have no operator+ between them.
  return "Unsupported encoding \"" + std::string(name) + "\"";
}
inline std::string EncodingMismatch(std::string_view name) {
  return "Encoding \"" + std::string(name) + "\" does not match the bytes of the document";
}
// The text goes between the quotes unescaped: ?> gives "?>" expected.
inline std::string Expected(std::string_view what) {
  return "\"" + std::string(what) + "\" expected";
}
// The arguments come in document order, the start tag's name first, but the message names the end
// tag first: open a and end b give End tag "b" does not match start tag "a". Both are views, so
// swapping them still compiles.
inline std::string EndTagMismatch(std::string_view open, std::string_view end) {
  return "End tag \"" + std::string(end) + "\" does not match start tag \"" + std::string(open) +
         "\"";
}
inline std::string DuplicateAttribute(std::string_view name) {
  return "Attribute \"" + std::string(name) + "\" appears twice";
}
inline std::string UnknownReference(std::string_view reference) {
  return "Unknown reference \"" + std::string(reference) + "\"";
}

// These messages view string literals, so they stay valid for the whole run and need no allocation
// until one is joined to other text.
inline constexpr std::string_view kUnexpectedEnd = "Unexpected end of document";
inline constexpr std::string_view kNameExpected = "Name expected";
inline constexpr std::string_view kNoRootElement = "No root element";
inline constexpr std::string_view kContentOutsideRoot = "Content outside the root element";
inline constexpr std::string_view kLessThanInAttribute = "\"<\" in an attribute value";
inline constexpr std::string_view kBadDeclaration = "Malformed XML declaration";
inline constexpr std::string_view kUnexpectedMarkup = "Unexpected markup";

}  // namespace lintwick::xml::messages
