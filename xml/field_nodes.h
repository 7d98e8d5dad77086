// The inside of a field document, shared by its reader, its writer and its items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "xml/field_document.h"
#include "xml/text_encoding.h"

namespace lintwick::xml {

struct FieldDocument::Impl {
  FieldItem& NewItem(std::string_view name) {
    // Items own no other items, so destroying them never recurses along the nesting.
    return *items.emplace_back(new FieldItem(*this, name));
  }

  std::vector<std::unique_ptr<FieldItem>> items;  // every item, in creation order
  FieldItem* root = nullptr;
  bool has_declaration = false;
  std::vector<FieldAttribute> declaration;
  // Comments and processing instructions before the root element, as written.
  std::vector<std::string> prolog;
  ByteEncoding read_encoding = ByteEncoding::kUtf8;
};

}  // namespace lintwick::xml
