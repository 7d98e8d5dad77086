// The field document's items and the lookups among them.
#include <fstream>
#include <iterator>

#include "platform/file_system_path.h"
#include "platform/unicode.h"
#include "xml/field_messages.h"
#include "xml/field_nodes.h"

namespace lintwick::xml {

FieldDocument::FieldDocument() : impl_(std::make_unique<Impl>()) {}
FieldDocument::~FieldDocument() = default;
FieldDocument::FieldDocument(FieldDocument&&) noexcept = default;
FieldDocument& FieldDocument::operator=(FieldDocument&&) noexcept = default;

FieldItem* FieldDocument::Root() const {
  return impl_ ? impl_->root : nullptr;
}

void FieldItem::SetAttribute(std::string_view name, std::string_view value) {
  for (FieldAttribute& attribute : attributes_) {
    if (attribute.name == name) {
      attribute.value = value;
      return;
    }
  }
  attributes_.push_back({std::string(name), std::string(value)});
}

FieldItem& FieldItem::AddItem(std::string_view name) {
  FieldItem& item = document_->NewItem(name);
  items_.push_back(&item);
  return item;
}

FieldDocument LoadFieldDocumentFile(const std::string& path) {
  std::ifstream file(PathFromUtf8(path), std::ios::binary);
  if (!file) throw FieldDocumentError(messages::CannotReadFile(path));
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) throw FieldDocumentError(messages::CannotReadFile(path));
  return LoadFieldDocument(bytes);
}

FieldItem* ItemByName(const FieldItem& item, std::string_view name) {
  for (auto child = item.Items().rbegin(); child != item.Items().rend(); ++child) {
    if (AsciiEqualIgnoreCase((*child)->Name(), name)) return *child;
  }
  return nullptr;
}

std::string ItemText(const FieldItem& item, std::string_view name, std::string_view default_text) {
  const FieldItem* child = ItemByName(item, name);
  return child != nullptr ? child->Text() : std::string(default_text);
}

}  // namespace lintwick::xml
