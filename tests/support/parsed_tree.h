// A tree document parsed from bytes in one expression, for tests.
#pragma once

#include <string_view>

#include "xml/tree_document.h"

namespace lintwick::test {

inline xml::TreeDocument Parsed(std::string_view bytes) {
  xml::TreeDocument document;
  document.Parse(bytes);
  return document;
}

}  // namespace lintwick::test
