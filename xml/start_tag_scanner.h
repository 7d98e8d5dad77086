// Reading a start tag leniently: it never fails, it only says where the tag ends, or that it does
// not end before the text does. The tree parser finds the ends of tags with it and the lookups
// read attributes with it, so both agree on what a tag holds.
#pragma once

#include <cstddef>
#include <string_view>

namespace lintwick::xml {

inline bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct AttributeView {
  std::string_view name;
  std::string_view raw_value;
  char quote;
};

struct StartTagExtent {
  std::size_t name_end;  // the element name is text[start + 1, name_end)
  std::size_t end;       // just past ">" or "/>"; npos when the text ends inside the tag
  bool self_closing;
};

// Scans the start tag that begins at text[start] (a "<"), calling on_attribute(AttributeView)
// for each attribute. Attribute values run to the matching quote, so a ">" inside one does not
// end the tag; a value without quotes runs to the next white space or ">", and a name without
// "=" has an empty value. Stray "/" characters, and "=" without a name before it together with
// its value, are passed over.
template <class OnAttribute>
StartTagExtent ScanStartTag(std::string_view text, std::size_t start, OnAttribute&& on_attribute) {
  constexpr std::size_t kUnterminated = std::string_view::npos;
  const std::size_t size = text.size();
  std::size_t i = start + 1;
  while (i < size && !IsXmlSpace(text[i]) && text[i] != '/' && text[i] != '>') ++i;
  const std::size_t name_end = i;
  for (;;) {
    while (i < size && IsXmlSpace(text[i])) ++i;
    if (i >= size) return {name_end, kUnterminated, false};
    if (text[i] == '>') return {name_end, i + 1, false};
    if (text[i] == '/') {
      if (i + 1 < size && text[i + 1] == '>') return {name_end, i + 2, true};
      ++i;
      continue;
    }
    const std::size_t attribute_start = i;
    while (i < size && !IsXmlSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') {
      ++i;
    }
    if (i == attribute_start) {  // a stray "=", and the quoted value it may introduce
      ++i;
      while (i < size && IsXmlSpace(text[i])) ++i;
      if (i < size && (text[i] == '"' || text[i] == '\'')) {
        const std::size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos) return {name_end, kUnterminated, false};
        i = close + 1;
      }
      continue;
    }
    const std::string_view name = text.substr(attribute_start, i - attribute_start);
    std::size_t j = i;
    while (j < size && IsXmlSpace(text[j])) ++j;
    if (j >= size || text[j] != '=') {
      on_attribute(AttributeView{name, {}, '"'});
      continue;
    }
    ++j;
    while (j < size && IsXmlSpace(text[j])) ++j;
    if (j >= size) return {name_end, kUnterminated, false};
    if (text[j] == '"' || text[j] == '\'') {
      const char quote = text[j];
      const std::size_t close = text.find(quote, j + 1);
      if (close == std::string_view::npos) return {name_end, kUnterminated, false};
      on_attribute(AttributeView{name, text.substr(j + 1, close - j - 1), quote});
      i = close + 1;
    } else {
      const std::size_t value_start = j;
      while (j < size && !IsXmlSpace(text[j]) && text[j] != '>') ++j;
      on_attribute(AttributeView{name, text.substr(value_start, j - value_start), '"'});
      i = j;
    }
  }
}

}  // namespace lintwick::xml
