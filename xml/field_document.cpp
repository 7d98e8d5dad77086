// The field document's items and the lookups among them.
#include <fstream>

#include "platform/file_system_path.h"
#include "platform/unicode.h"
#include "xml/field_nodes.h"
#include "xml/messages.h"
#include "xml/xml_limits.h"

namespace lintwick::xml {

FieldDocument::FieldDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
FieldDocument::~FieldDocument() = default;
FieldDocument::FieldDocument(FieldDocument&&) noexcept = default;
FieldDocument& FieldDocument::operator=(FieldDocument&&) noexcept = default;

FieldItem* FieldDocument::Root() const {
  // impl_ is null once the document has been moved from; such a document reports no root.
  return impl_ ? impl_->root : nullptr;
}

void FieldItem::SetAttribute(std::string_view name, std::string_view value) {
  for (FieldAttribute& attribute : attributes_) {
    // Attribute names are compared exactly, unlike the item names in ItemByName.
    if (attribute.name == name) {
      attribute.value = value;
      return;
    }
  }
  attributes_.push_back({std::string(name), std::string(value)});
}

FieldItem& FieldItem::AddItem(std::string_view name) {
  FieldItem& item = document_->NewItem(name);
  // The document owns the item and items_ only points to it, so the returned reference outlasts
  // growth of this list.
  items_.push_back(&item);
  return item;
}

// Read no further than one byte beyond what a field document may hold, so that a file of any
// size costs no more than that.
FieldDocument LoadFieldDocumentFile(const std::string& path) {
  std::ifstream file(platform::PathFromUtf8(path), std::ios::binary);
  if (!file) throw FieldDocumentError(messages::CannotReadFile(path));
  std::string bytes(limits::kMaxFieldDocumentSize + 1, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets eofbit and failbit, which is the normal case; only badbit
  // means that reading failed.
  if (file.bad()) throw FieldDocumentError(messages::CannotReadFile(path));
  // Cuts off the zero bytes that the file did not fill.
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return LoadFieldDocument(bytes);
}

FieldItem* ItemByName(const FieldItem& item, std::string_view name) {
  // Searched from the end so that the last match wins: with children a = "1" and A = "2", ItemText
  // for "a" gives "2".
  for (auto child = item.Items().rbegin(); child != item.Items().rend(); ++child) {
    if (platform::AsciiEqualIgnoreCase((*child)->Name(), name)) return *child;
  }
  return nullptr;
}

std::string ItemText(const FieldItem& item, std::string_view name, std::string_view default_text) {
  const FieldItem* child = ItemByName(item, name);
  // The default stands in for a missing item only; an item with empty text gives "".
  return child != nullptr ? child->Text() : std::string(default_text);
}

}  // namespace lintwick::xml
